// The commission and invigilator workbook of an exam, read back cell by cell.

#include <gtest/gtest.h>

#include "DutyWorkbook.h"
#include "ExcelError.h"

#include <filesystem>
#include "OpenpyxlCheck.h"
#include "SmallSchool.h"
#include "TempFolder.h"
#include "WorkbookReader.h"

namespace {

class DutyWorkbookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildSmallSchool();
        small_school::Exam(2).ExDate = EncodeDate(2026, 1, 11);
        small_school::Exam(2).ExHour.Set("10:40");
    }
    TExcelWorkbook Export(int examNo)
    {
        const std::string path = dir.Str() + "gozcu.xlsx";
        ExportDutyWorkbook(examNo, path);
        return ReadWorkbookFile(path);
    }
    TempFolder dir;
};

} // namespace

TEST_F(DutyWorkbookTest, CommissionThenOneRowPerRoomWithBothInvigilators)
{
    // Exam 2: members HASAN KAYA (FİZİK) and İPEK ŞAHİN (KİMYA); rooms A102 (4, 3) and A103 (1, 2).
    small_school::Exam(2).T2(2) = 0; // a room without a second invigilator
    const TExcelWorkbook book = Export(2);
    const auto& s = book.SheetAt(1);
    EXPECT_EQ(s.Text(1, 1), "Sınav Tarihi");
    EXPECT_EQ(s.Text(1, 2), "11.01.2026");
    EXPECT_EQ(s.Text(2, 1), "Sınav Saati");
    EXPECT_EQ(s.Text(2, 2), "10:40");
    const std::vector<std::vector<std::string>> rows = {
        {"Sıra", "Dersin Ad", "Komisyon", ""},
        {"1", "FİZİK", "HASAN KAYA", ""},
        {"2", "KİMYA", "İPEK ŞAHİN", ""},
        {"", "", "", ""},
        {"Sıra", "Derslik", "Gözetmen-1", "Gözetmen-2"},
        {"1", "A102", "LEYLA UÇAR", "KEMAL ÖZ"},
        {"2", "A103", "HASAN KAYA", ""},
    };
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int c = 1; c <= 4; ++c)
            EXPECT_EQ(s.Text(4 + static_cast<int>(r), c), rows[r][static_cast<std::size_t>(c - 1)])
                << "row " << 4 + r << " column " << c;
    EXPECT_TRUE(s.Cells.at({5, 1}).IsNumber);
    EXPECT_DOUBLE_EQ(s.ColumnWidths.at(2), 28);
    EXPECT_DOUBLE_EQ(s.ColumnWidths.at(4), 25);
}

TEST_F(DutyWorkbookTest, WithoutMembersTheRoomsStartInRowSeven)
{
    small_school::Exam(1).CX = 0;
    const auto& s = Export(1).SheetAt(1);
    EXPECT_EQ(s.Text(4, 3), "Komisyon");
    EXPECT_EQ(s.Text(5, 1), "");
    EXPECT_EQ(s.Text(6, 2), "Derslik");
    EXPECT_EQ(s.Text(7, 2), "A101");
    EXPECT_EQ(s.Text(9, 2), "A103");
}

TEST_F(DutyWorkbookTest, AMissingExamWritesNothing)
{
    const std::string path = dir.Str() + "gozcu.xlsx";
    EXPECT_THROW(ExportDutyWorkbook(99, path), EExcelError);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(DutyWorkbookTest, NamesLongerThanTheirColumnsShowWholeToAnOutsideReader)
{
    // Names as long as schools give them, in the commission and in the rooms' rows.
    LessonList.ByNo(2)->Lesson.Set("FİZİK UYGULAMALARI VE LABORATUVAR ÇALIŞMALARI");
    TeacherList.ByNo(1)->Name.Set("HASAN HÜSEYİN KARAMUSTAFAOĞLU");
    TeacherList.ByNo(3)->Name.Set("KEMAL ÖZGÜR ÇAKIRBEYLİOĞULLARI");
    RoomList.ByNo(2)->Room.Set("FEN BİLİMLERİ LABORATUVARI A102 (ZEMİN KAT)");
    const std::string path = dir.Str() + "gozcu.xlsx";
    ExportDutyWorkbook(2, path);
    // Every text longer than its column must shrink to fit, or a printed sheet cuts it.
    const auto out = RunOpenpyxl(dir.Str(), path, R"(import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
long, cut = 0, []
for row in ws.iter_rows():
    for c in row:
        if not isinstance(c.value, str):
            continue
        if len(c.value) > ws.column_dimensions[c.column_letter].width:
            long += 1
            if not c.alignment.shrink_to_fit:
                cut.append(c.coordinate)
print(long >= 4, cut)
)");
    if (!out) GTEST_SKIP() << "python3-openpyxl is not installed";
    EXPECT_EQ(*out, "True []\n");
}
