/*
 * Applies values and formats to a rectangle of cells on one sheet of the workbook model. The
 * constructor puts the corners in order and checks the rectangle against the sheet's limits.
 * Setters that take a code or a size check it before touching any cell, so a rejected value leaves
 * the sheet unchanged. Merges are kept as a list of areas on the sheet, not in the cells
 * themselves.
 */
#include "ExcelRange.h"

#include <algorithm>

#include "ExcelError.h"

namespace {

// This caps the number of cells one call may touch; a larger area throws before any cell is
// written.
constexpr long long MaxCellsPerCall = 1000000;

void CheckHAlign(int a)
{
    // A value of 0 is accepted along with the three named alignments.
    if (a != 0 && a != xlCenter && a != xlLeft && a != xlRight)
        throw EExcelError("Geçersiz yatay hizalama: " + std::to_string(a));
}

void CheckVAlign(int a)
{
    if (a != 0 && a != xlCenter && a != xlTop && a != xlBottom)
        throw EExcelError("Geçersiz dikey hizalama: " + std::to_string(a));
}

} // namespace

TExcelRange::TExcelRange(TExcelWorkbook::Sheet& sheet, const TExcelWorkbook::Area& area) : sheet_(sheet), area_(area)
{
    // The corners may come in either order: rows 5 and 2 become 2..5. The error message names the
    // corner after the swap.
    if (area_.Row1 > area_.Row2) std::swap(area_.Row1, area_.Row2);
    if (area_.Col1 > area_.Col2) std::swap(area_.Col1, area_.Col2);
    if (area_.Row1 < 1 || area_.Row2 > ExcelMaxRows || area_.Col1 < 1 || area_.Col2 > ExcelMaxColumns)
        throw EExcelError("Geçersiz hücre adresi: satır " + std::to_string(area_.Row1) + ", sütun " +
                          std::to_string(area_.Col1) + ".");
}

template <class F>
void TExcelRange::ForEachCell(F f)
{
    // The count is computed in 64 bits, so a very large area cannot overflow int before it is
    // checked.
    const long long n = static_cast<long long>(area_.Row2 - area_.Row1 + 1) * (area_.Col2 - area_.Col1 + 1);
    if (n > MaxCellsPerCall) throw EExcelError("Bu işlem için hücre alanı çok büyük.");
    for (int r = area_.Row1; r <= area_.Row2; ++r)
        for (int c = area_.Col1; c <= area_.Col2; ++c) f(sheet_.Cells[{r, c}]);
}

void TExcelRange::SetValue(const std::string& text)
{
    const bool lines = text.find('\n') != std::string::npos;
    ForEachCell([&](TExcelWorkbook::Cell& cell) {
        cell.Text = text;
        cell.IsNumber = false;
        cell.Number = 0;
        // Wrap is only ever turned on here; text without a newline leaves an earlier Wrap setting
        // as it was.
        if (lines) cell.Format.Wrap = true;
    });
}

void TExcelRange::SetValue(int number)
{
    ForEachCell([&](TExcelWorkbook::Cell& cell) {
        cell.Text = std::to_string(number);
        cell.IsNumber = true;
        cell.Number = number;
    });
}

// Only the top-left cell of the area is read.
std::string TExcelRange::Value() const { return sheet_.Text(area_.Row1, area_.Col1); }

void TExcelRange::SetMergeCells(bool on)
{
    auto& merges = sheet_.Merges;
    if (!on) {
        merges.erase(std::remove_if(merges.begin(), merges.end(),
                                    [&](const TExcelWorkbook::Area& a) { return a.Overlaps(area_); }),
                     merges.end());
        return;
    }
    // A single cell is never stored as a merge.
    if (area_.Row1 == area_.Row2 && area_.Col1 == area_.Col2) return;
    // Merging over merged areas takes them in, as Excel does: the new area
    // grows to the rectangle that covers every area it touches.
    TExcelWorkbook::Area merged = area_;
    bool grew = true;
    // The scan restarts after each erase, since the erase invalidates the iterator, and it ends
    // once no stored area overlaps. Merging B2:C3 over A1:B2 leaves one area, A1:C3.
    while (grew) {
        grew = false;
        for (auto it = merges.begin(); it != merges.end(); ++it) {
            if (!it->Overlaps(merged)) continue;
            merged.Row1 = std::min(merged.Row1, it->Row1);
            merged.Col1 = std::min(merged.Col1, it->Col1);
            merged.Row2 = std::max(merged.Row2, it->Row2);
            merged.Col2 = std::max(merged.Col2, it->Col2);
            merges.erase(it);
            grew = true;
            break;
        }
    }
    merges.push_back(merged);
}

void TExcelRange::SetHorizontalAlignment(int alignment)
{
    CheckHAlign(alignment);
    ForEachCell([&](TExcelWorkbook::Cell& cell) { cell.Format.HAlign = alignment; });
}

void TExcelRange::SetVerticalAlignment(int alignment)
{
    CheckVAlign(alignment);
    ForEachCell([&](TExcelWorkbook::Cell& cell) { cell.Format.VAlign = alignment; });
}

void TExcelRange::SetShrinkToFit(bool on)
{
    ForEachCell([&](TExcelWorkbook::Cell& cell) { cell.Format.Shrink = on; });
}

void TExcelRange::TBorders::SetLineStyle(int style)
{
    if (style != 0 && style != xlContinuous) throw EExcelError("Geçersiz çizgi biçimi: " + std::to_string(style));
    range_.ForEachCell([&](TExcelWorkbook::Cell& cell) { cell.Format.LineStyle = style; });
}

void TExcelRange::TFont::SetSize(int points)
{
    if (points < 1 || points > 409) throw EExcelError("Geçersiz yazı boyutu: " + std::to_string(points));
    range_.ForEachCell([&](TExcelWorkbook::Cell& cell) { cell.Format.FontSize = points; });
}

void TExcelRange::SetRowHeight(double points)
{
    // The negated test also rejects NaN.
    if (!(points >= 0 && points <= 409)) throw EExcelError("Satır yüksekliği 0 ile 409 arasında olmalıdır.");
    // The number of rows is capped like ForEachCell's cell count. Column widths need no cap, since
    // the columns stay within ExcelMaxColumns.
    if (area_.Row2 - area_.Row1 >= MaxCellsPerCall) throw EExcelError("Bu işlem için satır alanı çok büyük.");
    for (int r = area_.Row1; r <= area_.Row2; ++r) sheet_.RowHeights[r] = points;
}

void TExcelRange::SetColumnWidth(double characters)
{
    if (!(characters >= 0 && characters <= 255)) throw EExcelError("Sütun genişliği 0 ile 255 arasında olmalıdır.");
    for (int c = area_.Col1; c <= area_.Col2; ++c) sheet_.ColumnWidths[c] = characters;
}
