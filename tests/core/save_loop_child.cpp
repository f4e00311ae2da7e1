// Child process of the kill test: loads the data set of the base folder given,
// then saves two variants of a data set in turn until it is killed.
// Writes "R" to its standard output once loading is done. From then on every
// file-system step of a save is reported by one "." (a write by two, one after
// each half of its bytes) and a whole save by one "S"; after each report the
// child waits for one byte on its standard input before it goes on, so the
// parent decides exactly after which step the child dies.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

#include "CommitDataSet.h"
#include "FileCommit.h"
#include "IOFiles.h"
#include "ProgramLocale.h"

namespace {

// Tells the parent and waits for its go-ahead; a parent that is gone ends the child.
void Report(char what)
{
    if (::write(STDOUT_FILENO, &what, 1) != 1) std::_Exit(3);
    char go = 0;
    if (::read(STDIN_FILENO, &go, 1) != 1) std::_Exit(3);
}

class TReportingFileOps : public TFileOps {
public:
    int Create(const std::string& path, int& fd) override { return Reported(TFileOps::Create(path, fd)); }
    int Write(int fd, const char* data, std::size_t size) override
    {
        const std::size_t half = size / 2;
        if (const int err = Reported(TFileOps::Write(fd, data, half))) return err;
        return Reported(TFileOps::Write(fd, data + half, size - half));
    }
    // A killed process loses nothing it has written (the system keeps it), so syncs
    // are only reported: the test is about kills, not power cuts, and runs faster.
    int Sync(int) override { return Reported(0); }
    int Close(int fd) override { return Reported(TFileOps::Close(fd)); }
    int Rename(const std::string& from, const std::string& to) override { return Reported(TFileOps::Rename(from, to)); }
    int SyncFolder(const std::string&) override { return Reported(0); }
    int Remove(const std::string& path) override { return Reported(TFileOps::Remove(path)); }

private:
    static int Reported(int result)
    {
        Report('.');
        return result;
    }
};

} // namespace

int main(int argc, char** argv)
{
    UseProgramLocale(); // as the program
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s base-folder students rooms exams\n", argv[0]);
        return 2;
    }
    try {
        BasePath = WithSlash(argv[1]);
        const commit_data::Size size{std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4])};
        IO.LoadAll();
        TReportingFileOps ops;
        TFileOpsOverride reporting(ops);
        Report('R');
        for (int variant = 2;; variant = 3 - variant) {
            commit_data::Fill(size, variant);
            IO.SaveAll();
            Report('S');
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
