// The seating workbook read back from the written file: room blocks, the
// notice board and the count sheet.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ExamExcel.h"
#include "ExcelError.h"
#include "FileUtil.h"
#include "SeatedExamSchool.h"
#include "SeatingWorkbook.h"
#include "TempFolder.h"
#include "WorkbookReader.h"

namespace {

// Characters of a UTF-8 text.
std::size_t Utf8Length(const std::string& utf8)
{
    std::size_t n = 0;
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

using Area = TExcelWorkbook::Area;

bool HasMerge(const TExcelWorkbook::Sheet& s, const Area& a)
{
    for (const Area& m : s.Merges)
        if (m == a) return true;
    return false;
}

// One pair room of 6 columns x 5 rows (slot 1), one single room of 6 x 5 (slot 2).
class SeatingWorkbookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        using namespace small_school;
        ClearDataLists();
        ExamList.Clear();
        AddLevel(1, "9");
        AddLevel(2, "10");
        AddClss(1, 1, "9-A");
        AddClss(2, 2, "10-A");
        AddLesson(1, "MATEMATİK");
        LessonList.At(0).SLesson.Set("MAT");
        AddTeacher(1, "HASAN KAYA");
        for (int s = 1; s <= 30; ++s) AddStudent(s, s <= 25 ? 1 : 2, "ÖĞRENCİ " + std::to_string(s));
        StudentList.At(0).Id.Set("0042");
        AddRoom(1, "A101", 6, 5);
        RoomList.At(0).TB.B = 2;
        AddRoom(2, "B201", 6, 5);
        Finish();
        ExamType& e = AddExam(1, "1. YAZILI");
        e.Id = 7;
        e.ExDate = EncodeDate(2026, 1, 12);
        e.ExHour.Set("10:40");
        for (int s = 1; s <= 30; ++s) AddEntry(e, s, 1);
        AddSlot(e, 1, 1, 0);
        AddSlot(e, 2, 0, 0);
        Seat(e, 1, 1, 1, 1); // 9-A, pair room, first desk's left seat
        Seat(e, 2, 1, 1, 2);
        Seat(e, 26, 1, 2, 1); // 10-A
        Seat(e, 3, 2, 1, 1);  // single room
        // Entries 4..25 and 27..30 stay unseated.
        OptionRec.Header1.Set("T.C.");
        OptionRec.Header2.Set("İLÇE MİLLİ EĞİTİM MÜDÜRLÜĞÜ");
        OptionRec.Header3.Set("ATATÜRK LİSESİ");
        CurExamNo = 1;
        NumberRoomSeats();
        ExportCounter = 0;
    }

    TExcelWorkbook ExportAndRead()
    {
        path = dir.Str() + "oturma.xlsx";
        TSeatingWorkbook book;
        book.RowHeight = 65;
        book.Export(path);
        return ReadWorkbookFile(path);
    }

    TempFolder dir;
    std::string path;
};

} // namespace

