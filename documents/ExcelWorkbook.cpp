/*
 * Keeps a workbook in memory and writes it out. Cells live in a map keyed by (row, column), so
 * looking up an unwritten cell gives null or empty text; merged areas are found by a linear scan.
 * SaveAs checks the target folder, builds an .xlsx in a private folder, converts it to .xls when
 * asked, then replaces the target file in one write.
 */
#include "ExcelWorkbook.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "ExcelError.h"
#include "FileUtil.h"
#include "PrivateFolder.h"
#include "XlsConverter.h"
#include "XlsxFileWriter.h"

namespace fs = std::filesystem;

const TExcelWorkbook::Cell* TExcelWorkbook::Sheet::Find(int row, int col) const
{
    const auto it = Cells.find({row, col});
    return it == Cells.end() ? nullptr : &it->second;
}

std::string TExcelWorkbook::Sheet::Text(int row, int col) const
{
    const Cell* c = Find(row, col);
    return c == nullptr ? std::string() : c->Text;
}

const TExcelWorkbook::Area* TExcelWorkbook::Sheet::MergeAt(int row, int col) const
{
    for (const Area& a : Merges)
        if (a.Contains(row, col)) return &a;
    return nullptr;
}

TExcelWorkbook::Sheet& TExcelWorkbook::SheetAt(int n)
{
    if (n < 1 || n > SheetCount()) throw EExcelError("Çalışma kitabında " + std::to_string(n) + ". sayfa yok.");
    return Sheets[static_cast<std::size_t>(n - 1)];
}

const TExcelWorkbook::Sheet& TExcelWorkbook::SheetAt(int n) const
{
    // Shares the range check and its error message with the non-const overload.
    return const_cast<TExcelWorkbook*>(this)->SheetAt(n);
}

int TExcelWorkbook::AddSheet()
{
    // The first "SayfaN" that no sheet carries yet.
    int k = SheetCount() + 1;
    // Counting starts past the current sheet count. With sheets named Sayfa1 and Sayfa3, k starts
    // at 3, which is taken, so the new sheet becomes Sayfa4.
    auto taken = [&](const std::string& name) {
        return std::any_of(Sheets.begin(), Sheets.end(), [&](const Sheet& s) { return s.Name == name; });
    };
    while (taken("Sayfa" + std::to_string(k))) ++k;
    Sheets.emplace_back();
    Sheets.back().Name = "Sayfa" + std::to_string(k);
    return SheetCount();
}

void TExcelWorkbook::SaveAs(const std::string& path)
{
    if (path.empty()) throw EExcelError("Çalışma kitabı için dosya adı verilmedi.");
    std::string ext = fs::path(path).extension().string();
    // The extension is lowercased, so a name ending in .XLS is converted too.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return std::tolower(ch); });
    if (Sheets.empty()) AddSheet();
    CheckTargetFolder(path);

    // Everything is produced in a private folder first; the file at path is
    // replaced in one step at the end, so a failure leaves an earlier file whole.
    TPrivateFolder work("pelorin-xlsx");
    const std::string xlsx = work.File("kitap.xlsx");
    WriteXlsxFile(*this, xlsx);
    // Only .xls goes through ConvertXlsxToXls, with Runner deciding how the wait for LibreOffice
    // runs; any other extension gets the .xlsx bytes as they are.
    const std::string made = ext == ".xls" ? ConvertXlsxToXls(xlsx, work.Path(), Runner) : xlsx;
    std::string bytes;
    if (ReadFileBytes(made, bytes) != ReadResult::Ok)
        throw EExcelError("\"" + path + "\" çalışma kitabı hazırlanamadı.");
    WriteFileAtomic(path, bytes);
    // FullName changes only after the write succeeded; any throw above leaves it as before.
    FullName = path;
}

void TExcelWorkbook::CheckTargetFolder(const std::string& path)
{
    // A bare file name has no parent, so the current folder is probed.
    const fs::path folder = fs::path(path).parent_path().empty() ? fs::path(".") : fs::path(path).parent_path();
    // A file made and removed again: the only test that holds for read-only
    // mounts, access lists and missing folders alike.
    std::string probe = (folder / ".pelorin-yazma-XXXXXX").string();
    // mkstemp replaces the X's in place, so probe must be a writable buffer; on success the file
    // is closed and removed at once.
    const int fd = mkstemp(probe.data());
    if (fd >= 0) {
        close(fd);
        unlink(probe.c_str());
        return;
    }
    throw EExcelError("\"" + folder.string() +
                      "\" klasörüne yazılamıyor; çalışma kitabı kaydedilmedi. "
                      "Başka bir klasör seçin.");
}
