#pragma once
// File-system steps of a child process that report themselves (ReportStep of
// SteppedChild.h) and wait for the go-ahead before they run, so a kill test can
// end the child at each step in turn. Each child chooses which kinds of step it
// reports; the others run unreported.
//
// Syncs (of files and of folders) are reported but never made: a killed
// process loses nothing it has written (only a power cut would), and the many
// kills run far quicker without them.

#include <initializer_list>
#include <set>
#include <string>

#include "FileCommit.h"
#include "SteppedChild.h"

enum class TFileStep { Create, Write, Sync, Close, Rename, SyncFolder, Remove };

class TReportingFileOps : public TFileOps {
public:
    explicit TReportingFileOps(std::initializer_list<TFileStep> reported) : reported_(reported) {}

    int Create(const std::string& path, int& fd) override
    {
        Report(TFileStep::Create, "create " + path);
        return TFileOps::Create(path, fd);
    }
    // A write is reported before it starts and again half-way through its bytes.
    int Write(int fd, const char* data, std::size_t size) override
    {
        if (!Reports(TFileStep::Write)) return TFileOps::Write(fd, data, size);
        ReportStep("write");
        const std::size_t half = size / 2;
        if (const int err = TFileOps::Write(fd, data, half)) return err;
        ReportStep("write half");
        return TFileOps::Write(fd, data + half, size - half);
    }
    int Sync(int) override
    {
        Report(TFileStep::Sync, "sync");
        return 0;
    }
    int Close(int fd) override
    {
        Report(TFileStep::Close, "close");
        return TFileOps::Close(fd);
    }
    int Rename(const std::string& from, const std::string& to) override
    {
        Report(TFileStep::Rename, "rename " + from + " > " + to);
        return TFileOps::Rename(from, to);
    }
    int SyncFolder(const std::string& folder) override
    {
        Report(TFileStep::SyncFolder, "syncfolder " + folder);
        return 0;
    }
    int Remove(const std::string& path) override
    {
        Report(TFileStep::Remove, "remove " + path);
        return TFileOps::Remove(path);
    }

private:
    bool Reports(TFileStep step) const { return reported_.count(step) != 0; }
    void Report(TFileStep step, const std::string& what) const
    {
        if (Reports(step)) ReportStep(what);
    }

    std::set<TFileStep> reported_;
};
