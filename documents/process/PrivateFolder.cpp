#include "PrivateFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view NamePrefix = "pelorin-";
constexpr std::size_t UniqueLength = 6; // the XXXXXX of mkdtemp

// "pelorin-" + a lower-case word + "-" + six letters or digits: the names this class gives.
bool IsPrivateFolderName(std::string_view name)
{
    if (!name.starts_with(NamePrefix) || name.size() < NamePrefix.size() + 2 + UniqueLength) return false;
    const std::size_t dash = name.size() - UniqueLength - 1;
    if (name[dash] != '-') return false;
    for (std::size_t i = NamePrefix.size(); i < dash; ++i)
        if (!(name[i] >= 'a' && name[i] <= 'z')) return false;
    for (std::size_t i = dash + 1; i < name.size(); ++i)
        if (!((name[i] >= 'a' && name[i] <= 'z') || (name[i] >= 'A' && name[i] <= 'Z') ||
              (name[i] >= '0' && name[i] <= '9')))
            return false;
    return true;
}

// Whether the open folder fd is still the folder at path.
bool StillAt(int fd, const std::string& path)
{
    struct stat byFd {};
    struct stat byPath {};
    return ::fstat(fd, &byFd) == 0 && ::lstat(path.c_str(), &byPath) == 0 && byFd.st_dev == byPath.st_dev &&
           byFd.st_ino == byPath.st_ino;
}

int OpenFolder(const std::string& path)
{
    return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

} // namespace

TPrivateFolder::TPrivateFolder(const std::string& prefix)
{
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    if (ec) throw std::runtime_error("Geçici klasör oluşturulamadı.");
    const std::string pattern = (temp / (prefix + "-XXXXXX")).string();
    // A start-up sweep of another copy may take a new folder before it is locked; then it is made again.
    for (int attempt = 0; attempt < 3 && lock_ < 0; ++attempt) {
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data()) == nullptr) throw std::runtime_error("Geçici klasör oluşturulamadı.");
        const std::string path = buf.data();
        const int fd = OpenFolder(path);
        if (fd < 0) continue;
        int rc = 0;
        while ((rc = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {}
        if (rc == 0 && StillAt(fd, path)) {
            path_ = path;
            lock_ = fd;
        } else {
            ::close(fd);
        }
    }
    if (lock_ < 0) throw std::runtime_error("Geçici klasör oluşturulamadı.");
}

TPrivateFolder::~TPrivateFolder()
{
    // Removed while still locked, so no sweep sees it half removed and unlocked.
    std::error_code ec;
    fs::remove_all(path_, ec);
    ::close(lock_);
}

int TPrivateFolder::RemoveAbandoned(const std::string& parent)
{
    std::error_code ec;
    const fs::path base = parent.empty() ? fs::temp_directory_path(ec) : fs::path(parent);
    if (ec) return 0;
    int removed = 0;
    for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!IsPrivateFolderName(name)) continue;
        const std::string path = it->path().string();
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) continue;
        const int fd = OpenFolder(path);
        if (fd < 0) continue;
        // A running copy holds its folder's lock: refused at once, and the folder stays.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && StillAt(fd, path)) {
            std::error_code rec;
            if (fs::remove_all(path, rec) > 0 && !rec) ++removed;
        }
        ::close(fd);
    }
    return removed;
}
