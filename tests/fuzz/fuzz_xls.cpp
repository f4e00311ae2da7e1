// Fuzzing harness: an ".xls" (Excel 97-2003) workbook through both halves of
// its reading: the helper process's parsing with the system's library, and the
// program's decoding of the helper's answer. The input is taken as the file's
// bytes; one that does not begin like such a file is given the signature, so
// every run reaches the parser. The raw input is also decoded as an answer, as
// a helper gone wrong could send anything.

#include <cstdint>
#include <string>

#include "WorkbookReader.h"
#include "XlsAnswerDecoder.h"
#include "XlsSheetReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    (void)DecodeXlsAnswer(bytes);
    if (DetectWorkbookFormat(bytes) != TWorkbookFormat::Xls) bytes.insert(0, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    const TXlsDecoded decoded = DecodeXlsAnswer(XlsAnswerFromBytes(bytes));
    if (decoded.Result == TXlsDecoded::Ok)
        for (const auto& sheet : decoded.Book.Sheets) (void)sheet.Text(1, 1);
    return 0;
}
