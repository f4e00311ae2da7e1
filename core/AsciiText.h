#pragma once
// ASCII letters folded as A-Z/a-z whatever the C library's locale: file kinds,
// header and file names, placeholders and column letters are compared with
// these, never with std::tolower/std::toupper/strcasecmp, which fold the Turkish
// way on a Turkish desktop (there the C library leaves 'I' as it is). Bytes of 0x80 and up (UTF-8)
// are never changed. Turkish upper-casing of typed text is TurkishUpCase.

#include <string>
#include <string_view>

constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsAsciiAlnum(char c) { return IsAsciiLetter(c) || IsAsciiDigit(c); }
constexpr bool IsAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string AsciiLowerText(std::string_view text);
std::string AsciiUpperText(std::string_view text);
// Equal with A-Z and a-z taken as the same letters.
bool SameTextAscii(std::string_view a, std::string_view b);
// text starts (ends) with part, A-Z and a-z taken as the same letters.
bool StartsWithAscii(std::string_view text, std::string_view part);
bool EndsWithAscii(std::string_view text, std::string_view part);
// Position of the first occurrence of part in text from pos, A-Z and a-z
// taken as the same letters; npos when there is none (or part is empty).
std::size_t FindAscii(std::string_view text, std::string_view part, std::size_t pos = 0);