TEST_F(SeatingWorkbookTest, APairRoomBlockIsLaidOutAsTheRoom)
{
    const TExcelWorkbook book = ExportAndRead();
    ASSERT_EQ(book.SheetCount(), 4);
    EXPECT_EQ(book.SheetAt(1).Name, "İkili Oturma Düzeni");
    EXPECT_EQ(book.SheetAt(2).Name, "Tekli Oturma Düzeni");
    EXPECT_EQ(book.SheetAt(3).Name, "İlan Çizelgesi");
    EXPECT_EQ(book.SheetAt(4).Name, "Öğrenci Sayıları");
    const auto& s = book.SheetAt(1);

    // Header merged over A..H (three desks: 3·3 - 1 = 8 columns).
    for (int r = 1; r <= 3; ++r) EXPECT_TRUE(HasMerge(s, {r, 1, r, 8})) << r;
    EXPECT_TRUE(HasMerge(s, {5, 2, 5, 7}));
    EXPECT_EQ(s.Text(1, 1), "T.C.");
    EXPECT_EQ(s.Find(1, 1)->Format.FontSize, 12);
    EXPECT_EQ(s.Text(4, 1), "    Sınav No: 7  Salon Adı : A101  Sınav Tarihi :12.01.2026  Sınav Saati :10:40");
    EXPECT_EQ(s.Text(5, 2), "OTURMA DÜZENİ VE İMZA LİSTESİ");
    EXPECT_EQ(s.Find(5, 2)->Format.FontSize, 14);
    EXPECT_DOUBLE_EQ(s.RowHeights.at(4), 30);

    // Seats in A, B, D, E, G, H; numbers on the row above; spacers C, F, I.
    EXPECT_EQ(s.Text(6, 1), "1");
    EXPECT_EQ(s.Text(6, 2), "2");
    EXPECT_EQ(s.Text(8, 1), "3");
    EXPECT_EQ(s.Text(14, 4), "11"); // second desk column runs upwards
    EXPECT_EQ(s.Text(7, 1), "İMZA\n0042 9-A\nÖĞRENCİ 1\nMATEMATİK");
    EXPECT_EQ(s.Find(7, 1)->Format.FontSize, 8);
    EXPECT_EQ(s.Find(7, 1)->Format.LineStyle, xlContinuous);
    EXPECT_EQ(s.Text(9, 1), "İMZA\n126 10-A\nÖĞRENCİ 26\nMATEMATİK");
    // An empty usable seat: a bordered empty cell.
    ASSERT_NE(s.Find(7, 4), nullptr);
    EXPECT_EQ(s.Text(7, 4), "");
    EXPECT_EQ(s.Find(7, 4)->Format.LineStyle, xlContinuous);
    for (int r : {7, 9, 11, 13, 15}) EXPECT_DOUBLE_EQ(s.RowHeights.at(r), 65) << r;
    for (int r : {8, 10, 12, 14, 16}) EXPECT_DOUBLE_EQ(s.RowHeights.at(r), 12) << r;
    for (int c : {1, 2, 4, 5, 7, 8}) EXPECT_DOUBLE_EQ(s.ColumnWidths.at(c), 14) << c;
    for (int c : {3, 6, 9}) EXPECT_DOUBLE_EQ(s.ColumnWidths.at(c), 2) << c;

    // Counts: two levels writing one lesson, total = occupied seats.
    EXPECT_EQ(s.Text(17, 1), "SINAVA GİRECEK ÖĞRENCİ SAYILARI :");
    EXPECT_TRUE(HasMerge(s, {17, 1, 17, 2}));
    EXPECT_EQ(s.Text(17, 5), "SINAVA GİRMEYEN ÖĞRENCİLER :");
    EXPECT_EQ(s.Text(18, 1), "9");
    EXPECT_EQ(s.Text(18, 2), "MATEMATİK");
    EXPECT_EQ(s.Text(18, 3), "2");
    EXPECT_EQ(s.Text(19, 1), "10");
    EXPECT_EQ(s.Text(19, 3), "1");
    EXPECT_EQ(s.Text(20, 2), "   TOPLAM");
    EXPECT_EQ(s.Text(20, 3), "3");
    EXPECT_EQ(s.Text(21, 1), "Sınavla ilgili görüş ve düşünceler :");
    EXPECT_EQ(s.Text(20, 6), "Gözcü Öğretmen :");
    EXPECT_EQ(s.Text(21, 6), "HASAN KAYA");
    // The next block starts at row 31.
    EXPECT_EQ(s.PageBreaks, (std::set<int>{31}));
    EXPECT_NEAR(s.LeftMargin, 20, 0.01);
    EXPECT_NEAR(s.BottomMargin, 10, 0.01);
}

