#include "QuietRows.h"

#include <algorithm>

#include "ViewObj.h"

void TQuietRows::SelectRow(TViewObj& view, int row)
{
    const bool was = quiet_;
    quiet_ = true;
    view.SetRow(row);
    quiet_ = was;
}

void TQuietRows::RefreshKeepRow(TViewObj& view)
{
    const int row = view.Row();
    const bool was = quiet_;
    quiet_ = true;
    view.Refresh();
    quiet_ = was;
    SelectRow(view, std::clamp(row, 1, std::max(1, view.RowCount() - 1)));
}
