#include "ExcelWorkbook.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <optional>

#include "AsciiText.h"
#include "ExcelError.h"
#include "FileCommit.h"
#include "FileUtil.h"
#include "IOError.h"
#include "PrivateFolder.h"
#include "XlsConverter.h"
#include "XlsxFileWriter.h"

namespace fs = std::filesystem;

namespace {

// An export changes no data: a failed one leaves the data as it was, the file
// at its path as it was, and nothing else.
const std::string NothingElseChanged = " Başka hiçbir dosya değişmedi.";

} // namespace

void TExcelWorkbook::SaveAs(const std::string& path)
{
    if (path.empty()) throw EExcelError("Çalışma kitabı için dosya adı verilmedi.");
    const std::string ext = AsciiLowerText(fs::path(path).extension().string());
    if (Sheets.empty()) AddSheet();
    CheckTargetFolder(path);

    // Everything is produced in a private folder first; the file at path is
    // replaced in one step at the end, so a failure leaves an earlier file whole.
    std::optional<TPrivateFolder> folder;
    try {
        errno = 0;
        folder.emplace("pelorin-xlsx");
    } catch (const std::exception&) {
        const int error = errno;
        throw EExcelError("\"" + path + "\" çalışma kitabı yazılamadı: geçici klasör oluşturulamadı" +
                          (error != 0 ? " (" + FileErrorText(error) + ")" : std::string()) + "." + NothingElseChanged);
    }
    const TPrivateFolder& work = *folder;
    const std::string xlsx = work.File("kitap.xlsx");
    try {
        WriteXlsxFile(*this, xlsx, path);
    } catch (const EExcelError& e) {
        throw EExcelError(e.what() + NothingElseChanged);
    }
    const std::string made = ext == ".xls" ? ConvertXlsxToXls(xlsx, work.Path(), Runner) : xlsx;
    try {
        // Under the program's marked temporary name, so a user's "<name>.tmp" beside it stays.
        CopyFileAtomic(made, path);
    } catch (const ECommitError& e) {
        // The commit's own outcome speaks of saved data, which an export never touches.
        throw EExcelError(e.Cause() + (e.Unchanged() ? NothingElseChanged : std::string()));
    } catch (const EIOError& e) {
        if (e.Path() != path) throw EExcelError("\"" + path + "\" çalışma kitabı hazırlanamadı." + NothingElseChanged);
        throw EExcelError(e.what() + NothingElseChanged);
    }
    FullName = path;
}

void TExcelWorkbook::CheckTargetFolder(const std::string& path)
{
    const fs::path folder = fs::path(path).parent_path().empty() ? fs::path(".") : fs::path(path).parent_path();
    // A file made and removed again: the only test that holds for read-only
    // mounts, access lists and missing folders alike.
    std::string probe = (folder / ".pelorin-yazma-XXXXXX").string();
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
