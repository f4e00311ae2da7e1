#pragma once
// A folder of its own under the system's temporary folder (mode 0700), removed
// with everything in it at the end of its scope.

#include <string>

class TPrivateFolder {
public:
    explicit TPrivateFolder(const std::string& prefix);
    ~TPrivateFolder();
    TPrivateFolder(const TPrivateFolder&) = delete;
    TPrivateFolder& operator=(const TPrivateFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};
