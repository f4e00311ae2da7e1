#include "CommitBatch.h"

#include <cstddef>
#include <utility>

#include "FileBasics.h"
#include "FileCommit.h"

namespace {

constexpr const char* TempSuffix = ".tmp";

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error)
{
    throw ECommitError("\"" + path + "\" " + what + " (" + FileErrorText(error) + ").", std::string(), path, false,
                       error);
}

} // namespace

TCommitBatch::TCommitBatch(std::string folder) : folder_(WithSlash(folder)) {}

TCommitBatch::~TCommitBatch() { RemovePending(); }

std::string TCommitBatch::TempPath(const std::string& name) const { return folder_ + name + TempSuffix; }

void TCommitBatch::Add(const std::string& name) { pending_.push_back(name); }

void TCommitBatch::Discard(const std::string& name)
{
    try {
        FileOps().Remove(TempPath(name));
    } catch (...) {}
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
        // One sync for the whole batch: every file's data reaches the disk before any rename.
        if (const int err = FileOps().SyncFileSystem(folder_))
            Fail("klasöründeki dosyalar diske yazılamadı", folder_, err);
        for (; done < pending_.size(); ++done) {
            const std::string& name = pending_[done];
            if (const int err = FileOps().Rename(TempPath(name), folder_ + name))
                Fail("dosyası yerine konamadı", folder_ + name, err);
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
