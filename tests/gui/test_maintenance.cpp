// "DOSYA BAKIMI": each item on a saved small school, through the dialog and the
// main window's button: what is emptied or repaired on disk, that every
// deletion asks first, that "option.plr2" and "prog.plr2" keep their bytes and
// that every exam keeps the seating invariant.

// Before Qt, whose "slots" keyword the invariant's code would meet.
#include "SeatingInvariant.h"
#include "SmallSchool.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "MainFormFixture.h"
#include "MaintenanceForm.h"

namespace {

// One dialog item per case: its index in the dialog, whether it asks before deleting, and which
// lists end empty after it runs; `rest` stands for lessons, rooms, teachers, classes and levels
// together.
struct ItemCase {
    const char* name;
    int item;
    bool asks;
    bool students, commons, exams, rest; // which lists end empty
};

void PrintTo(const ItemCase& c, std::ostream* os) { *os << c.name; }

class MaintenanceTest : public MainFormFixture, public ::testing::WithParamInterface<ItemCase> {
protected:
    // Order matters: the fixture loads the default data set, the small school replaces the lists,
    // and only then is everything saved and snapshotted.
    void SetUp() override
    {
        MainFormFixture::SetUp();
        Show(); // the default data set, loaded
        // The loaded data sets are copied aside around the build and appended back, so the saved
        // prog.plr2 holds them and the test can check that no item touches it.
        std::vector<ProgType> programs;
        for (const ProgType& p : ProgList) programs.push_back(p);
        BuildSmallSchool();
        for (const ProgType& p : programs) ProgList.Append(p);
        ProgList.Reindex();
        OptionRec.Header3.Set("ATATÜRK LİSESİ"); // not the default, so a rewrite would show
        // A student removed by other means: his seats in exam 1 point at no one.
        StudentList.EraseAt(StudentList.PosOf(4));
        StudentList.Reindex();
        // The snapshots of option.plr2 and prog.plr2 are taken after this save, so they match
        // exactly what the dialog starts from.
        IO.SaveAll();
        option = Bytes(DataPath + "option.plr2");
        prog = Bytes(BasePath + "prog.plr2");
        dialog = std::make_unique<TMaintenanceForm>();
    }
    void TearDown() override
    {
        dialog.reset();
        MainFormFixture::TearDown();
    }

    // A failed read records a nonfatal failure naming the path but still returns, so one missing
    // file does not stop the other checks.
    static std::string Bytes(const std::string& path)
    {
        std::string b;
        EXPECT_EQ(ReadFileBytes(path, b), ReadResult::Ok) << path;
        return b;
    }
    // The nine data files and then prog.plr2, always in the same order, so two snapshots are equal
    // only if every file kept its bytes.
    std::vector<std::string> AllFiles() const
    {
        std::vector<std::string> out;
        for (const char* f : {"option.plr2", "lesson.plr2", "level.plr2", "teacher.plr2", "clss.plr2", "exam.plr2",
                              "room.plr2", "common.plr2", "student.plr2"})
            out.push_back(Bytes(DataPath + f));
        out.push_back(Bytes(BasePath + "prog.plr2"));
        return out;
    }
    void Open()
    {
        dialog->show();
        QApplication::processEvents();
    }

