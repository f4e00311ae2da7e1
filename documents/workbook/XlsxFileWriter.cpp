#include "XlsxFileWriter.h"

#include <xlsxwriter.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "CNumericScope.h"
#include "ExcelError.h"
#include "FileCommit.h"

namespace {

// Failures of file operations, whose errno says more than the library's code.
bool IsFileError(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EACCES:
    case EPERM:
    case EROFS:
    case EIO:
    case ENOENT:
    case ENAMETOOLONG:
    case EFBIG:
    case EMFILE:
    case ENFILE: return true;
    default: return false;
    }
}

// Names the file the user asked for and why it was not written; the caller's
// outcome ("nothing else changed") follows.
class TFailure {
public:
    explicit TFailure(const std::string& shownPath) : shownPath_(shownPath) {}
    [[noreturn]] void Throw(const std::string& why) const
    {
        throw EExcelError("\"" + shownPath_ + "\" çalışma kitabı yazılamadı: " + why + ".");
    }
    // A library call: its result, with errno as it stands right after it.
    void Check(lxw_error err, const std::string& what) const
    {
        const int sys = errno;
        if (err != LXW_NO_ERROR)
            Throw(what.empty() ? XlsxFailureText(err, sys) : what + ": " + XlsxFailureText(err, sys));
    }

private:
    std::string shownPath_;
};

struct TBookCloser {
    void operator()(lxw_workbook* wb) const
    {
        if (wb != nullptr) workbook_close(wb);
    }
};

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
    TFormats(lxw_workbook* wb, const TFailure& fail) : wb_(wb), fail_(fail) {}
    lxw_format* Get(const TWorkbookData::Style& s)
    {
        const auto key = s.Key();
        auto it = formats_.find(key);
        if (it != formats_.end()) return it->second;
        lxw_format* f = workbook_add_format(wb_);
        if (f == nullptr) fail_.Throw("bellek yetersiz");
        if (s.FontSize > 0) format_set_font_size(f, s.FontSize);
        if (s.HAlign != 0) format_set_align(f, HAlignOf(s.HAlign));
        if (s.VAlign != 0) format_set_align(f, VAlignOf(s.VAlign));
        if (s.LineStyle == xlContinuous) format_set_border(f, LXW_BORDER_THIN);
        if (s.Wrap) format_set_text_wrap(f);
        if (s.Shrink) format_set_shrink(f);
        formats_.emplace(key, f);
        return f;
    }

private:
    lxw_workbook* wb_;
    const TFailure& fail_;
    std::map<decltype(TWorkbookData::Style{}.Key()), lxw_format*> formats_;
};

double Inches(double points, double fallback) { return points < 0 ? fallback : points / 72.0; }

void WriteSheet(lxw_workbook* wb, TFormats& formats, const TWorkbookData::Sheet& sheet, const TFailure& fail)
{
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheet.Name.c_str());
    if (ws == nullptr) fail.Throw("\"" + sheet.Name + "\" sayfası eklenemedi");
    const auto Check = [&](lxw_error err, const std::string& what) {
        fail.Check(err, "\"" + sheet.Name + "\" sayfasının " + what + " yazılamadı");
    };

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
              "birleştirilmiş hücreleri");
    }

    for (const auto& [pos, cell] : sheet.Cells) {
        const auto row = static_cast<lxw_row_t>(pos.first - 1);
        const auto col = static_cast<lxw_col_t>(pos.second - 1);
        const TWorkbookData::Style none;
        const bool plain = cell.Format.Key() == none.Key();
        const std::string where =
            std::to_string(pos.first) + ". satır " + std::to_string(pos.second) + ". sütundaki hücresi";
        lxw_format* f = plain ? nullptr : formats.Get(cell.Format);
        if (cell.IsNumber)
            Check(worksheet_write_number(ws, row, col, cell.Number, f), where);
        else if (!cell.Text.empty())
            Check(worksheet_write_string(ws, row, col, cell.Text.c_str(), f), where);
        else if (f != nullptr)
            Check(worksheet_write_blank(ws, row, col, f), where);
    }

    if (!sheet.PageBreaks.empty()) {
        if (sheet.PageBreaks.size() > LXW_BREAKS_MAX)
            fail.Throw("\"" + sheet.Name + "\" sayfasında " + std::to_string(sheet.PageBreaks.size()) +
                       " sayfa sonu var; bir sayfada en çok " + std::to_string(LXW_BREAKS_MAX) + " olabilir");
        std::vector<lxw_row_t> breaks;
        for (int r : sheet.PageBreaks) breaks.push_back(static_cast<lxw_row_t>(r - 1));
        breaks.push_back(0);
        Check(worksheet_set_h_pagebreaks(ws, breaks.data()), "sayfa sonları");
    }
    worksheet_set_margins(ws, Inches(sheet.LeftMargin, -1), Inches(sheet.RightMargin, -1), Inches(sheet.TopMargin, -1),
                          Inches(sheet.BottomMargin, -1));
    if (sheet.Landscape) worksheet_set_landscape(ws);
    if (sheet.PaperSize > 0) worksheet_set_paper(ws, static_cast<uint8_t>(sheet.PaperSize));
    if (sheet.FitPagesWide > 0 || sheet.FitPagesTall > 0)
        worksheet_fit_to_pages(ws, static_cast<uint16_t>(sheet.FitPagesWide),
                               static_cast<uint16_t>(sheet.FitPagesTall));
}

