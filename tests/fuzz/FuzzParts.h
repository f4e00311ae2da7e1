#pragma once
// A fuzzing input that stands for several files: the parts between the lines
// "=====" (a line feed, five equals signs, a line feed), the first part first.
// Parts past the last are empty; a fuzzer that drops a separator merges two files.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view FuzzPartSeparator = "\n=====\n";

inline std::vector<std::string> SplitFuzzParts(const std::uint8_t* data, std::size_t size, std::size_t parts)
{
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> out(parts);
    std::size_t at = 0;
    for (std::size_t k = 0; k < parts && at <= all.size(); ++k) {
        const std::size_t end = k + 1 == parts ? std::string_view::npos : all.find(FuzzPartSeparator, at);
        out[k] = std::string(all.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (end == std::string_view::npos) break;
        at = end + FuzzPartSeparator.size();
    }
    return out;
}
