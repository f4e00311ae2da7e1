// The common list-and-edit dialog pattern, driven through the lessons and
// teachers dialogs: Save and its predicate, the uniqueness clashes, delete with
// reselection, moving, the keys, the search and the upper-casing of typed text.

#include "test_records_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>

#include <memory>
#include <optional>

#include "LessonEditForm.h"
#include "LessonForm.h"
#include "TeacherEditForm.h"
#include "TeacherForm.h"

namespace {

std::vector<std::string> LessonNames()
{
    std::vector<std::string> out;
    for (const LessonType& l : LessonList) out.push_back(l.Lesson.Get());
    return out;
}

void AddLessons(const std::vector<std::pair<std::string, std::string>>& lessons)
{
    int no = 0;
    for (const auto& [name, sname] : lessons) {
        LessonType r{};
        r.No = ++no;
        r.MaxNo = no;
        r.RecNo = no;
        r.Lesson.Set(name);
        r.SLesson.Set(sname);
        LessonList.Append(r);
    }
    LessonList.Reindex();
}

class LessonFormTest : public RecordsTest {
protected:
    TLessonForm form;
};

} // namespace

TEST_F(LessonFormTest, LayoutNamesAndLegend)
{
    Open(form);
    EXPECT_EQ(form.windowTitle(), "DERSLER");
    EXPECT_EQ(form.size(), QSize(792, 571));
    EXPECT_EQ(form.Grid->objectName(), "LessonGrid");
    EXPECT_EQ(form.Grid->model()->columnCount(), 3);
    EXPECT_EQ(form.Grid->columnWidth(1), 250);
    EXPECT_NE(form.findChild<QLineEdit*>("Edit1"), nullptr);
    EXPECT_NE(form.findChild<QLineEdit*>("Edit2"), nullptr);
    EXPECT_NE(form.findChild<QLabel*>("Label3"), nullptr);
    ASSERT_NE(form.SearchEd, nullptr);
    EXPECT_EQ(form.SearchEd->objectName(), "LeSearchEd");
    EXPECT_FALSE(form.SearchEd->isVisible());
    QStringList legend;
    for (auto* l : form.StatusBar1->findChildren<QLabel*>()) legend << l->text();
    EXPECT_EQ(legend, (QStringList{"F4 = Kaydet", "F7 = Sil", "Enter = Düzelt"}));
    EXPECT_EQ(form.DataBtn->text(), "Dersleri Al");
    Close(form);
}

TEST_F(LessonFormTest, EmptyListShowsOneBlankRowWithEditAndDeleteDisabled)
{
    Open(form);
    EXPECT_EQ(form.Grid->model()->rowCount(), 1);
    EXPECT_EQ(form.LessonNo(), 0);
    EXPECT_FALSE(form.EditBtn->isEnabled());
    EXPECT_FALSE(form.DelBtn->isEnabled());
    EXPECT_FALSE(form.SaveBtn->isEnabled());
    EXPECT_FALSE(form.UpBtn->isEnabled());
    EXPECT_EQ(form.findChild<QLabel*>("Label3")->text(), "0");
    Close(form);
}

TEST_F(LessonFormTest, SavePredicateNeedsNameAndShortName)
{
    Open(form);
    const struct {
        std::string name, sname;
        bool enabled;
    } cases[] = {{"", "", false},
                 {"MATEMATİK", "", false},
                 {"", "MAT", false},
                 {"MATEMATİK", "MAT", true},
                 {" ", " ", true}}; // text is not trimmed
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + "|" + c.sname);
        SetFields(form.Fields, {c.name, c.sname});
        EXPECT_EQ(form.SaveBtn->isEnabled(), c.enabled);
    }
    Close(form);
}

