// The workbook model: what the program sets is what a reader finds in the
// written file, and a failed save leaves an earlier file as it was.

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "ExcelApplication.h"
#include "ExcelError.h"
#include "FileUtil.h"
#include "TempFolder.h"
#include "TestLocale.h"
#include "WorkbookReader.h"
#include "XlsConverter.h"

namespace {

// Reads a whole file for comparison. A failed read is recorded as a test failure, and the bytes
// read so far, possibly none, are returned.
std::string Slurp(const std::string& path)
{
    std::string bytes;
    EXPECT_EQ(ReadFileBytes(path, bytes), ReadResult::Ok);
    return bytes;
}

// PATH without LibreOffice for the scope, so the ".xls" path takes its "not installed" branch.
class TNoLibreOffice {
public:
    TNoLibreOffice()
    {
        // getenv gives null when PATH is unset. That case is saved as an empty string, so the
        // destructor then sets PATH to "" instead of leaving it unset.
        const char* p = std::getenv("PATH");
        saved_ = p != nullptr ? p : "";
        // PATH stays overwritten for the lifetime of this object. Copying is deleted, so only one
        // destructor restores the saved value.
        setenv("PATH", "/nonexistent-pelorin", 1);
    }
    ~TNoLibreOffice() { setenv("PATH", saved_.c_str(), 1); }
    TNoLibreOffice(const TNoLibreOffice&) = delete;
    TNoLibreOffice& operator=(const TNoLibreOffice&) = delete;

private:
    std::string saved_;
};

// One part of a written package, as an outside reader unpacks it.
std::string PackagePart(const std::string& path, const char* name)
{
    int error = 0;
    // The package is opened read-only. A file that is not a zip yields an empty string, which the
    // caller's ASSERT_FALSE(xml.empty()) turns into a failure.
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (z == nullptr) return {};
    std::string out;
    if (zip_file_t* f = zip_fopen(z, name, 0); f != nullptr) {
        char buf[4096];
        // zip_fread returns the byte count, 0 at the end and -1 on error. The loop stops on either
        // and keeps what it has read.
        for (zip_int64_t n; (n = zip_fread(f, buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
        zip_fclose(f);
    }
    zip_close(z);
    return out;
}

} // namespace

// The workbook library prints widths, heights, margins and numbers with printf: with
// the C library's numbers Turkish they once read "9,140625", "20,25", "0,7" and "1,5",
// which outside readers refuse or cut to whole numbers.
TEST(WorkbookModel, WidthsHeightsMarginsAndNumbersKeepTheirPointWhateverTheCLibrarysNumbers)
{
    TempFolder dir;
    const std::string path = dir.Str() + "kitap.xlsx";
    {
        // The Turkish number setting lasts only to the end of this block, so building and saving
        // run under it and the reading back below runs without it.
        PELORIN_ON_TURKISH_DESKTOP(turkish, TCNumbers::TurkishNumbers)
        TExcelWorkbook book;
        book.AddSheet();
        auto& sheet = book.SheetAt(1);
        sheet.Cells[{1, 1}].IsNumber = true;
        sheet.Cells[{1, 1}].Number = 1.5;
        sheet.Cells[{1, 2}].Text = "ÇAĞRI IŞIK";
        // 8.43 is compared back only within 0.01, so the stored width may be rounded when it is
        // written.
        sheet.ColumnWidths[1] = 8.43;
        sheet.RowHeights[1] = 20.25;
        // Margins are set in points and written in inches. 50.4 / 72 = 0.7 is the left="0.7"
        // checked below, and 36.9 / 72 = 0.5125.
        sheet.LeftMargin = 50.4;
        sheet.TopMargin = 36.9;
        book.SaveAs(path);
    }
    const std::string xml = PackagePart(path, "xl/worksheets/sheet1.xml");
    ASSERT_FALSE(xml.empty());
    EXPECT_NE(xml.find("<v>1.5</v>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("ht=\"20.25\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("left=\"0.7\""), std::string::npos) << xml;
    // Matches an attribute value with a comma between digits, such as ="20,25", anywhere in the
    // sheet part.
    const std::regex commaNumber(R"re(="-?[0-9]+,[0-9]+")re");
    EXPECT_FALSE(std::regex_search(xml, commaNumber)) << xml;

    // The program's own reader reads the file back, so text, sizes and margins must survive both
    // the writer and the reader.
    TExcelWorkbook back = ReadWorkbookFile(path);
    const auto& r = back.SheetAt(1);
    EXPECT_EQ(r.Text(1, 1), "1.5");
    EXPECT_EQ(r.Text(1, 2), "ÇAĞRI IŞIK");
    EXPECT_NEAR(r.ColumnWidths.at(1), 8.43, 0.01);
    EXPECT_DOUBLE_EQ(r.RowHeights.at(1), 20.25);
    EXPECT_NEAR(r.LeftMargin, 50.4, 0.01);
    EXPECT_NEAR(r.TopMargin, 36.9, 0.01);
}

TEST(WorkbookModel, WhatIsSetIsReadBackFromTheXlsx)
{
    TempFolder dir;
    TExcelApplication app;
    app.SetVisible(false);
    app.Workbooks().Add();
    app.WorkSheets().Add();
    app.WorkSheets().Add();
    // Sheet names with Turkish letters must reach the file unchanged, because the read-back
    // compares them exactly.
    app.WorkSheets(1).SetName("İkili Oturma Düzeni");
    app.WorkSheets(2).SetName("Öğrenci Sayıları");

    TExcelSheet s = app.WorkSheets(1);
    // A string with leading zeros stays text. A string starting with "=" is kept as text too,
    // since the read-back checks that it is not a number while 42 is.
    s.Cells(1, 1).SetValue("00123");
    s.Cells(1, 2).SetValue("=SUM(A1:A3)");
    s.Cells(1, 3).SetValue(42);
    // Line breaks in the text make the cell wrap, which the read-back checks through Format.Wrap.
    s.Cells(2, 1).SetValue("İMZA\n1234 9-A\nŞÜKRÜ ÇAĞLAR\nMATEMATİK");
    s.Range("A5:D5").SetMergeCells(true);
    s.Cells(5, 1).SetValue("ÖĞRENCİ SAYILARI");
    s.Cells(5, 1).Font().SetSize(14);
    s.Range("A5:D5").SetHorizontalAlignment(xlCenter);
    // The vertical alignment covers A5:D6 and is checked on D6, a cell with no value, so
    // formatting alone is enough to create a cell.
    s.Range("A5:D6").SetVerticalAlignment(xlCenter);
    // The borders over B7:C8 reach its corners B7 and C8. C9 lies outside the range, has no value
    // and no format, and gets no cell at all.
    s.Range("B7:C8").Borders().SetLineStyle(xlContinuous);
    s.Rows(2).SetRowHeight(65);
    s.Columns(1).SetColumnWidth(13);
    s.Columns(2).SetColumnWidth(2);
    // Page breaks are given as cells, and only their rows are kept, so A31 and A61 read back as
    // rows 31 and 61.
    s.HPageBreaks().Add(s.Range("A31"));
    s.HPageBreaks().Add(s.Range("A61"));
    s.PageSetup().SetLeftMargin(20);
    s.PageSetup().SetBottomMargin(10);

    const std::string path = dir.Str() + "kitap.xlsx";
    app.ActiveWorkBook().SaveAs(path);
    app.SetDisplayAlerts(false);
    app.Quit();

    TExcelWorkbook back = ReadWorkbookFile(path);
    ASSERT_EQ(back.SheetCount(), 2);
    EXPECT_EQ(back.SheetAt(1).Name, "İkili Oturma Düzeni");
    EXPECT_EQ(back.SheetAt(2).Name, "Öğrenci Sayıları");
    const auto& r = back.SheetAt(1);
    EXPECT_EQ(r.Text(1, 1), "00123");
    EXPECT_EQ(r.Text(1, 2), "=SUM(A1:A3)");
    EXPECT_FALSE(r.Find(1, 2)->IsNumber);
    EXPECT_EQ(r.Text(1, 3), "42");
    EXPECT_TRUE(r.Find(1, 3)->IsNumber);
    EXPECT_EQ(r.Text(2, 1), "İMZA\n1234 9-A\nŞÜKRÜ ÇAĞLAR\nMATEMATİK");
    EXPECT_TRUE(r.Find(2, 1)->Format.Wrap);
    ASSERT_EQ(r.Merges.size(), 1u);
    // Area holds top row, left column, bottom row, right column, so A5:D5 becomes {5, 1, 5, 4}.
    EXPECT_EQ(r.Merges[0], (TExcelWorkbook::Area{5, 1, 5, 4}));
    EXPECT_EQ(r.Text(5, 1), "ÖĞRENCİ SAYILARI");
    EXPECT_EQ(r.Find(5, 1)->Format.FontSize, 14);
    EXPECT_EQ(r.Find(5, 1)->Format.HAlign, xlCenter);
    EXPECT_EQ(r.Find(6, 4)->Format.VAlign, xlCenter);
    EXPECT_EQ(r.Find(7, 2)->Format.LineStyle, xlContinuous);
    EXPECT_EQ(r.Find(8, 3)->Format.LineStyle, xlContinuous);
    EXPECT_EQ(r.Find(9, 3), nullptr);
    EXPECT_DOUBLE_EQ(r.RowHeights.at(2), 65);
    EXPECT_DOUBLE_EQ(r.ColumnWidths.at(1), 13);
    EXPECT_DOUBLE_EQ(r.ColumnWidths.at(2), 2);
    EXPECT_EQ(r.PageBreaks, (std::set<int>{31, 61}));
    EXPECT_NEAR(r.LeftMargin, 20, 0.01);
    EXPECT_NEAR(r.BottomMargin, 10, 0.01);
}

TEST(WorkbookModel, ANewWorkbookHasTheSheetsAddedAndTheActiveSheetFollowsTheLastAddressed)
{
    TExcelApplication app;
    app.Workbooks().Add();
    // Workbooks().Add() itself makes no sheet, as the count of exactly 4 shows.
    for (int k = 0; k < 4; ++k) app.WorkSheets().Add();
    EXPECT_EQ(app.WorkSheets().Count(), 4);
    // Addressing sheet 3 makes it the active sheet. The margin set through ActiveSheet therefore
    // lands on sheet 3, and sheet 1 keeps its unset margin, which reads as a negative value.
    app.WorkSheets(3).Cells(1, 1).SetValue("x");
    app.ActiveSheet().PageSetup().SetLeftMargin(20);
    EXPECT_DOUBLE_EQ(app.ActiveWorkBook().SheetAt(3).LeftMargin, 20);
    EXPECT_LT(app.ActiveWorkBook().SheetAt(1).LeftMargin, 0);
    EXPECT_EQ(app.Workbooks().Count(), 1);
    app.Quit();
    // Quit closes every workbook. After it there is no active workbook, and asking for one throws.
    EXPECT_EQ(app.Workbooks().Count(), 0);
    EXPECT_THROW(app.ActiveWorkBook(), EExcelError);
}

TEST(WorkbookModel, MergingOverAMergedAreaTakesItIn)
{
    TExcelApplication app;
    app.Workbooks().Add();
    app.WorkSheets().Add();
    TExcelSheet s = app.WorkSheets(1);
    s.Range("A1:B1").SetMergeCells(true);
    // B1:C2 overlaps A1:B1, so the two merge into their union A1:C2, {1, 1, 2, 3}, instead of
    // making a second area.
    s.Range("B1:C2").SetMergeCells(true);
    s.Range("E1:E1").SetMergeCells(true); // one cell: nothing to merge
    const auto& merges = app.ActiveWorkBook().SheetAt(1).Merges;
    ASSERT_EQ(merges.size(), 1u);
    EXPECT_EQ(merges[0], (TExcelWorkbook::Area{1, 1, 2, 3}));
}

TEST(WorkbookModel, BadCallsRaise)
{
    TExcelApplication app;
    app.Workbooks().Add();
    app.WorkSheets().Add();
    app.WorkSheets().Add();
    TExcelSheet s = app.WorkSheets(1);
    EXPECT_THROW(s.Cells(0, 1), EExcelError);
    // Column 16385 is one past the last column a sheet allows, 16384.
    EXPECT_THROW(s.Cells(1, 16385), EExcelError);
    EXPECT_THROW(s.Range("A0"), EExcelError);
    EXPECT_THROW(s.Range("1A"), EExcelError);
    EXPECT_THROW(s.Range("A1:"), EExcelError);
    EXPECT_THROW(s.SetName(""), EExcelError);
    EXPECT_THROW(s.SetName("a/b"), EExcelError);
    // 32 characters are refused. The 30-character Turkish name below takes more than 30 bytes and
    // is accepted, so the limit counts characters, not bytes.
    EXPECT_THROW(s.SetName("12345678901234567890123456789012"), EExcelError);
    EXPECT_NO_THROW(s.SetName("Öğrenci Sayıları Öğrenci Sayıl")); // 30 characters, more bytes
    // Sheet 1 already has that name, so the same name on sheet 2 is refused.
    EXPECT_THROW(app.WorkSheets(2).SetName("Öğrenci Sayıları Öğrenci Sayıl"), EExcelError);
    // Only two sheets exist, so index 3 throws, and workbook 2 below throws for the same reason.
    EXPECT_THROW(app.WorkSheets(3), EExcelError);
    EXPECT_THROW(s.Cells(1, 1).SetHorizontalAlignment(7), EExcelError);
    EXPECT_THROW(s.Rows(1).SetRowHeight(500), EExcelError);
    EXPECT_THROW(s.Columns(1).SetValue("x"), EExcelError); // a million cells at once
    EXPECT_THROW(app.Workbooks(2), EExcelError);
}

TEST(WorkbookModel, AFailedSaveLeavesTheEarlierFile)
{
    TempFolder dir;
    const std::string path = dir.Str() + "plan.xls";
    // Both targets hold known content first, so after a failed save the bytes can be compared.
    WriteFileAtomic(path, std::string_view("earlier good file"));
    const std::string xlsx = dir.Str() + "plan.xlsx";
    WriteFileAtomic(xlsx, std::string_view("earlier good file"));

    TExcelApplication app;
    app.Workbooks().Add();
    app.WorkSheets().Add();
    TExcelSheet s = app.WorkSheets(1);
    s.Cells(1, 1).SetValue("yeni");
    {
        // With LibreOffice gone from PATH, the ".xls" save must throw without touching the file.
        // noLo restores PATH at the end of this block.
        TNoLibreOffice noLo;
        try {
            app.ActiveWorkBook().SaveAs(path);
            FAIL() << "saved without LibreOffice";
        } catch (const EExcelError& e) {
            // The error names LibreOffice in Turkish, and the check looks for that phrase in
            // what().
            EXPECT_NE(std::string(e.what()).find("LibreOffice gerekir"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(Slurp(path), "earlier good file");

    // More page breaks than a sheet can hold: the writer fails, the earlier file stays.
    for (int r = 2; r <= 2050; r += 2) s.HPageBreaks().Add(s.Cells(r, 1));
    EXPECT_THROW(app.ActiveWorkBook().SaveAs(xlsx), EExcelError);
    EXPECT_EQ(Slurp(xlsx), "earlier good file");
    // The failed save must not leave a temporary file behind in the folder.
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(e.path().extension() == ".tmp", false) << e.path();
}

TEST(WorkbookModel, SavingWithoutSheetsWritesOneEmptySheet)
{
    TempFolder dir;
    TExcelApplication app;
    app.Workbooks().Add();
    // The workbook is saved with no sheet added at all.
    app.ActiveWorkBook().SaveAs(dir.Str() + "bos.xlsx");
    const TExcelWorkbook back = ReadWorkbookFile(dir.Str() + "bos.xlsx");
    ASSERT_EQ(back.SheetCount(), 1);
    EXPECT_TRUE(back.SheetAt(1).Cells.empty());
}

namespace {

// Waits for a child as the program does, with any time limit raised to a hang
// guard: this test runs side by side with other LibreOffice tests on a busy machine.
class TUnhurriedRunner : public TChildRunner {
public:
    using TChildRunner::Run;
    TChildRun Run(const std::vector<std::string>& args, int timeLimitSeconds, const TChildSetup& setup) override
    {
        // Any limit is raised to at least 600 seconds: a 60-second limit becomes 600, and a
        // 900-second one stays 900.
        return TChildRunner::Run(args, std::max(timeLimitSeconds, 600), setup);
    }
};

} // namespace

TEST(WorkbookModel, AnXlsNameGivesAnExcel2003FileThroughLibreOffice)
{
    // Without LibreOffice the .xls path cannot succeed, so the test is skipped rather than failed.
    if (FindLibreOffice().empty()) GTEST_SKIP() << "LibreOffice is not installed; the .xls path is not checked";
    TempFolder dir;
    TUnhurriedRunner runner;
    TExcelApplication app;
    // The application runs its child processes through this runner, so the longer time limit
    // applies to the LibreOffice conversion.
    app.SetChildRunner(&runner);
    app.Workbooks().Add();
    app.WorkSheets().Add();
    app.WorkSheets(1).SetName("İlan Çizelgesi");
    app.WorkSheets(1).Cells(2, 3).SetValue("00123");
    app.WorkSheets(1).Cells(3, 3).SetValue(7);
    const std::string path = dir.Str() + "ilan.xls";
    app.ActiveWorkBook().SaveAs(path);
    std::string bytes;
    ASSERT_EQ(ReadFileBytes(path, bytes), ReadResult::Ok);
    // The format is decided from the first eight bytes, so the file must really be in the older
    // format and not just carry the .xls name.
    EXPECT_EQ(DetectWorkbookFormat(bytes.substr(0, 8)), TWorkbookFormat::Xls);
    const TExcelWorkbook back = ReadWorkbookFile(path);
    EXPECT_EQ(back.SheetAt(1).Name, "İlan Çizelgesi");
    // Leading zeros survive the conversion as text, and the number 7 reads as "7".
    EXPECT_EQ(back.SheetAt(1).Text(2, 3), "00123");
    EXPECT_EQ(back.SheetAt(1).Text(3, 3), "7");
}
