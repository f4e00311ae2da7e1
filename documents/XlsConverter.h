#pragma once
// The Excel 97-2003 (".xls") format, which no library here writes, is made by
// LibreOffice from the ".xlsx" file, in a child process: an argument list
// (never a shell), a profile of its own so a running LibreOffice of the user
// is not disturbed, and a time limit.

#include <string>
#include <vector>

// A program found on the PATH, or the empty text.
std::string FindProgram(const std::string& name);
// The LibreOffice program found on the PATH ("soffice" or "libreoffice"), or the empty text.
std::string FindLibreOffice();

// How a child program ended.
struct TChildRun {
    enum Outcome { Finished, NotStarted, TimedOut, Lost } Result = NotStarted;
    int ExitCode = -1; // when Finished: the exit status, -1 when ended by a signal
    bool Ok() const { return Result == Finished && ExitCode == 0; }
};
// Runs args[0] with the argument list (never through a shell), its input and
// output on /dev/null, in a process group of its own; a run over the time
// limit is ended with everything it started. Waits on this thread.
TChildRun RunChildProgram(const std::vector<std::string>& args, int timeLimitSeconds);

// LibreOffice's conversion of file into outDir in the given format ("pdf",
// "docx", "xls"), with a profile of its own. Returns the written file's path,
// or the empty text with why in failure (Turkish).
std::string LibreOfficeConvert(const std::string& file, const std::string& outDir, const std::string& format,
                               int timeLimitSeconds, std::string& failure);

// Converts the .xlsx file into outDir with the given LibreOffice filter
// ("xls", "pdf"); returns the written file's path. Throws EExcelError with a
// Turkish message when LibreOffice is missing, fails or takes too long.
std::string ConvertWithLibreOffice(const std::string& file, const std::string& outDir, const std::string& format,
                                   int timeLimitSeconds = 120);
inline std::string ConvertXlsxToXls(const std::string& xlsx, const std::string& outDir)
{
    return ConvertWithLibreOffice(xlsx, outDir, "xls");
}
