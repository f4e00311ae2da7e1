// The exam timetable workbook: the range, one block per lesson with its
// exams, the merges of lessons written in several exams, and the class lists.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ExamTimetable.h"
#include "FileUtil.h"
#include "LibreOffice.h"
#include "OpenpyxlCheck.h"
#include "SmallSchool.h"
#include "TempFolder.h"
#include "WorkbookReader.h"

namespace {

using Area = TExcelWorkbook::Area;

bool HasMerge(const TExcelWorkbook::Sheet& s, const Area& a)
{
    for (const Area& m : s.Merges)
        if (m == a) return true;
    return false;
}

// The small school's exams on three days: exam 1 (lesson 1) on 10.01, exam 2
// (lessons 2 and 3) on 11.01, exam 3 (lessons 1 and 3) on 12.01 at 13:00.
class ExamTimetableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildSmallSchool();
        small_school::Exam(1).ExDate = EncodeDate(2026, 1, 10);
        small_school::Exam(1).ExHour.Set("09:00");
        small_school::Exam(2).ExDate = EncodeDate(2026, 1, 11);
        small_school::Exam(2).ExHour.Set("10:40");
        ExamType& e3 = small_school::AddExam(3, "2. YAZILI");
        e3.ExDate = EncodeDate(2026, 1, 12) + 13.0 / 24;
        e3.ExHour.Set("13:00");
        small_school::AddEntry(e3, 1, 1);
        small_school::AddEntry(e3, 3, 1);
        small_school::AddEntry(e3, 2, 1);
        small_school::AddEntry(e3, 4, 1);
        small_school::AddEntry(e3, 5, 3);
        ExamList.RenumberRecNo();
    }

    TExcelWorkbook Export(TDate from, TDate to)
    {
        TExamTimetable t;
        t.dt1 = from;
        t.dt2 = to;
        const std::string path = dir.Str() + "carsaf.xlsx";
        t.Export(path);
        return ReadWorkbookFile(path);
    }
    TempFolder dir;
};

} // namespace

TEST_F(ExamTimetableTest, OneBlockPerLessonWithItsExamsMergedOverTheirLines)
{
    const TExcelWorkbook book = Export(EncodeDate(2026, 1, 10), EncodeDate(2026, 1, 12));
    ASSERT_EQ(book.SheetCount(), 1);
    const auto& s = book.SheetAt(1);
    const char* headings[] = {"Sıra", "Dersin Adı", "Tarih", "Açıklama", "Saat", "Sınıflar"};
    for (int c = 1; c <= 6; ++c) EXPECT_EQ(s.Text(2, c), headings[c - 1]);
    EXPECT_EQ(s.Text(1, 1), "");
    // MATEMATİK: exams 1 and 3, merged over rows 3..4.
    EXPECT_EQ(s.Text(3, 1), "1");
    EXPECT_EQ(s.Text(3, 2), "MATEMATİK");
    EXPECT_TRUE(HasMerge(s, {3, 1, 4, 1}));
    EXPECT_TRUE(HasMerge(s, {3, 2, 4, 2}));
    EXPECT_EQ(s.Text(3, 3), "10.01.2026");
    EXPECT_EQ(s.Text(3, 4), "1. YAZILI MATEMATİK");
    EXPECT_EQ(s.Text(3, 5), "09:00");
    EXPECT_EQ(s.Text(3, 6), " 9-A, 9-B, 10-A");
    // Each class once, in order of first appearance.
    EXPECT_EQ(s.Text(4, 3), "12.01.2026");
    EXPECT_EQ(s.Text(4, 6), " 9-A, 9-B");
    // FİZİK: one exam, no merge.
    EXPECT_EQ(s.Text(5, 1), "2");
    EXPECT_EQ(s.Text(5, 2), "FİZİK");
    EXPECT_EQ(s.MergeAt(5, 1), nullptr);
    EXPECT_EQ(s.Text(5, 6), " 9-A, 9-B");
    // KİMYA: exams 2 and 3; exam 2 is in two lesson blocks.
    EXPECT_EQ(s.Text(6, 2), "KİMYA");
    EXPECT_EQ(s.Text(6, 4), "1. YAZILI FİZİK KİMYA");
    EXPECT_EQ(s.Text(6, 6), " 10-A");
    EXPECT_EQ(s.Text(7, 4), "2. YAZILI");
    EXPECT_EQ(s.Text(8, 1), "");
    EXPECT_EQ(s.Find(2, 1)->Format.LineStyle, xlContinuous);
    EXPECT_EQ(s.Find(7, 6)->Format.LineStyle, xlContinuous);
    EXPECT_EQ(s.Find(1, 6)->Format.VAlign, xlCenter);
    EXPECT_EQ(s.Find(8, 1), nullptr);
}

