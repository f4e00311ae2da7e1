// Levels and classes: the level box of the classes dialog, the levels dialog
// opened from it, the level colours and the level edit without a test.

#include "test_records_fixture.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "ClssForm.h"
#include "IOFiles.h"
#include "LevelForm.h"

namespace {

class ClssFormTest : public RecordsTest {
protected:
    void SetUp() override
    {
        RecordsTest::SetUp();
        SmallSchool();
    }

    TClssForm form;
};

} // namespace

TEST_F(ClssFormTest, TheLevelBoxStartsEmptyAndKeepsItsChoiceForTheNextClass)
{
    Open(form);
    QComboBox* box = form.Combo(1);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->objectName(), "ComboBox1");
    EXPECT_EQ(box->currentText(), "");
    EXPECT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemText(1), "10");
    box->setCurrentIndex(1);
    for (const char* name : {"10-B", "10-C"}) {
        form.Edit(0)->setText(name);
        form.SaveBtn->click();
        EXPECT_EQ(box->currentText(), "10");
        EXPECT_EQ(form.Edit(0)->text(), "");
    }
    ASSERT_EQ(ClssList.Count(), 5);
    EXPECT_EQ(ClssList.At(4).Clss.Get(), "10-C");
    EXPECT_EQ(ClssList.At(4).level, 2);
    EXPECT_EQ(ClssList.At(4).filepathstr.Get(), "");
    EXPECT_EQ(form.findChild<QLabel*>("Label4")->text(), "5");
    // The box takes typed characters as they are: a level name in small letters names no level.
    box->setEditText("10");
    form.Edit(0)->setText("10-D");
    EXPECT_TRUE(form.SaveBtn->isEnabled());
    box->setEditText("1");
    EXPECT_FALSE(form.SaveBtn->isEnabled());
    Close(form);
}

TEST_F(ClssFormTest, EditKeepsTheWorkbookPathAndChangesTheLevel)
{
    ClssList.ByNo(3)->filepathstr.Set("C:\\okul\\10a.xlsx");
    Open(form);
    form.GoToRow(3);
    OnEdit("ClssEditForm", [](TRecordEditForm& f) {
        EXPECT_EQ(f.windowTitle(), "SINIFLAR - DÜZELT");
        EXPECT_EQ(f.Combo(1)->currentText(), "10");
        EXPECT_EQ(f.Combo(1)->count(), 2);
        f.Combo(1)->setEditText("9");
        f.Edit(0)->setText("9-C");
        f.OkBtn->click();
        EXPECT_FALSE(f.isVisible());
    });
    form.EditBtn->click();
    const ClssType* c = ClssList.ByNo(3);
    EXPECT_EQ(c->Clss.Get(), "9-C");
    EXPECT_EQ(c->level, 1);
    EXPECT_EQ(c->filepathstr.Get(), "C:\\okul\\10a.xlsx");
    EXPECT_EQ(ViewCellText(form.View(), 3, 2), "9");

    // A level name that names no level keeps OK disabled.
    OnEdit("ClssEditForm", [](TRecordEditForm& f) {
        f.Combo(1)->setEditText("11");
        EXPECT_FALSE(f.OkBtn->isEnabled());
        f.CancelBtn->click();
    });
    form.EditBtn->click();
    Close(form);
}

TEST_F(ClssFormTest, DeleteTakesTheStudentsWithTheirLessonsAndEntries)
{
    Open(form);
    form.GoToRow(2); // 9-B: students 3 and 4
    script.Then(mrOk);
    form.DelBtn->click();
    EXPECT_FALSE(ClssList.Has(2));
    EXPECT_FALSE(StudentList.Has(3));
    EXPECT_FALSE(StudentList.Has(4));
    for (const CommonType& c : CommonList) EXPECT_TRUE(c.st != 3 && c.st != 4);
    for (int i = 1; i <= ExamList.ByNo(1)->SX; ++i) EXPECT_TRUE(ExamList.ByNo(1)->SN(i) != 3);
    EXPECT_EQ(ExamList.ByNo(1)->SX, 4);
    Close(form);
}

TEST_F(ClssFormTest, ClosingLeavesTheChangesInMemory)
{
    IO.SaveAll();
    Open(form);
    form.Combo(1)->setEditText("9");
    form.Edit(0)->setText("9-C");
    form.SaveBtn->click();
    form.CloseBtn->click();
    EXPECT_EQ(ClssList.Count(), 4);
    TClssObj files;
    ClssList.Clear();
    files.Load();
    EXPECT_EQ(ClssList.Count(), 3);
}