    std::string option, prog;
    std::unique_ptr<TMaintenanceForm> dialog;
};

TEST_P(MaintenanceTest, ItemEmptiesOrRepairsOnDiskAndKeepsOptionsAndDataSets)
{
    const ItemCase& c = GetParam();
    Open();
    EXPECT_EQ(dialog->ItemIndex(), 0) << "the first item is chosen on every showing";
    dialog->SetItemIndex(c.item);
    // The first answer refuses the deletion: the dialog must stay open with every file unchanged,
    // and the next answer, mrOk, is queued for the second click.
    if (c.asks) {
        const std::vector<std::string> before = AllFiles();
        script.Then(mrCancel);
        dialog->OkBtn->click();
        EXPECT_TRUE(dialog->isVisible()) << "a refused deletion leaves the dialog open";
        EXPECT_EQ(AllFiles(), before) << "a refused deletion changes nothing";
        EXPECT_EQ(script.Count(DialogKind::Ask), 1);
        script.Then(mrOk);
    } else {
        // The repair asks nothing but reports what it did, and mrOk closes that report.
        script.Then(mrOk); // the report of the repair
    }
    dialog->OkBtn->click();
    EXPECT_EQ(dialog->result(), mrOk);
    // A deleting item counts two asks, the refused one and the accepted one; the repair counts
    // none.
    EXPECT_EQ(script.Count(DialogKind::Ask), c.asks ? 2 : 0);

    EXPECT_EQ(Bytes(DataPath + "option.plr2"), option);
    EXPECT_EQ(Bytes(BasePath + "prog.plr2"), prog);
    // Reloading from disk makes the emptiness checks test the files, not the lists held in memory.
    IO.LoadAll();
    EXPECT_EQ(StudentList.Empty(), c.students);
    EXPECT_EQ(CommonList.Empty(), c.commons);
    EXPECT_EQ(ExamList.Empty(), c.exams);
    EXPECT_EQ(LessonList.Empty(), c.rest);
    EXPECT_EQ(RoomList.Empty(), c.rest);
    EXPECT_EQ(TeacherList.Empty(), c.rest);
    EXPECT_EQ(ClssList.Empty(), c.rest);
    EXPECT_EQ(LevelList.Empty(), c.rest);
    EXPECT_TRUE(AllSeatingInvariantsHold());
    // Only the repair case checks exam 1: the gone student's seat is cleared while students 1 and
    // 5 keep theirs.
    if (c.item == 0) {
        const ExamType* e = ExamList.ByNo(1);
        ASSERT_NE(e, nullptr);
        EXPECT_FALSE(e->PT(4)) << "the gone student's entry is unseated";
        EXPECT_EQ(e->TB(1).Seat(1, 2), 0);
        EXPECT_EQ(e->TB(1).Seat(1, 1), 1) << "other seats stay";
        EXPECT_EQ(e->TB(2).Seat(2, 2), 5);
    }
}

INSTANTIATE_TEST_SUITE_P(Items, MaintenanceTest,
                         ::testing::Values(ItemCase{"Repair", 0, false, false, false, false, false},
                                           ItemCase{"Students", 1, true, true, true, true, false},
                                           ItemCase{"Assignments", 2, true, false, true, true, false},
                                           ItemCase{"Exams", 3, true, false, false, true, false},
                                           ItemCase{"AllFiles", 4, true, true, true, true, true}),
                         [](const ::testing::TestParamInfo<ItemCase>& info) { return std::string(info.param.name); });

class MaintenanceButtonTest : public MaintenanceTest {};

TEST_F(MaintenanceButtonTest, CancellingDoesNothingAndOkReloadsTheMainWindow)
{
    // The button opens the fixture's own dialog modally, so the form handlers below drive that
    // same object.
    form->SetOpener("MaintenanceBtn", [this] { return ShowModal(*dialog); });
    const std::vector<std::string> before = AllFiles();
    // The first showing is cancelled: the files keep their bytes and exam 1 is still loaded.
    script.OnForm("MaintenanceForm", [this](QDialog& f) {
        f.show();
        QApplication::processEvents();
        dialog->CancelBtn->click();
        return f.result();
    });
    form->MaintenanceBtn->click();
    EXPECT_EQ(AllFiles(), before);
    EXPECT_NE(ExamList.ByNo(1), nullptr);

    // The second showing empties exams with one confirmation; the main window then reloads, so
    // exams are gone in memory while students stay.
    script.OnForm("MaintenanceForm", [this](QDialog& f) {
        f.show();
        QApplication::processEvents();
        dialog->SetItemIndex(3);
        script.Then(mrOk);
        dialog->OkBtn->click();
        return f.result();
    });
    form->MaintenanceBtn->click();
    EXPECT_TRUE(ExamList.Empty()) << "reloaded from the emptied file";
    EXPECT_FALSE(StudentList.Empty());
    EXPECT_EQ(Bytes(BasePath + "prog.plr2"), prog);
}

} // namespace
