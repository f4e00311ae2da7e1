// The main window's tiles open the record dialogs; the lesson assignment tile
// only while students and lessons exist.

#include "MainFormFixture.h"

#include <QTest>

#include "AppForms.h"
#include "ClssForm.h"
#include "CommonForm.h"
#include "DataLoadForm.h"
#include "EkLoadForm.h"
#include "LessonForm.h"
#include "StudentForm.h"
#include "TeacherForm.h"
#include "RoomForm.h"
#include "Tile.h"
#include "TranslateForm.h"

#include <QPushButton>

namespace {

// The tests point these global form pointers at dialogs that live on their own stack, so TearDown
// sets them back to null before the fixture's own teardown; otherwise the pointers would outlive
// the dialogs they name.
class RecordTilesTest : public MainFormFixture {
protected:
    void TearDown() override
    {
        LessonForm = nullptr;
        ClssForm = nullptr;
        StudentForm = nullptr;
        CommonForm = nullptr;
        TeacherForm = nullptr;
        MainFormFixture::TearDown();
    }
};

} // namespace

TEST_F(RecordTilesTest, EachTileOpensItsRecordDialog)
{
    TLessonForm lessons;
    TClssForm classes;
    TStudentForm students;
    TCommonForm commons;
    TTeacherForm teachers;
    LessonForm = &lessons;
    ClssForm = &classes;
    StudentForm = &students;
    CommonForm = &commons;
    TeacherForm = &teachers;
    WireMainForm(*form);
    Show();
    // Each record dialog the tiles can open is answered with cancel by the script, so every click
    // returns at once and only the form's name is recorded.
    for (const char* name : {"LessonForm", "ClssForm", "StudentForm", "CommonForm", "TeacherForm"})
        script.OnForm(name, [](QDialog&) { return mrCancel; });

    QTest::mouseClick(form->LessonPanel, Qt::LeftButton);
    QTest::mouseClick(form->ClssPanel, Qt::LeftButton);
    // The panel names do not match the captions: RoomPanel is the students tile and DLCPanel the
    // teachers tile, as the expected list below shows in click order.
    QTest::mouseClick(form->RoomPanel, Qt::LeftButton);    // "Öğrenciler"
    QTest::mouseClick(form->DLCPanel, Qt::LeftButton);     // "Öğretmenler"
    // TeacherPanel is the lesson assignment tile; with no student and no lesson yet, it opens
    // nothing, which is why five clicks give only four form names.
    QTest::mouseClick(form->TeacherPanel, Qt::LeftButton); // no students and lessons yet: nothing
    EXPECT_EQ(script.Texts(DialogKind::Form), (QStringList{"LessonForm", "ClssForm", "StudentForm", "TeacherForm"}));

    // One lesson in memory and one student in the list are enough to make the assignment tile open
    // CommonForm, which then comes last in the recorded names.
    AddLessonInMemory(1, "MATEMATİK");
    StudentType s{};
    s.No = 2;
    s.MaxNo = 2;
    s.RecNo = 1;
    s.Name.Set("ALİ");
    StudentList.Append(s);
    StudentList.Reindex();
    QTest::mouseClick(form->TeacherPanel, Qt::LeftButton); // "Öğrencilere Ders Atanması"
    EXPECT_EQ(script.Texts(DialogKind::Form).last(), "CommonForm");
}

TEST_F(RecordTilesTest, ThePopUpItemVeriAlOpensTheMakeUpImport)
{
    TEkLoadForm makeUp;
    EkLoadForm = &makeUp;
    WireMainForm(*form);
    Show();
    script.OnForm("EkLoadForm", [](QDialog&) { return mrOk; });
    // VERAL1 is a pop-up menu action; triggering it directly opens EkLoadForm, and the script
    // accepts it with OK.
    form->VERAL1->trigger();
    EXPECT_EQ(script.Texts(DialogKind::Form), QStringList{"EkLoadForm"});
    // makeUp is local, so the global pointer is cleared here; TearDown does not reset EkLoadForm.
    EkLoadForm = nullptr;
}

TEST_F(RecordTilesTest, ImportButtonsOpenTheTimetableImportForTheirKind)
{
    TLessonForm lessons;
    TClssForm classes;
    TTeacherForm teachers;
    TRoomForm rooms;
    TCommonForm commons;
    TTranslateForm translate;
    TStudentForm students;
    TDataLoadForm dataLoad;
    StudentForm = &students;
    DataLoadForm = &dataLoad;
    LessonForm = &lessons;
    ClssForm = &classes;
    TeacherForm = &teachers;
    RoomForm = &rooms;
    CommonForm = &commons;
    TranslateForm = &translate;
    WireImports();
    std::vector<int> asked;
    // trans_no is read when the translate dialog opens, so the list records which kind each button
    // asked for.
    script.OnForm("TranslateForm", [&](QDialog&) {
        asked.push_back(translate.trans_no);
        return mrCancel;
    });
    for (QDialog* d : std::initializer_list<QDialog*>{&lessons, &classes, &teachers, &rooms, &commons}) {
        auto* button = d->findChild<QPushButton*>("DataBtn");
        ASSERT_NE(button, nullptr) << d->objectName().toStdString();
        EXPECT_TRUE(button->isEnabled());
        button->click();
    }
    // The buttons are clicked in the order lessons, classes, teachers, rooms, commons, and they
    // ask for kinds 1 to 5 in that same order.
    EXPECT_EQ(asked, (std::vector<int>{1, 2, 3, 4, 5}));
    // The students dialog's "Veri Al" opens the student-list import once a class exists.
    int dataLoads = 0;
    script.OnForm("DataLoadForm", [&](QDialog&) { return ++dataLoads, mrCancel; });
    EXPECT_TRUE(students.DataBtn->isEnabled());
    Show(); // a loaded data set: the button saves first
    // A class must exist before the students' import button opens DataLoadForm; without one, only
    // the list is refreshed.
    ClssType c{};
    c.No = 1;
    c.Clss.Set("9/A");
    ClssList.Append(c);
    ClssList.Reindex();
    students.DataBtn->click();
    EXPECT_EQ(dataLoads, 1);
    // TearDown clears LessonForm, ClssForm, StudentForm, CommonForm and TeacherForm but not
    // RoomForm, TranslateForm or DataLoadForm, so those are reset here as well.
    RoomForm = nullptr;
    TranslateForm = nullptr;
    StudentForm = nullptr;
    DataLoadForm = nullptr;
}
