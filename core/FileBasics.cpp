#include "FileBasics.h"

#include <filesystem>
#include <fstream>
#include <sstream>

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
