#include "Functions.h"
#include "Version.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "AsciiText.h"
#include "Codepage1254.h"

int GridRowCount(int n) { return n == 0 ? 2 : n + 1; }

bool HasText(std::string_view text) { return !text.empty(); }

char32_t TurkishUpCase(char32_t ch)
{
    switch (ch) {
    case U'i': return U'\u0130';
    case U'\u0131': return U'I';
    case U'\u00E7': return U'\u00C7';
    case U'\u011F': return U'\u011E';
    case U'\u00F6': return U'\u00D6';
    case U'\u015F': return U'\u015E';
    case U'\u00FC': return U'\u00DC';
    default: break;
    }
    if (ch >= U'a' && ch <= U'z') return ch - U'a' + U'A';
    return ch;
}

std::string TurkishUpCaseText(std::string_view utf8)
{
    std::u32string s = Utf8ToU32(utf8);
    for (auto& c : s) c = TurkishUpCase(c);
    return U32ToUtf8(s);
}

std::string OneLineText(std::string_view utf8)
{
    const std::u32string in = Utf8ToU32(utf8);
    std::u32string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char32_t c = in[i];
        switch (c) {
        case U'\r':
            if (i + 1 < in.size() && in[i + 1] == U'\n') ++i;
            [[fallthrough]];
        case U'\n':
        case U'\t':
        case U'\v':
        case U'\f':
        case U'\u0085':
        case U'\u2028':
        case U'\u2029': out += U' '; continue;
        default: break;
        }
        // The rest of C0, DEL and C1 never show; a field would store them unseen.
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) continue;
        out += c;
    }
    return U32ToUtf8(out);
}

std::string SexLetter(std::string_view utf8)
{
    for (char32_t c : Utf8ToU32(OneLineText(utf8)))
        if (c != U' ' && c != U'\u00A0') return U32ToUtf8(std::u32string(1, TurkishUpCase(c)));
    return {};
}

std::string TurkishSortCode(char32_t ch)
{
    switch (ch) {
    case U'\u00C7': return "135";
    case U'\u011E': return "143";
    case U'\u0130': return "147";
    case U'\u00D6': return "159";
    case U'\u015E': return "167";
    case U'\u00DC': return "171";
    default: break;
    }
    // UTF-16 code unit: characters beyond the BMP would be two units; lesson names never hold them.
    return std::to_string(static_cast<unsigned long>(ch) * 2);
}

std::string TurkishSortKey(std::string_view utf8)
{
    std::string key;
    for (char32_t c : Utf8ToU32(utf8)) key += TurkishSortCode(TurkishUpCase(c));
    return key;
}

namespace {
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsAsciiSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsAsciiSpace(s.back())) s.remove_suffix(1);
    return s;
}

bool ParseInt(std::string_view s, int& value)
{
    s = Trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), value);
    return res.ec == std::errc() && res.ptr == s.data() + s.size();
}

int Sign(long long v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }
} // namespace

int StrToIntZero(std::string_view text)
{
    const auto t = Trim(text);
    if (t.empty()) return 0;
    int v = 0;
    if (!ParseInt(t, v)) throw std::invalid_argument("'" + std::string(t) + "' geçerli bir tamsayı değil");
    return v;
}

std::string IntToStrBlank(int n) { return n == 0 ? std::string() : std::to_string(n); }

int IMax(int a, int b) { return a > b ? a : b; }

std::string ZeroPad(int n, int width)
{
    std::string s = std::to_string(n);
    const int len = static_cast<int>(s.size());
    if (len < width) {
        const int zeros = width - len > 12 ? 12 : width - len;
        s.insert(0, static_cast<std::size_t>(zeros), '0');
    }
    return s;
}

std::string BoolMark(bool flag) { return flag ? "X" : ""; }

int CompareIntItems(std::string_view a, std::string_view b, int direction)
{
    int x = 0, y = 0;
    if (!ParseInt(a, x)) x = 0;
    if (!ParseInt(b, y)) y = 0;
    const int r = Sign(static_cast<long long>(x) - y);
    return direction == 1 ? -r : r;
}

namespace {
int CompareFolded(std::string_view a, std::string_view b)
{
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(AsciiUpper(a[i]));
        const auto y = static_cast<unsigned char>(AsciiUpper(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return Sign(static_cast<long long>(a.size()) - static_cast<long long>(b.size()));
}

// "dd.MM.yyyy" optionally followed by " HH:mm" or " HH:mm:ss".
double ParseDateTime(std::string_view text)
{
    const auto t = Trim(text);
    int d = 0, m = 0, y = 0, hh = 0, mm = 0, ss = 0;
    const std::string s(t);
    char tail = 0;
    const int n = std::sscanf(s.c_str(), "%d.%d.%d %d:%d:%d%c", &d, &m, &y, &hh, &mm, &ss, &tail);
    if (n < 3 || n == 4 || n == 7 || m < 1 || m > 12 || d < 1 || d > 31 || hh < 0 || hh > 23 || mm < 0 || mm > 59 ||
        ss < 0 || ss > 59)
        throw std::invalid_argument("'" + s + "' geçerli bir tarih değil");
    return EncodeDate(y, m, d) + EncodeTime(hh, mm, ss);
}
} // namespace

int CompareTextItems(std::string_view a, std::string_view b, int direction)
{
    const int r = CompareFolded(a, b);
    return direction == 1 ? r : -r;
}

int CompareDateItems(std::string_view a, std::string_view b, int direction)
{
    const double x = ParseDateTime(a);
    const double y = ParseDateTime(b);
    const int r = x < y ? -1 : (x > y ? 1 : 0);
    return direction == 1 ? -r : r;
}

std::string GetVersionString() { return PELORIN_VERSION; }

namespace {

// The executable as it was at the first call, early in the start.
struct TStartedExe {
    std::string Path;
    TFileIdentity Identity;
};

const TStartedExe& StartedExe()
{
    // Read once: once an update has put a new program in its place, the running process's
    // link names the replaced file ("pelorin (deleted)"). The identity is that of the file
    // this process runs from, which the link always reaches, whatever now lies at the path.
    static const TStartedExe started = [] {
        TStartedExe e;
        std::error_code ec;
        const auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (!ec) e.Path = p.string();
        e.Identity = FileIdentityOf("/proc/self/exe");
        return e;
    }();
    return started;
}

} // namespace

std::string ExePath() { return StartedExe().Path; }

TFileIdentity StartedExeIdentity() { return StartedExe().Identity; }

std::string ExeFileName() { return std::filesystem::path(ExePath()).filename().string(); }

std::string ExeDir()
{
    auto dir = std::filesystem::path(ExePath()).parent_path().string();
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

int DayOfWeekMon(TDate date)
{
    // 30 December 1899 was a Saturday.
    const long days = static_cast<long>(std::floor(date));
    const long mon0 = ((days + 5) % 7 + 7) % 7; // 0 = Monday
    return static_cast<int>(mon0 + 1);
}
