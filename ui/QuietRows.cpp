#include "QuietRows.h"

#include <algorithm>

#include "ViewObj.h"

void TQuietRows::SelectRow(TViewObj& view, int row)
{
    Quietly([&] { view.SetRow(row); });
}

void TQuietRows::RefreshKeepRow(TViewObj& view)
{
    const int row = view.Row();
    Quietly([&] { view.Refresh(); });
    SelectRow(view, std::clamp(row, 1, std::max(1, view.RowCount() - 1)));
}
