// The timetable import dialog: the programme list, what each dialog's import
// brings in, refusals, and a second OK or a close while an import runs.

#include "test_records_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <filesystem>

#include "CvtFiles.h"
#include "QueryObj.h"
#include "StudentObj.h"
#include "TransObj.h"
#include "TranslateForm.h"

namespace fs = std::filesystem;

namespace {

struct TransCase {
    int trans_no;
    const char* name;
    int lessons, levels, classes, teachers, rooms, commons;
};

std::ostream& operator<<(std::ostream& os, const TransCase& c) { return os << c.name; }

class TranslateTest : public RecordsTest {
protected:
    void SetUp() override
    {
        RecordsTest::SetUp();
        CorvantisPath = root_.Str() + "Mirsol/Corvantis/";
        form_ = std::make_unique<TTranslateForm>();
    }
    void TearDown() override
    {
        form_.reset();
        TransObj.Path.clear();
        CorvantisPath.clear();
        RecordsTest::TearDown();
    }
    // Programme 2 of two is the school's timetable.
    void WriteTimetable()
    {
        const std::string folder = CorvantisPath + "02/";
        fs::create_directories(folder);
        WriteCvtFile(CorvantisPath + "prog.cvt", {CvtProg(1, "2025 GÜZ", false), CvtProg(2, "2026 BAHAR", true)});
        WriteCvtFile(folder + "lesson.cvt", {CvtLesson(1, "MATEMATİK", "MAT"), CvtLesson(2, "FİZİK", "FİZ")});
        WriteCvtFile(folder + "clss.cvt", {CvtClss(1, "9/A"), CvtClss(2, "10/B")});
        WriteCvtFile(folder + "teacher.cvt", {CvtTeacher(1, "HASAN KAYA", "HK")});
        WriteCvtFile(folder + "common.cvt", {CvtCommon(1, 1, {1, 2}), CvtCommon(2, 2, {2})});
    }
    void Open(int transNo)
    {
        form_->trans_no = transNo;
        RecordsTest::Open(*form_);
    }
    void ChooseProgramme(int row)
    {
        auto* grid = form_->findChild<QTableView*>("ProgGrid");
        grid->setCurrentIndex(grid->model()->index(row - 1, 0));
        QApplication::processEvents();
    }
    void Ok() { form_->findChild<QPushButton*>("OkBtn")->click(); }
    static std::string FileBytes(const std::string& name)
    {
        std::string bytes;
        ReadFileBytes(DataPath + name, bytes);
        return bytes;
    }
    std::unique_ptr<TTranslateForm> form_;
};

class TranslateKindTest : public TranslateTest, public ::testing::WithParamInterface<TransCase> {};

} // namespace

TEST_F(TranslateTest, ListsTheProgrammesAndImportsFromTheChosenOne)
{
    WriteTimetable();
    Open(1);
    EXPECT_EQ(form_->windowTitle(), "VERİ AL");
    EXPECT_EQ(form_->CvtProgCount(), 2);
    EXPECT_EQ(form_->CvtProgNames, (std::vector<std::string>{"2025 GÜZ", "2026 BAHAR"}));
    EXPECT_EQ(form_->prog_no, 1);
    ChooseProgramme(2);
    EXPECT_EQ(form_->prog_no, 2);
    Ok();
    EXPECT_EQ(form_->result(), mrOk);
    EXPECT_EQ(LessonList.Count(), 2);
    EXPECT_EQ(FileBytes("lesson.plr2").size(), 2 * sizeof(LessonType)); // saved
}

