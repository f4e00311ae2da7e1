// "PROGRAMLAR": adding, renaming, deleting and opening data sets, the delete
// guards, the selection after a delete, and that a new data set never opens
// the files of a deleted one.

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "MainFormFixture.h"
#include "ProgForm.h"

namespace {

namespace fs = std::filesystem;

class ProgFormTest : public MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        BasePath = ResolvePath(RootFolder() + "Mirsol/Pelorin/");
        ForceDirs(BasePath);
        dialog = std::make_unique<TProgForm>();
        dialog->Stamp = [] { return QStringLiteral("20240307101500"); };
    }
    void TearDown() override
    {
        dialog.reset();
        MainFormFixture::TearDown();
    }

    // Writes "prog.plr2" with these names, numbered from 1; current is the one in use.
    static void WritePrograms(const std::vector<std::string>& names, int current = 1)
    {
        ProgList.Clear();
        int no = 0;
        for (const std::string& name : names) {
            ProgType p{};
            p.No = ++no;
            p.RecNo = no;
            p.Name.Set(name);
            p.Current = no == current ? 1 : 0;
            ProgList.Append(p);
        }
        ProgList.Reindex();
        TProgObj{}.Save();
    }

    // "prog.plr2" as on disk: (No, name, current) in file order.
    static std::vector<std::tuple<int, std::string, int>> ProgramsOnDisk()
    {
        RecordList<ProgType> saved;
        std::string bytes;
        EXPECT_EQ(ReadFileBytes(BasePath + "prog.plr2", bytes), ReadResult::Ok);
        std::vector<std::tuple<int, std::string, int>> out;
        for (std::size_t at = 0; at + sizeof(ProgType) <= bytes.size(); at += sizeof(ProgType)) {
            ProgType p{};
            std::memcpy(&p, bytes.data() + at, sizeof p);
            out.emplace_back(p.No, p.Name.Get(), p.Current);
        }
        return out;
    }

    static void WriteFile(const std::string& path, const std::string& text)
    {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string ReadText(const std::string& path)
    {
        std::string bytes;
        ReadFileBytes(path, bytes);
        return bytes;
    }

    void Open()
    {
        dialog->show();
        QApplication::processEvents();
    }
    void Select(int row)
    {
        dialog->SelectRow(row);
        QApplication::processEvents();
    }
    // Key by key, Turkish letters too, as a keyboard would send them.
    static void Type(QWidget* w, const QString& text)
    {
        for (const QChar ch : text) {
            const int key = ch.toUpper().unicode();
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w, &release);
        }
    }
    void Key(int key) { QTest::keyClick(dialog->ProgGrid, static_cast<Qt::Key>(key)); }
    int CloseWith(QPushButton* button)
    {
        button->click();
        QApplication::processEvents();
        EXPECT_FALSE(dialog->isVisible());
        return dialog->result();
    }

    std::unique_ptr<TProgForm> dialog;
};

TEST_F(ProgFormTest, DataSetOneAndTheCurrentOneCannotBeDeletedNorASingleOne)
{
    WritePrograms({"ORTAK SINAV-1", "YAZ OKULU", "BÜTÜNLEME"}, 2);
    Open();
    ASSERT_EQ(dialog->View().HasRows, 3);
    struct Case {
        int row;
        bool deletable;
        const char* why;
    };
    for (const Case& c : {Case{1, false, "number 1"}, Case{2, false, "current"}, Case{3, true, "other"}}) {
        Select(c.row);
        EXPECT_EQ(dialog->btnDel->isEnabled(), c.deletable) << c.why;
        if (!c.deletable) {
            Key(Qt::Key_F7);
            dialog->btnDelClick(); // not even when called directly
            EXPECT_EQ(ProgList.Count(), 3) << c.why;
            EXPECT_EQ(script.Count(DialogKind::Ask), 0) << c.why;
        }
    }
    CloseWith(dialog->btnClose);

    WritePrograms({"ORTAK SINAV-1"});
    Open();
    EXPECT_FALSE(dialog->btnDel->isEnabled());
    EXPECT_TRUE(dialog->btnEdit->isEnabled());
}

TEST_F(ProgFormTest, DeletingAsksAndKeepsTheRowNumberOrSelectsTheRowAbove)
{
    WritePrograms({"ORTAK SINAV-1", "İKİ", "ÜÇ", "DÖRT"});
    Open();

    Select(4);
    script.Then(mrCancel);
    Key(Qt::Key_F7);
    EXPECT_EQ(ProgList.Count(), 4) << "cancelled";
    EXPECT_EQ(script.Texts(DialogKind::Ask), QStringList{"Bu kayıt silinecek !"});

    script.Then(mrOk);
    Key(Qt::Key_F7); // the last row
    EXPECT_EQ(ProgList.Count(), 3);
    EXPECT_EQ(dialog->View().Row(), 3) << "the row above the deleted last row";
    EXPECT_EQ(dialog->ProgNo(), 3);

    Select(2);
    script.Then(mrOk);
    dialog->btnDel->click(); // a middle row: the next one moves up into it
    EXPECT_EQ(dialog->View().Row(), 2);
    EXPECT_EQ(dialog->ProgNo(), 3);
    EXPECT_FALSE(dialog->btnDel->isEnabled() && ProgList.Count() < 2);

    EXPECT_EQ(CloseWith(dialog->btnClose), mrCancel);
    const std::vector<std::tuple<int, std::string, int>> expected = {{1, "ORTAK SINAV-1", 1}, {3, "ÜÇ", 0}};
    EXPECT_EQ(ProgramsOnDisk(), expected) << "closing writes the list";
}

