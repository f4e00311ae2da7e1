#pragma once
// File-system steps that count, log, and at a chosen step either fail with an
// errno value or "stop the process": EProcessStop is thrown and every later step
// throws it again, so nothing after that point reaches the disk, as if the
// program had died there. A stopped write leaves half of its bytes behind.

#include <cerrno>
#include <unistd.h>
#include <string>
#include <vector>

#include "FileCommit.h"

struct EProcessStop {};

class TFaultFileOps : public TFileOps {
public:
    enum class Mode { Fail, Stop };

    // Counts from 0; -1 never faults.
    void Arm(int step, Mode mode, int error = EIO)
    {
        steps_ = 0;
        faultAt_ = step;
        mode_ = mode;
        error_ = error;
        stopped_ = false;
        log_.clear();
    }
    void Disarm() { Arm(-1, Mode::Fail); }
    // Only for these paths' steps (empty: all); e.g. to fail writes of one file.
    void OnlyPathsContaining(std::string part) { pathPart_ = std::move(part); }
    // Real syncs are skipped: a stopped process loses nothing that was written.
    void SkipRealSyncs(bool skip) { skipSyncs_ = skip; }

    int Steps() const { return steps_; }
    const std::vector<std::string>& Log() const { return log_; }

    int Create(const std::string& path, int& fd) override
    {
        if (const int err = Step("create " + path, path)) return err;
        const int err = TFileOps::Create(path, fd);
        if (err == 0) paths_.resize(std::max<std::size_t>(paths_.size(), static_cast<std::size_t>(fd) + 1));
        if (err == 0) paths_.at(static_cast<std::size_t>(fd)) = path;
        return err;
    }
    int Write(int fd, const char* data, std::size_t size) override
    {
        const std::string path = PathOf(fd);
        const int err = Step("write " + path, path, [&] { TFileOps::Write(fd, data, size / 2); });
        return err ? err : TFileOps::Write(fd, data, size);
    }
    int Sync(int fd) override
    {
        const std::string path = PathOf(fd);
        if (const int err = Step("sync " + path, path)) return err;
        return skipSyncs_ ? 0 : TFileOps::Sync(fd);
    }
    int Close(int fd) override
    {
        // A dead process's files are closed by the system, with what was written.
        const std::string path = PathOf(fd);
        Forget(fd); // the number may name another file next
        if (stopped_) return TFileOps::Close(fd);
        const int err = Step("close " + path, path);
        const int closeErr = TFileOps::Close(fd);
        return err ? err : closeErr;
    }
    int Rename(const std::string& from, const std::string& to) override
    {
        if (const int err = Step("rename " + from + " > " + to, to)) return err;
        return TFileOps::Rename(from, to);
    }
    int SyncFolder(const std::string& folder) override
    {
        if (const int err = Step("syncfolder " + folder, folder)) return err;
        return skipSyncs_ ? 0 : TFileOps::SyncFolder(folder);
    }
    int Remove(const std::string& path) override
    {
        if (const int err = Step("remove " + path, path)) return err;
        return TFileOps::Remove(path);
    }

private:
    void Forget(int fd)
    {
        if (fd >= 0 && static_cast<std::size_t>(fd) < paths_.size()) paths_.at(static_cast<std::size_t>(fd)).clear();
    }
    // The path a file was created at, or else the one the system gives for the descriptor.
    std::string PathOf(int fd) const
    {
        if (fd >= 0 && static_cast<std::size_t>(fd) < paths_.size() && !paths_.at(static_cast<std::size_t>(fd)).empty())
            return paths_.at(static_cast<std::size_t>(fd));
        char target[4096];
        const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
        return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string();
    }

    template <class Partial = void (*)()>
    int Step(
        const std::string& what, const std::string& path, Partial partial = [] {})
    {
        if (stopped_) throw EProcessStop{};
        if (!pathPart_.empty() && path.find(pathPart_) == std::string::npos) return 0;
        log_.push_back(what);
        if (steps_++ != faultAt_) return 0;
        if (mode_ == Mode::Fail) return error_;
        partial();
        stopped_ = true;
        throw EProcessStop{};
    }

    int steps_ = 0;
    int faultAt_ = -1;
    Mode mode_ = Mode::Fail;
    int error_ = EIO;
    bool stopped_ = false;
    bool skipSyncs_ = false;
    std::string pathPart_;
    std::vector<std::string> log_;
    std::vector<std::string> paths_;
};
