#pragma once
// A folder of its own under the system's temporary folder (mode 0700), removed
// with everything in it at the end of its scope.
//
// While it exists the folder is locked (flock on the folder itself), and the lock
// goes with the process, also when it is killed. So a folder left behind by a copy
// that was stopped is told apart from one that a running copy uses:
// RemoveAbandoned, run at start-up, removes only the former.

#include <string>

class TPrivateFolder {
public:
    // The folder is named prefix + "-" and six letters or digits; prefix is "pelorin-" and a lower-case word.
    // Throws std::runtime_error with a Turkish message when it cannot be made.
    explicit TPrivateFolder(const std::string& prefix);
    ~TPrivateFolder();
    TPrivateFolder(const TPrivateFolder&) = delete;
    TPrivateFolder& operator=(const TPrivateFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

    // Removes this user's private folders in parent (the system's temporary folder
    // when empty) whose lock no running process holds. Returns how many.
    static int RemoveAbandoned(const std::string& parent = {});

private:
    std::string path_;
    int lock_ = -1; // the folder, open and locked
};
