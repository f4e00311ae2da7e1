#include "FileUtil.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "Functions.h"
#include "IOError.h"

namespace fs = std::filesystem;

ReadResult ReadFileBytes(const std::string& path, std::string& out)
{
    out.clear();
    std::error_code ec;
    const auto st = fs::status(path, ec);
    if (ec || !fs::exists(st)) return ReadResult::Missing;
    if (!fs::is_regular_file(st)) return ReadResult::Error;
    std::ifstream in(path, std::ios::binary);
    if (!in) return ReadResult::Error;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return ReadResult::Error;
    out = std::move(ss).str();
    return ReadResult::Ok;
}

void WriteFileAtomic(const std::string& path, const std::function<void(std::ostream&)>& writer)
{
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) throw EIOError("\"" + path + "\" dosyası yazılamadı: " + std::strerror(errno), path);
        writer(out);
        out.flush();
        if (!out) {
            out.close();
            std::error_code ec;
            fs::remove(tmp, ec);
            throw EIOError("\"" + path + "\" dosyası yazılamadı.", path);
        }
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) {
        fs::remove(tmp, ec);
        throw EIOError("\"" + path + "\" dosyası yazılamadı: " + ec.message(), path);
    }
}

void WriteFileAtomic(const std::string& path, std::string_view bytes)
{
    WriteFileAtomic(path, [&](std::ostream& out) { out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())); });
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

std::string WithSlash(std::string path)
{
    if (path.empty() || path.back() != '/') path += '/';
    return path;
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
        result = "/";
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
                for (fs::directory_iterator it(dir, ec), endIt; !ec && it != endIt; it.increment(ec)) {
                    const std::string name = it->path().filename().string();
                    if (SameTextAZ(name, comp)) {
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
