// "YEDEKLEME VE YEDEKTEN GERİ ALMA": saving, restoring and deleting local
// archives in a temporary folder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QStyleOptionComboBox>
#include <QListWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "BackupForm.h"
#include "FolderComboBox.h"
#include "DataFolder.h"
#include "DataTypes.h"
#include "DialogScript.h"
#include "LogCapture.h"
#include "TempFolder.h"
#include "TestLocale.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh temporary root holding a data folder "01/" filled with files marked
// "ilk", plus an empty "arsiv/" folder that the shown form lists. The shared DataPath points at
// that data folder and is cleared again in TearDown.
class BackupFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // DataPath is set before the files are written and before the form exists. A save packs
        // the files under this path, as the first test shows by unpacking one.
        DataPath = root.Str() + "01/";
        ForceDirs(DataPath);
        ForceDirs(root.Str() + "arsiv/");
        // Keeps each written file's name and bytes. After a restore, ReadDataFiles(DataPath) must
        // equal this map byte for byte.
        original = WriteDataFiles(DataPath, "ilk");
        form = std::make_unique<TBackupForm>();
        // Shown and given one pass of the event loop, so the window's show-time handling is done
        // before any click.
        form->show();
        QApplication::processEvents();
        // Points the file list at the archive folder. Every archive the tests save lands here and
        // is listed from here.
        form->SetDirectory(root.Str() + "arsiv/");
    }
    void TearDown() override
    {
        // The form goes first, while the temporary folders and the dialog script it may still use
        // are alive.
        form.reset();
        DataPath.clear();
    }
    QStringList Files() const
    {
        QStringList out;
        // The list's texts in the order shown, so comparisons also check the order.
        for (int i = 0; i < form->FileListBox1->count(); ++i) out << form->FileListBox1->item(i)->text();
        return out;
    }
    void Select(const QString& name)
    {
        // Exactly one exact match is required. A failed ASSERT here only leaves this helper, so
        // the calling test carries on with nothing selected and fails on its own checks.
        const auto found = form->FileListBox1->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        form->FileListBox1->setCurrentItem(found.front());
    }
    void Save(const QString& name)
    {
        // The click acts at once: the archive and the refreshed list can be checked on the very
        // next line.
        form->Edit1->setText(name);
        form->btnSave->click();
    }

    TempFolder root;
    // Records each dialog the form asks for, by kind and text, and answers it with the results
    // queued by Then.
    TDialogScript script;
    std::map<std::string, std::string> original;
    std::unique_ptr<TBackupForm> form;
};

TEST_F(BackupFormTest, SaveNeedsANameAndReplacesAnArchiveOfThatName)
{
    // Save stays disabled while the name field is empty and is enabled by a single typed letter.
    EXPECT_FALSE(form->btnSave->isEnabled());
    QTest::keyClicks(form->Edit1, "y");
    EXPECT_TRUE(form->btnSave->isEnabled());
    form->Edit1->clear();
    Save("mart");
    // A second set of contents, so the two saves under "mart" pack different bytes.
    WriteDataFiles(DataPath, "ikinci");
    Save("mart");
    // One entry, with ".zip" added to the typed name: the second save replaced the first archive
    // instead of adding another. The field is emptied after a save.
    EXPECT_EQ(Files(), QStringList{"mart.zip"});
    EXPECT_EQ(form->Edit1->text(), "");
    // The archive holds the state of the second save.
    TempFolder other;
    UnpackDataFiles(other.Str(), root.Str() + "arsiv/mart.zip");
    // Unpacked into a separate folder, so comparing against DataPath shows the archive holds the
    // "ikinci" files.
    EXPECT_EQ(ReadDataFiles(other.Str()), ReadDataFiles(DataPath));
}