TEST_F(ProgFormTest, ANewDataSetNeverOpensTheFilesOfADeletedOne)
{
    WritePrograms({"ORTAK SINAV-1", "İKİ", "ESKİ YIL"});
    WriteFile(BasePath + "03/lesson.plr2", std::string(sizeof(LessonType), 'x'));
    // A folder left behind by a data set deleted long ago.
    WriteFile(BasePath + "04/student.plr2", "eski");
    Open();

    Select(3);
    script.Then(mrOk);
    dialog->btnDel->click();
    EXPECT_TRUE(Exists(BasePath + "03/lesson.plr2")) << "nothing is moved before the list is written";

    for (const char* name : {"yeni yıl", "yaz"}) {
        dialog->btnInsert->click();
        ASSERT_TRUE(dialog->pnlInsert->isVisible());
        Type(dialog->edtName, QString::fromUtf8(name));
        QTest::keyClick(dialog->edtName, Qt::Key_Return);
        EXPECT_FALSE(dialog->pnlInsert->isVisible());
    }
    ASSERT_NE(ProgList.ByNo(3), nullptr);
    EXPECT_EQ(ProgList.ByNo(3)->Name.Get(), "YENİ YIL") << "typed letters are upper-cased";
    EXPECT_EQ(ProgList.ByNo(4)->Name.Get(), "YAZ");
    EXPECT_EQ(dialog->ProgNo(), 4) << "the new data set is selected";

    Select(3);
    QTest::keyClick(dialog->ProgGrid, Qt::Key_F5);
    EXPECT_EQ(dialog->result(), mrOk);
    const std::vector<std::tuple<int, std::string, int>> expected = {
        {1, "ORTAK SINAV-1", 0}, {2, "İKİ", 0}, {3, "YENİ YIL", 1}, {4, "YAZ", 0}};
    EXPECT_EQ(ProgramsOnDisk(), expected);
    EXPECT_EQ(ReadText(BasePath + "03_silindi_20240307101500/lesson.plr2"), std::string(sizeof(LessonType), 'x'))
        << "the deleted data set's files are kept aside";
    EXPECT_EQ(ReadText(BasePath + "04_silindi_20240307101500/student.plr2"), "eski");
    EXPECT_FALSE(Exists(BasePath + "04/"));

    IO.LoadAll();
    EXPECT_EQ(DataPath, BasePath + "03/");
    EXPECT_TRUE(LessonList.Empty()) << "the new data set starts empty";
}

TEST_F(ProgFormTest, RenamingNeedsANameAndClosingKeepsTheCurrentDataSet)
{
    WritePrograms({"ORTAK SINAV-1", "İKİ"});
    Open();
    Select(1);
    Key(Qt::Key_Return);
    ASSERT_TRUE(dialog->pnlInsert->isVisible());
    EXPECT_EQ(dialog->State(), TDataEditingState::desEdit);
    EXPECT_EQ(dialog->edtName->text(), "ORTAK SINAV-1");
    dialog->edtName->clear();
    EXPECT_FALSE(dialog->btnSave->isEnabled());
    QTest::keyClick(dialog->edtName, Qt::Key_F4);
    EXPECT_TRUE(dialog->pnlInsert->isVisible()) << "an empty name is never saved";
    Type(dialog->edtName, QString::fromUtf8("güz dönemi"));
    EXPECT_TRUE(dialog->btnSave->isEnabled());
    QTest::keyClick(dialog->edtName, Qt::Key_F4);
    EXPECT_FALSE(dialog->pnlInsert->isVisible());
    EXPECT_EQ(dialog->State(), TDataEditingState::desRead);

    // A cancelled insert adds nothing.
    dialog->btnInsert->click();
    QTest::keyClicks(dialog->edtName, "X");
    QTest::keyClick(dialog->edtName, Qt::Key_Escape);
    EXPECT_FALSE(dialog->pnlInsert->isVisible());
    EXPECT_TRUE(dialog->isVisible()) << "Esc in the name field cancels, it does not close";
    EXPECT_EQ(ProgList.Count(), 2);

    EXPECT_EQ(CloseWith(dialog->btnClose), mrCancel);
    const std::vector<std::tuple<int, std::string, int>> expected = {{1, "GÜZ DÖNEMİ", 1}, {2, "İKİ", 0}};
    EXPECT_EQ(ProgramsOnDisk(), expected);
}

