#include "CommitBatch.h"

#include <cerrno>
#include <cstddef>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "FileBasics.h"
#include "FileCommit.h"

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error)
{
    throw ECommitError("\"" + path + "\" " + what + " (" + FileErrorText(error) + ").", std::string(), path, false,
                       error);
}

} // namespace

TCommitBatch::TCommitBatch(std::string folder, int groupSize)
    : folder_(WithSlash(folder)), groupSize_(groupSize > 0 ? groupSize : 0)
{}

TCommitBatch::~TCommitBatch()
{
    RemovePending();
    // Begun and never written whole.
    while (!locks_.empty()) Discard(locks_.begin()->first);
}

std::string TCommitBatch::TempPath(const std::string& name) const { return OwnTempPath(folder_ + name); }

std::string TCommitBatch::Begin(const std::string& name)
{
    const std::string temp = TempPath(name);
    Unlock(name);
    // Without a lock the file is still written, only not guarded against a sweep.
    if (const int fd = CreateLockedTemp(temp); fd >= 0) locks_[name] = fd;
    return temp;
}

void TCommitBatch::Unlock(const std::string& name)
{
    if (const auto it = locks_.find(name); it != locks_.end()) {
        ::close(it->second);
        locks_.erase(it);
    }
}

void TCommitBatch::Add(const std::string& name)
{
    pending_.push_back(name);
    // Its data start on their way to the disk now, so the sync at the commit finds little left to write.
    const int fd = ::open(TempPath(name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        ::close(fd);
    }
    if (groupSize_ > 0 && static_cast<int>(pending_.size()) >= groupSize_) Commit();
}

void TCommitBatch::Discard(const std::string& name)
{
    try {
        FileOps().Remove(TempPath(name));
    } catch (...) {}
    Unlock(name);
}

void TCommitBatch::RemovePending()
{
    for (const std::string& name : pending_) Discard(name);
    pending_.clear();
}

void TCommitBatch::Commit()
{
    if (pending_.empty()) return;
    std::size_t done = 0;
    try {
        // Every file's data reach the disk before any rename. Synced together at the end, the
        // files share the file system's journal commits instead of waiting for one each.
        for (const std::string& name : pending_) {
            const int fd = ::open(TempPath(name).c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) Fail("dosyası yazılamadı", folder_ + name, errno);
            int err = 0;
            try {
                err = FileOps().Sync(fd);
            } catch (...) {
                ::close(fd);
                throw;
            }
            ::close(fd);
            if (err != 0) Fail("dosyası diske yazılamadı", folder_ + name, err);
        }
        for (; done < pending_.size(); ++done) {
            const std::string& name = pending_[done];
            if (const int err = FileOps().Rename(TempPath(name), folder_ + name))
                Fail("dosyası yerine konamadı", folder_ + name, err);
            Unlock(name);
            ++committed_;
        }
    } catch (...) {
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(done));
        RemovePending();
        throw;
    }
    pending_.clear();
    if (const int err = FileOps().SyncFolder(folder_)) Fail("klasörü diske yazılamadı", folder_, err);
}
