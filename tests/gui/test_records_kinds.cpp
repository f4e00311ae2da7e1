// The list-and-edit pattern as every record kind configures it, one table over
// the kinds: the Save and OK predicates, the uniqueness clashes, delete with
// reselection, moving, the keys and the search.

#include "test_records_fixture.h"

#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <memory>

#include "QueryObj.h"
#include "RecordFields.h"

#include "ClssForm.h"
#include "LessonForm.h"
#include "LevelForm.h"
#include "StudentForm.h"
#include "TeacherForm.h"

namespace {

using Texts = std::vector<std::string>;

struct KindCase {
    const char* name;
    std::function<std::unique_ptr<TRecordForm>()> make;
    const char* editForm;
    std::function<int()> count;
    Texts valid;                // a new record that saves into the small school
    std::vector<Texts> refused; // each keeps Save disabled
    Texts clash;                // clashes with a record of the small school; empty: the kind never refuses
    const char* clashMessage;
    std::function<std::vector<int>()> order; // numbers in list order
    bool movable;
    bool closeSaves;
    bool search;
};

template <class T>
std::vector<int> Order(const RecordList<T>& list)
{
    std::vector<int> out;
    for (const T& r : list) out.push_back(r.No);
    return out;
}

std::vector<KindCase> Kinds()
{
    return {
        {"lessons",
         [] { return std::make_unique<TLessonForm>(); },
         "LessonEditForm",
         [] { return LessonList.Count(); },
         {"TARİH", "TAR"},
         {{"", "TAR"}, {"TARİH", ""}},
         {"matematİk", "MAT"},
         "Aynı \"İsim\" veya \"Kısa İsim\"'e sahip bir başka Ders olduğundan kaydedilemedi!",
         [] { return Order(LessonList); },
         true,
         true,
         true},
        {"levels",
         [] { return std::make_unique<TLevelForm>(); },
         "LevelEditForm",
         [] { return LevelList.Count(); },
         {"12"},
         {{""}},
         {},
         "",
         [] { return Order(LevelList); },
         true,
         true,
         false},
        {"classes",
         [] { return std::make_unique<TClssForm>(); },
         "ClssEditForm",
         [] { return ClssList.Count(); },
         {"11-A", "10"},
         {{"", "9"}, {"11-A", ""}, {"11-A", "12"}, {"11-A", "9 "}},
         {"9-a", "10"},
         "Aynı \"İsim\"'e sahip bir başka Sınıf olduğundan kaydedilemedi!",
         [] { return Order(ClssList); },
         true,
         false,
         false},
        {"students",
         [] { return std::make_unique<TStudentForm>(); },
         "StudentEditForm",
         [] { return StudentList.Count(); },
         {"101", "YENİ ÖĞRENCİ", "9-A"}, // the school number of ALİ ARSLAN: numbers may repeat
         {{"", "YENİ", "9-A"}, {"201", "", "9-A"}, {"201", "YENİ", "9-X"}, {"201", "YENİ", ""}},
         {"999", "alİ arslan", "10-A"},
         "Aynı \"İsim\"'e sahip bir başka öğrenci olduğundan kaydedilemedi!",
         [] { return Order(StudentList); },
         true,
         true,
         true},
        {"teachers",
         [] { return std::make_unique<TTeacherForm>(); },
         "TeacherEditForm",
         [] { return TeacherList.Count(); },
         {"ZEYNEP ER", "", ""},
         {{"", "ZE", "FİZİK"}},
         {"hasan kaya", "HK", ""},
         "Aynı \"İsim\" veya \"Kısa İsim\"'e sahip bir başka Öğretmen olduğundan kaydedilemedi!",
         [] { return Order(TeacherList); },
         true,
         true,
         false},
    };
}

class RecordKindsTest : public RecordsTest {
protected:
    void SetUp() override
    {
        RecordsTest::SetUp();
        SmallSchool();
    }