TEST_F(LessonFormTest, SaveAppendsClearsFieldsAndKeepsTheSelection)
{
    AddLessons({{"FİZİK", "FİZ"}, {"KİMYA", "KİM"}});
    Open(form);
    form.GoToRow(2);
    SetFields(form.Fields, {"MATEMATİK", "MAT"});
    form.SaveBtn->click();
    EXPECT_EQ(LessonNames(), (std::vector<std::string>{"FİZİK", "KİMYA", "MATEMATİK"}));
    EXPECT_EQ(LessonList.At(2).RecNo, 3);
    EXPECT_EQ(form.Edit(0)->text(), "");
    EXPECT_EQ(form.Edit(1)->text(), "");
    EXPECT_FALSE(form.SaveBtn->isEnabled());
    EXPECT_EQ(SelectedRow(form), 2);
    EXPECT_EQ(form.LessonNo(), 2);
    EXPECT_EQ(form.findChild<QLabel*>("Label3")->text(), "3");
    EXPECT_EQ(GridNames(form, 1), (std::vector<std::string>{"FİZİK", "KİMYA", "MATEMATİK"}));
    EXPECT_EQ(script.Count(DialogKind::Warning), 0);
    Close(form);
}

TEST_F(LessonFormTest, UniquenessFoldsOnlyTheLettersAToZ)
{
    // An existing lesson, and what a new one may be called.
    const struct {
        std::string name, sname;
        bool stored;
    } cases[] = {
        {"MATEMATIK", "X1", false}, // matematik: differs only in A-Z case
        {"MATEMATİK", "X2", true},  // dotted capital I is another letter
        {"GEOMETRİ", "mat", false}, // short names clash too
        {"GEOMETRİ", "ŞAH", true},  // Ş and ş are different letters
        {"ŞAH", "GEO", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + "|" + c.sname);
        ClearDataLists();
        AddLessons({{"matematik", "MAT"}, {"tarih", "şah"}});
        script.Clear();
        Open(form);
        SetFields(form.Fields, {c.name, c.sname});
        form.SaveBtn->click();
        EXPECT_EQ(LessonList.Count(), c.stored ? 3 : 2);
        if (c.stored) {
            EXPECT_EQ(script.Count(DialogKind::Warning), 0);
        } else {
            EXPECT_EQ(script.Texts(DialogKind::Warning),
                      QStringList{"Aynı \"İsim\" veya \"Kısa İsim\"'e sahip bir başka Ders olduğundan kaydedilemedi!"});
            // The fields keep their text.
            EXPECT_EQ(form.Edit(0)->text().toStdString(), c.name);
        }
        Close(form);
    }
}

TEST_F(LessonFormTest, EditStoresUnchangedAndRefusesAClash)
{
    AddLessons({{"FİZİK", "FİZ"}, {"KİMYA", "KİM"}});
    Open(form);
    form.GoToRow(2);

    // Unchanged: the test skips the record's own number.
    int result = -1;
    OnEdit("LessonEditForm", [&](TRecordEditForm& f) {
        EXPECT_EQ(f.windowTitle(), "DERSLER - DÜZELT");
        EXPECT_EQ(f.Edit(0)->text(), "KİMYA");
        EXPECT_TRUE(f.OkBtn->isEnabled());
        f.OkBtn->click();
        result = f.result();
    });
    form.EditBtn->click();
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(script.Count(DialogKind::Warning), 0);

    // A clash with the other lesson keeps the dialog open with the user's text.
    bool stayedOpen = false;
    OnEdit("LessonEditForm", [&](TRecordEditForm& f) {
        SetFields(f.Fields, {"fİzİk", "KİM"});
        QTest::keyClick(f.Edit(0), Qt::Key_Return);
        stayedOpen = f.isVisible();
        EXPECT_EQ(f.Edit(0)->text(), "fİzİk");
    });
    form.EditBtn->click();
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(LessonList.ByNo(2)->Lesson.Get(), "KİMYA");
    EXPECT_EQ(script.Count(DialogKind::Warning), 1);

    // A change is written into the record; Enter is OK.
    OnEdit("LessonEditForm", [&](TRecordEditForm& f) {
        SetFields(f.Fields, {"KİMYA-2", "KİM2"});
        QTest::keyClick(f.Edit(1), Qt::Key_Return);
        EXPECT_FALSE(f.isVisible());
    });
    form.EditBtn->click();
    EXPECT_EQ(LessonList.ByNo(2)->Lesson.Get(), "KİMYA-2");
    EXPECT_EQ(LessonList.ByNo(2)->SLesson.Get(), "KİM2");
    EXPECT_EQ(ViewCellText(form.View(), 2, 1), "KİMYA-2");

    // Esc cancels; an emptied field disables OK, and Enter then does nothing.
    OnEdit("LessonEditForm", [&](TRecordEditForm& f) {
        SetFields(f.Fields, {"", "X"});
        EXPECT_FALSE(f.OkBtn->isEnabled());
        QTest::keyClick(f.Edit(0), Qt::Key_Return);
        EXPECT_TRUE(f.isVisible());
        QTest::keyClick(f.Edit(0), Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.result(), mrCancel);
    });
    form.EditBtn->click();
    EXPECT_EQ(LessonList.ByNo(2)->Lesson.Get(), "KİMYA-2");
    Close(form);
}

