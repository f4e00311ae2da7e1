#include "ExcelSheet.h"

#include <algorithm>
#include <cctype>

#include "AsciiText.h"
#include "ExcelError.h"

TExcelSheet::TExcelSheet(TExcelWorkbook& book, int index) : book_(&book), sheet_(&book.SheetAt(index)), index_(index) {}

void TExcelSheet::SetName(const std::string& name)
{
    // Length in characters, not bytes: the names are Turkish.
    std::size_t chars = 0;
    for (unsigned char ch : name)
        if ((ch & 0xC0) != 0x80) ++chars;
    if (chars == 0 || chars > 31 || name.find_first_of(":\\/?*[]") != std::string::npos)
        throw EExcelError("Geçersiz sayfa adı: \"" + name + "\".");
    for (int k = 1; k <= book_->SheetCount(); ++k)
        if (k != index_ && book_->SheetAt(k).Name == name)
            throw EExcelError("\"" + name + "\" adında bir sayfa zaten var.");
    sheet_->Name = name;
}

TExcelRange TExcelSheet::Cells(int row, int column) { return TExcelRange(*sheet_, {row, column, row, column}); }

void TExcelSheet::ParseCellAddress(const std::string& text, int& row, int& column)
{
    std::size_t i = 0;
    long long col = 0;
    while (i < text.size() && IsAsciiLetter(text[i])) {
        col = col * 26 + (AsciiUpper(text[i]) - 'A' + 1);
        if (col > ExcelMaxColumns) break;
        ++i;
    }
    long long r = 0;
    const std::size_t digits = i;
    while (i < text.size() && IsAsciiDigit(text[i])) {
        r = r * 10 + (text[i] - '0');
        if (r > ExcelMaxRows) break;
        ++i;
    }
    if (digits == 0 || i == digits || i != text.size() || col < 1 || col > ExcelMaxColumns || r < 1 || r > ExcelMaxRows)
        throw EExcelError("Geçersiz hücre adresi: \"" + text + "\".");
    row = static_cast<int>(r);
    column = static_cast<int>(col);
}

TExcelRange TExcelSheet::Range(const std::string& address)
{
    const std::size_t colon = address.find(':');
    TExcelWorkbook::Area a;
    ParseCellAddress(address.substr(0, colon), a.Row1, a.Col1);
    if (colon == std::string::npos) {
        a.Row2 = a.Row1;
        a.Col2 = a.Col1;
    } else {
        ParseCellAddress(address.substr(colon + 1), a.Row2, a.Col2);
    }
    return TExcelRange(*sheet_, a);
}

TExcelRange TExcelSheet::Rows(int row) { return TExcelRange(*sheet_, {row, 1, row, ExcelMaxColumns}); }

TExcelRange TExcelSheet::Columns(int column) { return TExcelRange(*sheet_, {1, column, ExcelMaxRows, column}); }

void TExcelSheet::THPageBreaks::Add(const TExcelRange& range)
{
    // A break above row 1 would break nothing.
    if (range.Row() > 1) sheet_.PageBreaks.insert(range.Row());
}

namespace {
double CheckedMargin(double points)
{
    if (!(points >= 0 && points <= 1000)) throw EExcelError("Geçersiz kenar boşluğu.");
    return points;
}
} // namespace

void TExcelSheet::TPageSetup::SetLeftMargin(double points) { sheet_.LeftMargin = CheckedMargin(points); }
void TExcelSheet::TPageSetup::SetRightMargin(double points) { sheet_.RightMargin = CheckedMargin(points); }
void TExcelSheet::TPageSetup::SetBottomMargin(double points) { sheet_.BottomMargin = CheckedMargin(points); }

void TExcelSheet::TPageSetup::SetOrientation(int orientation)
{
    if (orientation != xlPortrait && orientation != xlLandscape) throw EExcelError("Geçersiz sayfa yönü.");
    sheet_.Landscape = orientation == xlLandscape;
}

void TExcelSheet::TPageSetup::SetPaperSize(int paper)
{
    if (paper < 0 || paper > 255) throw EExcelError("Geçersiz kağıt boyutu.");
    sheet_.PaperSize = paper;
}

void TExcelSheet::TPageSetup::SetFitToPages(int wide, int tall)
{
    if (wide < 0 || tall < 0 || wide > 32767 || tall > 32767) throw EExcelError("Geçersiz sayfa sığdırma.");
    sheet_.FitPagesWide = wide;
    sheet_.FitPagesTall = tall;
}
