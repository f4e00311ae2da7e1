#include "ReleaseSignature.h"

#include <vector>

namespace {

// The numbers of a version; false when it is no version of one to four numbers.
bool VersionParts(const std::string& text, std::vector<long>& parts)
{
    parts.clear();
    std::size_t at = 0;
    while (true) {
        const std::size_t dot = text.find('.', at);
        const std::string part = text.substr(at, dot == std::string::npos ? std::string::npos : dot - at);
        if (part.empty() || part.size() > 9 || part.find_first_not_of("0123456789") != std::string::npos ||
            parts.size() == 4)
            return false;
        parts.push_back(std::stol(part));
        if (dot == std::string::npos) return true;
        at = dot + 1;
    }
}

} // namespace

bool HexToBytes(const std::string& hex, std::string& out)
{
    if (hex.size() % 2 != 0) return false;
    out.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int v = 0;
        for (std::size_t j = i; j < i + 2; ++j) {
            const char c = hex[j];
            const int d = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
            if (d < 0) return false;
            v = v * 16 + d;
        }
        out += static_cast<char>(v);
    }
    return true;
}

bool ParseReleaseSignature(const std::string& text, TReleaseSignature& out)
{
    TReleaseSignature found;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const auto sp = line.find(' ');
        if (sp == std::string::npos) return false;
        const std::string key = line.substr(0, sp);
        const std::string value = line.substr(sp + 1);
        if (key == "version" && found.Version.empty()) {
            std::vector<long> parts;
            if (!VersionParts(value, parts)) return false;
            found.Version = value;
        } else if (key == "signature" && found.Signature.empty()) {
            if (!HexToBytes(value, found.Signature) || found.Signature.size() != 64) return false;
        } else {
            return false;
        }
    }
    if (found.Version.empty() || found.Signature.empty()) return false;
    out = std::move(found);
    return true;
}

std::string ReleaseSignedText(const std::string& version, const std::string& sha256Hex)
{
    return "pelorin-update\nversion " + version + "\nsha256 " + sha256Hex + "\n";
}

int CompareVersions(const std::string& a, const std::string& b, bool& valid)
{
    std::vector<long> pa;
    std::vector<long> pb;
    valid = VersionParts(a, pa) && VersionParts(b, pb);
    if (!valid) return 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const long x = i < pa.size() ? pa[i] : 0;
        const long y = i < pb.size() ? pb[i] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}
