#include "BackupListOrder.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string_view>

#include "AsciiText.h"
#include "Functions.h"

namespace {

std::int64_t NumberKey(const std::string& text)
{
    try {
        return StrToIntZero(text);
    } catch (const std::exception&) {
        return 0;
    }
}

// " yyyy-mm-dd hh:nn:ss" as the number yyyymmddhhnnss; -1 when the text is not of that form.
std::int64_t DateKey(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    static constexpr std::string_view form = "dddd-dd-dd dd:dd:dd";
    if (text.size() != form.size()) return -1;
    std::int64_t key = 0;
    for (std::size_t i = 0; i < form.size(); ++i) {
        const char c = text[i];
        if (form[i] != 'd') {
            if (c != form[i]) return -1;
            continue;
        }
        if (c < '0' || c > '9') return -1;
        key = key * 10 + (c - '0');
    }
    return key;
}

template <typename Key>
void SortOn(std::vector<std::size_t>& order, const std::vector<Key>& keys, bool ascending)
{
    if (ascending)
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    else
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[b] < keys[a]; });
}

} // namespace

std::vector<std::size_t> BackupListOrder(std::size_t rows, const std::function<std::string(std::size_t)>& textOf,
                                         int column, int direction)
{
    std::vector<std::size_t> order(rows);
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (column == 1) {
        std::vector<std::string> keys(rows);
        for (std::size_t i = 0; i < rows; ++i)
            keys[i] = AsciiUpperText(textOf(i)); // byte order of these is the name order
        SortOn(order, keys, direction == 1);
    } else {
        std::vector<std::int64_t> keys(rows);
        for (std::size_t i = 0; i < rows; ++i) keys[i] = column == 0 ? NumberKey(textOf(i)) : DateKey(textOf(i));
        SortOn(order, keys, direction != 1);
    }
    return order;
}