TEST_F(SeatingWorkbookTest, ASingleRoomBlockUsesTwoSheetColumnsPerSeat)
{
    const TExcelWorkbook book = ExportAndRead();
    const auto& s = book.SheetAt(2);
    EXPECT_TRUE(HasMerge(s, {1, 1, 1, 11})); // 2·6 - 1
    EXPECT_EQ(s.Text(6, 1), "1");
    EXPECT_EQ(s.Text(7, 1), "İMZA\n103 9-A\nÖĞRENCİ 3\nMATEMATİK");
    EXPECT_DOUBLE_EQ(s.ColumnWidths.at(1), 13);
    EXPECT_DOUBLE_EQ(s.ColumnWidths.at(2), 2);
    EXPECT_EQ(s.Text(18, 3), "MATEMATİK"); // lesson in column C, count in D
    EXPECT_EQ(s.Text(18, 4), "1");
    // Column B is a spacer here: heading over A..C, the total under C and D.
    EXPECT_TRUE(HasMerge(s, {17, 1, 17, 3}));
    EXPECT_EQ(s.Text(19, 3), "   TOPLAM");
    EXPECT_EQ(s.Text(19, 4), "1");
    EXPECT_EQ(s.Find(18, 4)->Format.LineStyle, xlContinuous);
    EXPECT_EQ(s.Text(19, 6), "Gözcü Öğretmen :");
    EXPECT_EQ(s.Text(20, 6), ""); // no first invigilator
}

TEST_F(SeatingWorkbookTest, TheNoticeBoardListsEveryStudentWithRoomAndSeat)
{
    const TExcelWorkbook book = ExportAndRead();
    const auto& s = book.SheetAt(3);
    // Group 1: class 9-A with 25 students, rows 1..35.
    EXPECT_TRUE(HasMerge(s, {1, 1, 1, 5}));
    EXPECT_EQ(s.Text(4, 1), "Sınıf :9-A");
    EXPECT_EQ(s.Text(5, 1), "Ders :MATEMATİK");
    EXPECT_EQ(s.Text(4, 4), "Sınav Tarihi :12.01.2026");
    EXPECT_EQ(s.Text(5, 4), "Sınav Saati :10:40");
    EXPECT_EQ(s.Text(6, 1), "Sıra No");
    EXPECT_EQ(s.Text(6, 5), "Yer Sıra No");
    EXPECT_EQ(s.Text(7, 1), "1");
    EXPECT_EQ(s.Text(7, 2), "0042");
    EXPECT_EQ(s.Text(7, 4), "A101");
    EXPECT_EQ(s.Text(7, 5), "1");
    EXPECT_EQ(s.Text(9, 4), "B201");
    // An unseated entry shows no room and no seat.
    EXPECT_EQ(s.Text(10, 3), "ÖĞRENCİ 4");
    EXPECT_EQ(s.Text(10, 4), "");
    EXPECT_EQ(s.Text(10, 5), "");
    EXPECT_EQ(s.Text(31, 1), "25");
    EXPECT_EQ(s.Find(31, 5)->Format.LineStyle, xlContinuous);
    for (int r : {33, 34, 35}) EXPECT_TRUE(HasMerge(s, {r, 4, r, 5})) << r;
    // Group 2 from row 36, numbering again from 1.
    EXPECT_EQ(s.Text(39, 1), "Sınıf :10-A");
    EXPECT_EQ(s.Text(42, 1), "1");
    EXPECT_EQ(s.Text(42, 4), "A101");
    EXPECT_EQ(s.Text(42, 5), "3");
    EXPECT_EQ(s.PageBreaks, (std::set<int>{36, 51}));
    EXPECT_DOUBLE_EQ(s.ColumnWidths.at(3), 30);
    // Number, name and room shrink to their columns rather than being cut.
    for (int c : {2, 3, 4}) EXPECT_TRUE(s.Find(7, c)->Format.Shrink) << c;
    EXPECT_FALSE(s.Find(7, 5)->Format.Shrink);
    // Class and lesson stand in column A alone, at the sheet's size, running on over B and C.
    for (int r : {4, 5}) {
        EXPECT_EQ(s.MergeAt(r, 1), nullptr) << r;
        EXPECT_FALSE(s.Find(r, 1)->Format.Shrink) << r;
        EXPECT_EQ(s.Find(r, 1)->Format.FontSize, 0) << r;
    }
    // Four seat cells and thirty notice-board rows.
    EXPECT_EQ(ExportCounter, 34);
}

