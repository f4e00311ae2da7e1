// What a failed workbook export tells the user: which file was not written and
// why, in Turkish, and that nothing else changed; never the private folder the
// workbook is built in, never the workbook library's own English text.

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/resource.h>

#include "ExcelError.h"
#include "ExcelWorkbook.h"
#include "FaultFileOps.h"
#include "FileCommit.h"
#include "FileUtil.h"
#include "TempFolder.h"
#include "XlsxFileWriter.h"

namespace {

TExcelWorkbook SmallBook()
{
    TExcelWorkbook book;
    book.AddSheet();
    for (int r = 1; r <= 200; ++r) book.SheetAt(1).Cells[{r, 1}].Text = "Öğrenci " + std::to_string(r);
    return book;
}

std::string SaveMessage(TExcelWorkbook& book, const std::string& path)
{
    try {
        book.SaveAs(path);
    } catch (const EExcelError& e) {
        return e.what();
    }
    return "(yazıldı)";
}

// Nothing of what an export must never show.
void ExpectPlainTurkish(const std::string& message)
{
    EXPECT_EQ(message.find("pelorin-xlsx"), std::string::npos) << message;
    EXPECT_EQ(message.find("kitap.xlsx"), std::string::npos) << message;
    EXPECT_EQ(message.find("veriler kaydetmeden"), std::string::npos) << message;
    for (int e = LXW_ERROR_MEMORY_MALLOC_FAILED; e < LXW_MAX_ERRNO; ++e)
        EXPECT_EQ(message.find(lxw_strerror(static_cast<lxw_error>(e))), std::string::npos) << message;
}

} // namespace

struct FailureCase {
    const char* Name;
    int Library;
    int System;
    const char* Says;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.Name; }

class XlsxFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(XlsxFailure, IsSaidInTurkish)
{
    const FailureCase& c = GetParam();
    const std::string text = XlsxFailureText(c.Library, c.System);
    EXPECT_NE(text.find(c.Says), std::string::npos) << text;
    ExpectPlainTurkish(text);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, XlsxFailure,
    ::testing::Values(FailureCase{"TempFolderFull", LXW_ERROR_CREATING_TMPFILE, ENOSPC, "diskte yeterli yer yok"},
                      FailureCase{"ZipWriteNoPermission", LXW_ERROR_ZIP_FILE_OPERATION, EACCES, "erişim izni yok"},
                      FailureCase{"ZipWriteUnknownCause", LXW_ERROR_ZIP_FILE_OPERATION, 0, "geçici klasör dolu"},
                      FailureCase{"SheetNameTwice", LXW_ERROR_SHEETNAME_ALREADY_USED, 0, "iki sayfanın adı aynı"},
                      FailureCase{"TextTooLong", LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED, 0, "sığmayacak"},
                      FailureCase{"OutOfMemory", LXW_ERROR_MEMORY_MALLOC_FAILED, 0, "bellek yetersiz"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Saves under a file-size limit, which fails writes the way a full disk does;
// 0 when the message is what it must be.
int SaveWithFullDisk(const std::string& path)
{
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{512, 512};
    setrlimit(RLIMIT_FSIZE, &small);
    TExcelWorkbook book = SmallBook();
    const std::string message = SaveMessage(book, path);
    std::fprintf(stderr, "%s\n", message.c_str());
    const bool named = message.rfind("\"" + path + "\" çalışma kitabı yazılamadı: ", 0) == 0;
    const bool why = message.find("(dosya çok büyük)") != std::string::npos;
    const bool rest = message.find("Başka hiçbir dosya değişmedi.") != std::string::npos;
    const bool clean =
        message.find("pelorin-xlsx") == std::string::npos && message.find("veriler kaydetmeden") == std::string::npos;
    return named && why && rest && clean && !FileExists(path) ? 0 : 1;
}

// The workbook is built in a private temporary folder; when that folder's disk
// takes no more bytes, the message names the file asked for and why.
TEST(WorkbookExport, AFullTemporaryFolderNamesTheFileAndTheCause)
{
    TempFolder dir;
    const std::string path = dir.Str() + "oturma.xlsx";
    EXPECT_EXIT(std::exit(SaveWithFullDisk(path)), ::testing::ExitedWithCode(0), "");
}

// The file itself cannot be put in place (the disk of its folder is full): an
// earlier file of that name stays whole, and the message speaks of the export,
// not of saved data, which an export never changes.
TEST(WorkbookExport, AFullDiskAtTheTargetLeavesTheEarlierFileAndSaysNothingElseChanged)
{
    TempFolder dir;
    const std::string path = dir.Str() + "ilan.xlsx";
    WriteFileAtomic(path, std::string_view("eski"));
    TFaultFileOps ops;
    TFileOpsOverride use(ops);
    ops.OnlyPathsContaining("ilan.xlsx");
    ops.Arm(1, TFaultFileOps::Mode::Fail, ENOSPC);
    TExcelWorkbook book = SmallBook();
    const std::string message = SaveMessage(book, path);
    EXPECT_EQ(message, "\"" + path + "\" dosyası yazılamadı (diskte yeterli yer yok). Başka hiçbir dosya değişmedi.");
    ExpectPlainTurkish(message);
    std::string bytes;
    ASSERT_EQ(ReadFileBytes(path, bytes), ReadResult::Ok);
    EXPECT_EQ(bytes, "eski");
}

// The private folder itself cannot be made (the temporary folder is gone):
// the message names the file asked for, not the temporary folder.
TEST(WorkbookExport, ATemporaryFolderThatCannotBeMadeNamesTheFile)
{
    TempFolder dir;
    const std::string path = dir.Str() + "liste.xlsx";
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old != nullptr ? old : "";
    const std::string missing = dir.Str() + "yok";
    setenv("TMPDIR", missing.c_str(), 1);
    TExcelWorkbook book = SmallBook();
    const std::string message = SaveMessage(book, path);
    if (old != nullptr)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");
    EXPECT_EQ(message.rfind("\"" + path + "\" çalışma kitabı yazılamadı: geçici klasör oluşturulamadı", 0), 0u)
        << message;
    EXPECT_NE(message.find("Başka hiçbir dosya değişmedi."), std::string::npos) << message;
    EXPECT_EQ(message.find(missing), std::string::npos) << message;
    ExpectPlainTurkish(message);
    EXPECT_FALSE(FileExists(path));
}

TEST(WorkbookExport, AUsersFileNamedLikeTheTemporaryFileStaysByteForByte)
{
    // "oturma.xlsx.tmp" beside the export is the user's: the workbook goes through the
    // program's own marked temporary name, first written and when it replaces itself.
    TempFolder dir;
    const std::string path = dir.Str() + "oturma.xlsx";
    const std::string users = std::string("kullanıcının dosyası\0\xff", 24);
    {
        std::ofstream out(path + ".tmp", std::ios::binary);
        out.write(users.data(), static_cast<std::streamsize>(users.size()));
    }
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        TExcelWorkbook book = SmallBook();
        ASSERT_EQ(SaveMessage(book, path), "(yazıldı)");
        std::string kept;
        ASSERT_EQ(ReadFileBytes(path + ".tmp", kept), ReadResult::Ok);
        EXPECT_EQ(kept, users);
        std::string written;
        ASSERT_EQ(ReadFileBytes(path, written), ReadResult::Ok);
        EXPECT_EQ(written.substr(0, 2), "PK");
        EXPECT_FALSE(std::filesystem::exists(OwnTempPath(path)));
    }
}
