#pragma once
// A file operation that failed. The message is Turkish and names the file, so
// the main window's exception handler can show it as it stands.

#include <stdexcept>
#include <string>

class EIOError : public std::runtime_error {
public:
    EIOError(const std::string& message, std::string path) : std::runtime_error(message), path_(std::move(path)) {}
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};