    // The small school with the short names that the dialogs always give.
    static void SmallSchool()
    {
        RecordsTest::SmallSchool();
        small_school::AddLevel(3, "11"); // a level without classes, so every list has three records
        small_school::Finish();
        for (LessonType& l : LessonList) l.SLesson.Set(l.Lesson.Get().substr(0, 3));
        for (TeacherType& t : TeacherList) t.SName.Set(TQueryObj::ShortNameOf("", t.Name.Get()));
    }
};

} // namespace

TEST_F(RecordKindsTest, SavePredicatesAndClashes)
{
    for (const KindCase& k : Kinds()) {
        SCOPED_TRACE(k.name);
        SmallSchool();
        script.Clear();
        auto form = k.make();
        Open(*form);
        const int before = k.count();
        for (const Texts& t : k.refused) {
            SetFields(form->Fields, t);
            EXPECT_FALSE(form->SaveBtn->isEnabled());
            form->SaveBtnClick(); // a guarded Save does nothing either
        }
        EXPECT_EQ(k.count(), before);

        if (!k.clash.empty()) {
            SetFields(form->Fields, k.clash);
            EXPECT_TRUE(form->SaveBtn->isEnabled());
            form->SaveBtn->click();
            EXPECT_EQ(k.count(), before);
            EXPECT_EQ(script.Texts(DialogKind::Warning), QStringList{QString::fromUtf8(k.clashMessage)});
            EXPECT_EQ(TRecordFields::Text(form->Fields[0]), k.clash[0]); // the fields keep their text
        }

        script.Clear();
        SetFields(form->Fields, k.valid);
        ASSERT_TRUE(form->SaveBtn->isEnabled());
        QTest::keyClick(form->Fields[0], Qt::Key_F4);
        EXPECT_EQ(k.count(), before + 1);
        EXPECT_EQ(script.Count(DialogKind::Warning), 0);
        // Saved twice: a kind with a uniqueness test refuses the second, levels keep both.
        SetFields(form->Fields, k.valid);
        form->SaveBtn->click();
        EXPECT_EQ(k.count(), before + (k.clash.empty() ? 2 : 1));
        Close(*form);
    }
}

TEST_F(RecordKindsTest, EditPassesUnchangedAndRefusesAClash)
{
    for (const KindCase& k : Kinds()) {
        SCOPED_TRACE(k.name);
        SmallSchool();
        script.Clear();
        auto form = k.make();
        Open(*form);
        form->GoToRow(2);
        const int no = form->CurrentNo();
        Texts loaded;
        int result = -1;
        OnEdit(k.editForm, [&](TRecordEditForm& f) {
            for (QWidget* w : f.Fields) loaded.push_back(TRecordFields::Text(w));
            EXPECT_TRUE(f.OkBtn->isEnabled());
            f.OkBtn->click();
            result = f.result();
        });
        form->EditBtn->click();
        EXPECT_EQ(result, mrOk);
        EXPECT_EQ(script.Count(DialogKind::Warning), 0);

        // Record 1's name into record 2, in another A-Z case where a test applies.
        form->GoToRow(1);
        Texts first;
        OnEdit(k.editForm, [&](TRecordEditForm& f) {
            for (QWidget* w : f.Fields) first.push_back(TRecordFields::Text(w));
            f.CancelBtn->click();
        });
        form->EditBtn->click();
        form->GoToRow(2);
        ASSERT_EQ(form->CurrentNo(), no);
        bool open = false;
        OnEdit(k.editForm, [&](TRecordEditForm& f) {
            Texts t = loaded; // its own short name stays
            const std::size_t name = std::string(k.name) == "students" ? 1 : 0;
            t[name] = first[name];
            SetFields(f.Fields, t);
            f.OkBtn->click();
            open = f.isVisible();
        });
        form->EditBtn->click();
        EXPECT_EQ(open, !k.clash.empty());
        EXPECT_EQ(script.Count(DialogKind::Warning), k.clash.empty() ? 0 : 1);
        Close(*form);
    }
}

