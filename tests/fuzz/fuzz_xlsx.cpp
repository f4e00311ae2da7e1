// Fuzzing harness: an ".xlsx" workbook read whole, then read as the student
// import reads it (the first sheet, a few columns, 600 rows).

#include <cstdint>
#include <string_view>

#include "ExcelError.h"
#include "FuzzFolder.h"
#include "WorkbookReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TFuzzFolder folder;
    const std::string path = folder.Write("kitap.xlsx", std::string_view(reinterpret_cast<const char*>(data), size));
    // Lower bounds than a real import's keep the runs fast; the code paths are the same.
    TWorkbookLimits limits;
    limits.PartBytes = 8u << 20;
    limits.TotalBytes = 32u << 20;
    limits.XmlItems = 400000;
    limits.TextBytes = 8u << 20;
    limits.Cells = 100000;
    try {
        const TExcelWorkbook book = ReadWorkbookFile(path, {}, limits);
        for (const auto& sheet : book.Sheets)
            for (const auto& [pos, cell] : sheet.Cells) (void)sheet.MergeAt(pos.first, pos.second);
    } catch (const EExcelError&) {}
    try {
        const TExcelWorkbook book = ReadWorkbookFile(path, {1, 600, {1, 2, 3, 4}}, limits);
        if (book.SheetCount() > 0)
            for (int r = 1; r <= 600; ++r) (void)book.SheetAt(1).Text(r, 2);
    } catch (const EExcelError&) {}
    return 0;
}
