// Qt's own texts and formats come out in Turkish: the buttons of message boxes,
// the file and folder dialogs the program shows (their labels, the kinds, dates
// and sizes of their lists, their toolbar), and the question before a file is
// replaced. The test main loads the catalogues and sets the locale as the
// program's main does.

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QDateTime>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLocale>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTranslator>
#include <QTreeView>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <ostream>
#include <string>

#include "DialogScript.h"
#include "FileDialogs.h"
#include "QtTranslations.h"
#include "TestLocale.h"
#include "VisualStyle.h"

namespace {

// A button's or label's text as read, without its keyboard mark ("&Evet" reads "Evet").
QString Shown(QString text) { return text.remove('&'); }

struct ButtonCase {
    const char* name;
    QMessageBox::StandardButton button;
    const char* text;
};

void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class QtTextsButtonTest : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(QtTextsButtonTest, AMessageBoxButtonIsTurkish)
{
    const ButtonCase& c = GetParam();
    QMessageBox box(QMessageBox::Question, "Pelorin", "?", c.button);
    ASSERT_NE(box.button(c.button), nullptr);
    EXPECT_EQ(Shown(box.button(c.button)->text()), QString::fromUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    StandardButtons, QtTextsButtonTest,
    ::testing::Values(ButtonCase{"Ok", QMessageBox::Ok, "Tamam"}, ButtonCase{"Yes", QMessageBox::Yes, "Evet"},
                      ButtonCase{"No", QMessageBox::No, "Hayır"}, ButtonCase{"Cancel", QMessageBox::Cancel, "İptal"},
                      ButtonCase{"Save", QMessageBox::Save, "Kaydet"}, ButtonCase{"Open", QMessageBox::Open, "Aç"}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

struct FileDialogCase {
    const char* name;
    QFileDialog::AcceptMode mode;
    QFileDialog::FileMode files;
    const char* accept;   // the button that takes the choice
    const char* fileName; // the label before the name field
};

void PrintTo(const FileDialogCase& c, std::ostream* os) { *os << c.name; }

class QtTextsFileDialogTest : public ::testing::TestWithParam<FileDialogCase> {};

// The dialogs as the program opens them, in Qt's own drawing (the one used
// wherever the desktop offers no dialog of its own).
TEST_P(QtTextsFileDialogTest, LabelsAndButtonsAreTurkish)
{
    const FileDialogCase& c = GetParam();
    QFileDialog dialog(nullptr, "Pelorin", QString(), "Excel 2007 ve sonrası (*.xlsx)");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(c.mode);
    dialog.setFileMode(c.files);
    QStringList buttons;
    for (const QPushButton* b : dialog.findChildren<QPushButton*>()) buttons << Shown(b->text());
    EXPECT_TRUE(buttons.contains(QString::fromUtf8(c.accept))) << buttons.join(", ").toStdString();
    EXPECT_TRUE(buttons.contains("İptal")) << buttons.join(", ").toStdString();
    const auto* lookIn = dialog.findChild<QLabel*>("lookInLabel");
    const auto* fileName = dialog.findChild<QLabel*>("fileNameLabel");
    const auto* fileType = dialog.findChild<QLabel*>("fileTypeLabel");
    ASSERT_TRUE(lookIn != nullptr && fileName != nullptr && fileType != nullptr);
    EXPECT_EQ(Shown(lookIn->text()), "Arama konumu:");
    EXPECT_EQ(Shown(fileName->text()), QString::fromUtf8(c.fileName));
    EXPECT_EQ(Shown(fileType->text()), "Dosyaların türü:");
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, QtTextsFileDialogTest,
    ::testing::Values(FileDialogCase{"Open", QFileDialog::AcceptOpen, QFileDialog::ExistingFile, "Aç", "Dosya adı:"},
                      FileDialogCase{"OpenMany", QFileDialog::AcceptOpen, QFileDialog::ExistingFiles, "Aç",
                                     "Dosya adı:"},
                      FileDialogCase{"Save", QFileDialog::AcceptSave, QFileDialog::AnyFile, "Kaydet", "Dosya adı:"},
                      FileDialogCase{"Folder", QFileDialog::AcceptOpen, QFileDialog::Directory, "Seç", "Dizin:"}),
    [](const ::testing::TestParamInfo<FileDialogCase>& info) { return std::string(info.param.name); });

TEST(QtTexts, TheQuestionBeforeAFileIsReplacedIsTurkish)
{
    // The save dialog asks with this text when the chosen file exists.
    const QString question =
        QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?").arg("a.xlsx");
    EXPECT_EQ(question, "a.xlsx zaten var.\nDeğiştirmek istiyor musunuz?");
}

TEST(QtTexts, LoadingTwiceInstallsEachCatalogueOnce)
{
    ASSERT_TRUE(LoadQtTranslations(*QCoreApplication::instance()));
    QStringList names;
    for (const QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) names << t->objectName();
    names.sort();
    EXPECT_EQ(names, (QStringList{"pelorin_tr", "qtbase_tr"}));
}

// The "Tür" column of the file dialogs: Qt's catalogue lacks these, the program's has them.
TEST(QtTexts, TheKindsOfFoldersAndDrivesAreTurkish)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QFileIconProvider kinds;
    EXPECT_EQ(kinds.type(QFileInfo(dir.path())), "Klasör");
    EXPECT_EQ(kinds.type(QFileInfo(QDir::rootPath())), "Sürücü");
}

// Qt's views follow the system's locale; under C.UTF-8 they wrote "14 Dec 2026" and "0 bytes".
TEST(QtTexts, DatesAndSizesReadTurkishWhateverTheSystem)
{
    const QDateTime at(QDate(2026, 12, 14), QTime(9, 30));
    for (const QLocale& locale : {QLocale(), QLocale::system()}) {
        EXPECT_EQ(locale.toString(at, QLocale::ShortFormat), "14.12.2026 09:30") << locale.name().toStdString();
        EXPECT_EQ(locale.formattedDataSize(0), "0 bayt") << locale.name().toStdString();
    }
    EXPECT_EQ(QLocale().toString(123456), "123456") << "numbers show as typed";
    // The C library keeps its own settings: numbers written by it keep the decimal point.
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 1.5);
    EXPECT_STREQ(text, "1.5");
}

// Qt's application object sets the whole C library from the environment; the
// program puts its numbers back at once and keeps the user's letters.
TEST(QtTexts, TheApplicationObjectLeavesTheCLibrarysNumbersWithAPoint)
{
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    const std::string letters = std::setlocale(LC_CTYPE, nullptr);
    const std::string requested = RequestedLocale();
    if (letters == "C" && requested != "C" && requested != "POSIX") GTEST_SKIP() << requested << " is not installed";
    EXPECT_EQ(letters, requested);
}

// With the program's style sheet the toolbar buttons of Qt's file dialog drew
// their icons as dots: every button must draw its icon.
TEST(QtTexts, TheFileDialogsToolbarIconsShow)
{
    QFileDialog dialog(nullptr, "Pelorin", QDir::tempPath());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setStyleSheet(VisualStyleSheet());
    dialog.show();
    QApplication::processEvents();
    for (const char* name :
         {"backButton", "forwardButton", "toParentButton", "newFolderButton", "listModeButton", "detailModeButton"}) {
        auto* button = dialog.findChild<QToolButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        button->setEnabled(true);
        const QImage with = button->grab().toImage();
        const QIcon icon = button->icon();
        button->setIcon(QIcon());
        const QImage without = button->grab().toImage();
        button->setIcon(icon);
        ASSERT_EQ(with.size(), without.size());
        int drawn = 0;
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x) drawn += with.pixel(x, y) != without.pixel(x, y) ? 1 : 0;
        EXPECT_GE(drawn, 30) << name << " draws " << drawn << " pixels of its icon";
    }
}

TEST(QtTexts, TheFileDialogsDetailColumnsHoldATurkishDate)
{
    QFileDialog dialog(nullptr, "Pelorin", QDir::tempPath());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    FitFileDialog(dialog);
    auto* details = dialog.findChild<QTreeView*>("treeView");
    ASSERT_NE(details, nullptr);
    const QString date =
        QLocale::system().toString(QDateTime(QDate(2026, 12, 28), QTime(23, 59)), QLocale::ShortFormat);
    EXPECT_GT(details->header()->sectionSize(3), details->fontMetrics().horizontalAdvance(date) + 8);
    EXPECT_GT(details->header()->sectionSize(1), details->fontMetrics().horizontalAdvance("999,9 MB") + 8);
    // To look at it: PELORIN_DIALOGS_PNG=/tmp/dialogs ./gui_tests --gtest_filter='QtTexts.*'
    const QByteArray png = qgetenv("PELORIN_DIALOGS_PNG");
    if (!png.isEmpty()) {
        dialog.setStyleSheet(VisualStyleSheet());
        dialog.setViewMode(QFileDialog::Detail);
        dialog.show();
        for (int i = 0; i < 50; ++i) QApplication::processEvents(); // the folder's list is read in the background
        QDir().mkpath(QString::fromLocal8Bit(png));
        dialog.grab().save(QString::fromLocal8Bit(png) + "/file_dialog.png");
    }
}

struct StartCase {
    const char* name;
    const char* asked;    // under the temporary folder; "" for none
    bool fileNameAllowed; // a save dialog
    const char* opens;    // under the temporary folder
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartFolderTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartFolderTest, AChooserOpensInAFolderThatExists)
{
    const StartCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath("Belgeler"));
    const QString base = dir.path() + "/";
    TDialogScript script;
    const QString asked = base + QString::fromUtf8(c.asked);
    if (c.fileNameAllowed)
        ChooseSaveFile(nullptr, "Kaydet", asked, "Excel|*.xlsx");
    else
        ChooseDirectory(nullptr, "Klasör Seç", asked);
    ASSERT_EQ(script.Requests().size(), 1u);
    EXPECT_EQ(QDir::cleanPath(script.Requests()[0].Directory), QDir::cleanPath(base + QString::fromUtf8(c.opens)));
}

INSTANTIATE_TEST_SUITE_P(Choosers, StartFolderTest,
                         ::testing::Values(StartCase{"AnExistingFolder", "Belgeler", false, "Belgeler"},
                                           StartCase{"AMissingDocumentsFolder", "Documents", false, ""},
                                           StartCase{"AMissingFolderTwoDeep", "Belgeler/yok/yok", false, "Belgeler"},
                                           StartCase{"ASaveNameInAnExistingFolder", "Belgeler/liste.xlsx", true,
                                                     "Belgeler/liste.xlsx"},
                                           StartCase{"ASaveNameInAMissingFolder", "yok/liste.xlsx", true, ""}),
                         [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

TEST(QtTexts, AChooserWithNoFolderLeavesItToQt)
{
    TDialogScript script;
    ChooseDirectory(nullptr, "Klasör Seç", QString());
    ASSERT_EQ(script.Requests().size(), 1u);
    EXPECT_TRUE(script.Requests()[0].Directory.isEmpty());
}

} // namespace