TEST_F(RecordKindsTest, DeleteAsksFirstAndReselectsTheFollowingRecord)
{
    // The row deleted and the row selected afterwards, in a list of at least three.
    const std::pair<int, int> rows[] = {{1, 1}, {2, 2}, {0, -1}}; // 0: the last row; -1: the new last
    for (const KindCase& k : Kinds()) {
        for (const auto& [row, expected] : rows) {
            SCOPED_TRACE(std::string(k.name) + " row " + std::to_string(row));
            SmallSchool();
            script.Clear();
            auto form = k.make();
            Open(*form);
            const int n = k.count();
            ASSERT_GE(n, 2);
            const int r = row == 0 ? n : row;
            form->GoToRow(r);
            const int no = form->CurrentNo();

            script.Then(mrCancel);
            QTest::keyClick(form->Grid, Qt::Key_F7);
            EXPECT_EQ(k.count(), n);
            EXPECT_EQ(form->CurrentNo(), no);

            script.Then(mrOk);
            form->DelBtn->click();
            EXPECT_EQ(script.Texts(DialogKind::Ask), (QStringList{"Bu kayıt silinecek !", "Bu kayıt silinecek !"}));
            const auto order = k.order();
            EXPECT_EQ(std::count(order.begin(), order.end(), no), 0);
            const int sel = expected == -1 ? static_cast<int>(order.size()) : expected;
            EXPECT_EQ(SelectedRow(*form), sel);
            EXPECT_EQ(form->CurrentNo(), order.at(static_cast<std::size_t>(sel - 1)));
            Close(*form);
        }
    }
}

TEST_F(RecordKindsTest, DeletingTheOnlyRecordLeavesTheBlankRowSelected)
{
    for (const KindCase& k : Kinds()) {
        SCOPED_TRACE(k.name);
        SmallSchool();
        auto form = k.make();
        Open(*form);
        while (k.count() > 1) {
            script.Then(mrOk);
            form->DelBtn->click();
        }
        script.Then(mrOk);
        form->DelBtn->click();
        EXPECT_EQ(k.count(), 0);
        EXPECT_EQ(SelectedRow(*form), 1);
        EXPECT_EQ(form->CurrentNo(), 0);
        EXPECT_FALSE(form->DelBtn->isEnabled());
        EXPECT_FALSE(form->EditBtn->isEnabled());
        EXPECT_FALSE(form->UpBtn->isEnabled());
        // F7 and Enter do nothing now.
        const auto asked = script.Count(DialogKind::Ask);
        QTest::keyClick(form->Grid, Qt::Key_F7);
        QTest::keyClick(form->Grid, Qt::Key_Return);
        EXPECT_EQ(script.Count(DialogKind::Ask), asked);
        EXPECT_EQ(script.Count(DialogKind::Form), 0);
        Close(*form);
    }
}

TEST_F(RecordKindsTest, MovingKeepsTheRecordAndClosingWritesThePositionWhereTheKindSaves)
{
    for (const KindCase& k : Kinds()) {
        SCOPED_TRACE(k.name);
        SmallSchool();
        IO.SaveAll(); // the files hold the small school as built
        auto form = k.make();
        Open(*form);
        const auto before = k.order();
        form->GoToRow(1);
        form->UpBtn->click(); // on the first row: nothing
        EXPECT_EQ(k.order(), before);
        form->DownBtn->click();
        auto expected = before;
        std::swap(expected[0], expected[1]);
        EXPECT_EQ(k.order(), expected);
        EXPECT_EQ(SelectedRow(*form), 2);
        EXPECT_EQ(form->CurrentNo(), before[0]);
        form->CloseBtn->click();

        // Reload from the files: the new order when the dialog saves, the old one otherwise.
        IO.LoadAll();
        EXPECT_EQ(k.order(), k.closeSaves ? expected : before);
    }
}