TEST_F(BackupFormTest, NamesThatLeaveTheFolderAreRefused)
{
    // A name that climbs out of the archive folder is refused with exactly one warning. No file
    // appears in the root, and the list stays empty.
    Save("../disari");
    EXPECT_EQ(script.Count(DialogKind::Warning), 1);
    EXPECT_FALSE(fs::exists(root.Str() + "disari.zip"));
    EXPECT_TRUE(Files().isEmpty());
}

TEST_F(BackupFormTest, PastedLineBreaksBecomeBlanksAndAControlCharacterIsNamedAsTheFault)
{
    // Pasted, as a user does: the field keeps one line.
    QApplication::clipboard()->setText("haziran\nyedegi\tX");
    // Ctrl+V goes through the line edit's own paste handling. The line break and the tab each come
    // out as one blank.
    form->Edit1->setFocus();
    QTest::keyClick(form->Edit1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form->Edit1->text(), "haziran yedegi X");
    // The pasted name is saved as it reads, with no warning.
    form->btnSave->click();
    EXPECT_EQ(script.Count(DialogKind::Warning), 0);
    EXPECT_EQ(Files(), QStringList{"haziran yedegi X.zip"});
    // Set by the program, a control character is refused for what it is.
    Save("ad\nsoyad");
    EXPECT_EQ(
        script.Texts(DialogKind::Warning),
        QStringList{QString::fromUtf8("Yedek adı geçersiz: satır sonu, sekme gibi denetim karakterleri içeremez.")});
    EXPECT_EQ(Files(), QStringList{"haziran yedegi X.zip"});
}

// On a Turkish desktop the C library lower-cases "ZIP" to "ZIp": "B.ZIP" was not listed.
TEST_F(BackupFormTest, ListShowsZipFilesWhateverTheCase)
{
    // Only "a.zip", "B.ZIP" and "c.Zip" must be listed. "d.txt" has another ending, "zip" has no
    // dot, and "E.ZİP" carries a dotted capital İ.
    for (const char* name : {"a.zip", "B.ZIP", "c.Zip", "d.txt", "zip", "E.ZİP"})
        WriteFileAtomic(root.Str() + "arsiv/" + name, std::string("x"));
    // A folder whose name ends in ".zip" is not an archive and must stay out of the list.
    ForceDirs(root.Str() + "arsiv/klasor.zip/");
    form->RefreshFiles();
    // Nothing is selected after a refresh, so restore is disabled.
    EXPECT_FALSE(form->btnUndo->isEnabled()); // nothing chosen yet
    for (const char* locale : {NeutralLocale, TurkishLocale}) {
        SCOPED_TRACE(locale);
        PELORIN_ON_DESKTOP(desktop, locale)
        form->RefreshFiles();
        EXPECT_EQ(Files(), (QStringList{"a.zip", "B.ZIP", "c.Zip"}));
        // Selecting the upper-case archive enables both restore and delete.
        Select("B.ZIP");
        EXPECT_TRUE(form->btnUndo->isEnabled());
        EXPECT_TRUE(form->btnDel->isEnabled());
    }
}

TEST_F(BackupFormTest, RestoreReportsOneAndKeepsTheCurrentData)
{
    Save("yedek");
    // The state after the save, which the restore overwrites. It must reappear inside the safety
    // copy.
    const auto changed = WriteDataFiles(DataPath, "sonra");
    Select("yedek.zip");
    script.Then(mrCancel); // the message has both buttons; its answer changes nothing
    // The restore finishes with an Ask dialog. The Cancel queued for it must not undo the restore.
    form->btnUndo->click();
    EXPECT_EQ(script.Texts(DialogKind::Ask), QStringList{"Geri alma işlemi tamamlanmıştır."});
    EXPECT_EQ(script.Count(DialogKind::Warning), 0);
    // The data folder is back to the bytes packed by the save.
    EXPECT_EQ(ReadDataFiles(DataPath), original);
    // The state before the restore is in "yedekler".
    int kept = 0;
    // Each entry in "yedekler" is unpacked into its own folder and must hold the state from just
    // before the restore. The loop also counts the entries.
    for (const auto& e : fs::directory_iterator(DataPath + "yedekler")) {
        TempFolder other;
        UnpackDataFiles(other.Str(), e.path().string());
        EXPECT_EQ(ReadDataFiles(other.Str()), changed);
        ++kept;
    }
    EXPECT_EQ(kept, 1);
    form->btnClose->click();
    // A window that restored something reports mrOk when closed.
    EXPECT_EQ(form->result(), mrOk);
}

