// Question files of an exam: attached through the file chooser into the exam's
// paper slots, opened with the desktop only when they exist, and removed.

#include "test_exam_fixture.h"

#include <QPushButton>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "AskForm.h"
#include "TempFolder.h"

namespace {

class AskFormTest : public ExamDialogTest {
protected:
    void SetUp() override
    {
        ExamDialogTest::SetUp();
        form_ = std::make_unique<TAskForm>();
        form_->exam_no = 1;
        Show(*form_);
    }
    void TearDown() override
    {
        form_.reset();
        ExamDialogTest::TearDown();
    }
    void SelectSlot(int k)
    {
        ClickRow(form_->AskGrid, k);
        ASSERT_EQ(form_->ask_no, k);
    }
    std::string WriteFile(const std::string& name)
    {
        const std::string path = files_.Str() + name;
        std::ofstream(path) << "soru";
        return path;
    }
    TAskForm& Form() { return *form_; }
    std::unique_ptr<TAskForm> form_;
    TempFolder files_;
};

} // namespace

TEST_F(AskFormTest, LoadStoresTheChosenPathInTheSelectedSlotAfterSavingAll)
{
    EXPECT_EQ(Form().windowTitle(), "SINAV SORULARI");
    EXPECT_EQ(Form().AskGrid->model()->rowCount(), TAskForm::SlotRows);
    SelectSlot(3);
    Script().ThenPath(QString::fromStdString(files_.Str() + "sorular.xlsx"));
    Form().OptionBtn->click();
    EXPECT_EQ(Exam(1).Paper(3).Get(), files_.Str() + "sorular.xlsx");
    EXPECT_EQ(Form().SlotPath(3).toStdString(), files_.Str() + "sorular.xlsx");
    // The data were saved before the chooser opened.
    EXPECT_TRUE(std::filesystem::exists(DataPath + "exam.plr2"));
    EXPECT_EQ(std::filesystem::file_size(DataPath + "exam.plr2"), 2u * sizeof(ExamType));
    const DialogRequest& chooser = Script().Requests().back();
    EXPECT_EQ(chooser.Kind, DialogKind::OpenFile);
    EXPECT_EQ(chooser.Filter, "Excel 2003 (*.xls);;Excel 2007 ve sonrası (*.xlsx)");
    // A cancelled chooser leaves the slot.
    Script().Then(mrCancel);
    Form().OptionBtn->click();
    EXPECT_EQ(Exam(1).Paper(3).Get(), files_.Str() + "sorular.xlsx");
}

TEST_F(AskFormTest, APathLongerThan250CharactersIsRefusedAndNeverStoredCut)
{
    SelectSlot(1);
    Exam(1).Paper(1).Set("/okul/sorular.xlsx");
    const std::string longPath = "/" + std::string(300, 'q') + ".xlsx";
    Script().ThenPath(QString::fromStdString(longPath));
    Form().OptionBtn->click();
    EXPECT_EQ(Exam(1).Paper(1).Get(), "/okul/sorular.xlsx");
    EXPECT_EQ(Script().Count(DialogKind::Message), 1);
}

TEST_F(AskFormTest, WithoutASelectedSlotTheButtonsDoNothing)
{
    Exam(1).Paper(1).Set("/a.xlsx");
    Form().OptionBtn->click();
    Form().SpeedButton1->click();
    Form().DelBtn->click();
    EXPECT_EQ(Script().Requests().size(), 0u);
    EXPECT_EQ(Exam(1).Paper(1).Get(), "/a.xlsx");
}

TEST_F(AskFormTest, OpenHandsOnlyAnExistingRegularFileToTheDesktop)
{
    const std::string present = WriteFile("var.xlsx");
    ExamType& e = Exam(1);
    e.Paper(1).Set(present);
    e.Paper(2).Set(files_.Str() + "yok.xlsx");
    e.Paper(3).Set(files_.Str()); // a folder
    Script().Then(mrOk);
    SelectSlot(1);
    Form().SpeedButton1->click();
    EXPECT_EQ(Script().Texts(DialogKind::OpenUrl), QStringList{QString::fromStdString(present)});

    SelectSlot(2);
    Form().SpeedButton1->click();
    SelectSlot(3);
    Form().SpeedButton1->click();
    SelectSlot(4); // empty slot: nothing at all
    Form().SpeedButton1->click();
    EXPECT_EQ(Script().Count(DialogKind::OpenUrl), 1);
    const QStringList warnings = Script().Texts(DialogKind::Warning);
    ASSERT_EQ(warnings.size(), 2);
    EXPECT_EQ(warnings[0], QString::fromStdString("Dosya bulunamadı !\n" + files_.Str() + "yok.xlsx"));
}

