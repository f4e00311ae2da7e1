#include "PrintJobs.h"

std::vector<int> PrintJobRows(int kind, int range, int selectedRow, int itemCount)
{
    std::vector<int> rows;
    if (itemCount <= 0) return rows;
    const bool selectionValid = selectedRow >= 1 && selectedRow <= itemCount;
    const int step = kind == 1 ? CardsPerPage : 1;
    switch (range) {
    case PrintRange::Selection:
        if (selectionValid) rows.push_back(selectedRow);
        break;
    case PrintRange::FromSelection:
        if (!selectionValid) break;
        // Cards: the pages that begin at or after the selected row.
        for (int r = kind == 1 ? CardPageFirstRow(selectedRow) : selectedRow; r <= itemCount; r += step)
            if (r >= selectedRow) rows.push_back(r);
        break;
    case PrintRange::All:
        for (int r = 1; r <= itemCount; r += step) rows.push_back(r);
        break;
    default: break;
    }
    return rows;
}