TEST_F(LessonFormTest, EditShowsALongStoredNameWhole)
{
    // Imported names may be longer than the 30 characters that can be typed.
    const std::string longName = "TÜRK DİLİ VE EDEBİYATI SEÇMELİ DERS GRUBU";
    AddLessons({{longName, "TDE"}});
    Open(form);
    OnEdit("LessonEditForm", [&](TRecordEditForm& f) {
        EXPECT_EQ(f.Edit(0)->text().toStdString(), longName);
        f.OkBtn->click();
    });
    form.EditBtn->click();
    EXPECT_EQ(LessonList.ByNo(1)->Lesson.Get(), longName);
    Close(form);
}

TEST_F(LessonFormTest, DeleteAsksFirstAndReselects)
{
    // rows of four lessons; the row deleted; the row selected afterwards
    const struct {
        int count, row, selected;
    } cases[] = {{4, 1, 1}, {4, 2, 2}, {4, 4, 3}, {1, 1, 1}, {2, 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " rows, delete " + std::to_string(c.row));
        ClearDataLists();
        std::vector<std::pair<std::string, std::string>> lessons;
        for (int i = 1; i <= c.count; ++i) lessons.push_back({"DERS" + std::to_string(i), "D" + std::to_string(i)});
        AddLessons(lessons);
        Open(form);
        form.GoToRow(c.row);
        const int deleted = form.LessonNo();
        script.Clear();
        script.Then(mrOk);
        QTest::keyClick(form.Grid, Qt::Key_F7);
        EXPECT_EQ(script.Texts(DialogKind::Ask), QStringList{"Bu kayıt silinecek !"});
        EXPECT_FALSE(LessonList.Has(deleted));
        EXPECT_EQ(SelectedRow(form), c.selected);
        const int expectedNo = c.count == 1 ? 0 : form.View().Items[c.selected];
        EXPECT_EQ(form.LessonNo(), expectedNo);
        EXPECT_EQ(form.DelBtn->isEnabled(), c.count > 1);
        // RecNo follows the list again.
        for (int i = 0; i < LessonList.Count(); ++i) EXPECT_EQ(LessonList.At(i).RecNo, i + 1);
        Close(form);
    }
}

TEST_F(LessonFormTest, DeleteCancelledChangesNothingAndCascadesWhenConfirmed)
{
    SmallSchool();
    Open(form);
    form.GoToRow(1); // MATEMATİK: every student takes it, exam 1 holds it
    script.Then(mrCancel);
    form.DelBtn->click();
    EXPECT_EQ(LessonList.Count(), 3);
    EXPECT_EQ(CommonList.Count(), 13);
    EXPECT_EQ(form.LessonNo(), 1);

    script.Then(mrOk);
    form.DelBtn->click();
    EXPECT_FALSE(LessonList.Has(1));
    EXPECT_EQ(CommonList.Count(), 7);
    EXPECT_EQ(ExamList.ByNo(1)->SX, 0);
    Close(form);
}

