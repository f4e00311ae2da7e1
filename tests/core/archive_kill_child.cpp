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
#include "ProgramLocale.h"
#include "ReportingFileOps.h"
#include "SteppedChild.h"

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
        TReportingFileOps ops({TFileStep::Create, TFileStep::Write, TFileStep::Sync, TFileStep::Close,
                               TFileStep::Rename, TFileStep::SyncFolder, TFileStep::Remove});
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
