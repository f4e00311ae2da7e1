#pragma once
// A batch of exported files (the PDF files of one print run) committed
// together: each file is written whole under "<name>.tmp" while the batch runs,
// its data sent on their way to the disk but not waited for; Commit then syncs
// them one after another (together they share the file system's journal
// commits), renames each over its final name and syncs the folder once. A stop
// at any moment leaves no half-written file under a final name: before the syncs
// nothing is renamed, and a rename replaces a name only with a whole, synced
// file. Files of the batch not committed are removed when the batch ends.

#include <string>
#include <vector>

class TCommitBatch {
public:
    explicit TCommitBatch(std::string folder);
    ~TCommitBatch();
    TCommitBatch(const TCommitBatch&) = delete;
    TCommitBatch& operator=(const TCommitBatch&) = delete;

    // The temporary path to write the file named name (inside the folder) to.
    std::string TempPath(const std::string& name) const;
    // The file named name has been written whole at its temporary path.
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

    std::string folder_;
    std::vector<std::string> pending_;
    int committed_ = 0;
};