TEST_F(LessonFormTest, KeysF4AndF7ActOnlyWhileTheirButtonIsEnabled)
{
    Open(form);
    // Empty list, empty fields: both buttons disabled, the keys do nothing.
    QTest::keyClick(form.Edit(0), Qt::Key_F4);
    QTest::keyClick(form.Grid, Qt::Key_F7);
    EXPECT_EQ(LessonList.Count(), 0);
    EXPECT_EQ(script.Requests().size(), 0u);

    SetFields(form.Fields, {"MATEMATİK", "MAT"});
    QTest::keyClick(form.Edit(1), Qt::Key_F4);
    EXPECT_EQ(LessonList.Count(), 1);

    script.Then(mrOk);
    QTest::keyClick(form.Edit(0), Qt::Key_F7); // anywhere in the dialog
    EXPECT_EQ(LessonList.Count(), 0);
    Close(form);
}

TEST_F(LessonFormTest, EveryF7AndEnterActsAfterTheDialogTheLastOneOpened)
{
    // The dialog a key opens takes that key's release; the next key, whatever
    // dialog came before, must act all the same.
    AddLessons({{"FİZİK", "FİZ"}, {"KİMYA", "KİM"}});
    Open(form);
    form.GoToRow(1);
    form.Grid->setFocus();
    OnEdit("LessonEditForm", [](TRecordEditForm& f) { QTest::keyClick(f.Edit(0), Qt::Key_Return); });
    script.Then(mrCancel).Then(mrCancel).Then(mrCancel);
    // The window system hands out each press in turn at the same address, as it does
    // from one place on its stack.
    std::optional<QKeyEvent> press;
    const auto pressOnly = [&](Qt::Key key) {
        // Back in the list as after a dialog closes with a window manager.
        QApplication::setActiveWindow(&form);
        form.Grid->setFocus();
        press.emplace(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(form.Grid, &*press);
    };
    pressOnly(Qt::Key_F7); // question: its release goes to the question's dialog
    pressOnly(Qt::Key_F7);
    EXPECT_EQ(script.Count(DialogKind::Ask), 2);
    pressOnly(Qt::Key_Return); // edit dialog, closed with Return
    pressOnly(Qt::Key_Return);
    EXPECT_EQ(script.Count(DialogKind::Form), 2);
    pressOnly(Qt::Key_F7);
    EXPECT_EQ(script.Count(DialogKind::Ask), 3);
    EXPECT_EQ(LessonList.Count(), 2);
    Close(form);
}

TEST_F(LessonFormTest, EnterAndDoubleClickInTheGridOpenTheEditDialog)
{
    AddLessons({{"FİZİK", "FİZ"}});
    Open(form);
    form.Grid->setFocus();
    OnEdit("LessonEditForm", [](TRecordEditForm& f) { f.CancelBtn->click(); });
    QTest::keyClick(form.Grid, Qt::Key_Return);
    EXPECT_EQ(script.Count(DialogKind::Form), 1);
    emit form.Grid->doubleClicked(form.Grid->model()->index(0, 1));
    EXPECT_EQ(script.Count(DialogKind::Form), 2);
    // Enter in an entry field does not press a button.
    SetFields(form.Fields, {"KİMYA", "KİM"});
    QTest::keyClick(form.Edit(0), Qt::Key_Return);
    EXPECT_EQ(LessonList.Count(), 1);
    EXPECT_EQ(script.Count(DialogKind::Form), 2);
    Close(form);
}

TEST_F(LessonFormTest, MovingKeepsTheRecordSelectedAndItsPositionIsSavedOnClose)
{
    AddLessons({{"A", "A"}, {"B", "B"}, {"C", "C"}});
    Open(form);
    form.GoToRow(1);
    form.UpBtn->click(); // on row 1: nothing
    EXPECT_EQ(LessonNames(), (std::vector<std::string>{"A", "B", "C"}));
    form.DownBtn->click();
    EXPECT_EQ(LessonNames(), (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_EQ(SelectedRow(form), 2);
    EXPECT_EQ(form.LessonNo(), 1);
    form.DownBtn->click();
    form.DownBtn->click(); // on the last record: nothing
    EXPECT_EQ(LessonNames(), (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_EQ(SelectedRow(form), 3);
    form.UpBtn->click();
    EXPECT_EQ(LessonNames(), (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_EQ(LessonList.ByNo(1)->RecNo, 2);

    form.CloseBtn->click(); // closing writes every data file
    EXPECT_FALSE(form.isVisible());
    ClearDataLists();
    IO.LessonObj.Load();
    IO.LessonObj.Reindex();
    EXPECT_EQ(LessonNames(), (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_EQ(LessonList.ByNo(1)->RecNo, 2);
}

TEST_F(LessonFormTest, TypingInTheGridSearchesByPrefix)
{
    AddLessons({{"BİYOLOJİ", "BİY"}, {"MATEMATİK", "MAT"}, {"MÜZİK", "MÜZ"}, {"İNGİLİZCE", "İNG"}});
    Open(form);
    form.Grid->setFocus();
    Type(form.Grid, "m");
    ASSERT_TRUE(form.SearchEd->isVisible());
    EXPECT_EQ(form.SearchEd->text(), "M");
    EXPECT_EQ(form.LessonNo(), 2);
    Type(form.SearchEd, "ü");
    EXPECT_EQ(form.SearchEd->text(), "MÜ");
    EXPECT_EQ(form.LessonNo(), 3);
    Type(form.SearchEd, "x"); // no name begins so: the selection stays
    EXPECT_EQ(form.LessonNo(), 3);
    form.SearchEd->setText("i"); // typed letters only are upper-cased; İ is not I
    EXPECT_EQ(form.LessonNo(), 3);
    form.SearchEd->setText("İ");
    EXPECT_EQ(form.LessonNo(), 4);
    form.SearchEd->setText("");
    EXPECT_EQ(form.LessonNo(), 1);
    QTest::keyClick(form.SearchEd, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible()); // Esc leaves the search, not the dialog
    EXPECT_FALSE(form.SearchEd->isVisible());
    EXPECT_TRUE(form.Grid->hasFocus());
    Close(form);
}

TEST_F(LessonFormTest, TypedAndPastedLettersAreUpperCasedTheTurkishWay)
{
    Open(form);
    form.Edit(0)->setFocus();
    Type(form.Edit(0), "çiğdem ılık");
    EXPECT_EQ(form.Edit(0)->text(), "ÇİĞDEM ILIK");
    form.Edit(1)->setFocus();
    form.Edit(1)->insert("şüö"); // as a paste does
    EXPECT_EQ(form.Edit(1)->text(), "ŞÜÖ");
    // Typing stops at the field's limit: 30 for the name, 12 for the short name.
    form.Edit(1)->clear();
    Type(form.Edit(1), "abcdefghijklmnop");
    EXPECT_EQ(form.Edit(1)->text(), "ABCDEFGHİJKL");
    Close(form);
}

// ---- Teachers ----------------------------------------------------------------

namespace {

class TeacherFormTest : public RecordsTest {
protected:
    TTeacherForm form;
};

} // namespace

TEST_F(TeacherFormTest, ShortNamesAreMadeFromTheNameWhenLeftEmpty)
{
    const struct {
        std::string name, sname, stored;
    } cases[] = {
        {"AHMET YILMAZ", "", "A.YILM"}, {"AYŞE", "", "AYŞE"}, {"MEHMETALİ", "", "MEHMET"},
        {"ZEKİ AY", "AY", "AY"},        {"CAN ", "", "C."}, // a name ending with a blank
    };
    Open(form);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetFields(form.Fields, {c.name, c.sname, "MATEMATİK"});
        form.SaveBtn->click();
        ASSERT_TRUE(TeacherList.Count() > 0);
        EXPECT_EQ(TeacherList.At(TeacherList.Count() - 1).SName.Get(), c.stored);
        // The branch stays for the next teacher; name and short name are emptied.
        EXPECT_EQ(form.Edit(2)->text(), "MATEMATİK");
        EXPECT_EQ(form.Edit(0)->text(), "");
    }
    EXPECT_EQ(TeacherList.Count(), 5);
    EXPECT_EQ(script.Count(DialogKind::Warning), 0);
    Close(form);
}

TEST_F(TeacherFormTest, ClashesOfNameOrMadeShortName)
{
    Open(form);
    SetFields(form.Fields, {"ALİ KAYA", "", ""});
    form.SaveBtn->click();
    SetFields(form.Fields, {"AYŞE KAYA", "", ""}); // also A.KAYA
    form.SaveBtn->click();
    EXPECT_EQ(TeacherList.Count(), 1);
    EXPECT_EQ(script.Texts(DialogKind::Warning),
              QStringList{"Aynı \"İsim\" veya \"Kısa İsim\"'e sahip bir başka Öğretmen olduğundan kaydedilemedi!"});
    SetFields(form.Fields, {"AYŞE KAYA", "AY.KAYA", ""});
    form.SaveBtn->click();
    EXPECT_EQ(TeacherList.Count(), 2);
    SetFields(form.Fields, {"alİ kaya", "XX", ""}); // the name in other A-Z case
    form.SaveBtn->click();
    EXPECT_EQ(TeacherList.Count(), 2);

    // Save needs the name only.
    SetFields(form.Fields, {"", "X", "Y"});
    EXPECT_FALSE(form.SaveBtn->isEnabled());

    // Edit: unchanged passes; the short-name rule applies to an emptied short name.
    form.GoToRow(2);
    OnEdit("TeacherEditForm", [](TRecordEditForm& f) {
        EXPECT_EQ(f.windowTitle(), "ÖĞRETMENLER - DÜZELT");
        f.OkBtn->click();
        EXPECT_FALSE(f.isVisible());
    });
    form.EditBtn->click();
    OnEdit("TeacherEditForm", [](TRecordEditForm& f) {
        SetFields(f.Fields, {"AYŞE KAYA", "", "FİZİK"}); // A.KAYA again: clash with ALİ KAYA
        f.OkBtn->click();
        EXPECT_TRUE(f.isVisible());
    });
    form.EditBtn->click();
    EXPECT_EQ(TeacherList.ByNo(2)->SName.Get(), "AY.KAYA");
    EXPECT_EQ(script.Count(DialogKind::Warning), 3);
    Close(form);
}

TEST_F(TeacherFormTest, DeleteTakesTheRecordAloneAndExamsKeepTheNumber)
{
    SmallSchool();
    Open(form);
    form.GoToRow(1);
    script.Then(mrOk);
    form.DelBtn->click();
    EXPECT_FALSE(TeacherList.Has(1));
    EXPECT_EQ(ExamList.ByNo(1)->T1(1), 1);
    EXPECT_EQ(ExamList.ByNo(1)->CN(1), 1);
    EXPECT_EQ(form.TeacherNo(), 2);
    Close(form);
}

TEST_F(TeacherFormTest, ArrowsMoveTeachersAndF6GoesToTheBranch)
{
    SmallSchool();
    Open(form);
    form.GoToRow(1);
    form.DownBtn->click();
    EXPECT_EQ(TeacherList.At(1).No, 1);
    EXPECT_EQ(TeacherList.At(1).RecNo, 2);
    EXPECT_EQ(form.TeacherNo(), 1);
    QTest::keyClick(form.Edit(0), Qt::Key_F6);
    EXPECT_TRUE(form.Edit(2)->hasFocus());
    Close(form);
}

TEST_F(LessonFormTest, TheImportButtonActsOnceAnImportIsGivenAndTheListFollows)
{
    Open(form);
    EXPECT_FALSE(form.DataBtn->isEnabled());
    int runs = 0;
    form.SetDataAction([&] {
        ++runs;
        AddLessons({{"FİZİK", "FİZ"}, {"KİMYA", "KİM"}}); // what an import adds
    });
    EXPECT_TRUE(form.DataBtn->isEnabled());
    form.DataBtn->click();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(form.View().HasRows, 2);
    EXPECT_EQ(form.LessonNo(), 1);
    EXPECT_TRUE(form.DelBtn->isEnabled());
    Close(form);
}
