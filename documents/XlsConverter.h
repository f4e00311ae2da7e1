#pragma once
// The Excel 97-2003 (".xls") format, which no library here writes, is made by
// LibreOffice from the ".xlsx" file, in a child process: an argument list
// (never a shell), a profile of its own so a running LibreOffice of the user
// is not disturbed, and a time limit.

#include <string>

// The LibreOffice program found on the PATH ("soffice" or "libreoffice"), or the empty text.
std::string FindLibreOffice();

// Converts the .xlsx file into outDir with the given LibreOffice filter
// ("xls", "pdf"); returns the written file's path. Throws EExcelError with a
// Turkish message when LibreOffice is missing, fails or takes too long.
std::string ConvertWithLibreOffice(const std::string& file, const std::string& outDir, const std::string& format,
                                   int timeLimitSeconds = 120);
inline std::string ConvertXlsxToXls(const std::string& xlsx, const std::string& outDir)
{
    return ConvertWithLibreOffice(xlsx, outDir, "xls");
}
