#include "FileBasics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::atomic<const std::function<void(const std::string&, int)>*> ReadProbe{nullptr};

} // namespace

TReadFileProbe::TReadFileProbe(std::function<void(const std::string& path, int fd)> probe) : probe_(std::move(probe))
{
    ReadProbe.store(&probe_);
}

TReadFileProbe::~TReadFileProbe() { ReadProbe.store(nullptr); }

TFdCloser::~TFdCloser()
{
    if (fd >= 0) ::close(fd);
}

ReadResult ReadFileBytes(const std::string& path, std::string& out, std::uint64_t maxBytes)
{
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Error;
    const TFdCloser closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return ReadResult::Error;
    // The length is the file's own, taken from the open file: it is checked before any byte is
    // read or any memory is taken, and a file that grows meanwhile is read only up to the bound.
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (size > maxBytes) return ReadResult::TooLarge;
    if (const auto* probe = ReadProbe.load()) (*probe)(path, fd);
    out.resize(static_cast<std::size_t>(size));
    std::size_t got = 0;
    // What the file holds beyond its length at the check (it grew meanwhile) is read
    // on in pieces, still within the bound.
    char piece[65536];
    for (;;) {
        const bool inPlace = got < out.size();
        char* const into = inPlace ? out.data() + got : piece;
        const std::size_t room = inPlace ? out.size() - got : sizeof piece;
        const ssize_t n = ::read(fd, into, room);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            out.clear();
            return ReadResult::Error;
        }
        if (n == 0) break;
        if (!inPlace) {
            if (got + static_cast<std::size_t>(n) > maxBytes) {
                out.clear();
                return ReadResult::TooLarge;
            }
            out.append(piece, static_cast<std::size_t>(n));
        }
        got += static_cast<std::size_t>(n);
    }
    out.resize(got); // the file may also have become shorter
    return ReadResult::Ok;
}

std::int64_t RegularFileSize(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<std::int64_t>(st.st_size);
}

bool FileExists(const std::string& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool DirExists(const std::string& path)
{
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::string WithSlash(std::string path)
{
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}
