#pragma once
// A text read by an import as the record will hold it: converted to the data
// files' code page and cut to the field's capacity. Lookups compare these, so a
// text longer than its field finds the record stored from it at the last run.

#include <string>

#include "ShortString.h"

template <std::size_t N>
std::string AsStored(const std::string& utf8)
{
    ShortString<N> field{};
    field.Set(utf8);
    return field.Get();
}