TEST_F(SeatingWorkbookTest, ANoticeBoardLessonTooLongForItsLineIsWrittenSmallerAndWhole)
{
    // At the field's maximum: sixty letters.
    const std::string lesson = "TÜRK DİLİ VE EDEBİYATI SEÇMELİ UYGULAMALI ÇALIŞMALAR DERSİ 1";
    ASSERT_EQ(Utf8Length(lesson), 60u);
    LessonList.At(0).Lesson.Set(lesson);
    const TExcelWorkbook book = ExportAndRead();
    const auto& s = book.SheetAt(3);
    EXPECT_EQ(s.Text(5, 1), "Ders :" + lesson);
    EXPECT_EQ(s.MergeAt(5, 1), nullptr);
    // Small enough to end before the date in D, large enough to read.
    const int size = s.Find(5, 1)->Format.FontSize;
    EXPECT_GE(size, 6);
    EXPECT_LE(size, 8);
    EXPECT_EQ(s.Find(4, 1)->Format.FontSize, 0); // the class keeps the sheet's size
}

TEST_F(SeatingWorkbookTest, TheCountSheetCountsSeatedEntriesByRoomLevelAndClass)
{
    const TExcelWorkbook book = ExportAndRead();
    const auto& s = book.SheetAt(4);
    EXPECT_TRUE(HasMerge(s, {1, 1, 1, 3}));
    EXPECT_EQ(s.Text(1, 1), "ÖĞRENCİ SAYILARI");
    EXPECT_EQ(s.Find(1, 1)->Format.FontSize, 14);
    EXPECT_EQ(s.Text(3, 2), "9.Sınıf");
    EXPECT_EQ(s.Text(3, 3), "10.Sınıf");
    EXPECT_EQ(s.Text(4, 1), "A101");
    EXPECT_EQ(s.Text(4, 2), "2");
    EXPECT_EQ(s.Text(4, 3), "1");
    EXPECT_EQ(s.Text(5, 1), "B201");
    EXPECT_EQ(s.Text(5, 2), "1");
    EXPECT_EQ(s.Text(5, 3), ""); // no student of that level: empty, not 0
    EXPECT_EQ(s.Find(5, 3)->Format.LineStyle, xlContinuous);
    // Class table from row RX + 6 = 8.
    EXPECT_EQ(s.Text(8, 2), "9-A\nMAT");
    EXPECT_EQ(s.Text(9, 1), "A101");
    EXPECT_EQ(s.Text(9, 2), "2");
    EXPECT_EQ(s.Text(10, 2), "1");
    EXPECT_EQ(s.Find(10, 3)->Format.LineStyle, xlContinuous);
}

TEST_F(SeatingWorkbookTest, ABlockGrowsToHoldItsCountsAndANarrowRoomWrites)
{
    // Twelve more lessons in the pair room: fourteen count rows, three more than the block holds.
    ExamType& e = small_school::Exam(1);
    for (int k = 2; k <= 13; ++k) small_school::AddLesson(k, "DERS " + std::to_string(k));
    LessonList.Reindex();
    int entry = 4;
    for (int k = 2; k <= 13; ++k, ++entry) {
        e.LN(entry) = k;
        const int row = (k - 2) / 6 + 3, col = (k - 2) % 6 + 1;
        small_school::Seat(e, entry, 1, row, col);
    }
    // A third slot: a pair room of one column, no desk at all.
    small_school::AddRoom(3, "DAR", 1, 2);
    RoomList.Reindex();
    RoomList.At(2).TB.B = 2;
    small_school::AddSlot(e, 3, 0, 0);
    NumberRoomSeats();

    const TExcelWorkbook book = ExportAndRead();
    const auto& s = book.SheetAt(1);
    // Block 1: counts from row 18, 14 rows, TOPLAM at 32, remarks at 33: the block is 33 rows.
    EXPECT_EQ(s.Text(32, 2), "   TOPLAM");
    EXPECT_EQ(s.Text(32, 3), "15");
    EXPECT_EQ(s.Text(33, 1), "Sınavla ilgili görüş ve düşünceler :");
    // Block 2 begins below it, with its header's merges whole.
    EXPECT_EQ(s.PageBreaks.count(34), 1u);
    EXPECT_EQ(s.Text(34, 1), "T.C.");
    EXPECT_TRUE(HasMerge(s, {34, 1, 34, 3}));
    EXPECT_EQ(s.Text(37, 1).rfind("    Sınav No: 7  Salon Adı : DAR", 0), 0u);
}

