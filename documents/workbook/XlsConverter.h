#pragma once
// The Excel 97-2003 (".xls") format, which no library here writes, is made by
// LibreOffice from the ".xlsx" file (LibreOffice.h: a child process with an
// argument list, a profile of its own and a time limit). Also single-file
// conversions for the callers that need one.

#include <string>
#include <vector>

#include "ChildRunner.h"
#include "LibreOffice.h"

// Runs args[0] with the argument list and waits on this thread (TChildRunner).
TChildRun RunChildProgram(const std::vector<std::string>& args, int timeLimitSeconds);

// LibreOffice's conversion of file into outDir in the given format ("pdf",
// "docx", "xls"), with a profile of its own. Returns the written file's path,
// or the empty text with why in failure (Turkish).
std::string LibreOfficeConvert(const std::string& file, const std::string& outDir, const std::string& format,
                               int timeLimitSeconds, std::string& failure, TChildRunner* runner = nullptr);

// Converts the .xlsx file into outDir with the given LibreOffice filter
// ("xls", "pdf"); returns the written file's path. Throws EExcelError with a
// Turkish message when LibreOffice is missing, fails or takes too long.
// runner waits for LibreOffice; nullptr: on this thread.
std::string ConvertWithLibreOffice(const std::string& file, const std::string& outDir, const std::string& format,
                                   int timeLimitSeconds = 120, TChildRunner* runner = nullptr);
inline std::string ConvertXlsxToXls(const std::string& xlsx, const std::string& outDir, TChildRunner* runner = nullptr)
{
    return ConvertWithLibreOffice(xlsx, outDir, "xls", 120, runner);
}
