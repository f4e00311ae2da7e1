// pelorin-xls-reader: reads the ".xls" file on its standard input and writes
// the sheets and cells to its standard output (XlsAnswerFormat.h). The program
// starts it for every ".xls" workbook it reads, with limits on memory and time,
// so that a crafted file that upsets the library ends only this process.

#include <unistd.h>

#include <cerrno>
#include <string>

#include "ProgramLocale.h"
#include "XlsSheetReader.h"

int main()
{
    UseProgramLocale(); // as the program that starts it
    // The input is a regular file handed over as descriptor 0; the library opens it by path.
    const std::string answer = XlsAnswerFromFile("/proc/self/fd/0");
    std::size_t done = 0;
    while (done < answer.size()) {
        const ssize_t n = write(STDOUT_FILENO, answer.data() + done, answer.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return 1;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}