TEST_F(ExamTimetableTest, TheRangeIncludesBothEndDaysWhateverTheHour)
{
    const TExcelWorkbook book = Export(EncodeDate(2026, 1, 11), EncodeDate(2026, 1, 12));
    const auto& s = book.SheetAt(1);
    EXPECT_EQ(s.Text(3, 2), "MATEMATİK");
    EXPECT_EQ(s.Text(3, 4), "2. YAZILI"); // exam 1 (10.01) is out
    EXPECT_EQ(s.MergeAt(3, 1), nullptr);
    EXPECT_EQ(s.Text(4, 2), "FİZİK");
    EXPECT_EQ(s.Text(5, 2), "KİMYA");
    EXPECT_TRUE(HasMerge(s, {5, 1, 6, 1}));
}

TEST_F(ExamTimetableTest, AnEmptyRangeGivesTheHeadingRowAlone)
{
    const TExcelWorkbook book = Export(EncodeDate(2025, 1, 1), EncodeDate(2025, 1, 2));
    const auto& s = book.SheetAt(1);
    EXPECT_EQ(s.Text(2, 6), "Sınıflar");
    EXPECT_EQ(s.Find(2, 6)->Format.LineStyle, xlContinuous);
    EXPECT_EQ(s.Find(1, 1)->Format.VAlign, xlCenter);
    EXPECT_EQ(s.Find(3, 1), nullptr);
}

TEST_F(ExamTimetableTest, DefaultDatesSpanTheExamsOrTodayPlusAThousandDays)
{
    TExamTimetable t;
    t.SetDefaultTimetableDates(EncodeDate(2026, 6, 1));
    EXPECT_DOUBLE_EQ(t.dt1, EncodeDate(2026, 1, 10));
    EXPECT_DOUBLE_EQ(t.dt2, EncodeDate(2026, 1, 12) + 13.0 / 24);
    ExamList.Clear();
    t.SetDefaultTimetableDates(EncodeDate(2026, 6, 1));
    EXPECT_DOUBLE_EQ(t.dt1, EncodeDate(2026, 6, 1) + 1000);
    EXPECT_DOUBLE_EQ(t.dt2, 0);
}

TEST_F(ExamTimetableTest, DatesAndNamesShowWholeToAnOutsideReader)
{
    // A lesson name longer than its column, as schools name them.
    LessonList.ByNo(1)->Lesson.Set("MATEMATİK UYGULAMALARI VE PROBLEM ÇÖZME TEKNİKLERİ");
    Export(EncodeDate(2026, 1, 10), EncodeDate(2026, 1, 12));
    const auto out = RunOpenpyxl(dir.Str(), dir.Str() + "carsaf.xlsx", R"(import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
w = {c: ws.column_dimensions[c].width for c in 'ABCDEF'}
print(w['C'] >= 10.5 and w['E'] >= 5.5)  # "10.01.2026" and "09:00" whole
print(w['B'] >= 20 and w['D'] >= 20 and w['F'] >= 20)
print(ws['B3'].value.startswith('MATEMATİK UYG') and ws['B3'].alignment.shrink_to_fit)
print(all(ws.cell(r, c).alignment.shrink_to_fit for r in range(3, 7) for c in (4, 6)))
)");
    if (!out) GTEST_SKIP() << "python3-openpyxl is not installed";
    EXPECT_EQ(*out, "True\nTrue\nTrue\nTrue\n");
}

TEST_F(ExamTimetableTest, TheSheetIsSetToPrintOnePageWideAcrossA4)
{
    const TExcelWorkbook book = Export(EncodeDate(2026, 1, 10), EncodeDate(2026, 1, 12));
    const auto& s = book.SheetAt(1);
    // Its columns are wider than a portrait A4 page holds.
    EXPECT_TRUE(s.Landscape);
    EXPECT_EQ(s.PaperSize, xlPaperA4);
    EXPECT_EQ(s.FitPagesWide, 1);
    EXPECT_EQ(s.FitPagesTall, 0); // as many pages down as it takes
    const auto out = RunOpenpyxl(dir.Str(), dir.Str() + "carsaf.xlsx", R"(import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
p = ws.page_setup
# A fit of one page across is the format's default: it may be left out.
print(p.orientation, p.paperSize, p.fitToWidth or 1, p.fitToHeight, ws.sheet_properties.pageSetUpPr.fitToPage)
)");
    if (!out) GTEST_SKIP() << "python3-openpyxl is not installed";
    EXPECT_EQ(*out, "landscape 9 1 0 True\n");
}