TEST_P(TranslateKindTest, EachDialogImportsItsKind)
{
    const TransCase& c = GetParam();
    WriteTimetable();
    if (c.trans_no == 5) {
        // Assignments need the school's own lessons, classes and students.
        TransObj.Path = CorvantisPath + "02/";
        TransObj.TransLessons();
        TransObj.TransLevels();
        TransObj.TransClasses();
        TStudentObj students;
        for (const char* clss : {"9/A", "10/B", "10/B"}) {
            StudentType s{};
            students.InitRec(s);
            s.Clss = QueryObj.FindClssByName(clss);
            students.Add(s);
        }
    }
    Open(c.trans_no);
    ChooseProgramme(2);
    Ok();
    EXPECT_EQ(form_->result(), mrOk);
    EXPECT_EQ(LessonList.Count(), c.lessons);
    EXPECT_EQ(LevelList.Count(), c.levels);
    EXPECT_EQ(ClssList.Count(), c.classes);
    EXPECT_EQ(TeacherList.Count(), c.teachers);
    EXPECT_EQ(RoomList.Count(), c.rooms);
    EXPECT_EQ(CommonList.Count(), c.commons);
    if (c.trans_no == 5) {
        EXPECT_EQ(form_->Label1->text(), "0"); // no student left
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, TranslateKindTest,
                         ::testing::Values(TransCase{1, "lessons", 2, 0, 0, 0, 0, 0},
                                           TransCase{2, "levels_and_classes", 0, 2, 2, 0, 0, 0},
                                           TransCase{3, "teachers", 0, 0, 0, 1, 0, 0},
                                           TransCase{4, "rooms", 0, 0, 0, 0, 2, 0},
                                           TransCase{5, "assignments", 2, 2, 2, 0, 0, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TranslateTest, AListThatIsNotEmptyIsLeftAloneAndTheUserIsTold)
{
    WriteTimetable();
    SmallSchool();
    IO.SaveAll();
    const std::string before = FileBytes("lesson.plr2");
    Open(1);
    ChooseProgramme(2);
    Ok();
    EXPECT_EQ(script.Texts(DialogKind::Warning), QStringList{"Ders listesi boş olmadığından aktarım yapılmadı."});
    EXPECT_EQ(LessonList.Count(), 3);
    EXPECT_EQ(FileBytes("lesson.plr2"), before);
    EXPECT_TRUE(form_->isVisible());
}

TEST_F(TranslateTest, WithoutAProgrammeListNothingIsImported)
{
    Open(3);
    EXPECT_EQ(form_->CvtProgCount(), 0);
    EXPECT_EQ(form_->findChild<QTableView*>("ProgGrid")->model()->rowCount(), 1);
    Ok();
    EXPECT_EQ(script.Texts(DialogKind::Warning), QStringList{"Ders programı bulunamadı."});
    EXPECT_EQ(TeacherList.Count(), 0);
    EXPECT_FALSE(fs::exists(CorvantisPath));
}

TEST_F(TranslateTest, ATimetableFileTooLongToReadIsToldAndChangesNothing)
{
    // A class file of 1 GiB (sparse: nothing of it is on the disk) from a damaged timetable folder.
    WriteTimetable();
    SmallSchool();
    RoomList.Clear();
    RoomList.Reindex();
    IO.SaveAll();
    const std::string clss = CorvantisPath + "02/clss.cvt";
    fs::resize_file(clss, std::uintmax_t{1} << 30);
    const std::string before = FileBytes("room.plr2");
    Open(4);
    ChooseProgramme(2);
    Ok();
    const QStringList told = script.Texts(DialogKind::Error);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.front().startsWith(QString::fromStdString("\"" + clss + "\" ders programı dosyası bozuk: ")))
        << told.front().toStdString();
    EXPECT_TRUE(told.front().contains("Aktarım yapılmadı")) << told.front().toStdString();
    EXPECT_EQ(RoomList.Count(), 0);
    EXPECT_EQ(FileBytes("room.plr2"), before);
    EXPECT_EQ(fs::file_size(clss), std::uintmax_t{1} << 30);
}

TEST_F(TranslateTest, ASecondOkOrACloseDuringTheAssignmentImportDoesNothing)
{
    WriteTimetable();
    TransObj.Path = CorvantisPath + "02/";
    TransObj.TransLessons();
    TransObj.TransLevels();
    TransObj.TransClasses();
    TStudentObj students;
    StudentType s{};
    students.InitRec(s);
    s.Clss = QueryObj.FindClssByName("10/B");
    students.Add(s);
    Open(5);
    ChooseProgramme(2);
    bool okEnabled = true, cancelEnabled = true, visible = false;
    QTimer::singleShot(0, form_.get(), [&] {
        okEnabled = form_->findChild<QPushButton*>("OkBtn")->isEnabled();
        cancelEnabled = form_->findChild<QPushButton*>("CancelBtn")->isEnabled();
        form_->OkBtnClick(); // a second OK: ignored
        form_->reject();     // the close box: ignored
        visible = form_->isVisible();
    });
    Ok();
    EXPECT_FALSE(okEnabled);
    EXPECT_FALSE(cancelEnabled);
    EXPECT_TRUE(visible);
    EXPECT_EQ(CommonList.Count(), 2); // one run only
    EXPECT_EQ(form_->result(), mrOk);
    EXPECT_TRUE(form_->findChild<QPushButton*>("OkBtn")->isEnabled());
}
