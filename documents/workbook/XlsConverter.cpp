#include "XlsConverter.h"

#include <unistd.h>

#include <cstdlib>

#include "ExcelError.h"
#include "LibreOffice.h"

TChildRun RunChildProgram(const std::vector<std::string>& args, int timeLimitSeconds)
{
    TChildRunner runner;
    return runner.Run(args, timeLimitSeconds);
}

std::string LibreOfficeConvert(const std::string& file, const std::string& outDir, const std::string& format,
                               int timeLimitSeconds, std::string& failure, TChildRunner* runner)
{
    TLibreOffice office(runner);
    office.TimeLimitSeconds = timeLimitSeconds;
    const TLibreOffice::TResult r = office.Convert({file}, outDir, format);
    failure = r.Cancelled ? "Dönüştürme durduruldu." : r.Failure;
    return r.Ok() ? r.Files.front() : std::string();
}

std::string ConvertWithLibreOffice(const std::string& file, const std::string& outDir, const std::string& format,
                                   int timeLimitSeconds, TChildRunner* runner)
{
    if (FindLibreOffice().empty())
        throw EExcelError("Dosyayı \"" + format +
                          "\" biçiminde yazmak için LibreOffice gerekir; bu bilgisayarda kurulu değil. "
                          "\"Excel 2007 ve sonrası\" (.xlsx) biçimini seçin.");
    std::string failure;
    std::string out = LibreOfficeConvert(file, outDir, format, timeLimitSeconds, failure, runner);
    if (out.empty()) throw EExcelError(failure);
    return out;
}
