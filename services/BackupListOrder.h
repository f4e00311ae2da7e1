#pragma once
// The order of the online-backup list after a click on a column's heading. Each row's text
// of the column is read once into a key and the rows are sorted once on those keys, so a
// list of a hundred thousand backups sorts at once; the order is the one the row
// comparisons of the list give (CompareIntItems, CompareTextItems, CompareDateItems), rows
// that compare equal keeping their places.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// column: 0 "No" (whole numbers; other text counts 0), 1 "Yedek Adı" (A-Z without regard
// to case, other characters by their bytes), 2 "Kayıt Tarihi" (" yyyy-mm-dd hh:nn:ss"; an
// unreadable date before every date). direction as the list passes it: 1 puts the highest
// number, the newest date and the name nearest A first; 0 the reverse.
// textOf(i) gives row i's text of the column; it is called once per row.
// Returns the rows' indexes in their new order.
std::vector<std::size_t> BackupListOrder(std::size_t rows, const std::function<std::string(std::size_t)>& textOf,
                                         int column, int direction);
