#pragma once
// The plain file questions and path text that the commit routine and the file
// helpers both need: whole-file reads, existence tests and the trailing slash.
// Kept below both, so neither has to include the other.

#include <cstdint>
#include <functional>
#include <string>

// Closes a file descriptor at the end of its scope (none when negative).
struct TFdCloser {
    explicit TFdCloser(int descriptor) : fd(descriptor) {}
    TFdCloser(const TFdCloser&) = delete;
    TFdCloser& operator=(const TFdCloser&) = delete;
    ~TFdCloser();
    const int fd;
};

// TooLarge: the file is longer than the caller's bound; nothing of it was read.
enum class ReadResult { Ok, Missing, Error, TooLarge };

// The bound of a whole-file read whose caller names none: the small files the
// program writes and reads back itself (records of commits, seeds, test files).
// A reader of a file that may come from elsewhere names the bound of its kind.
inline constexpr std::uint64_t SmallFileBound = std::uint64_t{64} << 20;

// Reads a whole file of at most maxBytes. Missing: it does not exist. Error: it
// exists but cannot be read. TooLarge: it is longer than maxBytes; its length is
// looked at before anything is allocated or read, so a huge file costs nothing.
ReadResult ReadFileBytes(const std::string& path, std::string& out, std::uint64_t maxBytes = SmallFileBound);

// For tests: for its lifetime, every ReadFileBytes calls probe with the path and the open
// descriptor once the length has been taken, before the first byte is read (a test makes
// the file grow there, as another program's write would).
class TReadFileProbe {
public:
    explicit TReadFileProbe(std::function<void(const std::string& path, int fd)> probe);
    ~TReadFileProbe();
    TReadFileProbe(const TReadFileProbe&) = delete;
    TReadFileProbe& operator=(const TReadFileProbe&) = delete;

private:
    std::function<void(const std::string& path, int fd)> probe_;
};

// Length of a regular file in bytes; -1 when it is missing or no regular file.
std::int64_t RegularFileSize(const std::string& path);

bool FileExists(const std::string& path);
bool DirExists(const std::string& path);

// Ensures a trailing '/'.
std::string WithSlash(std::string path);