TEST_F(BackupFormTest, DamagedArchiveChangesNothing)
{
    // A four-byte file with the archive ending that the restore cannot unpack.
    WriteFileAtomic(root.Str() + "arsiv/bozuk.zip", std::string("\x78\xDA\x01\x02", 4));
    form->RefreshFiles();
    Select("bozuk.zip");
    // One Error dialog, with the data files unchanged.
    form->btnUndo->click(); // the error reaches the exception box
    EXPECT_EQ(script.Count(DialogKind::Error), 1);
    EXPECT_EQ(ReadDataFiles(DataPath), original);
    // The archive is checked before the safety copy is taken: a failed try leaves no copy.
    EXPECT_FALSE(fs::exists(DataPath + "yedekler") && !fs::is_empty(DataPath + "yedekler"));
    form->btnClose->click();
    // No restore succeeded, so closing reports mrCancel.
    EXPECT_EQ(form->result(), mrCancel);
}

TEST_F(BackupFormTest, ClosingWithoutARestoreReportsTwo)
{
    // reject() with nothing done reports mrCancel.
    form->reject();
    EXPECT_EQ(form->result(), mrCancel);
}

TEST_F(BackupFormTest, DeleteAsksFirst)
{
    Save("silinecek");
    Select("silinecek.zip");
    {
        LogCapture log;
        // The first delete question is answered Cancel. The archive stays, and no TBackupForm log
        // line is written.
        script.Then(mrCancel);
        form->btnDel->click();
        EXPECT_TRUE(fs::exists(root.Str() + "arsiv/silinecek.zip"));
        EXPECT_TRUE(log.Lines("TBackupForm").empty());
    }
    // ASSERT first, so indexing the question list below is only reached when it holds exactly one
    // question.
    ASSERT_EQ(script.Count(DialogKind::Ask), 1);
    EXPECT_EQ(
        script.Texts(DialogKind::Ask)[0],
        QString::fromStdString("\"" + root.Str() +
                               "arsiv/silinecek.zip\" konumundaki yedek silinecek!\r\rDevam etmek istiyormusunuz?"));
    Select("silinecek.zip");
    script.Then(mrOk);
    // Answered OK, the archive is removed from disk and from the list.
    form->btnDel->click();
    EXPECT_FALSE(fs::exists(root.Str() + "arsiv/silinecek.zip"));
    EXPECT_TRUE(Files().isEmpty());
    // With the list empty nothing is selected, so delete is disabled.
    EXPECT_FALSE(form->btnDel->isEnabled());
}