TEST_F(ClssFormTest, TheLevelsDialogOpensWithF9AndItsChangesShowAfterwards)
{
    Open(form);
    form.Combo(1)->setEditText("9");
    int opened = 0;
    script.OnForm("LevelForm", [&](QDialog& d) {
        auto& levels = static_cast<TLevelForm&>(d);
        Open(levels);
        ++opened;
        EXPECT_EQ(levels.windowTitle(), "DÜZEYLER");
        if (opened == 1) {
            EXPECT_EQ(levels.View().HasRows, 2);
        }
        // Delete level 9 with its classes.
        levels.GoToRow(1);
        script.Then(mrOk);
        levels.DelBtn->click();
        levels.CloseBtn->click(); // the levels dialog saves everything
        return levels.result();
    });
    QTest::keyClick(form.Edit(0), Qt::Key_F9);
    EXPECT_EQ(opened, 1);
    // Back in the classes dialog, typing goes to the name field.
    QApplication::setActiveWindow(&form);
    EXPECT_EQ(form.focusWidget(), form.Edit(0));
    EXPECT_EQ(GridNames(form, 1), std::vector<std::string>{"10-A"});
    EXPECT_EQ(form.ClssNo(), 3);
    // The level box is refilled, and so emptied: Save waits for a level again.
    EXPECT_EQ(form.Combo(1)->currentText(), "");
    EXPECT_EQ(form.Combo(1)->count(), 1);
    form.Edit(0)->setText("10-B");
    EXPECT_FALSE(form.SaveBtn->isEnabled());

    form.Grid->setFocus();
    form.LevelBtn->click();
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(form.focusWidget(), form.Edit(0));
    Close(form);
}

namespace {

class LevelFormTest : public RecordsTest {
protected:
    void SetUp() override
    {
        RecordsTest::SetUp();
        SmallSchool();
    }

    TLevelForm form;
};

} // namespace

TEST_F(LevelFormTest, ColourItemsStoreTheirCodes)
{
    Open(form);
    form.GoToRow(2);
    const std::pair<QAction*, int> items[] = {
        {form.Mavi1, 5}, {form.Yeil1, 10}, {form.Krmz1, 3}, {form.Sar1, 6}, {form.Siyah1, 1}};
    QStringList captions;
    for (QAction* a : form.PopupMenu1->actions()) captions << a->text();
    EXPECT_EQ(captions, (QStringList{"Siyah", "Kırmızı", "Yeşil", "Mavi", "Sarı"}));
    for (const auto& [action, code] : items) {
        action->trigger();
        EXPECT_EQ(LevelList.ByNo(2)->Color, code);
        EXPECT_EQ(LevelList.ByNo(1)->Color, 1);
    }
    // With no level, the items do nothing.
    ClearDataLists();
    Close(form);
    Open(form);
    form.Mavi1->trigger();
    EXPECT_EQ(form.LevelNo(), 0);
    Close(form);
}

TEST_F(LevelFormTest, LevelsOfTheSameNameAreKeptAndDeletedEachWithItsOwnClasses)
{
    Open(form);
    form.Edit(0)->setText("9");
    form.SaveBtn->click();
    ASSERT_EQ(LevelList.Count(), 3);
    const int twin = LevelList.At(2).No;
    EXPECT_EQ(LevelList.ByNo(twin)->Color, 1);
    small_school::AddClss(4, twin, "9-Z");
    small_school::Finish();
    form.GoToRow(3);
    script.Then(mrOk);
    form.DelBtn->click();
    EXPECT_FALSE(LevelList.Has(twin));
    EXPECT_FALSE(ClssList.Has(4));
    EXPECT_EQ(ClssList.Count(), 3); // level 1's own classes stay
    Close(form);
}

TEST_F(LevelFormTest, TheEditDialogWritesAnyNameEvenAnEmptyOne)
{
    Open(form);
    form.GoToRow(1);
    OnEdit("LevelEditForm", [](TRecordEditForm& f) {
        EXPECT_EQ(f.windowTitle(), "DÜZEYLER DÜZELT");
        f.Edit(0)->setText("");
        EXPECT_TRUE(f.OkBtn->isEnabled());
        QTest::keyClick(f.Edit(0), Qt::Key_Return);
        EXPECT_FALSE(f.isVisible());
    });
    form.EditBtn->click();
    EXPECT_EQ(LevelList.ByNo(1)->Level.Get(), "");
    OnEdit("LevelEditForm", [](TRecordEditForm& f) {
        f.Edit(0)->setText("10"); // the other level's name: levels are never refused
        f.OkBtn->click();
        EXPECT_FALSE(f.isVisible());
    });
    form.EditBtn->click();
    EXPECT_EQ(LevelList.ByNo(1)->Level.Get(), "10");
    EXPECT_EQ(script.Count(DialogKind::Warning), 0);
    Close(form);
}
