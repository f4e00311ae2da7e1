#include "ExcelWorkbook.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "ExcelError.h"
#include "FileUtil.h"
#include "PrivateFolder.h"
#include "XlsConverter.h"
#include "XlsxFileWriter.h"

namespace fs = std::filesystem;

void TExcelWorkbook::SaveAs(const std::string& path)
{
    if (path.empty()) throw EExcelError("Çalışma kitabı için dosya adı verilmedi.");
    std::string ext = fs::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return std::tolower(ch); });
    if (Sheets.empty()) AddSheet();

    // Everything is produced in a private folder first; the file at path is
    // replaced in one step at the end, so a failure leaves an earlier file whole.
    TPrivateFolder work("pelorin-xlsx");
    const std::string xlsx = work.File("kitap.xlsx");
    WriteXlsxFile(*this, xlsx);
    const std::string made = ext == ".xls" ? ConvertXlsxToXls(xlsx, work.Path()) : xlsx;
    std::string bytes;
    if (ReadFileBytes(made, bytes) != ReadResult::Ok)
        throw EExcelError("\"" + path + "\" çalışma kitabı hazırlanamadı.");
    WriteFileAtomic(path, bytes);
    FullName = path;
}
