// Child process of the private-folder tests: makes a private folder as an export
// does, writes a paper into it, and ends, reporting each step and waiting there,
// so the test can kill it at every step or keep it alive while it sweeps.

#include <cstdio>
#include <exception>
#include <fstream>

#include "PrivateFolder.h"
#include "ProgramLocale.h"
#include "SteppedChild.h"

int main()
{
    UseProgramLocale(); // as the program
    try {
        {
            TPrivateFolder folder("pelorin-paper");
            ReportStep("made " + folder.Path());
            std::ofstream(folder.File("tmpWord.docx"), std::ios::binary) << "PK";
            ReportStep("written");
        }
        ReportStep("removed");
        ReportDone();
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
