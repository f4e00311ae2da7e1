// The exam timetable workbook: the range, one block per lesson with its
// exams, the merges of lessons written in several exams, and the class lists.

#include <gtest/gtest.h>

#include "ExamTimetable.h"
#include "FileUtil.h"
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
