#pragma once
// Numbers as files, protocols and child programs hold them: always with a
// decimal point, whatever the desktop's locale (printf and strtod follow
// LC_NUMERIC, which writes "1,5" on a Turkish desktop and stops reading at ".").

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Shortest text with at most `significant` significant digits, as printf's "%.<n>g" in the C locale.
std::string DecimalText(double value, int significant = 15);
// Fixed number of decimals, as printf's "%.<n>f" in the C locale.
std::string FixedText(double value, int decimals);
// The number a text holds, as strtod reads it in the C locale: blanks around it
// and a leading '+' allowed; empty when the text is not a number as a whole.
std::optional<double> ParseDecimal(std::string_view text);
// A whole number for the user to read, its thousands marked with the Turkish dot
// ("2.147.483.648"), whatever the C library's locale would group.
std::string GroupedNumber(std::int64_t value);