namespace {

// A timetable of lessons x exams rows: every exam has an entry of every lesson.
void BuildTimetableSchool(int lessons, int exams)
{
    using namespace small_school;
    BuildSmallSchool();
    for (int l = 4; l <= lessons; ++l) AddLesson(l, "SEÇMELİ UYGULAMALI DERS " + std::to_string(l));
    for (int x = 3; x <= exams; ++x) AddExam(x, "ORTAK SINAV " + std::to_string(x));
    Finish();
    for (int x = 1; x <= exams; ++x) {
        ExamType& e = Exam(x);
        e.SX = 0;
        e.ExDate = EncodeDate(2026, 1, 10) + x;
        e.ExHour.Set("09:40-10:20");
        for (int l = 1; l <= lessons; ++l) AddEntry(e, 1 + l % 6, l);
    }
    ExamList.RenumberRecNo();
}

std::string RunText(const std::string& command)
{
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) return out;
    char buf[4096];
    while (fgets(buf, sizeof buf, p) != nullptr) out += buf;
    pclose(p);
    return out;
}

} // namespace

// The sheet as LibreOffice prints it: every page holds the first column's and the
// last column's texts, so no column spills onto a page of its own.
TEST(ExamTimetablePrint, EveryPrintedPageIsOnePageWide)
{
    if (TLibreOffice::Program().empty() || RunText("command -v pdfinfo").empty())
        GTEST_SKIP() << "LibreOffice or pdfinfo missing";
    TempFolder dir;
    std::vector<std::string> files;
    const int shapes[][2] = {{3, 1}, {10, 3}, {100, 3}}; // 3, 30 and 300 rows
    for (const auto& shape : shapes) {
        BuildTimetableSchool(shape[0], shape[1]);
        TExamTimetable t;
        t.dt1 = EncodeDate(2026, 1, 1);
        t.dt2 = EncodeDate(2026, 2, 1);
        files.push_back(dir.Str() + "carsaf" + std::to_string(shape[0] * shape[1]) + ".xlsx");
        t.Export(files.back());
    }
    TLibreOffice office;
    // Run side by side with other LibreOffice tests on a busy machine: the limit only guards against a hang.
    office.TimeLimitSeconds = 600;
    const TLibreOffice::TResult r = office.Convert(files, dir.Str(), "pdf");
    ASSERT_TRUE(r.Ok()) << r.Failure;
    for (std::size_t k = 0; k < files.size(); ++k) {
        const std::string pdf = r.Files.at(k);
        SCOPED_TRACE(pdf);
        // Kept for looking at when PELORIN_PAGE_PNG_DIR names a folder.
        if (const char* out = std::getenv("PELORIN_PAGE_PNG_DIR"); out != nullptr && *out != '\0')
            RunText("cp '" + pdf + "' '" + out + "/'");
        const std::string info = RunText("pdfinfo '" + pdf + "'");
        const std::size_t at = info.find("Pages:");
        ASSERT_NE(at, std::string::npos) << info;
        const int pages = std::stoi(info.substr(at + 6));
        const int rows = shapes[k][0] * shapes[k][1];
        // About thirty rows to a landscape page: one page for 3 rows, a few for 300.
        EXPECT_LE(pages, rows / 20 + 1) << rows;
        for (int p = 1; p <= pages; ++p) {
            const std::string text = RunText("pdftotext -enc UTF-8 -f " + std::to_string(p) + " -l " +
                                             std::to_string(p) + " '" + pdf + "' -");
            EXPECT_NE(text.find("2026"), std::string::npos) << "page " << p << ": no date\n" << text;
            EXPECT_NE(text.find("09:40-10:20"), std::string::npos) << "page " << p << ": no hour\n" << text;
            EXPECT_NE(text.find("-A"), std::string::npos) << "page " << p << ": no class\n" << text;
        }
    }
}