// The library's codes for a step that writes or reads its temporary files.
bool IsTemporaryFileStep(int libraryError)
{
    switch (libraryError) {
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR: return true;
    default: return false;
    }
}

} // namespace

std::string XlsxFailureText(int libraryError, int systemError)
{
    if (IsTemporaryFileStep(libraryError)) {
        if (IsFileError(systemError)) return "geçici dosyalar yazılamadı (" + FileErrorText(systemError) + ")";
        return "geçici dosyalar yazılamadı (geçici klasör dolu ya da yazılamıyor olabilir)";
    }
    switch (libraryError) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED: return "bellek yetersiz";
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
        return "geçici dosyalar yazılamadı (geçici klasör dolu ya da yazılamıyor olabilir)";
    case LXW_ERROR_SHEETNAME_LENGTH_EXCEEDED: return "sayfa adı 31 karakterden uzun";
    case LXW_ERROR_INVALID_SHEETNAME_CHARACTER: return "sayfa adında izin verilmeyen bir karakter var";
    case LXW_ERROR_SHEETNAME_START_END_APOSTROPHE: return "sayfa adı kesme işaretiyle başlıyor ya da bitiyor";
    case LXW_ERROR_SHEETNAME_ALREADY_USED: return "iki sayfanın adı aynı";
    case LXW_ERROR_32_STRING_LENGTH_EXCEEDED:
    case LXW_ERROR_128_STRING_LENGTH_EXCEEDED:
    case LXW_ERROR_255_STRING_LENGTH_EXCEEDED:
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED: return "bir metin bir hücreye sığmayacak kadar uzun";
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE: return "bir hücre sayfanın sınırları dışında";
    case LXW_ERROR_PARAMETER_VALIDATION:
    case LXW_ERROR_NULL_PARAMETER_IGNORED: return "bir değer geçersiz";
    default: return "çalışma kitabı kütüphanesi hata kodu " + std::to_string(libraryError);
    }
}

void WriteXlsxFile(const TWorkbookData& book, const std::string& path, const std::string& shownPath)
{
    const TFailure fail(shownPath);
    // The library prints widths, heights, margins and numbers with printf.
    const TCNumericScope numbers;
    // The library's own temporary files go beside the file, into the caller's
    // private folder, not into a shared temporary folder.
    std::string tmpdir = std::filesystem::path(path).parent_path().string();
    lxw_workbook_options options{};
    options.tmpdir = tmpdir.empty() ? nullptr : tmpdir.data();
    errno = 0;
    std::unique_ptr<lxw_workbook, TBookCloser> wb(workbook_new_opt(path.c_str(), &options));
    if (!wb) {
        const int sys = errno;
        fail.Throw(IsFileError(sys) ? "geçici dosya oluşturulamadı (" + FileErrorText(sys) + ")" : "bellek yetersiz");
    }
    TFormats formats(wb.get(), fail);
    for (const auto& sheet : book.Sheets) WriteSheet(wb.get(), formats, sheet, fail);
    errno = 0;
    fail.Check(workbook_close(wb.release()), "");
}