TEST_F(ProgFormTest, F7DeletesAndF5OpensAlsoWhileTheNamePanelIsOpen)
{
    WritePrograms({"ORTAK SINAV-1", "İKİ", "ÜÇ"});
    Open();

    // Inserting: the deletion leaves the new name being typed.
    Select(3);
    dialog->btnInsert->click();
    Type(dialog->edtName, QStringLiteral("yeni"));
    script.Then(mrOk);
    QTest::keyClick(dialog->edtName, Qt::Key_F7);
    EXPECT_EQ(script.Texts(DialogKind::Ask), QStringList{"Bu kayıt silinecek !"});
    EXPECT_EQ(ProgList.Count(), 2);
    EXPECT_TRUE(dialog->pnlInsert->isVisible());
    EXPECT_EQ(dialog->State(), TDataEditingState::desInsert);
    EXPECT_EQ(dialog->edtName->text(), "YENİ");
    QTest::keyClick(dialog->edtName, Qt::Key_F4);
    ASSERT_EQ(ProgList.Count(), 3);

    // Renaming the data set that F7 deletes: the panel closes, no other data set takes the name.
    Select(2);
    Key(Qt::Key_Return);
    ASSERT_EQ(dialog->State(), TDataEditingState::desEdit);
    script.Then(mrOk);
    QTest::keyClick(dialog->edtName, Qt::Key_F7);
    EXPECT_EQ(ProgList.Count(), 2);
    EXPECT_FALSE(dialog->pnlInsert->isVisible());
    EXPECT_EQ(dialog->State(), TDataEditingState::desRead);

    // F5 from the open panel opens the selected data set.
    Select(2);
    const int selected = dialog->ProgNo();
    dialog->btnInsert->click();
    QTest::keyClick(dialog->edtName, Qt::Key_F5);
    EXPECT_EQ(dialog->result(), mrOk);
    ASSERT_NE(ProgList.ByNo(selected), nullptr);
    EXPECT_EQ(ProgList.ByNo(selected)->Current, 1);
}

TEST_F(ProgFormTest, AnUnreadableCurrentDataSetStillLetsAnotherOneBeOpened)
{
    WritePrograms({"ORTAK SINAV-1", "BOZUK"}, 2);
    fs::create_directories(BasePath + "02/lesson.plr2"); // a folder where the file should be
    Open();
    ASSERT_EQ(script.Count(DialogKind::Warning), 1) << "the load error is shown";
    EXPECT_TRUE(script.Texts(DialogKind::Warning).front().contains("lesson.plr2"));
    EXPECT_EQ(dialog->View().HasRows, 2);
    Select(2);
    EXPECT_FALSE(dialog->btnDel->isEnabled()) << "still the current one";
    Select(1);
    QTest::keyClick(dialog->ProgGrid, Qt::Key_F5);
    EXPECT_EQ(dialog->result(), mrOk);
    const std::vector<std::tuple<int, std::string, int>> expected = {{1, "ORTAK SINAV-1", 1}, {2, "BOZUK", 0}};
    EXPECT_EQ(ProgramsOnDisk(), expected);
    EXPECT_FALSE(Exists(BasePath + "02/student.plr2")) << "nothing was saved into the unreadable data set";
}

TEST_F(ProgFormTest, EachShowingReadsTheListFromDisk)
{
    WritePrograms({"ORTAK SINAV-1", "İKİ"});
    Open();
    EXPECT_EQ(dialog->View().HasRows, 2);
    CloseWith(dialog->btnClose);
    WritePrograms({"ORTAK SINAV-1", "İKİ", "ÜÇ"});
    ProgList.Clear();
    Open();
    EXPECT_EQ(dialog->View().HasRows, 3);
    EXPECT_EQ(ViewCellText(dialog->View(), 3, 1), QString::fromUtf8("ÜÇ"));
}

TEST_F(ProgFormTest, ProgramlarOpensTheDialogAndTheMainWindowShowsTheOpenedDataSet)
{
    Show();
    WritePrograms({"ORTAK SINAV-1", "YAZ OKULU"});
    AddLessonInMemory(1, "MATEMATİK"); // saved before the dialog reads from disk
    form->SetOpener("ProgBtn", [this] { return ShowModal(*dialog); });
    script.OnForm("ProgForm", [this](QDialog& f) {
        f.show();
        QApplication::processEvents();
        EXPECT_TRUE(HasLesson("MATEMATİK"));
        Select(2);
        dialog->btnOpen->click();
        return f.result();
    });
    form->ProgBtn->click();
    EXPECT_EQ(form->lblProgramAdi->text(), "YAZ OKULU");
    EXPECT_EQ(DataPath, BasePath + "02/");
    EXPECT_FALSE(HasLesson("MATEMATİK"));
}

} // namespace
