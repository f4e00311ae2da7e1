// The seating print menu: the export through the save dialog, its progress,
// the row-height check before anything starts, and no second export while one runs,
// also while LibreOffice makes the ".xls" (a stand-in on the PATH), with the busy
// cursor up for the whole wait; a folder that cannot be written is told before
// the workbook is made.

// Before any Qt header: these use names that Qt defines as keywords.
#include "SeatedExamSchool.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "DialogScript.h"
#include "FakeLibreOffice.h"
#include "ExamExcel.h"
#include "PrintMenuForm.h"
#include "TempFolder.h"
#include "WorkbookReader.h"
#include "XlsWaitWatch.h"

namespace {

class PrintMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        seated_school::Build(600, 20);
        CurExamNo = 1;
        form = std::make_unique<TPrintMenuForm>();
        form->show();
    }
    std::unique_ptr<TPrintMenuForm> form;
    TDialogScript script;
    TempFolder dir;
};

} // namespace

TEST_F(PrintMenuTest, AktarWritesTheWorkbookAtTheChosenPath)
{
    const std::string path = dir.Str() + "oturma.xlsx";
    script.ThenPath(QString::fromStdString(path));
    form->PrnBtn1->click();

    ASSERT_EQ(script.Count(DialogKind::SaveFile), 1);
    EXPECT_TRUE(script.Requests().front().Filter.contains(QStringLiteral("Excel 2003")));
    EXPECT_EQ(script.Count(DialogKind::Error), 0);
    const TExcelWorkbook book = ReadWorkbookFile(path);
    ASSERT_EQ(book.SheetCount(), 4);
    EXPECT_EQ(book.SheetAt(1).Text(6, 1), "1");
    EXPECT_EQ(ExportCounter, 2 * 600); // every student on a seat and on the notice board
    EXPECT_TRUE(form->StaticText12->isHidden());
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_TRUE(form->PrnBtn1->isEnabled());
    form->Timer1Timer();
    EXPECT_EQ(form->StaticText12->text(), QStringLiteral("0 öğrenci kaldı 1"));
}

TEST_F(PrintMenuTest, ARowHeightThatIsNoWholeNumberStopsBeforeAnything)
{
    for (const char* bad : {"abc", "", "0", "410", "6.5"}) {
        script.Clear();
        form->Edit1->setText(QString::fromUtf8(bad));
        form->PrnBtn1->click();
        EXPECT_EQ(script.Texts(DialogKind::Message),
                  QStringList{QStringLiteral("Satır yüksekliği 1 ile 409 arasında bir tam sayı olmalıdır.")})
            << bad;
        EXPECT_EQ(script.Count(DialogKind::SaveFile), 0) << bad;
    }
    EXPECT_EQ(TPrintMenuForm::RowHeightOf(QStringLiteral(" 65 ")), 65);
}

TEST_F(PrintMenuTest, CancellingTheSaveDialogWritesNothing)
{
    script.Then(mrCancel);
    form->PrnBtn1->click();
    EXPECT_EQ(script.Count(DialogKind::SaveFile), 1);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
    EXPECT_TRUE(form->StaticText12->isHidden());
    EXPECT_TRUE(form->PrnBtn1->isEnabled());
    EXPECT_EQ(SeatNumber(1, 1, 1), 1); // the seats stay numbered
}

TEST_F(PrintMenuTest, TheWindowKeepsWorkingAndASecondAktarIsRefusedDuringAnExport)
{
    const std::string path = dir.Str() + "oturma.xlsx";
    script.ThenPath(QString::fromStdString(path));
    bool ran = false, exporting = false, disabled = false, progress = false;
    QTimer::singleShot(0, form.get(), [&] {
        ran = true;
        exporting = form->Exporting();
        disabled = !form->PrnBtn1->isEnabled() && !form->Edit1->isEnabled();
        progress = form->StaticText12->isVisible();
        form->PrnBtn1Click(); // refused: no second save dialog
        form->reject();       // refused: the export goes on
    });
    form->PrnBtn1->click();
    ASSERT_TRUE(ran) << "no pending events were processed during the export";
    EXPECT_TRUE(exporting);
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(progress);
    EXPECT_EQ(script.Count(DialogKind::SaveFile), 1);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(ReadWorkbookFile(path).SheetCount(), 4);
}

TEST_F(PrintMenuTest, AFailedExportIsShownAndKeepsTheEarlierFile)
{
    const std::string path = dir.Str() + "oturma.xls";
    std::filesystem::create_directory(dir.Str() + "bos");
    // ".xls" without LibreOffice on the PATH cannot be made.
    const std::string saved = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    setenv("PATH", (dir.Str() + "bos").c_str(), 1);
    script.ThenPath(QString::fromStdString(path));
    form->PrnBtn1->click();
    setenv("PATH", saved.c_str(), 1);
    ASSERT_EQ(script.Count(DialogKind::Error), 1);
    EXPECT_TRUE(script.Texts(DialogKind::Error).front().contains(QStringLiteral("LibreOffice")));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(form->PrnBtn1->isEnabled());
    EXPECT_TRUE(form->StaticText12->isHidden());
}

