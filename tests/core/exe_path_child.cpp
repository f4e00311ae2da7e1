// The process whose own file is replaced while it runs, as a self-update does.
//
//   exe_path_child <new-file>
//
// Prints its executable's path, renames <new-file> over that path, then prints the path
// and the file name again, one a line.
#include <cstdio>
#include <filesystem>

#include "Functions.h"
#include "ProgramLocale.h"

int main(int argc, char** argv)
{
    UseProgramLocale(); // as the program
    if (argc != 2) return 2;
    std::printf("%s\n", ExePath().c_str());
    std::error_code ec;
    std::filesystem::rename(argv[1], ExePath(), ec);
    if (ec) return 3;
    std::printf("%s\n%s\n", ExePath().c_str(), ExeFileName().c_str());
    return 0;
}
