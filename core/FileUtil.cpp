#include "FileUtil.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <streambuf>
#include <vector>

#include "AsciiText.h"
#include "Codepage1254.h"
#include "FileCommit.h"
#include "Functions.h"
#include "IOError.h"

namespace fs = std::filesystem;

namespace {

// An output stream buffer over a commit's file sink.
class TSinkBuf : public std::streambuf {
public:
    explicit TSinkBuf(TFileSink& sink) : sink_(sink) {}

protected:
    int_type overflow(int_type ch) override
    {
        if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
        const char c = traits_type::to_char_type(ch);
        sink_.Write(&c, 1);
        return ch;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        sink_.Write(s, static_cast<std::size_t>(n));
        return n;
    }

private:
    TFileSink& sink_;
};

// A file written here is one document, an export or a file made afresh: a failure
// says what failed, never that the data stayed as before saving (nothing was saved).
template <class Write>
void CommitOneFile(Write&& write)
{
    try {
        write();
    } catch (const ECommitError& e) {
        if (!e.Unchanged()) throw;
        throw ECommitError(e.Cause(), std::string(), e.Path(), true);
    }
}

} // namespace

void WriteFileAtomic(const std::string& path, const std::function<void(std::ostream&)>& writer)
{
    CommitOneFile([&] {
        CommitLockedFile(path, [&](TFileSink& sink) {
            TSinkBuf buf(sink);
            std::ostream out(&buf);
            // A failed write passes its own exception on, naming the file and the cause.
            out.exceptions(std::ios::badbit);
            writer(out);
            out.flush();
            if (!out) throw EIOError("\"" + path + "\" dosyası yazılamadı.", path);
        });
    });
}

void WriteFileAtomic(const std::string& path, std::string_view bytes)
{
    CommitOneFile([&] { CommitLockedFile(path, bytes); });
}

void CopyFileAtomic(const std::string& from, const std::string& path)
{
    const int fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw EIOError("\"" + from + "\" dosyası okunamadı.", from);
    const TFdCloser closer{fd};
    CommitOneFile([&] {
        CommitLockedFile(path, [&](TFileSink& sink) {
            std::vector<char> piece(1 << 20);
            for (;;) {
                const ssize_t n = ::read(fd, piece.data(), piece.size());
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) throw EIOError("\"" + from + "\" dosyası okunamadı.", from);
                if (n == 0) break;
                sink.Write(piece.data(), static_cast<std::size_t>(n));
            }
        });
    });
}

void WriteDataFileAtomic(const std::string& path, std::string_view bytes)
{
    CommitOneFile([&] { CommitFile(path, bytes); });
}

bool CreateDir(const std::string& path)
{
    std::error_code ec;
    fs::create_directory(path, ec);
    return DirExists(path);
}

bool ForceDirs(const std::string& path)
{
    std::error_code ec;
    fs::create_directories(path, ec);
    return DirExists(path);
}

std::string RootFolder()
{
    const char* drive = std::getenv("PELORIN_DRIVE");
    if (drive != nullptr && *drive != '\0') return WithSlash(drive);
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return WithSlash(home);
    return "/";
}

std::string ResolvePath(std::string_view path)
{
    std::string p(path);
    for (auto& c : p)
        if (c == '\\') c = '/';
    std::string result;
    std::size_t start = 0;
    if (p.size() >= 2 && p[1] == ':') { // "C:\..." : the drive is our root
        result = RootFolder();
        start = 2;
    } else if (!p.empty() && p[0] == '/') {
        result.assign(1, '/'); // not = "/": a false -Wrestrict of GCC 12
        start = 1;
    }
    const bool trailing = !p.empty() && p.back() == '/';
    bool exists = true; // whether the folder built so far exists
    while (start <= p.size()) {
        std::size_t end = p.find('/', start);
        if (end == std::string::npos) end = p.size();
        std::string comp = p.substr(start, end - start);
        start = end + 1;
        if (comp.empty()) {
            if (end == p.size()) break;
            continue;
        }
        std::string chosen = comp;
        if (exists) {
            std::error_code ec;
            const fs::path dir = result.empty() ? fs::path(".") : fs::path(result);
            if (!fs::exists(dir / comp, ec)) {
                bool found = false;
                // A letter may be written as one character in one name and as a letter
                // and its combining mark in the other (as some desktops name files).
                const std::string composed = ComposeLettersUtf8(comp);
                for (fs::directory_iterator it(dir, ec), endIt; !ec && it != endIt; it.increment(ec)) {
                    const std::string name = it->path().filename().string();
                    if (SameTextAscii(name, comp) || SameTextAscii(ComposeLettersUtf8(name), composed)) {
                        chosen = name;
                        found = true;
                        break;
                    }
                }
                exists = found;
            }
        }
        if (!result.empty() && result.back() != '/') result += '/';
        result += chosen;
        if (end == p.size()) break;
    }
    if (trailing) result = WithSlash(result);
    return result;
}
