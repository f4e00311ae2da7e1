// The exam timetable dialog ("SINAV ÇARŞAFI") and the exam list's "Yazdır"
// that opens it after saving all data; an ".xls" export holds the dialog until
// LibreOffice (a stand-in) has finished, with the window live and the busy
// cursor up meanwhile; the same busy cursor for the commission and invigilator
// workbook ("EXCELE AKTAR").

#include "test_exam_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <filesystem>

#include "ExamForm.h"
#include "ExamPrnForm.h"
#include "FakeLibreOffice.h"
#include "GozPrnForm.h"
#include "TempFolder.h"
#include "WorkbookReader.h"
#include "XlsWaitWatch.h"

namespace {

class ExamPrnFormTest : public ExamDialogTest {
protected:
    void SetUp() override
    {
        ExamDialogTest::SetUp();
        Exam(1).ExDate = EncodeDate(2026, 1, 10);
        Exam(2).ExDate = EncodeDate(2026, 1, 14);
        form_ = std::make_unique<TExamPrnForm>();
    }
    void TearDown() override
    {
        TExamPrnForm::SetDateChooser(nullptr);
        form_.reset();
        ExamDialogTest::TearDown();
    }
    std::unique_ptr<TExamPrnForm> form_;
    TempFolder out_;
};

} // namespace

TEST_F(ExamPrnFormTest, ActivationProposesTheDaysOfTheFirstAndLastExam)
{
    Show(*form_);
    EXPECT_EQ(form_->Edit1->text(), QStringLiteral("10.01.2026"));
    EXPECT_EQ(form_->Edit2->text(), QStringLiteral("14.01.2026"));
    ExamList.Clear();
    form_->hide();
    Show(*form_);
    EXPECT_EQ(form_->Edit2->text(), QStringLiteral("30.12.1899")); // no exams: day 0
}

TEST_F(ExamPrnFormTest, ExcelBtnWritesTheRangeOfTheEdits)
{
    Show(*form_);
    form_->Edit1->setText(QStringLiteral("14.01.2026"));
    const std::string path = out_.Str() + "carsaf.xlsx";
    Script().ThenPath(QString::fromStdString(path));
    form_->ExcelBtn->click();
    EXPECT_EQ(Script().Count(DialogKind::Error), 0);
    const TExcelWorkbook book = ReadWorkbookFile(path);
    EXPECT_EQ(book.SheetAt(1).Text(3, 2), "FİZİK");    // exam 1 (10.01) is outside the range
    EXPECT_EQ(Script().Count(DialogKind::Message), 0); // no message of its own on success
}

TEST_F(ExamPrnFormTest, AnUnreadableDateIsAnErrorAndWritesNothing)
{
    Show(*form_);
    form_->Edit2->setText(QStringLiteral("31.02.2026"));
    const std::string path = out_.Str() + "carsaf.xlsx";
    Script().ThenPath(QString::fromStdString(path));
    form_->ExcelBtn->click();
    ASSERT_EQ(Script().Count(DialogKind::Error), 1);
    EXPECT_TRUE(Script().Texts(DialogKind::Error).front().contains(QStringLiteral("31.02.2026")));
    EXPECT_FALSE(std::filesystem::exists(path));

    Script().Clear();
    Script().Then(mrCancel);
    form_->ExcelBtn->click(); // cancelled save dialog: nothing at all
    EXPECT_EQ(Script().Count(DialogKind::Error), 0);
}

TEST_F(ExamPrnFormTest, CalendarButtonsStartFromTheLastRangeNotTheEdits)
{
    Show(*form_);
    std::vector<TDate> starts;
    TExamPrnForm::SetDateChooser([&](TDate start) -> std::optional<TDate> {
        starts.push_back(start);
        return EncodeDate(2026, 2, 1);
    });
    form_->Edit1->setText(QStringLiteral("01.01.2030"));
    form_->SpeedButton2->click();
    EXPECT_EQ(form_->Edit1->text(), QStringLiteral("01.02.2026"));
    form_->SpeedButton1->click();
    EXPECT_EQ(form_->Edit2->text(), QStringLiteral("01.02.2026"));
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_DOUBLE_EQ(starts[0], EncodeDate(2026, 1, 10));
    EXPECT_DOUBLE_EQ(starts[1], EncodeDate(2026, 1, 14));

    TExamPrnForm::SetDateChooser([](TDate) -> std::optional<TDate> { return std::nullopt; });
    form_->SpeedButton1->click(); // cancelled: the edit keeps its text
    EXPECT_EQ(form_->Edit2->text(), QStringLiteral("01.02.2026"));
}