// A deletion that fails says why in the program's own words, on the screen and in the log,
// whatever language the C library speaks ("Directory not empty", "Dizin boş değil").
TEST_F(BackupFormTest, AFailedDeleteSaysWhyInTheSameWordsInEveryLocale)
{
    const std::string archive = root.Str() + "arsiv/silinecek.zip";
    QStringList shown;
    std::vector<std::vector<std::string>> logged;
    for (const char* locale : {NeutralLocale, TurkishLocale}) {
        // A missing locale fails the run under CI and is skipped elsewhere. GTEST_SKIP ends the
        // test there.
        const TDesktopLocale desktop(locale);
        if (!desktop.Available()) {
            if (UnderCI()) FAIL() << locale << " is not installed";
            GTEST_SKIP() << locale << " is not installed";
        }
        // Each pass saves and selects a fresh archive, because the previous pass removed it.
        Save("silinecek");
        Select("silinecek.zip");
        // Between the listing and the click a folder with something in it took the archive's name.
        fs::remove(archive);
        fs::create_directories(archive + "/içinde");
        LogCapture log;
        script.Then(mrOk);
        form->btnDel->click();
        // ASSERT, so back() below is only read from a non-empty list. The locale is printed on
        // failure.
        ASSERT_FALSE(script.Texts(DialogKind::Error).isEmpty()) << locale;
        shown << script.Texts(DialogKind::Error).back();
        // Log lines are collected under the "TMainForm" tag, one vector per locale.
        logged.push_back(log.Lines("TMainForm"));
        // remove_all clears the folder, so the next pass's Save can write the archive again.
        fs::remove_all(archive);
    }
    ASSERT_EQ(shown.size(), 2);
    // Both locales show the same text, and it is the program's Turkish wording rather than a C
    // library message.
    EXPECT_EQ(shown[0], shown[1]);
    EXPECT_EQ(shown[0], QString::fromStdString("Yedek silinemedi: \"" + archive + "\" (klasör boş değil)"));
    EXPECT_EQ(logged[0], logged[1]);
    // Exactly one log line carries that same wording.
    EXPECT_EQ(std::count_if(logged[0].begin(), logged[0].end(),
                            [&](const std::string& l) {
                                return l.find("Yedek silinemedi: \"" + archive + "\" (klasör boş değil)") !=
                                       std::string::npos;
                            }),
              1);
}

TEST_F(BackupFormTest, FolderListMovesIntoSubfolders)
{
    ForceDirs(root.Str() + "arsiv/Alt/");
    WriteFileAtomic(root.Str() + "arsiv/Alt/alt.zip", std::string("x"));
    form->SetDirectory(root.Str() + "arsiv/");
    // Matched on its ending, so any text the list shows before the folder name does not matter.
    const auto found = form->DirectoryListBox1->findItems("Alt", Qt::MatchEndsWith);
    ASSERT_EQ(found.size(), 1);
    // The signal a double click or Enter would send, emitted directly.
    emit form->DirectoryListBox1->itemActivated(found.front());
    // The form moved into the subfolder, trailing slash included, and lists its archives.
    EXPECT_EQ(form->Directory(), root.Str() + "arsiv/Alt/");
    EXPECT_EQ(Files(), QStringList{"alt.zip"});
}

// A deep folder in the drive box: leading folders give way whole, the last ones are read
// whole, and the whole path is one hover away.
TEST(BackupFormDrive, ALongFolderShowsItsLastFoldersWhole)
{
    TempFolder root;
    const std::string deep = root.Str() + "sekreter/Belgeler/Okul İşleri ve Yazışmalar/";
    ForceDirs(deep + "01/");
    // The drive variable's earlier value, or its absence, is kept so it can be put back after the
    // test.
    const char* before = std::getenv("PELORIN_DRIVE");
    const std::string kept = before != nullptr ? before : "";
    setenv("PELORIN_DRIVE", deep.c_str(), 1);
    // A data folder under the deep path, so the form opens with that path in its drive box.
    DataPath = deep + "01/";
    {
        // The form lives in its own scope and is destroyed before the variable is restored.
        TBackupForm form;
        form.show();
        QApplication::processEvents();
        // Saves a picture of the window only when the picture folder variable is set.
        if (const char* dir = std::getenv("PELORIN_DIALOG_PNG_DIR"))
            form.grab().save(QString::fromUtf8(dir) + "/yedekleme.png");
        // The drive box must be a TFolderComboBox for ShownText to exist. The ASSERT stops the
        // test otherwise.
        auto* box = dynamic_cast<TFolderComboBox*>(form.DriveComboBox1);
        ASSERT_NE(nullptr, box);
        const QString full = QString::fromStdString(deep);
        // The full path stays the box's text and its tooltip. Only the drawn text is shortened.
        ASSERT_EQ(box->currentText(), full);
        EXPECT_EQ(box->toolTip(), full);
        const QString shown = box->ShownText();
        ASSERT_TRUE(shown.startsWith(QString::fromUtf8("…/"))) << shown.toStdString();
        // mid(1) drops the ellipsis. The rest must then be a tail of the full path that starts
        // with "/", so no folder name was cut.
        EXPECT_TRUE(full.endsWith(shown.mid(1))) << shown.toStdString(); // cut where a folder begins
        EXPECT_TRUE(shown.endsWith(QString::fromUtf8("/Okul İşleri ve Yazışmalar/"))) << shown.toStdString();
        QStyleOptionComboBox opt;
        opt.initFrom(box);
        // The drawn text fits the edit field's width as the current style computes it.
        EXPECT_LE(box->fontMetrics().horizontalAdvance(shown),
                  box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box).width());
    }
    if (before != nullptr)
        setenv("PELORIN_DRIVE", kept.c_str(), 1);
    else
        unsetenv("PELORIN_DRIVE");
    DataPath.clear();
}

