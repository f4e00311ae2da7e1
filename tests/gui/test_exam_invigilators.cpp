// The invigilators of an exam's rooms with the timetable's lessons at the exam
// time, and the exam commission.

#include "test_exam_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <filesystem>

#include "ComissionForm.h"
#include "CvtFiles.h"
#include "ReTeForm.h"
#include "TransObj.h"
#include "WarningForm.h"

namespace fs = std::filesystem;

namespace {

// Text of a cell of a grid found by object name (row 1 = first data row).
QString Cell(QDialog& form, const char* grid, int row, int col)
{
    auto* g = form.findChild<QTableView*>(QString::fromLatin1(grid));
    if (g == nullptr) throw std::runtime_error("grid missing");
    return g->model()->data(g->model()->index(row - 1, col)).toString();
}

QTableView* Grid(QDialog& form, const char* name)
{
    auto* g = form.findChild<QTableView*>(QString::fromLatin1(name));
    if (g == nullptr) throw std::runtime_error("grid missing");
    return g;
}

class InvigilatorTest : public ExamDialogTest {
protected:
    void SetUp() override
    {
        ExamDialogTest::SetUp();
        CorvantisPath = root_.Str() + "Mirsol/Corvantis/";
        // Exam 1 on Saturday 12 December 2026, its slots without invigilators.
        ExamType& e = Exam(1);
        e.ExDate = EncodeDate(2026, 12, 12);
        for (int s = 1; s <= e.SlotCount(); ++s) e.T1(s) = e.T2(s) = 0;
        form_ = std::make_unique<TReTeForm>();
    }
    void TearDown() override
    {
        form_.reset();
        TransObj.Path.clear();
        CorvantisPath.clear();
        ExamDialogTest::TearDown();
    }
    // A timetable whose current programme is 03: "hasan kaya" (lower case) teaches
    // 10/B on Saturdays in period 3, "IPEK SAHIN" (no Turkish letters) 9/A on Saturdays in period 4.
    void WriteTimetable()
    {
        const std::string folder = CorvantisPath + "03/";
        fs::create_directories(folder);
        WriteCvtFile(CorvantisPath + "prog.cvt", {CvtProg(1, "ESKİ", false), CvtProg(3, "2026", true)});
        WriteCvtFile(folder + "clss.cvt", {CvtClss(1, "9/A"), CvtClss(2, "10/B")});
        CvtRecord hasan = CvtTeacher(1, "hasan kaya", "HK");
        hasan.Int(CvtScheduleOffset(6, 3), 5).Int(CvtScheduleOffset(5, 4), 6);
        CvtRecord ipek = CvtTeacher(2, "IPEK SAHIN", "İŞ");
        ipek.Int(CvtScheduleOffset(6, 4), 6);
        WriteCvtFile(folder + "teacher.cvt", {hasan, ipek});
        WriteCvtFile(folder + "common.cvt", {CvtCommon(5, 1, {2}), CvtCommon(6, 2, {1, 2})});
    }
    void Open()
    {
        form_->ExamNo = 1;
        Show(*form_);
    }
    void TypePeriod(const QString& text) { form_->findChild<QLineEdit*>("Edit1")->setText(text); }
    // The timetable class shown beside each teacher of the list.
    std::vector<QString> Lessons()
    {
        std::vector<QString> out;
        for (int row = 1; row <= TeacherList.Count(); ++row) out.push_back(Cell(*form_, "TeacherGrid", row, 2));
        return out;
    }
    std::unique_ptr<TReTeForm> form_;
};

} // namespace

TEST_F(InvigilatorTest, ShowsEachTeachersLessonAtTheExamsDayAndPeriod)
{
    WriteTimetable();
    Open();
    EXPECT_EQ(form_->windowTitle(), "GÖZCÜ ATA");
    EXPECT_EQ(form_->findChild<QLabel*>("StaticText1")->text(), "Cumartesi   12.12.2026");
    EXPECT_EQ(form_->InvigilatorDay, 6);
    // An empty period: everybody free.
    EXPECT_EQ(Lessons(), (std::vector<QString>{"", "", "", ""}));
    TypePeriod("3");
    EXPECT_EQ(Lessons(), (std::vector<QString>{"10/B", "", "", ""}));
    // A picture of the dialog for a look, when a folder is named.
    if (const char* dir = std::getenv("PELORIN_DIALOG_PNG_DIR"))
        form_->grab().save(QString::fromUtf8(dir) + "/gozcu_ata.png");
    TypePeriod("4");
    EXPECT_EQ(Lessons(), (std::vector<QString>{"", "9/A", "", ""}));
    // A period outside the day's 18 reads nothing.
    TypePeriod("40");
    EXPECT_EQ(Lessons(), (std::vector<QString>{"", "", "", ""}));
    // Letters cannot be typed into the period.
    TypePeriod("");
    QTest::keyClicks(form_->findChild<QLineEdit*>("Edit1"), "x3");
    EXPECT_EQ(form_->findChild<QLineEdit*>("Edit1")->text(), "3");
    EXPECT_EQ(Lessons(), (std::vector<QString>{"10/B", "", "", ""}));
}

