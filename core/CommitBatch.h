#pragma once
// A batch of exported files (the PDF files of one print run) committed in
// groups: each file is written whole under its temporary name (OwnTempPath),
// locked while the batch holds it, its data sent on their way to the disk but
// not waited for; a commit syncs the files of the group one after another
// (together they share the file system's journal commits), renames each over
// its final name and syncs the folder once. A stop at any moment leaves no
// half-written file under a final name and loses at most the group in progress:
// before the syncs nothing is renamed, and a rename replaces a name only with a
// whole, synced file. Files of the batch not committed are removed when the
// batch ends; those a killed run left are removed by RemoveAbandonedTemps.

#include <map>
#include <string>
#include <vector>

// The files of an export run committed together: a kill loses at most these,
// and their syncs cost little more than writing unsynced (bench/print_bench).
inline constexpr int ExportCommitGroup = 32;

class TCommitBatch {
public:
    // groupSize: the number of written files that Add commits together; 0
    // commits only when Commit is called.
    explicit TCommitBatch(std::string folder, int groupSize = 0);
    ~TCommitBatch();
    TCommitBatch(const TCommitBatch&) = delete;
    TCommitBatch& operator=(const TCommitBatch&) = delete;

    // The temporary path of the file named name (inside the folder).
    std::string TempPath(const std::string& name) const;
    // Creates the temporary file of name, locked until it is committed or
    // discarded, and returns its path for the writer.
    std::string Begin(const std::string& name);
    // The file named name has been written whole at its temporary path. Commits
    // the group when it is full, and throws as Commit does.
    void Add(const std::string& name);
    // Removes the temporary file of a file that was not written whole.
    void Discard(const std::string& name);

    // Syncs, renames and syncs the folder for every file added since the last
    // commit. Throws ECommitError naming the file or folder that failed; the
    // files renamed before the failure stay in place (Committed counts them), the
    // others are removed.
    void Commit();
    // Files put under their final names so far.
    int Committed() const { return committed_; }
    int Pending() const { return static_cast<int>(pending_.size()); }

private:
    void RemovePending();
    void Unlock(const std::string& name);

    std::string folder_;
    int groupSize_;
    std::vector<std::string> pending_;
    std::map<std::string, int> locks_; // name -> locked descriptor of its temporary file
    int committed_ = 0;
};
