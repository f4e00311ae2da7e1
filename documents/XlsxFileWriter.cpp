#include "XlsxFileWriter.h"

#include <xlsxwriter.h>

#include <map>
#include <memory>
#include <vector>

#include "ExcelError.h"

namespace {

struct TBookCloser {
    void operator()(lxw_workbook* wb) const
    {
        if (wb != nullptr) workbook_close(wb);
    }
};

void Check(lxw_error err, const std::string& what)
{
    if (err != LXW_NO_ERROR) throw EExcelError("Çalışma kitabı yazılamadı (" + what + "): " + lxw_strerror(err));
}

uint8_t HAlignOf(int a)
{
    switch (a) {
    case xlCenter: return LXW_ALIGN_CENTER;
    case xlLeft: return LXW_ALIGN_LEFT;
    case xlRight: return LXW_ALIGN_RIGHT;
    default: return LXW_ALIGN_NONE;
    }
}

uint8_t VAlignOf(int a)
{
    switch (a) {
    case xlCenter: return LXW_ALIGN_VERTICAL_CENTER;
    case xlTop: return LXW_ALIGN_VERTICAL_TOP;
    case xlBottom: return LXW_ALIGN_VERTICAL_BOTTOM;
    default: return LXW_ALIGN_NONE;
    }
}

// One format per distinct style, shared by every cell of that style.
class TFormats {
public:
    explicit TFormats(lxw_workbook* wb) : wb_(wb) {}
    lxw_format* Get(const TWorkbookData::Style& s)
    {
        const auto key = s.Key();
        auto it = formats_.find(key);
        if (it != formats_.end()) return it->second;
        lxw_format* f = workbook_add_format(wb_);
        if (f == nullptr) throw EExcelError("Çalışma kitabı yazılamadı: bellek yetersiz.");
        if (s.FontSize > 0) format_set_font_size(f, s.FontSize);
        if (s.HAlign != 0) format_set_align(f, HAlignOf(s.HAlign));
        if (s.VAlign != 0) format_set_align(f, VAlignOf(s.VAlign));
        if (s.LineStyle == xlContinuous) format_set_border(f, LXW_BORDER_THIN);
        if (s.Wrap) format_set_text_wrap(f);
        formats_.emplace(key, f);
        return f;
    }

private:
    lxw_workbook* wb_;
    std::map<decltype(TWorkbookData::Style{}.Key()), lxw_format*> formats_;
};

double Inches(double points, double fallback) { return points < 0 ? fallback : points / 72.0; }

void WriteSheet(lxw_workbook* wb, TFormats& formats, const TWorkbookData::Sheet& sheet)
{
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheet.Name.c_str());
    if (ws == nullptr) throw EExcelError("Çalışma kitabına \"" + sheet.Name + "\" sayfası eklenemedi.");

    for (const auto& [col, width] : sheet.ColumnWidths)
        Check(
            worksheet_set_column(ws, static_cast<lxw_col_t>(col - 1), static_cast<lxw_col_t>(col - 1), width, nullptr),
            "sütun genişliği");
    for (const auto& [row, height] : sheet.RowHeights)
        Check(worksheet_set_row(ws, static_cast<lxw_row_t>(row - 1), height, nullptr), "satır yüksekliği");

    // Merged areas first: the library fills every cell of an area with the
    // first cell's format; the cells' own values and formats are written over it.
    for (const auto& m : sheet.Merges) {
        const TWorkbookData::Cell* first = sheet.Find(m.Row1, m.Col1);
        lxw_format* f = first != nullptr ? formats.Get(first->Format) : nullptr;
        Check(worksheet_merge_range(ws, static_cast<lxw_row_t>(m.Row1 - 1), static_cast<lxw_col_t>(m.Col1 - 1),
                                    static_cast<lxw_row_t>(m.Row2 - 1), static_cast<lxw_col_t>(m.Col2 - 1), "", f),
              "birleştirilmiş hücreler");
    }

    for (const auto& [pos, cell] : sheet.Cells) {
        const auto row = static_cast<lxw_row_t>(pos.first - 1);
        const auto col = static_cast<lxw_col_t>(pos.second - 1);
        const TWorkbookData::Style none;
        const bool plain = cell.Format.Key() == none.Key();
        lxw_format* f = plain ? nullptr : formats.Get(cell.Format);
        if (cell.IsNumber)
            Check(worksheet_write_number(ws, row, col, cell.Number, f), "sayı");
        else if (!cell.Text.empty())
            Check(worksheet_write_string(ws, row, col, cell.Text.c_str(), f), "metin");
        else if (f != nullptr)
            Check(worksheet_write_blank(ws, row, col, f), "biçim");
    }

    if (!sheet.PageBreaks.empty()) {
        if (sheet.PageBreaks.size() > LXW_BREAKS_MAX)
            throw EExcelError("Bir sayfada en çok " + std::to_string(LXW_BREAKS_MAX) + " sayfa sonu olabilir (\"" +
                              sheet.Name + "\").");
        std::vector<lxw_row_t> breaks;
        for (int r : sheet.PageBreaks) breaks.push_back(static_cast<lxw_row_t>(r - 1));
        breaks.push_back(0);
        Check(worksheet_set_h_pagebreaks(ws, breaks.data()), "sayfa sonları");
    }
    worksheet_set_margins(ws, Inches(sheet.LeftMargin, -1), Inches(sheet.RightMargin, -1), Inches(sheet.TopMargin, -1),
                          Inches(sheet.BottomMargin, -1));
}

} // namespace

void WriteXlsxFile(const TWorkbookData& book, const std::string& path)
{
    lxw_workbook_options options{};
    std::unique_ptr<lxw_workbook, TBookCloser> wb(workbook_new_opt(path.c_str(), &options));
    if (!wb) throw EExcelError("\"" + path + "\" çalışma kitabı oluşturulamadı.");
    TFormats formats(wb.get());
    for (const auto& sheet : book.Sheets) WriteSheet(wb.get(), formats, sheet);
    const lxw_error err = workbook_close(wb.release());
    if (err != LXW_NO_ERROR)
        throw EExcelError("\"" + path + "\" çalışma kitabı yazılamadı: " + std::string(lxw_strerror(err)));
}
