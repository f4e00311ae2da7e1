#pragma once
// Fixed-capacity text field of the data files: a length byte followed by N
// Windows-1254 characters. Only the first `Len` characters count.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "Codepage1254.h"

template <std::size_t N>
struct ShortString {
    static_assert(N >= 1 && N <= 255);
    std::uint8_t Len;
    char Chars[N];

    static constexpr std::size_t Capacity = N;

    // Length clamped to the capacity: a damaged length byte never reads past the field.
    std::size_t Length() const { return Len > N ? N : Len; }

    std::string_view Bytes() const { return std::string_view(Chars, Length()); }

    // The text as UTF-8.
    std::string Get() const { return Cp1254ToUtf8(Bytes()); }

    // Stores UTF-8 text, cut to the capacity; characters outside the code page become "?".
    void Set(std::string_view utf8) { SetBytes(Utf8ToCp1254(utf8)); }

    void SetBytes(std::string_view bytes)
    {
        const std::size_t n = bytes.size() > N ? N : bytes.size();
        // Copy and zero-fill the rest in one pass (memset then memcpy let GCC
        // warn on every caller that reaches a field through a nullable pointer).
        std::fill(std::copy_n(bytes.data(), n, Chars), Chars + N, '\0');
        Len = static_cast<std::uint8_t>(n);
    }

    void Clear()
    {
        Len = 0;
        std::fill_n(Chars, N, '\0');
    }

    bool Empty() const { return Length() == 0; }
};
