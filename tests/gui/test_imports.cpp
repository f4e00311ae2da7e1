// The workbook imports: student lists per class (settings, reading, merging,
// the three lists), the make-up exam report and the four-workbook import.
// Fixtures are written with libxlsxwriter directly; one .xls comes from the
// documents' fixtures.

#include "test_records_fixture.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>

#include "ClssObj.h"
#include "CommonObj.h"
#include "DecimalText.h"
#include "DataLoadForm.h"
#include "DataReportForm.h"
#include "EkLoadForm.h"
#include "ExcOptForm.h"
#include "ImportForm.h"
#include "LessonObj.h"
#include "OptionRec.h"
#include "QueryObj.h"
#include "RoomObj.h"
#include "StudentObj.h"
#include "TestLocale.h"

namespace fs = std::filesystem;

namespace {

// Row and Col are both 1-based and are turned into the library's 0-based indexes in WriteBook.
// Number makes the text be parsed and written as a numeric cell instead of a string.
struct XCell {
    int Row; // 1-based
    int Col;
    std::string Text;
    bool Number = false; // written as a number cell
};

// A workbook of one sheet holding the cells.
void WriteBook(const std::string& path, const std::vector<XCell>& cells)
{
    // The ASSERTs here leave only this helper on failure, not the calling test.
    lxw_workbook* wb = workbook_new(path.c_str());
    ASSERT_NE(wb, nullptr);
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Liste");
    for (const XCell& c : cells) {
        const auto r = static_cast<lxw_row_t>(c.Row - 1);
        const auto col = static_cast<lxw_col_t>(c.Col - 1);
        // Text that does not parse as a decimal is written as the number 0.
        if (c.Number)
            worksheet_write_number(ws, r, col, ParseDecimal(c.Text).value_or(0), nullptr);
        else
            worksheet_write_string(ws, r, col, c.Text.c_str(), nullptr);
    }
    // The file exists on disk only once workbook_close succeeds.
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
}

// A class list in the default layout (first row 2; number, first name, surname in columns 2, 4, 9; sex in 5).
struct Pupil {
    std::string Id, First, Surname, Sex;
};

// Row 1 carries headings in columns 2, 4 and 9, and each pupil then takes one row from firstRow
// on. With the default firstRow, two pupils land in rows 2 and 3.
std::vector<XCell> ClassSheet(const std::vector<Pupil>& pupils, int firstRow = 2)
{
    std::vector<XCell> cells{{1, 2, "Okul No"}, {1, 4, "Adı"}, {1, 9, "Soyadı"}};
    int r = firstRow;
    for (const Pupil& p : pupils) {
        // Short numbers as number cells, as a school's list has them.
        const bool digits = !p.Id.empty() && p.Id.size() <= 9 &&
                            std::all_of(p.Id.begin(), p.Id.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
        cells.push_back({r, 2, p.Id, digits});
        cells.push_back({r, 4, p.First});
        cells.push_back({r, 9, p.Surname});
        cells.push_back({r, 5, p.Sex});
        ++r;
    }
    return cells;
}

class ImportTest : public RecordsTest {
protected:
    // The import columns are set to match ClassSheet's layout, so tests only change the settings
    // they are about.
    void SetUp() override
    {
        RecordsTest::SetUp();
        folder_ = root_.Str() + "listeler/";
        fs::create_directories(folder_);
        OptionRec.ImportFirstRow = 2;
        OptionRec.ImportNoCol = 2;
        OptionRec.ImportFirstNameCol = 4;
        OptionRec.ImportSurnameCol = 9;
        OptionRec.ImportSexCol = 5;
    }
    // Returns the record number the class holds after Add. An empty workbook name leaves the class
    // without a workbook.
    int AddClass(const std::string& name, const std::string& workbook = {})
    {
        TClssObj obj;
        ClssType c{};
        obj.InitRec(c);
        c.Clss.Set(name);
        if (!workbook.empty()) c.filepathstr.Set(folder_ + workbook);
        obj.Add(c);
        return c.No;
    }
    static int AddStudentRec(const std::string& id, const std::string& name, int clss, const std::string& sex = "E")
    {
        TStudentObj obj;
        StudentType s{};
        obj.InitRec(s);
        s.Id.Set(id);
        s.Name.Set(name);
        s.Clss = clss;
        s.Sex.Set(sex);
        obj.Add(s);
        return s.No;
    }
    // Runs the report as "Veri Al" does: shown, read, merged; then closed.
    void RunReport()
    {
        Open(report_);
        Close(report_);
    }
    // Each number must name an existing student, since ByNo's result is dereferenced.
    static std::vector<std::string> Ids(const std::vector<int>& students)
    {
        std::vector<std::string> out;
        for (int no : students) out.push_back(StudentList.ByNo(no)->Id.Get());
        return out;
    }
    std::string folder_;
    // The report is shared by the whole test, so its Rows and result lists carry over from one run
    // to the next.
    TDataReportForm report_;
};

// ---- Reading the class workbooks ------------------------------------------------

struct ReadCase {
    const char* Name;
    int FirstRow;
    // Rows 2 up to 1 + Filled get a number of 1000 + row and a first name of "AD" + row.
    int Filled;    // rows 2.. filled with pupils
    int EmptyIdAt; // a row whose number is empty (0: none)
    int EmptyFirstAt;
    int Expected; // rows read
    const char* LastId;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.Name; }

class ReadRowsTest : public ImportTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadRowsTest, ReadsFromTheFirstRowToRow600OrTheFirstEmptyNumberOrName)
{
    const ReadCase& c = GetParam();
    std::vector<XCell> cells;
    // Row r holds number 1000 + r, which ties each expected LastId to the row it came from.
    for (int r = 2; r < 2 + c.Filled; ++r) {
        if (r != c.EmptyIdAt) cells.push_back({r, 2, std::to_string(1000 + r), true});
        if (r != c.EmptyFirstAt) cells.push_back({r, 4, "AD" + std::to_string(r)});
    }
    WriteBook(folder_ + "9A.xlsx", cells);
    const int clss = AddClass("9/A", "9A.xlsx");
    // The first row is set after the class is added, because reading uses OptionRec at the time of
    // the call.
    OptionRec.ImportFirstRow = c.FirstRow;
    report_.ReadClassWorkbook(clss);
    ASSERT_EQ(static_cast<int>(report_.Rows.size()), c.Expected);
    if (c.Expected > 0) {
        EXPECT_EQ(report_.Rows.back().Id, c.LastId);
    }
}

// The end of each case, traced. Row600IsTheLast reads rows 2..600, that is 599 rows, and its last
// Id is 1600. StopsAtAnEmptyNumber reads rows 2..5 and stops before the blank row 6, so 4 rows end
// at 1005. StopsAtAnEmptyFirstName stops at row 4, so 2 rows end at 1003. A first row of 601 lies
// past row 600 and reads nothing.
INSTANTIATE_TEST_SUITE_P(Rows, ReadRowsTest,
                         ::testing::Values(ReadCase{"FirstRow601ReadsNothing", 601, 700, 0, 0, 0, ""},
                                           ReadCase{"Row600IsTheLast", 2, 700, 0, 0, 599, "1600"},
                                           ReadCase{"FirstRow600ReadsOneRow", 600, 700, 0, 0, 1, "1600"},
                                           ReadCase{"StopsAtAnEmptyNumber", 2, 20, 6, 0, 4, "1005"},
                                           ReadCase{"StopsAtAnEmptyFirstName", 2, 20, 0, 4, 2, "1003"}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ImportTest, ARowGivesNumberNameWithSurnameSexAndTheClass)
{
    // The second pupil has no surname, which checks how the name is joined.
    WriteBook(folder_ + "9A.xlsx", ClassSheet({{"101", "ALİ", "ARSLAN", "E"}, {"102", "AYŞE", "", "K"}}));
    const int clss = AddClass("9/A", "9A.xlsx");
    report_.ReadClassWorkbook(clss);
    ASSERT_EQ(report_.Rows.size(), 2u);
    EXPECT_EQ(report_.Rows[0].Id, "101");
    EXPECT_EQ(report_.Rows[0].Name, "ALİ ARSLAN");
    EXPECT_EQ(report_.Rows[0].Sex, "E");
    EXPECT_EQ(report_.Rows[0].Clss, clss);
    // First name and surname are joined with one blank, which stays even when the surname is
    // empty.
    EXPECT_EQ(report_.Rows[1].Name, "AYŞE "); // the blank stays without a surname
}

TEST_F(ImportTest, AClassWorkbookInTheOlderFormatIsReadToo)
{
    // cells.xls: column 1 holds a name, "00123", 12345, 2.5 and -0.125, then a cell that reads empty.
    fs::copy_file(std::string(PELORIN_DOCUMENTS_FIXTURES) + "/cells.xls", folder_ + "9A.xls");
    const int clss = AddClass("9/A", "9A.xls");
    // Number and first name both point at column 1, and 0 turns surname and sex off, so each row's
    // Id is simply column 1's text. Reading stops at the empty-reading sixth cell, which gives
    // five rows.
    OptionRec.ImportFirstRow = 1;
    OptionRec.ImportNoCol = 1;
    OptionRec.ImportFirstNameCol = 1;
    OptionRec.ImportSurnameCol = 0;
    OptionRec.ImportSexCol = 0;
    report_.ReadClassWorkbook(clss);
    std::vector<std::string> ids;
    for (const auto& r : report_.Rows) ids.push_back(r.Id);
    EXPECT_EQ(ids, (std::vector<std::string>{"Ahmet Yılmaz", "00123", "12345", "2.5", "-0.125"}));
}

// The desktop an import runs on: neutral, Turkish as the program sets it, and
// Turkish with the C library's numbers Turkish too (as before the program set them).
struct DesktopCase {
    const char* Name;
    const char* Locale;
    TCNumbers Numbers;
};

void PrintTo(const DesktopCase& c, std::ostream* os) { *os << c.Name; }

class ImportDesktopTest : public ImportTest, public ::testing::WithParamInterface<DesktopCase> {};

// A school number kept as a fraction in a list ("2001.5") was stored as "2001" on a
// Turkish desktop and made a second student of "2001"; from an .xls it read "2,5".
TEST_P(ImportDesktopTest, StoresTheSameTextOnEveryDesktop)
{
    // 9/B's workbook is saved with the class, so the run reads 9/A first and then 9/B. That order
    // shows up in the expected list of new students.
    const int a = AddClass("9/A", "9A.xlsx");
    AddClass("9/B", "9B.xlsx");
    WriteBook(folder_ + "9B.xlsx", ClassSheet({{"2001", "CEM", "ÇELİK", "E"}}));
    IO.SaveAll();
    // The list's fractions as number cells, as a spreadsheet keeps them.
    std::vector<XCell> cells = ClassSheet({{"2001.5", "ALİ", "ARSLAN", "E"}, {"7.25", "IŞIL", "İNCE", "K"}});
    // Only column 2 below the heading becomes numeric. ClassSheet alone would keep "2001.5" and
    // "7.25" as strings, since they are not all digits.
    for (XCell& c : cells)
        if (c.Col == 2 && c.Row > 1) c.Number = true;
    WriteBook(folder_ + "9A.xlsx", cells);
    PELORIN_ON_DESKTOP(desktop, GetParam().Locale, GetParam().Numbers)

    RunReport();
    // Fractional numbers come out with a point on every desktop. "2001" stays a separate student
    // and is not merged with "2001.5".
    EXPECT_EQ(Ids(report_.NewStudents), (std::vector<std::string>{"2001.5", "7.25", "2001"}));
    EXPECT_EQ(StudentList.Count(), 3) << "no student made twice";
    const StudentType* ali = StudentList.ByNo(QueryObj.FindStudentByIdName("2001.5", "ALİ ARSLAN"));
    ASSERT_NE(ali, nullptr);
    EXPECT_EQ(ali->Clss, a);

    // The older format: its numbers come from the .xls helper as numbers.
    fs::copy_file(std::string(PELORIN_DOCUMENTS_FIXTURES) + "/cells.xls", folder_ + "9C.xls");
    const int c = AddClass("9/C", "9C.xls");
    OptionRec.ImportFirstRow = 1;
    OptionRec.ImportNoCol = 1;
    OptionRec.ImportFirstNameCol = 1;
    OptionRec.ImportSurnameCol = 0;
    OptionRec.ImportSexCol = 0;
    // Rows still holds the earlier run's rows, so it is emptied and only 9/C's rows are compared.
    report_.Rows.clear();
    report_.ReadClassWorkbook(c);
    std::vector<std::string> ids;
    for (const auto& r : report_.Rows) ids.push_back(r.Id);
    EXPECT_EQ(ids, (std::vector<std::string>{"Ahmet Yılmaz", "00123", "12345", "2.5", "-0.125"}));
}

INSTANTIATE_TEST_SUITE_P(Desktops, ImportDesktopTest,
                         ::testing::Values(DesktopCase{"Neutral", NeutralLocale, TCNumbers::Point},
                                           DesktopCase{"Turkish", TurkishLocale, TCNumbers::Point},
                                           DesktopCase{"TurkishNumbers", TurkishLocale, TCNumbers::TurkishNumbers}),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- Merging ------------------------------------------------------------------

// The sex a row gives: the first letter of its cell by the Turkish rules; an
// empty cell leaves a new student's sex empty and a moved student's as it was.
struct SexCase {
    const char* Name;
    const char* Cell;
    // A moved student already has sex "K", which is how the test can tell a kept value from a
    // newly taken one.
    bool Moved; // the student exists in another class (with sex "K"), else he is new
    const char* Expected;
};

void PrintTo(const SexCase& c, std::ostream* os) { *os << c.Name; }

class SexTest : public ImportTest, public ::testing::WithParamInterface<SexCase> {};

// Rows are set directly, which skips the workbook, and only MergeImport runs. Whether the student
// is new or moved, he ends up in class b.
TEST_P(SexTest, TheFirstLetterUpperCased)
{
    const SexCase& c = GetParam();
    const int a = AddClass("9/A");
    const int b = AddClass("9/B");
    if (c.Moved) AddStudentRec("101", "ALİ ARSLAN", a, "K");
    report_.Rows = {{"101", "ALİ ARSLAN", c.Cell, b}};
    report_.MergeImport();
    const StudentType* s = StudentList.ByNo(QueryObj.FindStudentByIdName("101", "ALİ ARSLAN"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Clss, b);
    EXPECT_EQ(s->Sex.Get(), c.Expected);
}

// Surrounding blanks are trimmed before the first letter is upper-cased by Turkish rules: "  kız "
// gives "K", "ilk" gives "İ" and "ılık" gives "I". An empty or blank cell gives "" for a new
// student and keeps "K" for a moved one.
INSTANTIATE_TEST_SUITE_P(
    Cells, SexTest,
    ::testing::Values(SexCase{"E", "E", false, "E"}, SexCase{"K", "K", false, "K"}, SexCase{"LowerK", "k", false, "K"},
                      SexCase{"LowerE", "e", false, "E"}, SexCase{"KIZ", "KIZ", false, "K"},
                      SexCase{"Kiz", "Kız", false, "K"}, SexCase{"kiz", "kız", false, "K"},
                      SexCase{"Erkek", "Erkek", false, "E"}, SexCase{"erkek", "erkek", false, "E"},
                      SexCase{"ERKEK", "ERKEK", true, "E"}, SexCase{"BlanksAround", "  kız ", false, "K"},
                      SexCase{"DottedI", "ilk", false, "İ"}, SexCase{"DotlessI", "ılık", false, "I"},
                      SexCase{"EmptyNew", "", false, ""}, SexCase{"BlankNew", "   ", false, ""},
                      SexCase{"EmptyMovedKeeps", "", true, "K"}, SexCase{"MovedTakesTheRow", "erkek", true, "E"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ImportTest, WithoutASexColumnNewStudentsHaveNoSex)
{
    WriteBook(folder_ + "9A.xlsx", ClassSheet({{"101", "ALİ", "ARSLAN", "K"}}));
    AddClass("9/A", "9A.xlsx");
    // With the sex column off, the "K" in column 5 is not read.
    OptionRec.ImportSexCol = 0;
    RunReport();
    ASSERT_EQ(report_.NewStudents.size(), 1u);
    EXPECT_EQ(StudentList.ByNo(report_.NewStudents[0])->Sex.Get(), "");
}

TEST_F(ImportTest, LineBreaksInCellsBecomeBlanks)
{
    // The newline and the tab each become a single blank, so joining first name and surname gives
    // "ALİ CAN AR SLAN".
    WriteBook(folder_ + "9A.xlsx", ClassSheet({{"101", "ALİ\nCAN", "AR\tSLAN", "K"}}));
    const int clss = AddClass("9/A", "9A.xlsx");
    report_.ReadClassWorkbook(clss);
    ASSERT_EQ(report_.Rows.size(), 1u);
    EXPECT_EQ(report_.Rows[0].Name, "ALİ CAN AR SLAN");
}

TEST_F(ImportTest, NewMovedAndUnchangedStudentsAndASecondRunAddsNothing)
{
    // 9/C has no workbook, so its student 301 shows up as missing. Student 101 already sits in 9/A
    // and is left unchanged, while 201 and 202 move from 9/A to 9/B.
    const int a = AddClass("9/A", "9A.xlsx");
    const int b = AddClass("9/B", "9B.xlsx");
    const int c = AddClass("9/C");
    const int stays = AddStudentRec("101", "ALİ ARSLAN", a, "E");
    const int moves = AddStudentRec("201", "CEM ÇELİK", a, "E");
    const int keepsSex = AddStudentRec("202", "DENİZ DOĞAN", a, "K");
    const int other = AddStudentRec("301", "EMRE ERDEM", c, "E");
    WriteBook(folder_ + "9A.xlsx", ClassSheet({{"101", "ALİ", "ARSLAN", "K"}, {"102", "AYŞE", "BULUT", "k"}}));
    WriteBook(
        folder_ + "9B.xlsx",
        ClassSheet({{"201", "CEM", "ÇELİK", "K"}, {"202", "DENİZ", "DOĞAN", "X"}, {"203", "FATMA", "GÜNEŞ", ""}}));
    IO.SaveAll();

    RunReport();
    EXPECT_EQ(Ids(report_.NewStudents), (std::vector<std::string>{"102", "203"}));
    ASSERT_EQ(report_.Moved.size(), 2u);
    // Each Moved pair holds the student's number and the class he left.
    EXPECT_EQ(report_.Moved[0], std::make_pair(moves, a));
    EXPECT_EQ(report_.Moved[1], std::make_pair(keepsSex, a));
    EXPECT_EQ(Ids(report_.MissingStudents), std::vector<std::string>{"301"}); // the class without a workbook
    // The three labels show 2, 1 and 2, matching the sizes of the new, missing and moved lists.
    EXPECT_EQ(report_.Label4->text(), "2");
    EXPECT_EQ(report_.Label5->text(), "1");
    EXPECT_EQ(report_.Label6->text(), "2");

    const StudentType* s = StudentList.ByNo(stays);
    EXPECT_EQ(s->Clss, a);
    EXPECT_EQ(s->Sex.Get(), "E"); // unchanged: the row's sex is not taken
    EXPECT_EQ(StudentList.ByNo(moves)->Clss, b);
    EXPECT_EQ(StudentList.ByNo(moves)->Sex.Get(), "K");
    EXPECT_EQ(StudentList.ByNo(keepsSex)->Sex.Get(), "X"); // the cell's first letter, whatever it is
    EXPECT_EQ(StudentList.ByNo(QueryObj.FindStudentByIdName("102", "AYŞE BULUT"))->Sex.Get(), "K");
    EXPECT_EQ(StudentList.ByNo(QueryObj.FindStudentByIdName("203", "FATMA GÜNEŞ"))->Sex.Get(), ""); // empty cell
    EXPECT_EQ(StudentList.ByNo(other)->Clss, c);
    // Four students existed before the run and two were added.
    EXPECT_EQ(StudentList.Count(), 6);

    // Saved at once.
    std::string bytes;
    // Right after the run, the students file holds six fixed-size records, so the merge saved at
    // once.
    ASSERT_EQ(ReadFileBytes(DataPath + "student.plr2", bytes), ReadResult::Ok);
    EXPECT_EQ(bytes.size(), 6 * sizeof(StudentType));

    // Every row now matches a stored student in its class, so a second run finds nothing new and
    // nothing moved.
    RunReport();
    EXPECT_TRUE(report_.NewStudents.empty());
    EXPECT_TRUE(report_.Moved.empty());
    EXPECT_EQ(StudentList.Count(), 6);
}

TEST_F(ImportTest, ALongNameIsLookedUpAsStoredSoASecondRunFindsIt)
{
    const std::string longFirst(50, 'A');
    // The 24-digit Id stays a string cell. The full name, 50 letters, a blank and 30 letters, is
    // 81 characters.
    WriteBook(folder_ + "9A.xlsx", ClassSheet({{"123456789012345678901234", longFirst, std::string(30, 'B'), "E"}}));
    AddClass("9/A", "9A.xlsx");
    RunReport();
    ASSERT_EQ(report_.NewStudents.size(), 1u);
    // The name is stored cut to 60 characters and the Id to its first 20. The second run must look
    // up these cut forms, or it would add the student again.
    EXPECT_EQ(StudentList.At(0).Name.Length(), 60u);
    EXPECT_EQ(StudentList.At(0).Id.Get(), "12345678901234567890");
    RunReport();
    EXPECT_TRUE(report_.NewStudents.empty());
    EXPECT_TRUE(report_.MissingStudents.empty());
    EXPECT_EQ(StudentList.Count(), 1);
}

TEST_F(ImportTest, AWorkbookThatCannotBeReadMergesNothing)
{
    AddClass("9/A", "9A.xlsx");
    AddClass("9/B", "9B.xlsx");
    WriteBook(folder_ + "9A.xlsx", ClassSheet({{"101", "ALİ", "ARSLAN", "E"}}));
    // A text file under a workbook name makes 9/B unreadable.
    WriteFileAtomic(folder_ + "9B.xlsx", std::string_view("bozuk"));
    RunReport();
    EXPECT_EQ(script.Count(DialogKind::Error), 1);
    // The readable 9/A adds nothing either, so every workbook is read before anything is merged.
    EXPECT_EQ(StudentList.Count(), 0);
    EXPECT_FALSE(report_.Running());
}

TEST_F(ImportTest, AMissingStudentIsDeletedAfterTheQuestion)
{
    const int a = AddClass("9/A", "9A.xlsx");
    AddStudentRec("101", "ALİ ARSLAN", a);
    AddStudentRec("999", "ESKİ ÖĞRENCİ", a);
    WriteBook(folder_ + "9A.xlsx", ClassSheet({{"101", "ALİ", "ARSLAN", "E"}}));
    Open(report_);
    ASSERT_EQ(Ids(report_.MissingStudents), std::vector<std::string>{"999"});
    auto* del = report_.findChild<QPushButton*>("DelBtn");
    // Selecting the first row of the missing list enables the delete button.
    report_.findChild<QTableView*>("S2Grid")->setCurrentIndex(
        report_.findChild<QTableView*>("S2Grid")->model()->index(0, 0));
    ASSERT_TRUE(del->isEnabled());
    // Then queues the answer for the next question. The first delete is refused and the second
    // accepted, so both questions are asked.
    script.Then(mrCancel);
    del->click();
    EXPECT_EQ(StudentList.Count(), 2);
    script.Then(mrOk);
    del->click();
    EXPECT_EQ(script.Texts(DialogKind::Ask), (QStringList{"Bu kayıt silinecek !", "Bu kayıt silinecek !"}));
    EXPECT_EQ(StudentList.Count(), 1);
    EXPECT_TRUE(report_.MissingStudents.empty());
    // Once the last missing student is deleted, the list is empty and the button is disabled
    // again.
    EXPECT_FALSE(del->isEnabled());
    Close(report_);
}

// ---- Settings -------------------------------------------------------------------

struct OptCase {
    const char* Name;
    // In order: first row, number column, first name column, surname column and sex column.
    std::array<const char*, 5> Texts;
    bool Stored;
    const char* Warning;
};

void PrintTo(const OptCase& c, std::ostream* os) { *os << c.Name; }

class ExcOptTest : public ImportTest, public ::testing::WithParamInterface<OptCase> {};

// When a later field is wrong, none of the earlier valid fields is stored either: the form stays
// open with one warning, and every option keeps its fixture value.
TEST_P(ExcOptTest, EverySettingIsCheckedBeforeAnyIsStored)
{
    const OptCase& c = GetParam();
    TExcOptForm form;
    Open(form);
    EXPECT_EQ(form.Edit1->text(), "2");
    QLineEdit* edits[] = {form.Edit1, form.Edit2, form.Edit3, form.Edit4, form.Edit5};
    for (int i = 0; i < 5; ++i) edits[i]->setText(QString::fromUtf8(c.Texts[static_cast<std::size_t>(i)]));
    form.findChild<QPushButton*>("OkBtn")->click();
    if (c.Stored) {
        EXPECT_EQ(form.result(), mrOk);
        EXPECT_EQ(OptionRec.ImportFirstRow, 3);
        EXPECT_EQ(OptionRec.ImportNoCol, 1);
        EXPECT_EQ(OptionRec.ImportSurnameCol, 0);
        EXPECT_EQ(OptionRec.ImportSexCol, 0);
    } else {
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(script.Texts(DialogKind::Warning), QStringList{QString::fromUtf8(c.Warning)});
        EXPECT_EQ(OptionRec.ImportFirstRow, 2);
        EXPECT_EQ(OptionRec.ImportNoCol, 2);
        EXPECT_EQ(OptionRec.ImportFirstNameCol, 4);
        EXPECT_EQ(OptionRec.ImportSexCol, 5);
    }
    Close(form);
}

// An empty field counts as 0, which surname and sex accept. The first row and the first name
// column must be at least 1, and any letter is refused.
INSTANTIATE_TEST_SUITE_P(
    Settings, ExcOptTest,
    ::testing::Values(
        OptCase{"AllValidEmptyIsZero", {"3", "1", "2", "", "0"}, true, ""},
        OptCase{"LetterInTheLastIsRefused",
                {"3", "1", "2", "", "x"},
                false,
                "Satır ve sütun numaraları yalnız rakamlardan oluşmalıdır."},
        OptCase{"FirstRowZeroIsRefused", {"0", "1", "2", "", ""}, false, "Başlangıç satırı en az 1 olmalıdır."},
        OptCase{"FirstNameColumnEmptyIsRefused", {"3", "1", "", "", ""}, false, "Ad sütunu en az 1 olmalıdır."}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ImportTest, EnterInAnyExcelSettingAnswersOk)
{
    TExcOptForm form;
    Open(form);
    ASSERT_EQ(QApplication::focusWidget(), form.Edit1);
    // Keys alone: a new first row, Tab to the next field, a new number column, Enter.
    QTest::keyClick(form.Edit1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(form.Edit1, QStringLiteral("3"));
    QTest::keyClick(form.Edit1, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form.Edit2);
    QTest::keyClick(form.Edit2, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(form.Edit2, QStringLiteral("1"));
    QTest::keyClick(form.Edit2, Qt::Key_Return);
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(OptionRec.ImportFirstRow, 3);
    EXPECT_EQ(OptionRec.ImportNoCol, 1);
    Close(form);
}

// ---- Giving workbooks to classes -------------------------------------------------

TEST_F(ImportTest, DoubleClickedFilesGoToConsecutiveClassesAndNeverTwice)
{
    for (const char* f : {"a.xlsx", "b.xlsx", "c.xls", "d.xlsx"}) WriteBook(folder_ + f, {{1, 1, "x"}});
    WriteFileAtomic(folder_ + "notlar.txt", std::string_view("x"));
    const int c1 = AddClass("9/A"), c2 = AddClass("9/B"), c3 = AddClass("9/C"), c4 = AddClass("9/D");
    TDataLoadForm form;
    Open(form);
    // The file chooser is answered with a file, and the form lists that file's folder. Only the
    // .xlsx and .xls files appear, not the .txt.
    script.ThenPath(QString::fromStdString(folder_ + "a.xlsx"));
    form.findChild<QPushButton*>("Label1")->click();
    EXPECT_EQ(form.Edit1->text().toStdString(), folder_);
    ASSERT_EQ(form.FileListBox1->count(), 4); // workbooks only
    EXPECT_EQ(form.ClssNo, c1);
    // Each double click gives the selected file to the current class and moves on to the next
    // class, so three clicks fill 9/A to 9/C and leave 9/D current.
    for (int i = 0; i < 3; ++i) {
        form.FileListBox1->setCurrentRow(i);
        form.FileDoubleClick();
    }
    EXPECT_EQ(ClssList.ByNo(c1)->filepathstr.Get(), folder_ + "a.xlsx");
    EXPECT_EQ(ClssList.ByNo(c2)->filepathstr.Get(), folder_ + "b.xlsx");
    EXPECT_EQ(ClssList.ByNo(c3)->filepathstr.Get(), folder_ + "c.xls");
    EXPECT_EQ(form.ClssNo, c4);
    form.FileListBox1->setCurrentRow(0); // a.xlsx belongs to 9/A
    // a.xlsx already belongs to 9/A, so 9/D does not get it too.
    form.ClssGridDoubleClick();
    EXPECT_TRUE(ClssList.ByNo(c4)->filepathstr.Empty());
    // A vanished workbook loses its class when "Veri Al" is pressed.
    fs::remove(folder_ + "b.xlsx");
    // The report that "Veri Al" opens is answered with cancel. Only the check for vanished
    // workbooks runs, and it empties 9/B's path.
    script.OnForm("DataReportForm", [](QDialog&) { return mrCancel; });
    form.findChild<QPushButton*>("SpeedButton1")->click();
    EXPECT_TRUE(ClssList.ByNo(c2)->filepathstr.Empty());
    form.findChild<QPushButton*>("SpeedButton3")->click();
    EXPECT_TRUE(ClssList.ByNo(c1)->filepathstr.Empty());
    Close(form);
}

// ---- Make-up exam report ----------------------------------------------------------

struct ClassTextCase {
    const char* Name;
    const char* Text;
    const char* Level;
    const char* Clss;
};

void PrintTo(const ClassTextCase& c, std::ostream* os) { *os << c.Name; }

class ClassTextTest : public ::testing::TestWithParam<ClassTextCase> {};

TEST_P(ClassTextTest, GivesLevelAndClass)
{
    const ClassTextCase& c = GetParam();
    // From "9. Sınıf / A Şubesi" the level is "9" and the class is "9/A". Text with nothing after
    // the slash gives "11/".
    EXPECT_EQ(TEkLoadForm::LevelNameFromReport(c.Text), c.Level);
    EXPECT_EQ(TEkLoadForm::ClassNameFromReport(c.Text), c.Clss);
}

INSTANTIATE_TEST_SUITE_P(Texts, ClassTextTest,
                         ::testing::Values(ClassTextCase{"Ninth", "9. Sınıf / A Şubesi", "9", "9/A"},
                                           ClassTextCase{"Tenth", "10. Sınıf / B Şubesi", "10", "10/B"},
                                           ClassTextCase{"NoDotNoSlash", "HAZIRLIK", "HAZ", "HAZ/Z"},
                                           ClassTextCase{"Empty", "", "", ""},
                                           ClassTextCase{"SlashAtTheEnd", "11. Sınıf /", "11", "11/"}),
                         [](const auto& info) { return std::string(info.param.Name); });

class EkLoadTest : public ImportTest {
protected:
    // Rows from 3 on: number, name, class text, lesson.
    void WriteReport(const std::vector<std::array<std::string, 4>>& rows, int gapAfter = 0)
    {
        // Row 1 holds a title and data starts at row 3. The number goes in column 1, written only
        // when not empty and then as a number cell. The name goes in column 2, the class text in
        // column 6 and the lesson in column 9.
        std::vector<XCell> cells{{1, 1, "EK SINAV RAPORU"}};
        int r = 3;
        for (const auto& row : rows) {
            if (!row[0].empty()) cells.push_back({r, 1, row[0], true});
            cells.push_back({r, 2, row[1]});
            cells.push_back({r, 6, row[2]});
            cells.push_back({r, 9, row[3]});
            ++r;
            // With gapAfter 2, rows 3 and 4 are written, then r reaches 5 and jumps to 15. That
            // leaves rows 5..14 empty, and the following rows go to 15, 16 and 17.
            if (r == 3 + gapAfter && gapAfter > 0) r += 10; // ten empty rows
        }
        report_path_ = folder_ + "ek.xlsx";
        WriteBook(report_path_, cells);
    }
    void Ok() { form_.findChild<QPushButton*>("OkBtn")->click(); }
    std::string report_path_;
    TEkLoadForm form_;
};

// The last row sits below ten empty rows, and its level "11" is still created, so reading goes
// past gaps. The row without a number adds no lesson, class, student or assignment.
TEST_F(EkLoadTest, CreatesWhatIsMissingAndEveryPairOnce)
{
    const int a = AddClass("9/A");
    const int known = AddStudentRec("500", "ESKİ KAYIT", a);
    WriteReport({{"101", "ALİ ARSLAN", "10. Sınıf / B Şubesi", "MATEMATİK"},
                 {"101", "ALİ ARSLAN", "10. Sınıf / B Şubesi", "MATEMATİK"},
                 {"101", "ALİ ARSLAN", "10. Sınıf / B Şubesi", "FİZİK"},
                 {"", "BOŞ SATIR", "9. Sınıf / A Şubesi", "KİMYA"},
                 {"500", "ESKİ KAYIT", "11. Sınıf / C Şubesi", "FİZİK"}},
                2);
    Open(form_);
    form_.Edit1->setText(QString::fromStdString(report_path_));
    Ok();
    EXPECT_EQ(form_.result(), mrOk);
    // Only the lessons of rows that have a number are created, here MATEMATİK and FİZİK.
    EXPECT_EQ(LessonList.Count(), 2); // the row without a number creates nothing
    EXPECT_NE(QueryObj.FindLessonByName("MATEMATİK"), 0);
    EXPECT_EQ(LevelList.Count(), 2);
    EXPECT_NE(QueryObj.FindLevelByName("10"), 0);
    EXPECT_NE(QueryObj.FindLevelByName("11"), 0);
    const int b10 = QueryObj.FindClssByName("10/B");
    ASSERT_NE(b10, 0);
    EXPECT_EQ(ClssList.ByNo(b10)->level, QueryObj.FindLevelByName("10"));
    EXPECT_EQ(StudentList.Count(), 2);
    const int ali = QueryObj.FindStudentByIdName("101", "ALİ ARSLAN");
    EXPECT_EQ(StudentList.ByNo(ali)->Clss, b10);
    // The known student 500 keeps his class even though the report names 11/C.
    EXPECT_EQ(StudentList.ByNo(known)->Clss, a); // keeps his class
    // The assignments are 101-MATEMATİK, 101-FİZİK and 500-FİZİK. The repeated 101-MATEMATİK row
    // is skipped.
    EXPECT_EQ(CommonList.Count(), 3);            // the repeated row adds nothing
    // A second run adds nothing.
    Open(form_);
    Ok();
    EXPECT_EQ(CommonList.Count(), 3);
    EXPECT_EQ(StudentList.Count(), 2);
    EXPECT_EQ(LessonList.Count(), 2);
    std::string bytes;
    ASSERT_EQ(ReadFileBytes(DataPath + "common.plr2", bytes), ReadResult::Ok);
    EXPECT_EQ(bytes.size(), 3 * sizeof(CommonType));
}

TEST_F(EkLoadTest, AnEmptyLessonCellGivesTheStudentButNoNamelessLessonAndLineBreaksBecomeBlanks)
{
    // The first row has no lesson, so its student is created without an assignment. The newlines
    // become blanks in both the name and the lesson.
    WriteReport({{"101", "ALİ\nARSLAN", "10. Sınıf / B Şubesi", ""},
                 {"102", "AYŞE BULUT", "10. Sınıf / B Şubesi", "MATEMATİK\nUYGULAMALARI"}});
    Open(form_);
    form_.Edit1->setText(QString::fromStdString(report_path_));
    Ok();
    EXPECT_EQ(form_.result(), mrOk);
    EXPECT_NE(QueryObj.FindStudentByIdName("101", "ALİ ARSLAN"), 0);
    ASSERT_EQ(LessonList.Count(), 1);
    EXPECT_EQ(LessonList.At(0).Lesson.Get(), "MATEMATİK UYGULAMALARI");
    ASSERT_EQ(CommonList.Count(), 1);
    EXPECT_EQ(CommonList.At(0).st, QueryObj.FindStudentByIdName("102", "AYŞE BULUT"));
}

TEST_F(EkLoadTest, DefaultRoomsAreAddedOnlyWhenMissingByNameUnderFreeNumbers)
{
    // Data set 01 holds A101 (No 1) and B201 (No 2); data set 02 has its own A101 (No 1) and C301 (No 2).
    TRoomObj rooms;
    // These rooms are saved under the first data path and serve as the defaults. The list is then
    // cleared, and the second data path starts with its own A101 and C301.
    for (const char* name : {"A101", "B201"}) {
        RoomType r{};
        rooms.InitRec(r);
        r.Room.Set(name);
        rooms.Add(r);
    }
    rooms.Save();
    RoomList.Clear();
    DataPath = BasePath + "02/";
    ForceDirs(DataPath);
    for (const char* name : {"A101", "C301"}) {
        RoomType own{};
        rooms.InitRec(own);
        own.Room.Set(name);
        own.Cp = 12;
        rooms.Add(own);
    }
    // Rooms are matched by name. A101 and C301 are kept as they are, and B201 is added under 3,
    // the first free number, since 1 and 2 are taken.
    TEkLoadForm::LoadDefaultRooms();
    ASSERT_EQ(RoomList.Count(), 3);
    EXPECT_EQ(RoomList.At(0).Cp, 12); // its own A101 stays
    EXPECT_EQ(RoomList.At(2).Room.Get(), "B201");
    EXPECT_EQ(RoomList.At(2).No, 3);
    EXPECT_EQ(RoomList.ByNo(3)->Room.Get(), "B201");
    TEkLoadForm::LoadDefaultRooms(); // a second time: nothing more
    EXPECT_EQ(RoomList.Count(), 3);
    std::string bytes;
    ASSERT_EQ(ReadFileBytes(DataPath + "room.plr2", bytes), ReadResult::Ok);
    EXPECT_EQ(bytes.size(), 3 * sizeof(RoomType));
}

TEST_F(EkLoadTest, ASecondOkOrACloseDuringTheImportDoesNothing)
{
    std::vector<std::array<std::string, 4>> rows;
    // Enough rows to give the import time to run the zero-length timer.
    for (int i = 0; i < 300; ++i)
        rows.push_back({std::to_string(1000 + i), "ÖĞRENCİ " + std::to_string(i), "9. Sınıf / A Şubesi", "TARİH"});
    WriteReport(rows);
    Open(form_);
    form_.Edit1->setText(QString::fromStdString(report_path_));
    bool okEnabled = true, cancelEnabled = true, visible = false, ran = false;
    // The timer can only fire during Ok if the import runs the event loop, which ran confirms. At
    // that moment both buttons are disabled, and a second Ok or a reject changes nothing.
    QTimer::singleShot(0, &form_, [&] {
        ran = true;
        okEnabled = form_.findChild<QPushButton*>("OkBtn")->isEnabled();
        cancelEnabled = form_.findChild<QPushButton*>("CancelBtn")->isEnabled();
        form_.OkBtnClick(); // ignored
        form_.reject();     // ignored
        visible = form_.isVisible();
    });
    Ok();
    ASSERT_TRUE(ran);
    EXPECT_FALSE(okEnabled);
    EXPECT_FALSE(cancelEnabled);
    EXPECT_TRUE(visible);
    EXPECT_EQ(form_.result(), mrOk);
    EXPECT_EQ(StudentList.Count(), 300);
    EXPECT_EQ(CommonList.Count(), 300);
}

TEST_F(EkLoadTest, AWrongPathIsReportedAndTheDialogStaysOpen)
{
    Open(form_);
    Ok();
    // With no path chosen, Ok only warns. A path to a file that does not exist gives one error,
    // the dialog stays open and Ok is enabled again.
    EXPECT_EQ(script.Texts(DialogKind::Warning), QStringList{"Lütfen ek sınav raporunun Excel dosyasını seçin."});
    form_.Edit1->setText(QString::fromStdString(folder_ + "yok.xlsx"));
    Ok();
    EXPECT_EQ(script.Count(DialogKind::Error), 1);
    EXPECT_TRUE(form_.isVisible());
    EXPECT_TRUE(form_.findChild<QPushButton*>("OkBtn")->isEnabled());
    Close(form_);
}

// ---- Four workbooks -----------------------------------------------------------------

class FourBookTest : public ImportTest {
protected:
    void WriteAll()
    {
        // Lessons are read from row 1 down and stop at the empty row 3, so KİMYA is not read.
        WriteBook(folder_ + "ders.xlsx", {{1, 1, "MATEMATİK"}, {2, 1, "FİZİK VE UYGULAMALARI"}, {4, 1, "KİMYA"}});
        // Students: rows 2 and 3 are identical and give two students. Row 4 is empty and reading
        // goes on. Row 5 gives class 10/B with no level. Row 6 gives class 11/C but no student.
        // Row 6001 is still read.
        WriteBook(folder_ + "ogr.xlsx", {{1, 1, "No"},
                                         {2, 1, "101", true},
                                         {2, 2, "ALİ"},
                                         {2, 3, "ARSLAN"},
                                         {2, 4, "9/A"},
                                         {2, 5, "9"},
                                         {3, 1, "101", true},
                                         {3, 2, "ALİ"},
                                         {3, 3, "ARSLAN"},
                                         {3, 4, "9/A"},
                                         {3, 5, "9"},
                                         {5, 1, "102"},
                                         {5, 2, "CEM"},
                                         {5, 3, "ÇELİK"},
                                         {5, 4, "10/B"},
                                         {5, 5, ""},
                                         {6, 4, "11/C"},
                                         {6, 5, "11"},
                                         // far down: no row limit
                                         {6001, 1, "103"},
                                         {6001, 2, "DENİZ"},
                                         {6001, 4, "12/D"},
                                         {6001, 5, "12"}});
        // Rooms at rows 2, 4 and 1500 are all read. Teachers are read only from rows with column
        // 2, so row 3, with a surname alone, is skipped.
        WriteBook(folder_ + "salon.xlsx",
                  {{2, 1, "A101"}, {2, 2, "A BLOK"}, {2, 3, "1"}, {4, 1, "A102"}, {1500, 1, "SPOR"}});
        WriteBook(folder_ + "ogretmen.xlsx",
                  {{2, 2, "HASAN"}, {2, 3, "KAYA"}, {3, 3, "YALNIZ SOYAD"}, {4, 2, "İPEK"}, {1500, 2, "KEMAL"}});
    }
    // The workbook named by broken is replaced with the unreadable bozuk.xlsx.
    void Fill(const std::string& broken = {})
    {
        const char* names[] = {"ders.xlsx", "ogr.xlsx", "salon.xlsx", "ogretmen.xlsx"};
        QLineEdit* edits[] = {form_.Edit1, form_.Edit2, form_.Edit3, form_.Edit4};
        for (int i = 0; i < 4; ++i)
            edits[i]->setText(QString::fromStdString(folder_ + (names[i] == broken ? "bozuk.xlsx" : names[i])));
    }
    TImportForm form_;
};

TEST_F(FourBookTest, ReplacesTheListsFromTheFourWorkbooks)
{
    WriteAll();
    AddClass("ESKİ");
    Open(form_);
    Fill();
    form_.findChild<QPushButton*>("OkBtn")->click();
    EXPECT_EQ(form_.result(), mrOk);
    ASSERT_EQ(LessonList.Count(), 2); // stops at the empty third row
    // The short name is cut, here to its first 12 characters.
    EXPECT_EQ(LessonList.At(1).SLesson.Get(), "FİZİK VE UYG");
    EXPECT_EQ(LevelList.Count(), 3);
    // The classes 9/A, 10/B, 11/C and 12/D replace the old ESKİ. The levels are 9, 11 and 12,
    // since 10/B has none.
    EXPECT_EQ(ClssList.Count(), 4);
    EXPECT_EQ(ClssList.ByNo(QueryObj.FindClssByName("10/B"))->level, 0); // level not found
    EXPECT_EQ(StudentList.Count(), 4);                                   // the same row twice gives two
    EXPECT_NE(QueryObj.FindStudentByIdName("103", "DENİZ "), 0);
    EXPECT_EQ(StudentList.ByNo(QueryObj.FindStudentByIdName("102", "CEM ÇELİK"))->Clss,
              QueryObj.FindClssByName("10/B"));
    ASSERT_EQ(RoomList.Count(), 3);
    EXPECT_EQ(RoomList.At(0).Build.Get(), "A BLOK");
    EXPECT_EQ(RoomList.At(0).nci.Get(), "1");
    ASSERT_EQ(TeacherList.Count(), 3); // the row without column 2 is skipped
    EXPECT_EQ(TeacherList.At(0).Name.Get(), "HASAN KAYA");
    std::string bytes;
    ASSERT_EQ(ReadFileBytes(DataPath + "teacher.plr2", bytes), ReadResult::Ok);
    EXPECT_EQ(bytes.size(), 3 * sizeof(TeacherType));
}

TEST_F(FourBookTest, AWorkbookThatCannotBeReadChangesNothing)
{
    WriteAll();
    WriteFileAtomic(folder_ + "bozuk.xlsx", std::string_view("bozuk"));
    AddClass("ESKİ");
    Open(form_);
    Fill("ogretmen.xlsx");
    form_.findChild<QPushButton*>("OkBtn")->click();
    // Every workbook is read before any list is replaced, so one unreadable workbook leaves the
    // old class and an empty lesson list.
    EXPECT_EQ(script.Count(DialogKind::Error), 1);
    EXPECT_TRUE(form_.isVisible());
    EXPECT_EQ(ClssList.Count(), 1);
    EXPECT_EQ(ClssList.At(0).Clss.Get(), "ESKİ");
    EXPECT_EQ(LessonList.Count(), 0);
    Close(form_);
}

TEST_F(FourBookTest, RefusesWhileLessonAssignmentsExistOrAWorkbookIsNotChosen)
{
    WriteAll();
    Open(form_);
    // Empty paths are refused first. After the files are filled in, the one added lesson
    // assignment blocks the import, which gives the second warning.
    form_.findChild<QPushButton*>("OkBtn")->click();
    Fill();
    TCommonObj commons;
    CommonType c{};
    commons.InitRec(c);
    c.st = 1;
    c.le = 1;
    commons.Add(c);
    form_.findChild<QPushButton*>("OkBtn")->click();
    EXPECT_EQ(script.Texts(DialogKind::Warning),
              (QStringList{"Lütfen dört Excel dosyasını da seçin.",
                           "Ders atamaları ya da sınavlar varken listeler değiştirilemez."}));
    EXPECT_EQ(LessonList.Count(), 0);
    Close(form_);
}

// ---- Pictures ----------------------------------------------------------------------

// PELORIN_PAGE_PNG_DIR names a folder that receives a picture of each import dialog.
TEST_F(ImportTest, WritesPngsOfTheImportDialogsWhenAsked)
{
    const char* out = std::getenv("PELORIN_PAGE_PNG_DIR");
    // Without the folder the test is skipped. The dialogs are only shown and grabbed, so the paths
    // typed in need not exist.
    if (out == nullptr || *out == '\0') GTEST_SKIP() << "PELORIN_PAGE_PNG_DIR not set";
    const QDir dir(QString::fromUtf8(out));
    const int a = AddClass("9/A", "9A.xlsx");
    AddClass("9/B", "9B.xlsx");
    AddClass("10/C");
    AddStudentRec("201", "CEM ÇELİK", a, "E");
    AddStudentRec("999", "İSMAİL ÖZTÜRK", a, "E");
    WriteBook(folder_ + "9A.xlsx", ClassSheet({{"101", "ALİ", "ARSLAN", "E"}, {"102", "AYŞE", "BULUT", "K"}}));
    WriteBook(folder_ + "9B.xlsx", ClassSheet({{"201", "CEM", "ÇELİK", "E"}}));
    IO.SaveAll();

    TDataLoadForm load;
    Open(load);
    // Lists the folder's workbooks before the picture is taken.
    load.ShowFolder(folder_);
    EXPECT_TRUE(load.grab().save(dir.filePath(QStringLiteral("import_dataload.png"))));
    Open(*load.ExcOptForm);
    EXPECT_TRUE(load.ExcOptForm->grab().save(dir.filePath(QStringLiteral("import_excopt.png"))));
    Close(*load.ExcOptForm);
    Open(report_);
    EXPECT_TRUE(report_.grab().save(dir.filePath(QStringLiteral("import_datareport.png"))));
    Close(report_);
    Close(load);

    TEkLoadForm ek;
    Open(ek);
    ek.Edit1->setText(QString::fromStdString(folder_ + "ek_sinav_raporu.xlsx"));
    EXPECT_TRUE(ek.grab().save(dir.filePath(QStringLiteral("import_ekload.png"))));
    Close(ek);

    TImportForm four;
    Open(four);
    four.Edit1->setText(QString::fromStdString(folder_ + "dersler.xlsx"));
    EXPECT_TRUE(four.grab().save(dir.filePath(QStringLiteral("import_four.png"))));
    Close(four);
}

// ---- Enter on the button that has the focus ---------------------------------------

struct EkEnterCase {
    const char* Name;
    const char* Button;
    Qt::Key Key;
    // What the button did, seen from outside.
    std::function<void(TEkLoadForm&, const TDialogScript&)> Check;
};

void PrintTo(const EkEnterCase& c, std::ostream* os) { *os << c.Name; }

class EkLoadEnterTest : public EkLoadTest, public ::testing::WithParamInterface<EkEnterCase> {};

TEST_P(EkLoadEnterTest, EnterPressesTheFocusedButton)
{
    const EkEnterCase& c = GetParam();
    Open(form_);
    auto* button = form_.findChild<QPushButton*>(c.Button);
    ASSERT_NE(button, nullptr);
    // The spy counts clicks, so a key that pressed the button twice or not at all fails the test.
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    button->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(button->hasFocus());
    // Keypad Enter is sent with KeypadModifier, the way it arrives from the keypad, and is tested
    // alongside Return.
    QTest::keyClick(button, c.Key, c.Key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    EXPECT_EQ(clicked.count(), 1);
    c.Check(form_, script);
    Close(form_);
}

void FileChooserOpened(TEkLoadForm& form, const TDialogScript& script)
{
    EXPECT_EQ(script.Count(DialogKind::OpenFile), 1);
    EXPECT_TRUE(form.isVisible());
}

void AskedForTheWorkbook(TEkLoadForm& form, const TDialogScript& script)
{
    EXPECT_EQ(script.Texts(DialogKind::Warning),
              QStringList{QStringLiteral("Lütfen ek sınav raporunun Excel dosyasını seçin.")});
    EXPECT_TRUE(form.isVisible());
}

void Cancelled(TEkLoadForm& form, const TDialogScript& script)
{
    // Cancel asks nothing, hides the form and sets mrCancel.
    EXPECT_EQ(script.Requests().size(), 0u);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), mrCancel);
}

INSTANTIATE_TEST_SUITE_P(
    EkLoad, EkLoadEnterTest,
    ::testing::Values(EkEnterCase{"BulByReturn", "OptionBtn", Qt::Key_Return, FileChooserOpened},
                      EkEnterCase{"BulByKeypadEnter", "OptionBtn", Qt::Key_Enter, FileChooserOpened},
                      EkEnterCase{"TamamByReturn", "OkBtn", Qt::Key_Return, AskedForTheWorkbook},
                      EkEnterCase{"TamamByKeypadEnter", "OkBtn", Qt::Key_Enter, AskedForTheWorkbook},
                      EkEnterCase{"IptalByReturn", "CancelBtn", Qt::Key_Return, Cancelled},
                      EkEnterCase{"IptalByKeypadEnter", "CancelBtn", Qt::Key_Enter, Cancelled}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(EkLoadTest, EnterInThePathBoxPressesNoButton)
{
    Open(form_);
    form_.Edit1->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(form_.Edit1->hasFocus());
    QTest::keyClick(form_.Edit1, Qt::Key_Return);
    QTest::keyClick(form_.Edit1, Qt::Key_Enter, Qt::KeypadModifier);
    // No dialog was requested and the form is still open, so Enter in the path box pressed no
    // button.
    EXPECT_EQ(script.Requests().size(), 0u);
    EXPECT_TRUE(form_.isVisible());
    Close(form_);
}

} // namespace
