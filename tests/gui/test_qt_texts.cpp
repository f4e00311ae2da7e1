// Qt's own texts come out in Turkish: the buttons of message boxes, the file
// and folder dialogs the program shows, and the question before a file is
// replaced. The test main loads the catalogue as the program's main does.

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "QtTranslations.h"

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

TEST(QtTexts, LoadingTwiceInstallsTheCatalogueOnce)
{
    ASSERT_TRUE(LoadQtTranslations(*QCoreApplication::instance()));
    EXPECT_EQ(QCoreApplication::instance()->findChildren<QTranslator*>().size(), 1);
}

} // namespace
