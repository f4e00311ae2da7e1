#pragma once
// Synced, all-or-nothing writes of files.
//
// CommitFiles writes a set of files of one folder so that, whatever stops the
// program or the machine, the folder afterwards holds either all the old files
// or all the new ones:
//   1. every new file goes to "<name>.tmp" and is synced;
//   2. with more than one file, a commit record listing the names is written,
//      synced, and the folder is synced;
//   3. every temporary file is renamed over its target, the folder is synced;
//   4. the commit record is removed.
// RecoverFolder, run before anything of the folder is read, finishes the renames
// of a complete commit record (roll forward) or, without one, removes the
// temporary data files (roll back). A torn record counts as absent: it is
// synced before any rename, so a torn one means nothing was renamed yet.
//
// Every failure throws ECommitError (an EIOError) with a Turkish message naming
// the file and saying whether the files were left as they were.
//
// The file-system steps go through TFileOps, so tests can fail any step or stop
// the "process" there.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "IOError.h"

// A failed commit. The message names the file and the cause, then says what
// became of the files; Cause() is the first part alone.
class ECommitError : public EIOError {
public:
    ECommitError(const std::string& cause, const std::string& outcome, std::string path, bool unchanged, int error = 0)
        : EIOError(cause + outcome, std::move(path)), cause_(cause), unchanged_(unchanged), error_(error)
    {}
    const std::string& Cause() const { return cause_; }
    // True when every file of the set was left as it was.
    bool Unchanged() const { return unchanged_; }
    // The errno value of the failed step; 0 when the failure was not the system's.
    int Error() const { return error_; }

private:
    std::string cause_;
    bool unchanged_;
    int error_;
};

// One file-system step each; the result is 0 or an errno value.
class TFileOps {
public:
    virtual ~TFileOps() = default;
    // Creates or truncates a file for writing.
    virtual int Create(const std::string& path, int& fd);
    // Writes all of data.
    virtual int Write(int fd, const char* data, std::size_t size);
    virtual int Sync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const std::string& from, const std::string& to);
    virtual int SyncFolder(const std::string& folder);
    virtual int Remove(const std::string& path);
};

// The steps in use (the real file system unless a test has put others in place).
TFileOps& FileOps();

// Puts other steps in place for its lifetime (tests).
class TFileOpsOverride {
public:
    explicit TFileOpsOverride(TFileOps& ops);
    ~TFileOpsOverride();
    TFileOpsOverride(const TFileOpsOverride&) = delete;
    TFileOpsOverride& operator=(const TFileOpsOverride&) = delete;

private:
    TFileOps* previous_;
};

// Buffered writing of one temporary file; a failed write throws EIOError.
class TFileSink {
public:
    TFileSink(int fd, std::string shownPath);
    void Write(const void* data, std::size_t size);
    void Write(std::string_view bytes) { Write(bytes.data(), bytes.size()); }
    // Writes what is buffered.
    void Flush();

private:
    int fd_;
    std::string shownPath_;
    std::string buffer_;
};

// One file of a set: its name inside the folder and the routine that writes its content.
struct TCommitFile {
    std::string Name;
    std::function<void(TFileSink&)> Write;

    static TCommitFile FromBytes(std::string name, std::string bytes);
};

// Name of the commit record inside a folder.
inline constexpr const char* CommitRecordName = "kayit.commit";

// Writes the files into folder as one all-or-nothing set (see above). Throws
// EIOError; an exception of a writer is passed on after the temporary files are
// removed, so the folder stays as it was.
void CommitFiles(const std::string& folder, const std::vector<TCommitFile>& files);

// One file written atomically and synced: the whole new content or the old one.
void CommitFile(const std::string& path, std::string_view bytes);
void CommitFile(const std::string& path, const std::function<void(TFileSink&)>& write);

// Temporary files that the program writes beside files in folders that are not
// its own alone (exports, archives, downloads) are named "<name>" followed by
// this mark, which only this program writes: the sweeps of leftovers remove no
// one else's "<name>.tmp".
inline constexpr std::string_view OwnTempSuffix = ".pelorin.tmp";

// "<path>" with the mark.
std::string OwnTempPath(const std::string& path);

// For writers that need a file name (workbook, document and PDF libraries):
// writeTemp writes the whole file at the temporary path it is given (path with
// the mark); it is then synced and renamed over path. When writeTemp throws, the temporary file is
// removed and path stays as it was.
void CommitFileByPath(const std::string& path, const std::function<void(const std::string& tempPath)>& writeTemp);

// The same, with the temporary file locked (flock) from its creation until it has
// been renamed over path, so RemoveAbandonedTemp of a later run leaves it alone
// while it is being written, and removes it when a killed writer left it.
void CommitLockedFileByPath(const std::string& path, const std::function<void(const std::string& tempPath)>& writeTemp);

// Creates (or opens) the temporary file at tempPath and locks it (flock), so
// RemoveAbandonedTemp leaves it alone until the descriptor is closed; a writer
// may open and truncate the file by its path meanwhile. The locked descriptor,
// or -1 when the file could not be created or locked.
int CreateLockedTemp(const std::string& tempPath);

// Syncs a finished temporary file, renames it over path and syncs the folder.
// On failure the temporary file is removed and path stays as it was.
void CommitTempFile(const std::string& tempPath, const std::string& path);

// One file replaced whole, for files in folders that are not the program's alone
// (exports, PDF files) and for files that other copies of the program may find
// half-written in the folder (the archives): written under OwnTempPath(path), which
// is locked (flock) from its creation until it has been renamed over path, so
// RemoveAbandonedTemp of another copy leaves it alone. Synced like CommitFile.
// Throws ECommitError (Unchanged() when path is as it was); the temporary file is
// then removed. An exception of the writer is passed on the same way.
void CommitLockedFile(const std::string& path, std::string_view bytes);
void CommitLockedFile(const std::string& path, const std::function<void(TFileSink&)>& write);

// Removes a temporary file left by a writer that was stopped (killed, power cut):
// one that no running process holds locked. False when it is held, or is not a
// regular file, or cannot be removed.
bool RemoveAbandonedTemp(const std::string& path);

// Removes from the folder (not below it) every temporary file of this program
// ("<target>" with the mark) whose target name ours accepts and that no running
// process holds locked. The number removed.
int RemoveAbandonedTemps(const std::string& folder, const std::function<bool(const std::string& target)>& ours);

// Brings a folder back to a whole set of files after an interrupted commit.
// Throws EIOError when a commit that must be finished cannot be.
void RecoverFolder(const std::string& folder);

// Turkish text of an errno value, for messages.
std::string FileErrorText(int error);