TEST(BackupFormDrive, APathIsShownWholeOrFromAFolderOn)
{
    const QFontMetrics fm(QApplication::font());
    const QString path = QString::fromUtf8("/home/sekreter/Belgeler/Okul İşleri/");
    // With exactly the path's own width, the path comes back whole.
    EXPECT_EQ(TFolderComboBox::FitFolderPath(path, fm, fm.horizontalAdvance(path)), path);
    const QString tail = QString::fromUtf8("…/Belgeler/Okul İşleri/");
    // With exactly the width of "…/Belgeler/Okul İşleri/", the leading folders give way whole.
    EXPECT_EQ(TFolderComboBox::FitFolderPath(path, fm, fm.horizontalAdvance(tail)), tail);
    // One pixel less and the next whole folder goes too, leaving "…/Okul İşleri/".
    EXPECT_EQ(TFolderComboBox::FitFolderPath(path, fm, fm.horizontalAdvance(tail) - 1),
              QString::fromUtf8("…/Okul İşleri/"));
    // A single name wider than the box keeps its start and its end.
    const QString name = QString::fromUtf8("/Okul İşleri ve Yazışmaları Arşivi 2024-2025 Öğretim Yılı/");
    const int width = fm.horizontalAdvance(QString::fromUtf8("…/Okul İşleri ve Yazı"));
    // A single folder name wider than the box. Its start and its end are kept, and the result
    // still fits the width.
    const QString shown = TFolderComboBox::FitFolderPath(name, fm, width);
    EXPECT_TRUE(shown.startsWith(QString::fromUtf8("…/Okul"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QString::fromUtf8("Yılı/"))) << shown.toStdString();
    EXPECT_LE(fm.horizontalAdvance(shown), width);
}

// ---- Enter on the button that has the focus ---------------------------------------

struct EnterCase {
    const char* name;
    Qt::Key key;
    // Picks the button on a TBackupForm. The test reaches it with ->* on the fixture's form.
    QToolButton* TBackupForm::*button;
    // Readies the window for the button (a name typed, an archive selected).
    std::function<void(BackupFormTest&)> ready;
    // What the button did, seen from outside.
    std::function<void(BackupFormTest&)> check;
};

// Lets googletest print the case by its name instead of its raw bytes.
void PrintTo(const EnterCase& c, std::ostream* os) { *os << c.name; }

// The using lines make the fixture's protected helpers public, so the free functions below can use
// them after a downcast.
class BackupEnterTest : public BackupFormTest, public ::testing::WithParamInterface<EnterCase> {
public:
    void Ready() { GetParam().ready(*this); }
    void Check() { GetParam().check(*this); }
    // BackupFormTest's helpers, for the cases' functions.
    using BackupFormTest::Files;
    using BackupFormTest::form;
    using BackupFormTest::root;
    using BackupFormTest::Save;
    using BackupFormTest::script;
    using BackupFormTest::Select;
};

TEST_P(BackupEnterTest, EnterPressesTheFocusedButton)
{
    const EnterCase& c = GetParam();
    Ready();
    // The window is made active first, because a button only becomes the application's focus
    // widget, which hasFocus checks, in the active window.
    QApplication::setActiveWindow(form.get());
    form->activateWindow();
    QToolButton* button = form.get()->*c.button;
    button->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(button->hasFocus());
    ASSERT_TRUE(button->isEnabled());
    // Dialogs from Ready are dropped, so Check sees only what the key press caused.
    script.Clear();
    // Key_Enter is the keypad key and is sent with KeypadModifier, as a real keypad press carries
    // it.
    QTest::keyClick(button, c.key, c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    Check();
}

// Ready and check functions take the base fixture. The object is always a BackupEnterTest, so the
// static_cast reaches the re-exposed members.
void NameTyped(BackupFormTest& t) { static_cast<BackupEnterTest&>(t).form->Edit1->setText("enter_ile"); }

void ArchiveSelected(BackupFormTest& t)
{
    auto& e = static_cast<BackupEnterTest&>(t);
    // Saving through the form gives the archive that restore or delete then acts on.
    e.Save("secili");
    e.Select("secili.zip");
}

void Nothing(BackupFormTest&) {}

void Saved(BackupFormTest& t)
{
    auto& e = static_cast<BackupEnterTest&>(t);
    EXPECT_TRUE(e.Files().contains("enter_ile.zip")) << e.Files().join(' ').toStdString();
    EXPECT_TRUE(fs::exists(e.root.Str() + "arsiv/enter_ile.zip"));
}

void Restored(BackupFormTest& t)
{
    auto& e = static_cast<BackupEnterTest&>(t);
    EXPECT_EQ(e.script.Texts(DialogKind::Ask), QStringList{"Geri alma işlemi tamamlanmıştır."});
    e.form->btnClose->click();
    EXPECT_EQ(e.form->result(), mrOk);
}

void AskedToDelete(BackupFormTest& t)
{
    auto& e = static_cast<BackupEnterTest&>(t);
    EXPECT_EQ(e.script.Count(DialogKind::Ask), 1); // answered Cancel: the archive stays
    EXPECT_TRUE(fs::exists(e.root.Str() + "arsiv/secili.zip"));
}

void Closed(BackupFormTest& t)
{
    auto& e = static_cast<BackupEnterTest&>(t);
    // Closing hides the window with mrCancel and asks for no dialog.
    EXPECT_FALSE(e.form->isVisible());
    EXPECT_EQ(e.form->result(), mrCancel);
    EXPECT_TRUE(e.script.Requests().empty());
}

// Four buttons times Return and keypad Enter. Each test is named after its case.
INSTANTIATE_TEST_SUITE_P(
    Backup, BackupEnterTest,
    ::testing::Values(EnterCase{"KaydetByReturn", Qt::Key_Return, &TBackupForm::btnSave, NameTyped, Saved},
                      EnterCase{"KaydetByKeypadEnter", Qt::Key_Enter, &TBackupForm::btnSave, NameTyped, Saved},
                      EnterCase{"GeriAlByReturn", Qt::Key_Return, &TBackupForm::btnUndo, ArchiveSelected, Restored},
                      EnterCase{"GeriAlByKeypadEnter", Qt::Key_Enter, &TBackupForm::btnUndo, ArchiveSelected, Restored},
                      EnterCase{"SilByReturn", Qt::Key_Return, &TBackupForm::btnDel, ArchiveSelected, AskedToDelete},
                      EnterCase{"SilByKeypadEnter", Qt::Key_Enter, &TBackupForm::btnDel, ArchiveSelected,
                                AskedToDelete},
                      EnterCase{"KapatByReturn", Qt::Key_Return, &TBackupForm::btnClose, Nothing, Closed},
                      EnterCase{"KapatByKeypadEnter", Qt::Key_Enter, &TBackupForm::btnClose, Nothing, Closed}),
    [](const ::testing::TestParamInfo<EnterCase>& info) { return std::string(info.param.name); });

} // namespace