// The stand-in LibreOffice is held at its gate until the window has been looked at;
// the poll's ticks can only come while the conversion is waited for with the event loop running.
TEST_F(PrintMenuTest, AnXlsConversionKeepsTheWindowLiveAndTakesNoClickOrClose)
{
    FakeLibreOffice office(FakeLibreOffice::WaitsAtGate);
    const std::string path = dir.Str() + "oturma.xls";
    script.ThenPath(QString::fromStdString(path));
    int ticks = 0;
    bool disabled = false, stayed = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, form.get(), [&] {
        if (office.Starts().empty()) return;
        if (++ticks == 1) {
            disabled = !form->PrnBtn1->isEnabled();
            QTest::mouseClick(form->PrnBtn1, Qt::LeftButton); // dropped: the button is greyed
            form->reject();
            form->close();
            stayed = form->isVisible() && form->Exporting();
        }
        if (ticks == 3) {
            poll.stop();
            office.OpenGateWaiting();
        }
    });
    poll.start();
    form->PrnBtn1->click();
    QApplication::processEvents(); // nothing queued starts a second export afterwards
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(script.Count(DialogKind::SaveFile), 1);
    EXPECT_EQ(script.Count(DialogKind::Error), 0);
    EXPECT_EQ(office.Starts().size(), 1u);
    EXPECT_FALSE(form->Exporting());
    EXPECT_TRUE(form->PrnBtn1->isEnabled());
    // The stand-in's ".xls" is the .xlsx it was given; the reader goes by the bytes.
    EXPECT_EQ(ReadWorkbookFile(path).SheetCount(), 4);
}

// The seats and sheets are written, then LibreOffice converts: the busy cursor is up
// at every moment of both, and gone after, also after a failed conversion.
TEST_F(PrintMenuTest, AnXlsExportShowsTheBusyCursorForTheWholeWait)
{
    {
        FakeLibreOffice office(FakeLibreOffice::WaitsAtGate);
        const std::string path = dir.Str() + "oturma.xls";
        script.ThenPath(QString::fromStdString(path));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        TXlsWaitWatch watch(office, [this] { return form->Exporting(); });
        form->PrnBtn1->click();
        EXPECT_EQ(script.Count(DialogKind::Error), 0);
        EXPECT_EQ(watch.TicksConverting, 3);
        EXPECT_EQ(watch.BusyConverting, watch.TicksConverting);
        EXPECT_GT(watch.TicksExporting, watch.TicksConverting); // ticks while the sheets were written too
        EXPECT_EQ(watch.BusyExporting, watch.TicksExporting);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(ReadWorkbookFile(path).SheetCount(), 4);
    }
    // No LibreOffice: the failure is told, and the pointer is back.
    script.Clear();
    const std::string saved = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    std::filesystem::create_directory(dir.Str() + "bos");
    setenv("PATH", (dir.Str() + "bos").c_str(), 1);
    script.ThenPath(QString::fromStdString(dir.Str() + "ikinci.xls"));
    form->PrnBtn1->click();
    setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(script.Count(DialogKind::Error), 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(PrintMenuTest, AFolderThatCannotBeWrittenIsToldBeforeAnythingIsMade)
{
    FakeLibreOffice office;
    const std::string folder = dir.Str() + "yok";
    script.ThenPath(QString::fromStdString(folder + "/oturma.xls"));
    form->PrnBtn1->click();
    ASSERT_EQ(script.Count(DialogKind::Error), 1);
    const QString error = script.Texts(DialogKind::Error).front();
    EXPECT_TRUE(error.contains(QString::fromStdString("\"" + folder + "\" klasörüne yazılamıyor")))
        << error.toStdString();
    EXPECT_TRUE(office.Starts().empty());
    EXPECT_EQ(ExportCounter, 0); // not a seat was written
    EXPECT_TRUE(form->PrnBtn1->isEnabled());
    EXPECT_FALSE(form->Exporting());
}

TEST_F(PrintMenuTest, RendersWithItsCaptionWhole)
{
    form->StaticText12->setText(QStringLiteral("2999 öğrenci kaldı 12"));
    form->StaticText12->show();
    const QImage img = form->grab().toImage();
    EXPECT_EQ(img.size(), QSize(314, 231));
    if (const char* out = std::getenv("PELORIN_RENDER_DIR")) img.save(QString::fromUtf8(out) + "/printmenu.png");
    EXPECT_GE(form->Label1->x(), 0);
    EXPECT_LE(form->Label1->x() + form->Label1->width(), form->Edit1->x());
}