TEST_F(RecordKindsTest, StudentsMoveOnlyAmongClassmates)
{
    TStudentForm form;
    Open(form);
    form.GoToRow(2); // AYŞE BULUT, last of 9-A; below her the first of 9-B
    form.DownBtn->click();
    EXPECT_EQ(Order(StudentList), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(form.StudentNo(), 2);
    form.UpBtn->click();
    EXPECT_EQ(Order(StudentList), (std::vector<int>{2, 1, 3, 4, 5, 6}));
    Close(form);
}

TEST_F(RecordKindsTest, KeysActOnlyWhileTheirButtonIsEnabled)
{
    for (const KindCase& k : Kinds()) {
        SCOPED_TRACE(k.name);
        ClearDataLists();
        script.Clear();
        auto form = k.make();
        Open(*form);
        EXPECT_FALSE(form->SaveBtn->isEnabled());
        EXPECT_FALSE(form->DelBtn->isEnabled());
        for (QWidget* target : {static_cast<QWidget*>(form->Grid), form->Fields[0]}) {
            QTest::keyClick(target, Qt::Key_F4);
            QTest::keyClick(target, Qt::Key_F7);
        }
        EXPECT_EQ(k.count(), 0);
        EXPECT_TRUE(script.Requests().empty());
        Close(*form);
    }
}

TEST_F(RecordKindsTest, TypingInTheGridSearchesWhereTheKindHasASearch)
{
    for (const KindCase& k : Kinds()) {
        SCOPED_TRACE(k.name);
        auto form = k.make();
        Open(*form);
        form->GoToRow(3);
        form->Grid->setFocus();
        Type(form->Grid, "f"); // FİZİK, FATMA GÜNEŞ
        if (k.search) {
            ASSERT_NE(form->SearchEd, nullptr);
            EXPECT_TRUE(form->SearchEd->isVisible());
            EXPECT_EQ(form->SearchEd->text(), "F");
            EXPECT_EQ(form->CurrentNo(), std::string(k.name) == "lessons" ? 2 : 6);
        } else {
            EXPECT_EQ(form->SearchEd, nullptr);
            EXPECT_EQ(SelectedRow(*form), 3);
        }
        Close(*form);
    }
}

TEST_F(RecordKindsTest, NameFieldsUpperCaseTypedAndPastedLetters)
{
    for (const KindCase& k : Kinds()) {
        SCOPED_TRACE(k.name);
        auto form = k.make();
        Open(*form);
        auto* edit = form->Edit(0);
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        Type(edit, "iı");
        edit->insert("çğöşü"); // a paste
        EXPECT_EQ(edit->text(), "İIÇĞÖŞÜ");
        Close(*form);
    }
}

TEST_F(RecordKindsTest, APastedLineBreakIsStoredAsTheBlankItShows)
{
    for (const KindCase& k : Kinds()) {
        SCOPED_TRACE(k.name);
        SmallSchool();
        script.Clear();
        auto form = k.make();
        Open(*form);
        SetFields(form->Fields, k.valid);
        const std::size_t name = std::string(k.name) == "students" ? 1 : 0;
        auto* edit = qobject_cast<QLineEdit*>(form->Fields.at(name));
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->selectAll();
        edit->insert("Ali\r\nVeli\tX\x01"); // a paste of two lines and a tab
        EXPECT_EQ(edit->text(), "ALİ VELİ X");
        const std::vector<int> before = k.order();
        ASSERT_TRUE(form->SaveBtn->isEnabled());
        form->SaveBtn->click();
        const std::vector<int> after = k.order();
        ASSERT_EQ(after.size(), before.size() + 1);
        const auto added = std::find_if(after.begin(), after.end(), [&](int no) {
            return std::find(before.begin(), before.end(), no) == before.end();
        });
        ASSERT_NE(added, after.end());
        form->GoToRow(static_cast<int>(added - after.begin()) + 1);
        QString stored;
        OnEdit(k.editForm, [&](TRecordEditForm& f) {
            stored = qobject_cast<QLineEdit*>(f.Fields.at(name))->text();
            f.CancelBtn->click();
        });
        form->EditBtn->click();
        EXPECT_EQ(stored, "ALİ VELİ X"); // no line-feed byte in the record
        Close(*form);
    }
}
