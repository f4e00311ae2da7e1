// Child process of the archive kill tests: stops before each file step of one
// operation (and half-way through each write) and reports it, so the test can
// kill it at every step in turn.
//   archive_kill_child day     <data-folder> <archive>
//       the day's archive on closing: the sizes file, then the archive
//   archive_kill_child restore <data-folder> <copy-archive> <source-archive>
//       a restore: a copy of the current files is packed first, then the source unpacked

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "DataArchive.h"
#include "FileCommit.h"
#include "ProgramLocale.h"
#include "SteppedChild.h"

namespace {

class TReportingOps : public TFileOps {
public:
    int Create(const std::string& path, int& fd) override
    {
        ReportStep("create " + path);
        return TFileOps::Create(path, fd);
    }
    int Write(int fd, const char* data, std::size_t size) override
    {
        ReportStep("write");
        const std::size_t half = size / 2;
        if (const int err = TFileOps::Write(fd, data, half)) return err;
        ReportStep("write half");
        return TFileOps::Write(fd, data + half, size - half);
    }
    // Syncs are reported but not made: a killed process loses nothing it wrote (only a
    // power cut would), and the many kills run far quicker without them.
    int Sync(int) override
    {
        ReportStep("sync");
        return 0;
    }
    int Close(int fd) override
    {
        ReportStep("close");
        return TFileOps::Close(fd);
    }
    int Rename(const std::string& from, const std::string& to) override
    {
        ReportStep("rename " + from + " > " + to);
        return TFileOps::Rename(from, to);
    }
    int SyncFolder(const std::string& folder) override
    {
        ReportStep("syncfolder " + folder);
        return 0;
    }
    int Remove(const std::string& path) override
    {
        ReportStep("remove " + path);
        return TFileOps::Remove(path);
    }
};

} // namespace

int main(int argc, char** argv)
{
    UseProgramLocale(); // as the program
    const bool day = argc == 4 && std::strcmp(argv[1], "day") == 0;
    const bool restore = argc == 5 && std::strcmp(argv[1], "restore") == 0;
    if (!day && !restore) {
        std::fprintf(stderr, "usage: %s day folder archive | restore folder copy source\n", argv[0]);
        return 2;
    }
    try {
        TReportingOps ops;
        TFileOpsOverride use(ops);
        const std::string folder = argv[2];
        SetBackupFileNames(folder);
        WriteSizesFile(folder);
        PackDataFiles(argv[3]);
        if (restore) UnpackDataFiles(folder, argv[4]);
        ReportDone();
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
