#pragma once
// Conversion between the Turkish ANSI code page (Windows-1254) of the data
// files and the UTF-8 text used inside the program, with a table of our own.

#include <string>
#include <string_view>

// The Unicode code point of one Windows-1254 byte.
char32_t Cp1254ToUnicode(unsigned char byte);

// The Windows-1254 byte of a code point, or '?' when the code page lacks it.
char Cp1254FromUnicode(char32_t cp);

std::string Cp1254ToUtf8(std::string_view bytes);
// A letter of the code page written as a base letter and a combining mark
// ("s" and U+0327) becomes that letter's byte, as its one-character form does.
std::string Utf8ToCp1254(std::string_view utf8);

// The code page's letter made of a base letter and the combining mark after it; 0 when none is.
char32_t ComposedLetter(char32_t base, char32_t mark);
// The text with every such pair written as its one letter; all else as it was.
std::u32string ComposeLetters(std::u32string_view text);
std::string ComposeLettersUtf8(std::string_view utf8);

// UTF-8 helpers shared by the text functions.
std::u32string Utf8ToU32(std::string_view utf8);
std::string U32ToUtf8(std::u32string_view text);
void AppendUtf8(std::string& out, char32_t cp);
