// Fuzzing harness: an ".xls" (Excel 97-2003) workbook through the reader's
// parsing of it. The input is taken as the file's bytes; one that does not
// begin like such a file is given the signature, so every run reaches the parser.

#include <cstdint>
#include <string>

#include "ExcelError.h"
#include "FuzzFolder.h"
#include "WorkbookReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TFuzzFolder folder;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (DetectWorkbookFormat(bytes) != TWorkbookFormat::Xls) bytes.insert(0, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    const std::string path = folder.Write("kitap.xls", bytes);
    try {
        const TExcelWorkbook book = ReadWorkbookFile(path);
        for (const auto& sheet : book.Sheets) (void)sheet.Text(1, 1);
    } catch (const EExcelError&) {}
    return 0;
}