TEST_F(SeatingWorkbookTest, AllPairRoomsLeaveTheSingleSheetEmptyAndOtherKindsAreOnNeither)
{
    ExamType& e = small_school::Exam(1);
    e.TB(2).B = 2; // the single room seated as pairs too
    small_school::AddRoom(3, "ODA", 2, 2);
    RoomList.Reindex();
    RoomList.At(2).TB.B = 0; // neither single nor pair
    small_school::AddSlot(e, 3, 0, 0);
    NumberRoomSeats();
    const TExcelWorkbook book = ExportAndRead();
    EXPECT_TRUE(book.SheetAt(2).Cells.empty());
    EXPECT_EQ(book.SheetAt(1).PageBreaks, (std::set<int>{31, 61}));
    EXPECT_EQ(book.SheetAt(1).Text(34, 1).rfind("    Sınav No: 7  Salon Adı : B201", 0), 0u);
    EXPECT_EQ(book.SheetAt(1).Text(64, 1), "");
}

TEST_F(SeatingWorkbookTest, AFailedExportLeavesTheEarlierFile)
{
    path = dir.Str() + "oturma.xlsx";
    WriteFileAtomic(path, std::string_view("earlier good file"));
    CurExamNo = 99; // no such exam
    TSeatingWorkbook book;
    EXPECT_THROW(book.Export(path), EExcelError);
    std::string bytes;
    ASSERT_EQ(ReadFileBytes(path, bytes), ReadResult::Ok);
    EXPECT_EQ(bytes, "earlier good file");
    EXPECT_EQ(ExcelApp->Workbooks().Count(), 0); // quit
}

TEST_F(SeatingWorkbookTest, AnOutsideReaderSeesTheSameBlock)
{
    // Debian's interpreter first: python3-openpyxl installs there, whatever python3 the PATH finds.
    std::string python;
    for (const char* candidate : {"/usr/bin/python3", "python3"})
        if (std::system((std::string(candidate) + " -c 'import openpyxl' >/dev/null 2>&1").c_str()) == 0) {
            python = candidate;
            break;
        }
    if (python.empty()) GTEST_SKIP() << "python3-openpyxl is not installed; the outside reader's check is skipped";
    ExportAndRead();
    const std::string script = dir.Str() + "check.py";
    WriteFileAtomic(script, std::string_view(R"(import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
print(wb.sheetnames == ['İkili Oturma Düzeni', 'Tekli Oturma Düzeni', 'İlan Çizelgesi', 'Öğrenci Sayıları'])
ws = wb['İkili Oturma Düzeni']
merged = {str(r) for r in ws.merged_cells.ranges}
print({'A1:H1', 'A2:H2', 'A3:H3', 'B5:G5', 'A17:B17'} <= merged)
print(ws['A7'].value == 'İMZA\n0042 9-A\nÖĞRENCİ 1\nMATEMATİK' and ws['A7'].data_type == 's')
print(ws['A7'].border.left.style == 'thin' and ws['A7'].font.sz == 8 and ws['A7'].alignment.wrap_text)
print(ws.row_dimensions[7].height == 65 and ws.row_dimensions[8].height == 12)
print(ws['C20'].value == 3 and ws['B20'].value == '   TOPLAM')
print([b.id for b in ws.row_breaks.brk] == [30])
print(wb['İlan Çizelgesi']['B7'].value == '0042')
nb = wb['İlan Çizelgesi']
print(all(nb.cell(7, c).alignment.shrink_to_fit for c in (2, 3, 4)) and not nb['A4'].alignment.shrink_to_fit
      and not any(str(r).startswith('A4:') for r in nb.merged_cells.ranges))
print(ws['A18'].alignment.shrink_to_fit and ws['B18'].alignment.shrink_to_fit)
)"));
    FILE* p = popen((python + " " + script + " " + path + " 2>&1").c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[256];
    while (fgets(buf, sizeof buf, p) != nullptr) out += buf;
    pclose(p);
    EXPECT_EQ(out, "True\nTrue\nTrue\nTrue\nTrue\nTrue\nTrue\nTrue\nTrue\nTrue\n");
}
