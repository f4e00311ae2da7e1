#pragma once
// Which rows of the preview's item list a print range prints, one print job per
// row: for entry cards one job per page of four cards (the first row of each
// page, or the selected row for its own page), for the other documents one job
// per item.

#include <vector>

// The options of the print-range dialog.
namespace PrintRange {
constexpr int None = -1, Selection = 0, FromSelection = 1, All = 2;
}

constexpr int CardsPerPage = 4;

// First row of the page of cards that holds row r.
inline int CardPageFirstRow(int r) { return r < 1 ? 1 : ((r - 1) / CardsPerPage) * CardsPerPage + 1; }

// Rows to print, in order, for the document kind (1 entry cards, 2..4 one item
// per job), the chosen range, the selected row and the number of items.
// Nothing for an empty list, no range chosen, or a selected row outside the list.
std::vector<int> PrintJobRows(int kind, int range, int selectedRow, int itemCount);