TEST_F(InvigilatorTest, AssignsTwoFreeTeachersPerRoomAndSilRemovesSecondThenFirst)
{
    Open();
    EXPECT_EQ(Cell(*form_, "RoomGrid", 1, 1), "A101");
    ClickRow(Grid(*form_, "TeacherGrid"), 3);
    form_->TeacherGridDblClick();
    ClickRow(Grid(*form_, "TeacherGrid"), 4);
    form_->TeacherGridDblClick();
    ClickRow(Grid(*form_, "TeacherGrid"), 1);
    form_->TeacherGridDblClick(); // both set: nothing changes
    EXPECT_EQ(Exam(1).T1(1), 3);
    EXPECT_EQ(Exam(1).T2(1), 4);
    EXPECT_EQ(Cell(*form_, "RoomGrid", 1, 2), "KEMAL ÖZ");
    EXPECT_EQ(Cell(*form_, "RoomGrid", 1, 3), "LEYLA UÇAR");

    // A teacher of another room of the exam is not taken twice.
    ClickRow(Grid(*form_, "RoomGrid"), 2);
    ClickRow(Grid(*form_, "TeacherGrid"), 3);
    form_->TeacherGridDblClick();
    EXPECT_EQ(Exam(1).T1(2), 0);

    ClickRow(Grid(*form_, "RoomGrid"), 1);
    form_->findChild<QPushButton*>("DelBtn")->click();
    EXPECT_EQ(Exam(1).T1(1), 3);
    EXPECT_EQ(Exam(1).T2(1), 0);
    form_->findChild<QPushButton*>("DelBtn")->click();
    EXPECT_EQ(Exam(1).T1(1), 0);
    EXPECT_EQ(Cell(*form_, "RoomGrid", 1, 2), "");
}

TEST_F(InvigilatorTest, WithoutATimetableEveryTeacherIsFreeAndNoFileIsCreated)
{
    fs::create_directories(CorvantisPath);
    TypePeriod("3");
    Open();
    EXPECT_EQ(Lessons(), (std::vector<QString>{"", "", "", ""}));
    EXPECT_TRUE(fs::is_empty(CorvantisPath));
}

TEST_F(InvigilatorTest, ATimetableFileTooLongToReadIsToldAndTheDialogWorksWithoutIt)
{
    // The teachers' file of 1 GiB (sparse): told, not read, and the rest of the timetable still used.
    WriteTimetable();
    const std::string teachers = CorvantisPath + "03/teacher.cvt";
    fs::resize_file(teachers, std::uintmax_t{1} << 30);
    TypePeriod("3");
    Open();
    const QStringList told = Script().Texts(DialogKind::Warning);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.front().startsWith(QString::fromStdString("\"" + teachers + "\" ders programı dosyası bozuk: ")))
        << told.front().toStdString();
    EXPECT_EQ(Lessons(), (std::vector<QString>{"", "", "", ""}));
    EXPECT_EQ(Cell(*form_, "RoomGrid", 1, 1), "A101");
    EXPECT_EQ(fs::file_size(teachers), std::uintmax_t{1} << 30);
}