TEST_F(ExamPrnFormTest, YazdirSavesAllThenOpensTheTimetable)
{
    TExamForm list;
    Show(list);
    const std::string examFile = DataPath + "exam.plr2";
    std::filesystem::remove(examFile);
    bool savedBefore = false;
    int opened = 0;
    TExamForm::OpenExamTimetable = [&] {
        ++opened;
        savedBefore = std::filesystem::exists(examFile);
    };
    list.PrintBtn->click();
    TExamForm::OpenExamTimetable = nullptr;
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(savedBefore);
}

TEST_F(ExamPrnFormTest, RendersWithEveryCaptionWhole)
{
    Show(*form_);
    const QImage img = form_->grab().toImage();
    EXPECT_EQ(img.size(), QSize(275, 178));
    if (const char* out = std::getenv("PELORIN_RENDER_DIR")) img.save(QString::fromUtf8(out) + "/examprn.png");
    for (QPushButton* b : {form_->ExcelBtn, form_->CloseBtn})
        EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()) + 12, b->width()) << b->text().toStdString();
}

// The stand-in LibreOffice waits at its gate until the poll has looked at the window,
// which it can only do while the conversion is waited for with the event loop running.
TEST_F(ExamPrnFormTest, AnXlsExportRefusesClosingAndASecondExportUntilItEnds)
{
    Show(*form_);
    FakeLibreOffice office(FakeLibreOffice::WaitsAtGate);
    const std::string path = out_.Str() + "carsaf.xls";
    Script().ThenPath(QString::fromStdString(path));
    bool looked = false, held = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, form_.get(), [&] {
        if (looked || office.Starts().empty()) return;
        looked = true;
        form_->ExcelBtnClick(); // refused: no second save dialog
        form_->reject();        // refused: the export goes on
        held =
            form_->Exporting() && form_->isVisible() && !form_->ExcelBtn->isEnabled() && !form_->CloseBtn->isEnabled();
        poll.stop();
        office.OpenGateWaiting();
    });
    poll.start();
    form_->ExcelBtn->click();
    EXPECT_TRUE(looked);
    EXPECT_TRUE(held);
    EXPECT_EQ(Script().Count(DialogKind::SaveFile), 1);
    EXPECT_EQ(Script().Count(DialogKind::Error), 0);
    EXPECT_TRUE(form_->ExcelBtn->isEnabled());
    EXPECT_FALSE(form_->Exporting());
    EXPECT_EQ(ReadWorkbookFile(path).SheetCount(), 1); // the stand-in's ".xls" is the .xlsx it got

    Script().Clear();
    Script().ThenPath(QString::fromStdString(out_.Str() + "yok/carsaf.xls"));
    form_->ExcelBtn->click();
    ASSERT_EQ(Script().Count(DialogKind::Error), 1);
    EXPECT_TRUE(Script().Texts(DialogKind::Error).front().contains(QStringLiteral("klasörüne yazılamıyor")));
    EXPECT_EQ(office.Starts().size(), 1u); // the second export never reached LibreOffice
}

// The whole ".xls" wait, from the first sheet to the end of LibreOffice's conversion,
// under the busy cursor, and the pointer back after it.
TEST_F(ExamPrnFormTest, AnXlsExportShowsTheBusyCursorForTheWholeWait)
{
    Show(*form_);
    FakeLibreOffice office(FakeLibreOffice::WaitsAtGate);
    const std::string path = out_.Str() + "carsaf.xls";
    Script().ThenPath(QString::fromStdString(path));
    TXlsWaitWatch watch(office, [this] { return form_->Exporting(); });
    form_->ExcelBtn->click();
    EXPECT_EQ(Script().Count(DialogKind::Error), 0);
    EXPECT_EQ(watch.TicksConverting, 3);
    EXPECT_EQ(watch.BusyConverting, watch.TicksConverting);
    EXPECT_EQ(watch.BusyExporting, watch.TicksExporting);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(ReadWorkbookFile(path).SheetCount(), 1);
}

TEST_F(ExamPrnFormTest, TheCommissionWorkbookShowsTheBusyCursorForTheWholeXlsWait)
{
    TGozPrnForm goz;
    goz.exam_no = 1;
    Show(goz);
    auto* excel = goz.findChild<QPushButton*>(QStringLiteral("ExcelBtn"));
    ASSERT_NE(excel, nullptr);
    FakeLibreOffice office(FakeLibreOffice::WaitsAtGate);
    const std::string path = out_.Str() + "gorevliler.xls";
    Script().ThenPath(QString::fromStdString(path));
    TXlsWaitWatch watch(office, [&goz] { return goz.Exporting(); });
    excel->click();
    EXPECT_EQ(Script().Count(DialogKind::Error), 0) << Script().Texts(DialogKind::Error).join(' ').toStdString();
    EXPECT_EQ(watch.TicksConverting, 3);
    EXPECT_EQ(watch.BusyConverting, watch.TicksConverting);
    EXPECT_EQ(watch.BusyExporting, watch.TicksExporting);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(goz.Exporting());
    EXPECT_TRUE(std::filesystem::exists(path));
}