TEST_F(AskFormTest, OpenSaysSoNamingTheFileWhenTheDesktopHasNoProgramForIt)
{
    const std::string present = WriteFile("sorular.odx");
    Exam(1).Paper(2).Set(present);
    SelectSlot(2);
    Script().Then(mrCancel); // the desktop opened nothing
    Form().SpeedButton1->click();
    EXPECT_EQ(Script().Texts(DialogKind::OpenUrl), QStringList{QString::fromStdString(present)});
    const QStringList warnings = Script().Texts(DialogKind::Warning);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("Dosya açılamadı"))) << warnings[0].toStdString();
    EXPECT_TRUE(warnings[0].endsWith(QString::fromStdString("\n" + present))) << warnings[0].toStdString();
    // Opened, nothing is said.
    Script().Then(mrOk);
    Form().SpeedButton1->click();
    EXPECT_EQ(Script().Count(DialogKind::OpenUrl), 2);
    EXPECT_EQ(Script().Count(DialogKind::Warning), 1);
}

// A desktop that names files with a letter and its combining mark: the slot keeps
// the one-character letters of the records, and "Aç" finds the file by them.
TEST_F(AskFormTest, ANameWithDecomposedLettersIsStoredAndOpenedAgain)
{
    const QString name = QString::fromUtf16(u"s\u0327ablon_o\u0308g\u0306retmen.xlsx");
    const std::string present = WriteFile(name.toStdString());
    SelectSlot(4);
    Script().ThenPath(QString::fromStdString(present));
    Form().OptionBtn->click();
    EXPECT_EQ(Script().Count(DialogKind::Message), 0) << Script().Texts(DialogKind::Message).join('|').toStdString();
    EXPECT_EQ(Exam(1).Paper(4).Get(), files_.Str() + "şablon_öğretmen.xlsx");
    Script().Then(mrOk);
    Form().SpeedButton1->click();
    EXPECT_EQ(Script().Texts(DialogKind::OpenUrl), QStringList{QString::fromStdString(present)});
    EXPECT_EQ(Script().Count(DialogKind::Warning), 0);
}

TEST_F(AskFormTest, OpenFindsAPathWrittenOnWindows)
{
    const char* old = std::getenv("PELORIN_DRIVE");
    const std::string previous = old != nullptr ? old : "";
    setenv("PELORIN_DRIVE", files_.Str().c_str(), 1);
    struct Restore {
        std::string value;
        bool had;
        ~Restore() { had ? setenv("PELORIN_DRIVE", value.c_str(), 1) : unsetenv("PELORIN_DRIVE"); }
    } restore{previous, old != nullptr};
    std::filesystem::create_directories(files_.Path() / "Sorular");
    const std::string present = WriteFile("Sorular/Fizik.xlsx");
    Exam(1).Paper(5).Set("C:\\SORULAR\\fizik.XLSX");
    Script().Then(mrOk);
    SelectSlot(5);
    Form().SpeedButton1->click();
    EXPECT_EQ(Script().Texts(DialogKind::OpenUrl), QStringList{QString::fromStdString(present)});
}

TEST_F(AskFormTest, DeleteClearsTheSlotAndLeavesSlotsElevenAndTwelve)
{
    ExamType& e = Exam(1);
    for (int k = 1; k <= MaxPapers; ++k) e.Paper(k).Set("/dosya" + std::to_string(k) + ".xls");
    Form().AskGrid->model(); // ten rows only
    EXPECT_EQ(Form().AskGrid->model()->rowCount(), 10);
    SelectSlot(10);
    Form().DelBtn->click();
    EXPECT_TRUE(e.Paper(10).Empty());
    EXPECT_EQ(e.Paper(9).Get(), "/dosya9.xls");
    EXPECT_EQ(e.Paper(11).Get(), "/dosya11.xls");
    EXPECT_EQ(e.Paper(12).Get(), "/dosya12.xls");
    EXPECT_EQ(Script().Requests().size(), 0u);
}
