#include "AsciiText.h"

std::string AsciiLowerText(std::string_view text)
{
    std::string out(text);
    for (char& c : out) c = AsciiLower(c);
    return out;
}

std::string AsciiUpperText(std::string_view text)
{
    std::string out(text);
    for (char& c : out) c = AsciiUpper(c);
    return out;
}

bool SameTextAscii(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

bool StartsWithAscii(std::string_view text, std::string_view part)
{
    return text.size() >= part.size() && SameTextAscii(text.substr(0, part.size()), part);
}

bool EndsWithAscii(std::string_view text, std::string_view part)
{
    return text.size() >= part.size() && SameTextAscii(text.substr(text.size() - part.size()), part);
}

std::size_t FindAscii(std::string_view text, std::string_view part, std::size_t pos)
{
    if (part.empty() || text.size() < part.size()) return std::string_view::npos;
    for (std::size_t i = pos; i + part.size() <= text.size(); ++i)
        if (SameTextAscii(text.substr(i, part.size()), part)) return i;
    return std::string_view::npos;
}
