/*
 * Formats and reads numbers with std::to_chars and std::from_chars, which ignore the locale, and
 * groups whole numbers with dots.
 */
#include "DecimalText.h"

#include <charconv>
#include <system_error>

#include "AsciiText.h"

std::string DecimalText(double value, int significant)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, significant);
    // When the buffer is too small for the asked digits, to_chars fails and the result is an empty
    // string.
    return res.ec == std::errc() ? std::string(buf, res.ptr) : std::string();
}

std::string FixedText(double value, int decimals)
{
    char buf[400]; // the largest double written out in full
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    return res.ec == std::errc() ? std::string(buf, res.ptr) : std::string();
}

std::optional<double> ParseDecimal(std::string_view text)
{
    while (!text.empty() && IsAsciiSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsAsciiSpace(text.back())) text.remove_suffix(1);
    // from_chars takes no '+', so one is dropped here. A '-' right after it is refused, else "+-5"
    // would read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    double value = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    // Any text left after the number, as in "1.5x", makes the whole text no number.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string GroupedNumber(std::int64_t value)
{
    const std::string digits = std::to_string(value);
    const std::size_t sign = value < 0 ? 1 : 0;
    std::string out = digits.substr(0, sign);
    for (std::size_t i = sign; i < digits.size(); ++i) {
        // A dot goes before each digit that has a multiple of three digits after it: -1234567
        // gives "-1.234.567".
        if (i > sign && (digits.size() - i) % 3 == 0) out += '.';
        out += digits[i];
    }
    return out;
}