namespace {

class CommissionTest : public ExamDialogTest {
protected:
    void SetUp() override
    {
        ExamDialogTest::SetUp();
        form_ = std::make_unique<TComissionForm>();
    }
    void TearDown() override
    {
        form_.reset();
        ExamDialogTest::TearDown();
    }
    void Open(int examNo)
    {
        form_->exam_no = examNo;
        Show(*form_);
    }
    static std::vector<small_school::MemberView> Members(int examNo)
    {
        std::vector<small_school::MemberView> v;
        const ExamType& e = Exam(examNo);
        for (int m = 1; m <= e.MemberCount(); ++m) v.push_back({e.CN(m), e.CL(m)});
        return v;
    }
    void AddTeacher(int row)
    {
        ClickRow(Grid(*form_, "TeacherGrid"), row);
        form_->TeacherGridDblClick();
    }
    std::unique_ptr<TComissionForm> form_;
};

} // namespace

TEST_F(CommissionTest, ListsTeachersMembersWithLessonsAndTheExamsLessons)
{
    Open(2);
    EXPECT_EQ(form_->windowTitle(), "SINAV KOMİSYONU");
    EXPECT_EQ(Cell(*form_, "CoGrid", 1, 1), "HASAN KAYA");
    EXPECT_EQ(Cell(*form_, "CoGrid", 1, 2), "FİZİK");
    EXPECT_EQ(Cell(*form_, "CoGrid", 2, 2), "KİMYA");
    EXPECT_EQ(Cell(*form_, "LessonGrid", 1, 0), "FİZİK");
    EXPECT_EQ(Cell(*form_, "LessonGrid", 2, 0), "KİMYA");
    EXPECT_EQ(Cell(*form_, "LessonGrid", 3, 0), "");
    EXPECT_EQ(form_->co_no, 1);
    if (const char* dir = std::getenv("PELORIN_DIALOG_PNG_DIR"))
        form_->grab().save(QString::fromUtf8(dir) + "/komisyon.png");
    EXPECT_TRUE(form_->findChild<QPushButton*>("DelBtn")->isEnabled());
}

TEST_F(CommissionTest, AddingTwiceLeavesOneMemberAndALessonGoesToTheSelectedMember)
{
    Open(2);
    AddTeacher(4);
    AddTeacher(4);
    EXPECT_EQ(Members(2), (std::vector<small_school::MemberView>{{1, 2}, {2, 3}, {4, 0}}));
    ClickRow(Grid(*form_, "CoGrid"), 3);
    ClickRow(Grid(*form_, "LessonGrid"), 2);
    form_->LessonGridDblClick();
    EXPECT_EQ(Members(2), (std::vector<small_school::MemberView>{{1, 2}, {2, 3}, {4, 3}}));
}

TEST_F(CommissionTest, SilAsksAndTheOthersKeepTheirLessons)
{
    Open(2);
    AddTeacher(4);
    ClickRow(Grid(*form_, "CoGrid"), 1);
    Script().Then(mrCancel);
    form_->findChild<QPushButton*>("DelBtn")->click();
    EXPECT_EQ(Members(2).size(), 3u);
    Script().Then(mrOk);
    form_->findChild<QPushButton*>("DelBtn")->click();
    EXPECT_EQ(Script().Texts(DialogKind::Ask), (QStringList{"Bu kayıt silinecek !", "Bu kayıt silinecek !"}));
    EXPECT_EQ(Members(2), (std::vector<small_school::MemberView>{{2, 3}, {4, 0}}));
    EXPECT_EQ(form_->co_no, 2);
    // The last of two rows: the one above is selected.
    ClickRow(Grid(*form_, "CoGrid"), 2);
    Script().Then(mrOk);
    form_->findChild<QPushButton*>("DelBtn")->click();
    EXPECT_EQ(Members(2), (std::vector<small_school::MemberView>{{2, 3}}));
    EXPECT_EQ(form_->co_no, 2);
    Script().Then(mrOk);
    form_->findChild<QPushButton*>("DelBtn")->click();
    EXPECT_TRUE(Members(2).empty());
    EXPECT_EQ(form_->co_no, 0);
    EXPECT_FALSE(form_->findChild<QPushButton*>("DelBtn")->isEnabled());
}

TEST_F(CommissionTest, AnExamWithoutEntriesOffersNoLessonsButTakesMembers)
{
    SeatObj.ClearExamStudents(2);
    ASSERT_EQ(Exam(2).EntryCount(), 0);
    Open(2);
    EXPECT_EQ(form_->lessonno, 0);
    AddTeacher(3);
    form_->LessonGridDblClick(); // no lesson: nothing
    EXPECT_EQ(Members(2), (std::vector<small_school::MemberView>{{1, 2}, {2, 3}, {3, 0}}));
}
