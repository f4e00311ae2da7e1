#include "Codepage1254.h"

#include <array>
#include <unordered_map>

namespace {

// 0x80..0x9F; bytes the code page leaves undefined map to the C1 control of the same value.
constexpr std::array<char32_t, 32> kHigh80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x008E, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178,
};

char32_t TableEntry(unsigned char b)
{
    if (b < 0x80) return b;
    if (b < 0xA0) return kHigh80[b - 0x80];
    switch (b) {
    case 0xD0: return 0x011E; // Ğ
    case 0xDD: return 0x0130; // İ
    case 0xDE: return 0x015E; // Ş
    case 0xF0: return 0x011F; // ğ
    case 0xFD: return 0x0131; // ı
    case 0xFE: return 0x015F; // ş
    default: return b;        // the rest of 0xA0..0xFF is Latin-1
    }
}

const std::unordered_map<char32_t, unsigned char>& ReverseTable()
{
    static const auto table = [] {
        std::unordered_map<char32_t, unsigned char> m;
        for (int b = 0; b < 256; ++b)
            m.emplace(TableEntry(static_cast<unsigned char>(b)), static_cast<unsigned char>(b));
        return m;
    }();
    return table;
}

// The letters of the code page that Unicode also writes as a base letter followed
// by one combining mark (a file name from some desktops comes so): base, mark, letter.
struct Composition {
    char32_t base;
    char32_t mark;
    char32_t letter;
};

constexpr Composition kCompositions[] = {
    {U'A', 0x0300, 0x00C0}, // À
    {U'E', 0x0300, 0x00C8}, // È
    {U'I', 0x0300, 0x00CC}, // Ì
    {U'O', 0x0300, 0x00D2}, // Ò
    {U'U', 0x0300, 0x00D9}, // Ù
    {U'a', 0x0300, 0x00E0}, // à
    {U'e', 0x0300, 0x00E8}, // è
    {U'i', 0x0300, 0x00EC}, // ì
    {U'o', 0x0300, 0x00F2}, // ò
    {U'u', 0x0300, 0x00F9}, // ù
    {U'A', 0x0301, 0x00C1}, // Á
    {U'E', 0x0301, 0x00C9}, // É
    {U'I', 0x0301, 0x00CD}, // Í
    {U'O', 0x0301, 0x00D3}, // Ó
    {U'U', 0x0301, 0x00DA}, // Ú
    {U'a', 0x0301, 0x00E1}, // á
    {U'e', 0x0301, 0x00E9}, // é
    {U'i', 0x0301, 0x00ED}, // í
    {U'o', 0x0301, 0x00F3}, // ó
    {U'u', 0x0301, 0x00FA}, // ú
    {U'A', 0x0302, 0x00C2}, // Â
    {U'E', 0x0302, 0x00CA}, // Ê
    {U'I', 0x0302, 0x00CE}, // Î
    {U'O', 0x0302, 0x00D4}, // Ô
    {U'U', 0x0302, 0x00DB}, // Û
    {U'a', 0x0302, 0x00E2}, // â
    {U'e', 0x0302, 0x00EA}, // ê
    {U'i', 0x0302, 0x00EE}, // î
    {U'o', 0x0302, 0x00F4}, // ô
    {U'u', 0x0302, 0x00FB}, // û
    {U'A', 0x0303, 0x00C3}, // Ã
    {U'N', 0x0303, 0x00D1}, // Ñ
    {U'O', 0x0303, 0x00D5}, // Õ
    {U'a', 0x0303, 0x00E3}, // ã
    {U'n', 0x0303, 0x00F1}, // ñ
    {U'o', 0x0303, 0x00F5}, // õ
    {U'G', 0x0306, 0x011E}, // Ğ
    {U'g', 0x0306, 0x011F}, // ğ
    {U'I', 0x0307, 0x0130}, // İ
    {U'A', 0x0308, 0x00C4}, // Ä
    {U'E', 0x0308, 0x00CB}, // Ë
    {U'I', 0x0308, 0x00CF}, // Ï
    {U'O', 0x0308, 0x00D6}, // Ö
    {U'U', 0x0308, 0x00DC}, // Ü
    {U'Y', 0x0308, 0x0178}, // Ÿ
    {U'a', 0x0308, 0x00E4}, // ä
    {U'e', 0x0308, 0x00EB}, // ë
    {U'i', 0x0308, 0x00EF}, // ï
    {U'o', 0x0308, 0x00F6}, // ö
    {U'u', 0x0308, 0x00FC}, // ü
    {U'y', 0x0308, 0x00FF}, // ÿ
    {U'A', 0x030A, 0x00C5}, // Å
    {U'a', 0x030A, 0x00E5}, // å
    {U'S', 0x030C, 0x0160}, // Š
    {U's', 0x030C, 0x0161}, // š
    {U'C', 0x0327, 0x00C7}, // Ç
    {U'S', 0x0327, 0x015E}, // Ş
    {U'c', 0x0327, 0x00E7}, // ç
    {U's', 0x0327, 0x015F}, // ş
};

} // namespace

char32_t ComposedLetter(char32_t base, char32_t mark)
{
    for (const Composition& c : kCompositions)
        if (c.base == base && c.mark == mark) return c.letter;
    return 0;
}

std::u32string ComposeLetters(std::u32string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t letter = i + 1 < text.size() ? ComposedLetter(text[i], text[i + 1]) : 0;
        if (letter != 0) {
            out.push_back(letter);
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::string ComposeLettersUtf8(std::string_view utf8) { return U32ToUtf8(ComposeLetters(Utf8ToU32(utf8))); }

char32_t Cp1254ToUnicode(unsigned char byte) { return TableEntry(byte); }

char Cp1254FromUnicode(char32_t cp)
{
    if (cp < 0x80) return static_cast<char>(cp);
    const auto& rev = ReverseTable();
    const auto it = rev.find(cp);
    return it == rev.end() ? '?' : static_cast<char>(it->second);
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::u32string Utf8ToU32(std::string_view s)
{
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        } // stray continuation byte
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

std::string U32ToUtf8(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) AppendUtf8(out, cp);
    return out;
}

std::string Cp1254ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (char b : bytes) AppendUtf8(out, Cp1254ToUnicode(static_cast<unsigned char>(b)));
    return out;
}

std::string Utf8ToCp1254(std::string_view utf8)
{
    std::string out;
    for (char32_t cp : ComposeLetters(Utf8ToU32(utf8))) out.push_back(Cp1254FromUnicode(cp));
    return out;
}
