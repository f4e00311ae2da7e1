// The print menu, the preview window, its settings and notes, and printing to
// PDF files when no printer is installed (the test machine has none).

#include "DataSetFixture.h"
#include "SmallSchool.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableView>
#include <QThread>
#include <QTimer>

#include <cups/cups.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <functional>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AppForms.h"
#include "CommitBatch.h"
#include "CupsPrintQueue.h"
#include "DialogScript.h"
#include "FileUtil.h"
#include "IOFiles.h"
#include "LogCapture.h"
#include "NoteForm.h"
#include "OwnCups.h"
#include "OptionRec.h"
#include "PlrPrnForm.h"
#include "PreviewForm.h"
#include "PrintDialogLimits.h"
#include "PrintJobs.h"
#include "PrintQueue.h"
#include "PrnChForm.h"
#include "ShownPrintDialog.h"
#include "SteppedChild.h"
#include "TableForm.h"

namespace {

// Exercises the print menu, the preview window, its range and notes dialogs, and the two ways of
// printing: PDF files in a chosen folder, or jobs handed to a print queue. A scripted dialog
// answerer replies to every form, message and folder chooser in the order the code asks, so no
// test waits on a modal loop. The fixture builds a small school, creates each form and points its
// global at it, then clears the globals before freeing the forms. Tests open the preview by
// setting the kind and exam before showing it and select grid rows by one-based number. Tests that
// need a real queue start a print server of their own and skip when it, or Qt, cannot see the
// queue.
class PreviewFormTest : public DataSetFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, so the data can be loaded and the school built on top
        // of it.
        DataSetFixture::SetUp();
        IO.LoadAll();
        BuildSmallSchool();
        // Exam 1 is given a date and an hour, so the documents printed for it have both to show.
        small_school::Exam(1).ExDate = 46000;
        small_school::Exam(1).ExHour.Set("09:00");
        // A heading and a signer's name are set here; the entry-card PDF test later looks for the
        // heading in the page text.
        OptionRec.Header3.Set("DENEME ANADOLU LİSESİ");
        OptionRec.SignName1.Set("AHMET YILMAZ");
        // The script is created before any form; tests queue their answers on it through Script().
        script_ = std::make_unique<TDialogScript>();
        note_ = std::make_unique<TNoteForm>();
        // Each form is owned by a unique_ptr of the fixture, and its global is pointed at it,
        // because the forms reach one another through these globals (the menu test reads NoteForm
        // and PreviewForm through them).
        NoteForm = note_.get();
        range_ = std::make_unique<TPrnChForm>();
        PrnChForm = range_.get();
        preview_ = std::make_unique<TPreviewForm>();
        PreviewForm = preview_.get();
        // With no printer reported, the print button goes the PDF-folder way; tests that need the
        // print dialog switch this to true.
        preview_->PrinterAvailable = [] { return false; };
        menu_ = std::make_unique<TPlrPrnForm>();
        PlrPrnForm = menu_.get();
        // Kind 0 at the start, so no test inherits the document kind of an earlier one.
        PrintKind = 0;
    }

    // Clears the globals before freeing their forms, so nothing can reach a freed form through
    // them, then frees the forms and the script before the base fixture.
    void TearDown() override
    {
        PlrPrnForm = nullptr;
        PreviewForm = nullptr;
        PrnChForm = nullptr;
        NoteForm = nullptr;
        menu_.reset();
        preview_.reset();
        range_.reset();
        note_.reset();
        script_.reset();
        DataSetFixture::TearDown();
    }

    // Opens the preview for a kind (as the print menu does) without a modal loop.
    void OpenPreview(int kind, int examNo = 1)
    {
        // Kind and exam are set before show(), since the preview is checked for its list right
        // after showing; processEvents lets the show handling run.
        PrintKind = kind;
        preview_->exam_no = examNo;
        preview_->show();
        QApplication::processEvents();
    }

    void SelectRow(int row)
    {
        // Rows are one-based for callers: SelectRow(6) makes model row 5, column 0, current.
        preview_->Grid1->setCurrentIndex(preview_->Grid1->model()->index(row - 1, 0));
        QApplication::processEvents();
    }

    // Answers the range dialog with the option and the folder chooser with a new folder.
    QString ScriptPdfPrint(int range, const std::string& name = "pdf")
    {
        // Queues the three answers in the order the print button asks: the range form with the
        // given option, the folder chooser, then the closing message.
        Script().OnForm(QStringLiteral("PrnChForm"), [range](QDialog& f) {
            static_cast<TPrnChForm&>(f).SetItemIndex(range);
            return mrOk;
        });
        // The folder lies under the fixture's root and is made here, so it exists when the chooser
        // returns it.
        const std::string dir = root_.Str() + name;
        ForceDirs(dir);
        Script().ThenPath(QString::fromStdString(dir));
        Script().Then(mrOk); // the closing message
        return QString::fromStdString(dir);
    }

    // Regular files only, sorted by name, so comparisons with expected lists do not depend on
    // directory order; a leftover temporary file shows up as an extra entry.
    static QStringList Files(const QString& dir) { return QDir(dir).entryList(QDir::Files, QDir::Name); }

    TDialogScript& Script() { return *script_; }

    std::unique_ptr<TDialogScript> script_;
    std::unique_ptr<TNoteForm> note_;
    std::unique_ptr<TPrnChForm> range_;
    std::unique_ptr<TPreviewForm> preview_;
    std::unique_ptr<TPlrPrnForm> menu_;
};

// ---- Print menu -------------------------------------------------------------------

TEST_F(PreviewFormTest, MenuButtonsSetKindNoteSetAndNotesButton)
{
    // What the preview saw each time the menu opened it: the kind, the notes set, whether the
    // notes button was enabled and the exam.
    struct Seen {
        int kind, noteSet;
        bool notes;
        int exam;
    };
    std::vector<Seen> seen;
    // Each opening of the preview records its state and is answered with cancel, so the four
    // clicks below give four records.
    Script().OnForm(QStringLiteral("PreviewForm"), [&](QDialog&) {
        seen.push_back({PrintKind, NoteForm->no, PreviewForm->NoteBtn->isEnabled(), PreviewForm->exam_no});
        return mrCancel;
    });
    // The menu's exam number must reach every preview it opens.
    menu_->exam_no = 2;
    menu_->show();
    QApplication::processEvents();
    // Click order and the kinds seen: SpeedButton1 opens kind 2 with notes set 1, PrnBtn2 kind 1
    // without notes, SpeedButton2 kind 3 with set 3, SpeedButton3 kind 4 with set 2.
    for (QPushButton* b : {menu_->SpeedButton1, menu_->PrnBtn2, menu_->SpeedButton2, menu_->SpeedButton3}) b->click();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].kind, 2);
    EXPECT_EQ(seen[0].noteSet, 1);
    EXPECT_TRUE(seen[0].notes);
    EXPECT_EQ(seen[1].kind, 1);
    EXPECT_FALSE(seen[1].notes); // entry cards after the programme: no notes
    EXPECT_EQ(seen[2].kind, 3);
    EXPECT_EQ(seen[2].noteSet, 3);
    EXPECT_TRUE(seen[2].notes);
    EXPECT_EQ(seen[3].kind, 4);
    EXPECT_EQ(seen[3].noteSet, 2);
    for (const Seen& s : seen) EXPECT_EQ(s.exam, 2);
    menu_->hide();
}

TEST_F(PreviewFormTest, DutyLettersWithoutAnyDutyOpenNothingAndTheOtherDocumentsSaySo)
{
    // With these two fields zeroed on every exam, the duty-letter button opens neither the preview
    // nor any message.
    for (ExamType& e : ExamList) {
        e.RX = 0;
        e.CX = 0;
    }
    menu_->SpeedButton3->click();
    EXPECT_EQ(Script().Count(DialogKind::Form), 0);
    EXPECT_EQ(Script().Count(DialogKind::Message), 0);

    // The seating and exam-paper buttons each say, in one message, that their document has nothing
    // to open.
    menu_->SpeedButton4->click();
    menu_->SpeedButton5->click();
    const QStringList texts = Script().Texts(DialogKind::Message);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("Oturma planı")));
    EXPECT_TRUE(texts[1].contains(QStringLiteral("Sınav kağıtları")));

    int opened = 0;
    // Once the seating-workbook opener is replaced, the seating button calls it with the menu's
    // exam number, here 2.
    menu_->OpenSeatingWorkbook = [&](int exam) { opened = exam; };
    menu_->exam_no = 2;
    menu_->SpeedButton4->click();
    EXPECT_EQ(opened, 2);
}

// ---- Lists and settings --------------------------------------------------------------

TEST_F(PreviewFormTest, EachKindListsItsItems)
{
    // A fifth teacher without any duty, so kind 4 can be seen to list only the four teachers that
    // have one.
    small_school::AddTeacher(5, "BOŞTA ÖĞRETMEN");
    small_school::Finish();
    const struct {
        int kind;
        int rows;
        QString heading;
    } cases[] = {
        {1, 6, QStringLiteral("Öğ.No")}, // the entries of exam 1
        {2, 6, QStringLiteral("Öğ.No")}, // every student
        {3, 3, QStringLiteral("Sınıfın Adı")},
        {4, 4, QStringLiteral("Branşı")}, // the teacher without a duty is left out
    };
    // For each kind the shown rows, the page model's item count, the second column's heading and
    // an enabled print button are checked; the preview is hidden before the next kind opens.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        OpenPreview(c.kind);
        EXPECT_EQ(preview_->CurrentView().HasRows, c.rows);
        EXPECT_EQ(preview_->Pages.ItemCount(), c.rows);
        EXPECT_EQ(preview_->Grid1->model()->headerData(1, Qt::Horizontal).toString(), c.heading);
        EXPECT_TRUE(preview_->PrintBtn->isEnabled());
        preview_->hide();
    }
    // After the kind-4 pass, slot 4 of te_obj.Items holds 4.
    EXPECT_EQ(preview_->te_obj.Items[4], 4);
}

TEST_F(PreviewFormTest, AListLongerThanTheGridSaysSo)
{
    // Six students exist already, so adding numbers 7 up to MaxViewRows + 1 makes the list exactly
    // one longer than the grid holds.
    for (int s = 7; s <= MaxViewRows + 1; ++s) small_school::AddStudent(s, 1, "ÖĞRENCİ " + std::to_string(s));
    small_school::Finish();
    OpenPreview(2);
    // The view is capped at MaxViewRows, and one warning is raised about it.
    EXPECT_EQ(preview_->CurrentView().HasRows, MaxViewRows);
    EXPECT_EQ(Script().Texts(DialogKind::Warning),
              QStringList{QStringLiteral("Listede yalnız ilk 5000 kayıt gösteriliyor ve yazdırılabiliyor.")});
    preview_->hide();
}

TEST_F(PreviewFormTest, PreviewDrawsAVirtualA4SheetAndAnEmptyListDisablesPrinting)
{
    OpenPreview(1);
    const QImage& img = preview_->PreviewImage();
    // The preview image holds the page in its top-left quarter; w and h are the page's size in
    // pixels, the rest is grey background.
    const int w = img.width() / 2, h = img.height() / 2;
    // A4 on a 96 dpi form in the proportion of the printer's page, not taller.
    const double printed = static_cast<double>(preview_->Printer().height()) / preview_->Printer().width();
    // The drawn page keeps the printer page's height-to-width ratio within 0.005, and that ratio
    // is within 0.03 of A4's 297/210, about 1.414.
    EXPECT_NEAR(static_cast<double>(h) / w, printed, 0.005);
    EXPECT_NEAR(printed, 297.0 / 210.0, 0.03);
    EXPECT_EQ(preview_->Pages.PageWidth, preview_->Printer().width());
    EXPECT_EQ(preview_->Pages.PageHeight, preview_->Printer().height());
    // Just right of the page the pixel is the 0xC0 grey background; just inside its bottom-right
    // corner it is white paper.
    EXPECT_EQ(img.pixelColor(w + 5, 5), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(img.pixelColor(w - 2, h - 2), QColor(Qt::white));
    // Every second pixel of the page quarter is sampled; more than 100 dark ones show the cards
    // were drawn.
    int dark = 0;
    for (int y = 0; y < h; y += 2)
        for (int x = 0; x < w; x += 2) dark += qGray(img.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(dark, 100); // the cards are drawn
    preview_->hide();

    // Exam 7 has no entries, so its card list is empty and the print button is disabled.
    small_school::AddExam(7, "BOŞ SINAV");
    OpenPreview(1, 7);
    EXPECT_EQ(preview_->CurrentView().HasRows, 0);
    EXPECT_FALSE(preview_->PrintBtn->isEnabled());
    // Called directly because the button is disabled: it warns and opens no range form.
    preview_->PrintBtnClick();
    EXPECT_EQ(Script().Texts(DialogKind::Warning), QStringList{QStringLiteral("Yazdırılacak bir kayıt yok.")});
    EXPECT_EQ(Script().Count(DialogKind::Form), 0);
    preview_->hide();
}

TEST_F(PreviewFormTest, ApplyStoresScalesAndDoublePrintOnlyAndWritesTheOptionsFile)
{
    OpenPreview(4);
    // The scales and the double-print flag are stored for kind 4 only; kind 2's vertical scale
    // stays 100.
    preview_->SpinEdit1->setValue(150);
    preview_->SpinEdit2->setValue(200);
    preview_->CheckBox2->setChecked(false);
    // A margin of 99 is not kept: the record gets 10, and 10 is written back into the edit.
    preview_->Edit3->setText(QStringLiteral("99"));
    preview_->ApplyBtn->click();
    EXPECT_EQ(OptionRec.HorzScale(4), 150);
    EXPECT_EQ(OptionRec.VertScale(4), 200);
    EXPECT_EQ(OptionRec.DoublePrint(4), 0);
    EXPECT_EQ(OptionRec.LeftMargin(4), 10);
    EXPECT_EQ(preview_->Edit3->text(), QStringLiteral("10"));
    EXPECT_EQ(OptionRec.VertScale(2), 100);

    // The options file is read back raw: its size must be OptionRecSize exactly.
    std::string bytes;
    ASSERT_EQ(ReadFileBytes(DataPath + "option.plr2", bytes), ReadResult::Ok);
    ASSERT_EQ(bytes.size(), OptionRecSize);
    Int32 v = 0;
    // Four 4-byte steps past offset 552 the file must hold 200, the vertical scale just applied to
    // kind 4; one byte per kind past 1019 must hold the double-print flag 0.
    std::memcpy(&v, bytes.data() + 552 + 4 * 4, 4);
    EXPECT_EQ(v, 200);
    EXPECT_EQ(bytes[1019 + 4], 0);
    preview_->hide();
}

TEST_F(PreviewFormTest, NotesReachTheFileThroughTheNotesButton)
{
    // 150 copies of one letter, the length the second note edit takes.
    const QString longLine(150, QChar(0x011E)); // "Ğ" is one byte in the data files
    // The notes form is shown, filled and confirmed with its own OK button, and its modal result
    // is returned as the script's answer.
    Script().OnForm(QStringLiteral("NoteForm"), [&](QDialog& f) {
        auto& form = static_cast<TNoteForm&>(f);
        form.show();
        form.Edits[0]->setText(QStringLiteral("Kimlik kartınızı getiriniz."));
        // Five more letters are typed past the limit; only the first 150 reach the option record.
        form.Edits[1]->setText(longLine + QStringLiteral("fazla"));
        form.OkBtn->click();
        return form.ModalResult();
    });
    PlrPrnForm->SpeedButton3->setEnabled(true);
    // The notes form edits set 2, which is read back below as Notes(2, n).
    NoteForm->no = 2;
    OpenPreview(4);
    preview_->NoteBtn->click();
    EXPECT_EQ(OptionRec.Notes(2, 1).Get(), "Kimlik kartınızı getiriniz.");
    EXPECT_EQ(QString::fromStdString(OptionRec.Notes(2, 2).Get()), longLine); // the edit takes no more
    // Reloading the options from disk shows the note reached the file, not just memory.
    IO.LoadOption();
    EXPECT_EQ(OptionRec.Notes(2, 1).Get(), "Kimlik kartınızı getiriniz.");

    // Cancel keeps the lines; the preview still writes the file.
    Script().OnForm(QStringLiteral("NoteForm"), [](QDialog& f) {
        auto& form = static_cast<TNoteForm&>(f);
        form.show();
        form.Edits[0]->setText(QStringLiteral("değişmemeli"));
        form.CancelBtn->click();
        return form.ModalResult();
    });
    preview_->NoteBtn->click();
    EXPECT_EQ(OptionRec.Notes(2, 1).Get(), "Kimlik kartınızı getiriniz.");
    preview_->hide();
}

TEST_F(PreviewFormTest, DoubleClickOnTheFontCaptionAsksBeforeRestoringTheDefaults)
{
    // A note and a font size are set, so a restore of the defaults can be seen.
    OptionRec.Notes(3, 1).Set("Not");
    OptionRec.FontSize(1) = 12;
    OpenPreview(1);
    // One double-click event is built and sent twice, once per answer.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    // The restore question answered with cancel leaves the note and the font size untouched.
    Script().Then(mrCancel);
    QApplication::sendEvent(preview_->StaticText3, &dbl);
    EXPECT_EQ(Script().Count(DialogKind::Ask), 1);
    EXPECT_EQ(OptionRec.Notes(3, 1).Get(), "Not");
    EXPECT_EQ(OptionRec.FontSize(1), 12);

    // Answered with OK: the note is emptied, the font goes back to size 8 and Arial, and reloading
    // the file still gives 8.
    Script().Then(mrOk);
    QApplication::sendEvent(preview_->StaticText3, &dbl);
    EXPECT_TRUE(OptionRec.Notes(3, 1).Empty());
    EXPECT_EQ(OptionRec.FontSize(1), 8);
    EXPECT_EQ(OptionRec.FontName(1).Get(), "Arial");
    IO.LoadOption();
    EXPECT_EQ(OptionRec.FontSize(1), 8);
    preview_->hide();
}

// ---- Printing --------------------------------------------------------------------------

struct JobCase {
    // Range is the range dialog's option, Row the one-based selected row, Files the names expected
    // in the folder.
    const char* Name;
    int Kind, Range, Row;
    QStringList Files;
};

// gtest prints a case by its name alone.
void PrintTo(const JobCase& c, std::ostream* os) { *os << c.Name; }

class PreviewPrintTest : public PreviewFormTest, public ::testing::WithParamInterface<JobCase> {};

// One PDF per job in the chosen folder, and the folder chooser is asked exactly once.
TEST_P(PreviewPrintTest, EachJobBecomesOnePdfFile)
{
    const JobCase& c = GetParam();
    OpenPreview(c.Kind);
    SelectRow(c.Row);
    const QString dir = ScriptPdfPrint(c.Range);
    preview_->PrintBtn->click();
    EXPECT_EQ(Files(dir), c.Files);
    EXPECT_EQ(Script().Count(DialogKind::Directory), 1);
    preview_->hide();
}

// As the cases show, option 0 prints the selected item, 1 from it to the end and 2 everything.
// Entry cards go four to a file, so six entries give 0001-0004 and 0005-0006, and row 6 alone
// gives the second file.
INSTANTIATE_TEST_SUITE_P(
    Jobs, PreviewPrintTest,
    ::testing::Values(JobCase{"CardsAll",
                              1,
                              2,
                              3,
                              {QStringLiteral("Giriş Kartları 0001-0004.pdf"),
                               QStringLiteral("Giriş Kartları 0005-0006.pdf")}},
                      JobCase{"CardsSelectionRow6", 1, 0, 6, {QStringLiteral("Giriş Kartları 0005-0006.pdf")}},
                      JobCase{"ProgrammesFromRow5",
                              2,
                              1,
                              5,
                              {QStringLiteral("Öğrenci Programı 0005 EMRE ERDEM.pdf"),
                               QStringLiteral("Öğrenci Programı 0006 FATMA GÜNEŞ.pdf")}},
                      JobCase{"ClassSelection", 3, 0, 2, {QStringLiteral("Sınıf Programı 0002 9-B.pdf")}},
                      JobCase{"LettersFromRow4", 4, 1, 4, {QStringLiteral("Görev Çizelgesi 0004 LEYLA UÇAR.pdf")}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PreviewFormTest, WithAPrinterThePrintDialogIsAskedFirst)
{
    // With a printer, the print dialog follows the range form.
    preview_->PrinterAvailable = [] { return true; };
    OpenPreview(3);
    SelectRow(1);
    Script().OnForm(QStringLiteral("PrnChForm"), [](QDialog& f) {
        static_cast<TPrnChForm&>(f).SetItemIndex(PrintRange::Selection);
        return mrOk;
    });
    // Cancelling the print dialog ends the run: two requests in all, and no folder chooser.
    Script().Then(mrCancel); // the print dialog cancelled: nothing more
    preview_->PrintBtn->click();
    ASSERT_EQ(Script().Requests().size(), 2u);
    EXPECT_EQ(Script().Requests()[1].Name, QStringLiteral("PrintDialog"));
    EXPECT_EQ(Script().Count(DialogKind::Directory), 0);

    // The dialog chose a file: the jobs go to PDF files in that file's folder.
    const std::string dir = root_.Str() + "dosya";
    ForceDirs(dir);
    preview_->Printer().setOutputFormat(QPrinter::PdfFormat);
    preview_->Printer().setOutputFileName(QString::fromStdString(dir + "/baski.pdf"));
    Script().Then(mrOk);
    Script().Then(mrOk); // the closing message
    preview_->PrintBtn->click();
    EXPECT_EQ(Files(QString::fromStdString(dir)), QStringList{QStringLiteral("Sınıf Programı 0001 9-A.pdf")});
    EXPECT_EQ(Script().Count(DialogKind::Directory), 0);
    preview_->hide();
}

// A print queue as the printing system shows it: it takes the first `accepts`
// jobs, then refuses, either saying so before a job (stopped, not accepting) or
// by turning the job down once it is handed over. Records the jobs' names.
class TStandInQueue : public TPrintQueue {
public:
    // Never takes every job; BeforeJob refuses when asked before a job; AfterJob turns a job down
    // once handed over.
    enum class Way { Never, BeforeJob, AfterJob };
    // Keeps a reference to the printer to read each handed job's document name; the printer must
    // outlive the queue.
    TStandInQueue(QPrinter& printer, int accepts, Way way) : printer_(printer), accepts_(accepts), way_(way) {}

    // Counts every question. With BeforeJob and accepts 2, the question before the third job sees
    // two names and refuses.
    QString Refusal(const QString&) override
    {
        ++asked;
        return way_ == Way::BeforeJob && static_cast<int>(Names.size()) >= accepts_
                   ? QStringLiteral("\"Ofis\" yazıcısı iş kabul etmiyor.")
                   : QString();
    }
    // Records the job's name before deciding, so a refused job is still among Names. With AfterJob
    // and accepts 2, the third job makes three names, passes 2 and is refused.
    QString JobRefusal(const QString&) override
    {
        Names.push_back(printer_.docName());
        return way_ == Way::AfterJob && static_cast<int>(Names.size()) > accepts_
                   ? QStringLiteral("\"Ofis\" yazıcısı işi kabul etmedi (queue stopped).")
                   : QString();
    }

    // Names of the jobs handed over, in order; asked counts the questions before jobs.
    QStringList Names;
    int asked = 0;

private:
    QPrinter& printer_;
    int accepts_;
    Way way_;
};

struct QueueCase {
    const char* Name;
    TStandInQueue::Way Way;
    int Accepts;
    int Handed;       // jobs handed to the queue
    const char* Says; // in the error, or the closing word when every job went out
};

void PrintTo(const QueueCase& c, std::ostream* os) { *os << c.Name; }

class PreviewQueueTest : public PreviewFormTest, public ::testing::WithParamInterface<QueueCase> {};

TEST_P(PreviewQueueTest, ARefusedJobStopsTheRunAndSaysHowManyPagesWentOut)
{
    const QueueCase& c = GetParam();
    OpenPreview(2);
    // The printer stands for a queue: each job is drawn into one spool file.
    preview_->Printer().setOutputFormat(QPrinter::PdfFormat);
    preview_->Printer().setOutputFileName(
        QDir(QString::fromStdString(root_.Str())).filePath(QStringLiteral("kuyruk.pdf")));
    auto queue = std::make_unique<TStandInQueue>(preview_->Printer(), c.Accepts, c.Way);
    TStandInQueue& q = *queue;
    // The preview takes ownership of the queue; q stays valid because the preview keeps it until
    // the test ends.
    preview_->Queue = std::move(queue);
    // One answer for the closing message, used only when every job goes out.
    Script().Then(mrOk); // a closing word, if any
    const std::vector<int> rows{1, 2, 3, 4};
    QString error;
    try {
        // A refused job ends the run with an exception whose text is the error shown to the user.
        preview_->PrintRows(rows, QString());
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    const QString says = QString::fromUtf8(c.Says);
    if (c.Way == TStandInQueue::Way::Never) {
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(Script().Texts(DialogKind::Message), QStringList{says});
    } else {
        EXPECT_TRUE(error.contains(says)) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("Ofis"))) << error.toStdString(); // the printing system's word
        EXPECT_EQ(Script().Count(DialogKind::Message), 0);
    }
    EXPECT_GE(q.asked, 1); // the printer was asked before the first job
    // Every job handed over is named for what it holds.
    const QStringList names{
        QStringLiteral("Öğrenci Programı 0001 ALİ ARSLAN"), QStringLiteral("Öğrenci Programı 0002 AYŞE BULUT"),
        QStringLiteral("Öğrenci Programı 0003 CEM ÇELİK"), QStringLiteral("Öğrenci Programı 0004 DENİZ DOĞAN")};
    // Exactly the first Handed names, in the order the rows were printed.
    EXPECT_EQ(q.Names, names.mid(0, c.Handed));
    preview_->hide();
}

// Cases: every job taken gives "4 sayfa"; refusing from the start sends 0 of 4; refusing before
// the third job sends 2; turning the third job down hands over 3 but counts 2 of 4.
INSTANTIATE_TEST_SUITE_P(Queues, PreviewQueueTest,
                         ::testing::Values(QueueCase{"TakesEveryJob", TStandInQueue::Way::Never, 4, 4,
                                                     "4 sayfa yazıcı kuyruğuna gönderildi."},
                                           QueueCase{"NotAcceptingFromTheStart", TStandInQueue::Way::BeforeJob, 0, 0,
                                                     "Yazdırma durduruldu: 0 / 4 sayfa yazıcı kuyruğuna gönderildi."},
                                           QueueCase{"StopsAcceptingAfterTwoJobs", TStandInQueue::Way::BeforeJob, 2, 2,
                                                     "Yazdırma durduruldu: 2 / 4 sayfa yazıcı kuyruğuna gönderildi."},
                                           QueueCase{"TurnsDownTheThirdJob", TStandInQueue::Way::AfterJob, 2, 3,
                                                     "Yazdırma durduruldu: 2 / 4 sayfa yazıcı kuyruğuna gönderildi."}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PreviewFormTest, EachJobIsNamedForTheDocumentAndWhomItIsFor)
{
    OpenPreview(1);
    // Row 6 lies on the card page for entries 5 and 6, so the job name spans that page with both
    // names and the exam in parentheses.
    EXPECT_EQ(preview_->JobName(6),
              QStringLiteral("Giriş Kartları 0005-0006 EMRE ERDEM - FATMA GÜNEŞ (1. YAZILI MATEMATİK)"));
    OpenPreview(2);
    EXPECT_EQ(preview_->JobName(5), QStringLiteral("Öğrenci Programı 0005 EMRE ERDEM"));
    OpenPreview(3);
    EXPECT_EQ(preview_->JobName(2), QStringLiteral("Sınıf Programı 0002 9-B"));
    OpenPreview(4);
    // Only the prefix is checked for a duty letter; the rest of its name is not fixed here.
    EXPECT_FALSE(preview_->JobName(1).isEmpty());
    EXPECT_TRUE(preview_->JobName(1).startsWith(QStringLiteral("Görev Çizelgesi 0001 ")))
        << preview_->JobName(1).toStdString();
    preview_->hide();
}

TEST_F(PreviewFormTest, TheShownPrintDialogOffersNoPageRangePageSetOrOrderForEveryPrinter)
{
    // With a print server of its own where it can start one, else with the file entries alone.
    std::string noServer;
    // Starts a print server with a queue when it can; a null result means the test goes on with
    // the dialog's file entries alone.
    const auto cups = TOwnCupsWithQueue::Start(root_.Str() + "cups/", QStringLiteral("Ofis"), noServer);
    if (cups) {
        ASSERT_TRUE(cups->Up());
        ASSERT_TRUE(cups->QueueAdded()) << cups->Failure();
        cups->UseFor(preview_->Printer());
    }
    // Qt's own dialog, as this Qt shows it: the page choices are there.
    {
        // Qt's dialog, unchanged, must show the page choices with its options pane open; otherwise
        // the checks below would prove nothing, and the failure says so.
        QPrintDialog plain(&preview_->Printer(), preview_.get());
        ShowWithOptions(plain);
        ASSERT_TRUE(plain.findChild<QWidget*>(QStringLiteral("copies"))->isVisible()); // the options pane is open
        EXPECT_FALSE(OfferedPageChoices(plain).isEmpty()) << "this Qt hides them itself";
        plain.reject();
    }
    QPrintDialog dialog(&preview_->Printer(), preview_.get());
    // The dialog as the preview sets it up.
    TPreviewForm::SetUpPrintDialog(dialog);
    ShowWithOptions(dialog);
    QWidget* copies = dialog.findChild<QWidget*>(QStringLiteral("copies"));
    ASSERT_NE(copies, nullptr);
    auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
    ASSERT_NE(printers, nullptr);
    int checked = 0;
    // Every printer of the list, also after going from one to another and back.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = printers->count() - 1; i >= 0; --i) {
            if (printers->itemText(i).isEmpty()) continue; // the separator
            printers->setCurrentIndex(i);
            QApplication::processEvents();
            EXPECT_TRUE(copies->isVisible() && copies->isEnabled()) << printers->itemText(i).toStdString();
            EXPECT_EQ(OfferedPageChoices(dialog), QStringList()) << printers->itemText(i).toStdString();
            ++checked;
        }
    // At least one entry per pass without a server gives 2; with the server at least two entries
    // per pass give 4.
    EXPECT_GE(checked, cups ? 4 : 2);
    dialog.reject();
    // Shown again: still nothing to choose.
    ShowWithOptions(dialog);
    EXPECT_EQ(OfferedPageChoices(dialog), QStringList());
    dialog.reject();
}

struct PageChoiceCase {
    const char* Name;
    std::function<void(QPrinter&)> Set;
    bool SelectsPage;
};

void PrintTo(const PageChoiceCase& c, std::ostream* os) { *os << c.Name; }

class PageChoiceTest : public PreviewFormTest, public ::testing::WithParamInterface<PageChoiceCase> {};

// A page choice left on the printer leaves a one-page job empty or not, and
// after the reset before each job every job prints its page.
TEST_P(PageChoiceTest, AOnePageJobKeepsItsPageAfterTheReset)
{
    QPrinter& printer = preview_->Printer();
    GetParam().Set(printer);
    EXPECT_EQ(JobSelectsItsPage(printer), GetParam().SelectsPage);
    ResetPageChoice(printer);
    EXPECT_TRUE(JobSelectsItsPage(printer));
    EXPECT_EQ(printer.printRange(), QPrinter::AllPages);
    EXPECT_EQ(printer.pageOrder(), QPrinter::FirstPageFirst);
}

// Pages 2 to 3 leave page 1 out, so a one-page job prints nothing; pages 1 and 5 include it;
// last-page-first still prints the single page.
INSTANTIATE_TEST_SUITE_P(Choices, PageChoiceTest,
                         ::testing::Values(PageChoiceCase{"Nothing", [](QPrinter&) {}, true},
                                           PageChoiceCase{"FromTwoToThree",
                                                          [](QPrinter& p) {
                                                              p.setPrintRange(QPrinter::PageRange);
                                                              p.setFromTo(2, 3);
                                                          },
                                                          false},
                                           PageChoiceCase{"PagesOneAndFive",
                                                          [](QPrinter& p) {
                                                              p.setPrintRange(QPrinter::PageRange);
                                                              QPageRanges r;
                                                              r.addPage(1);
                                                              r.addPage(5);
                                                              p.setPageRanges(r);
                                                          },
                                                          true},
                                           PageChoiceCase{"LastPageFirst",
                                                          [](QPrinter& p) { p.setPageOrder(QPrinter::LastPageFirst); },
                                                          true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A printer whose print engine keeps every property it is given, as Qt's CUPS
// engine does, the job's CUPS options among them: the page choices that Qt's
// own dialog leaves on a printer ("page-set", "page-ranges", "outputorder") are
// put on it here without a print server.
class TOptionsKeptEngine : public QPrintEngine {
public:
    void setProperty(PrintEnginePropertyKey key, const QVariant& value) override { properties_[key] = value; }
    QVariant property(PrintEnginePropertyKey key) const override
    {
        const auto found = properties_.find(key);
        return found != properties_.end() ? found->second : QVariant();
    }
    bool newPage() override { return false; }
    bool abort() override { return false; }
    int metric(QPaintDevice::PaintDeviceMetric) const override { return 0; }
    QPrinter::PrinterState printerState() const override { return QPrinter::Idle; }

private:
    std::map<int, QVariant> properties_;
};

class TStandInQueuePrinter : public QPrinter {
public:
    // Installs the member engine as the print engine with no paint engine; the engine lives and
    // dies with the printer.
    TStandInQueuePrinter() { setEngines(&engine_, nullptr); }
    // The key under which Qt's CUPS engine keeps the job's options ("name", "value", ...).
    static constexpr auto CupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);
    // Options are set and read back as the flat name, value, name, value list the key holds.
    void SetCupsOptions(const QStringList& options) { engine_.setProperty(CupsOptions, options); }
    QStringList CupsOptionsLeft() const { return engine_.property(CupsOptions).toStringList(); }

private:
    TOptionsKeptEngine engine_;
};

struct CupsPageChoiceCase {
    const char* Name;
    QStringList LeftOnThePrinter; // the job's CUPS options before the reset
    bool SelectsPage;             // whether a one-page job printed with them prints its page
    QStringList AfterTheReset;    // the options the job goes out with
};

void PrintTo(const CupsPageChoiceCase& c, std::ostream* os) { *os << c.Name; }

// Needs no school data, so it does not use the preview fixture.
class CupsPageChoiceTest : public ::testing::TestWithParam<CupsPageChoiceCase> {};

// The reset before each job takes the page choices out of the job's options and
// keeps every other option (copies, sides, paper) as it was.
TEST_P(CupsPageChoiceTest, TheResetTakesThePageChoicesOutOfTheJobsOptions)
{
    TStandInQueuePrinter printer;
    printer.SetCupsOptions(GetParam().LeftOnThePrinter);
    ASSERT_EQ(printer.CupsOptionsLeft(), GetParam().LeftOnThePrinter);
    EXPECT_EQ(JobSelectsItsPage(printer), GetParam().SelectsPage);
    ResetPageChoice(printer);
    EXPECT_EQ(printer.CupsOptionsLeft(), GetParam().AfterTheReset);
    EXPECT_TRUE(JobSelectsItsPage(printer));
    EXPECT_EQ(printer.pageOrder(), QPrinter::FirstPageFirst);
}

// Even page set and the range 2-5 both leave page 1 out; the odd set and "3,1-2" keep it; reverse
// order keeps it. In the last case only page-set, page-ranges and outputorder go, leaving copies,
// sides and media in their order.
INSTANTIATE_TEST_SUITE_P(
    LeftOnThePrinter, CupsPageChoiceTest,
    ::testing::Values(
        CupsPageChoiceCase{"NoOption", {}, true, {}},
        CupsPageChoiceCase{"OnlyOtherOptions",
                           {"copies", "2", "sides", "two-sided-long-edge"},
                           true,
                           {"copies", "2", "sides", "two-sided-long-edge"}},
        CupsPageChoiceCase{"EvenPageSet", {"page-set", "even"}, false, {}},
        CupsPageChoiceCase{"OddPageSet", {"copies", "3", "page-set", "odd"}, true, {"copies", "3"}},
        CupsPageChoiceCase{"PageRangesFromTwo", {"page-ranges", "2-5", "media", "A4"}, false, {"media", "A4"}},
        CupsPageChoiceCase{"PageRangesWithPageOne", {"page-ranges", "3,1-2"}, true, {}},
        CupsPageChoiceCase{"ReverseOutputOrder", {"outputorder", "reverse", "copies", "2"}, true, {"copies", "2"}},
        CupsPageChoiceCase{"AllThreeAmongOthers",
                           {"copies", "2", "page-set", "even", "sides", "two-sided-long-edge", "page-ranges", "3",
                            "outputorder", "reverse", "media", "A4"},
                           false,
                           {"copies", "2", "sides", "two-sided-long-edge", "media", "A4"}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The page range and order that Qt keeps on the printer itself go with the options.
TEST(CupsPageChoice, ARangeAndOrderOnThePrinterGoWithTheOptionsInOneReset)
{
    TStandInQueuePrinter printer;
    printer.SetCupsOptions({"page-set", "odd", "copies", "2"});
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 4);
    printer.setPageOrder(QPrinter::LastPageFirst);
    EXPECT_FALSE(JobSelectsItsPage(printer));
    ResetPageChoice(printer);
    EXPECT_TRUE(JobSelectsItsPage(printer));
    EXPECT_EQ(printer.printRange(), QPrinter::AllPages);
    EXPECT_TRUE(printer.pageRanges().isEmpty());
    EXPECT_EQ(printer.pageOrder(), QPrinter::FirstPageFirst);
    EXPECT_EQ(printer.CupsOptionsLeft(), (QStringList{"copies", "2"}));
}

TEST_F(PreviewFormTest, AnEvenPageSetLeftOnAPrinterDoesNotEmptyTheJobsOfARealQueue)
{
    OWN_CUPS_WITH_QUEUE_OR_SKIP(own, root_.Str() + "cups/", QStringLiteral("Ofis"));
    TOwnCups& cups = own->Cups();
    OpenPreview(2);
    QPrinter& printer = preview_->Printer();
    // Skipped when the server runs but Qt's printer does not take the queue.
    if (!own->UseFor(printer)) GTEST_SKIP() << "Qt's print support does not see the queue";
    // Qt's own dialog, as this Qt shows it, accepted with "Çift Sayfalar" and two copies.
    {
        QPrintDialog plain(&printer, preview_.get());
        ShowWithOptions(plain);
        auto* pageSet = plain.findChild<QComboBox*>(QStringLiteral("pageSetCombo"));
        ASSERT_NE(pageSet, nullptr);
        ASSERT_TRUE(pageSet->isEnabled());
        // The page-set combo's third entry is the even-pages choice; two copies are set as well,
        // to see that copies survive the reset.
        pageSet->setCurrentIndex(2);
        plain.findChild<QSpinBox*>(QStringLiteral("copies"))->setValue(2);
        plain.accept();
    }
    // The printer as the dialog left it would send empty one-page jobs; this precondition makes
    // the check below meaningful.
    ASSERT_FALSE(JobSelectsItsPage(printer)); // as the dialog left it, a one-page job would print nothing
    Script().Then(mrOk);
    preview_->PrintRows({1, 2}, QString());
    EXPECT_EQ(Script().Texts(DialogKind::Message), QStringList{QStringLiteral("2 sayfa yazıcı kuyruğuna gönderildi.")});
    // Both jobs reached the queue choosing every page, with the copies kept.
    EXPECT_EQ(cups.JobAttribute("Ofis", "job-name"), (QStringList{QStringLiteral("Öğrenci Programı 0001 ALİ ARSLAN"),
                                                                  QStringLiteral("Öğrenci Programı 0002 AYŞE BULUT")}));
    // A page set is either absent or "all" on each job that reached the queue.
    for (const QString& set : cups.JobAttribute("Ofis", "page-set"))
        EXPECT_TRUE(set.isEmpty() || set == QStringLiteral("all")) << set.toStdString();
    EXPECT_EQ(cups.JobAttribute("Ofis", "page-ranges"), (QStringList{QString(), QString()}));
    EXPECT_EQ(cups.JobAttribute("Ofis", "copies"), (QStringList{QStringLiteral("2"), QStringLiteral("2")}));
    preview_->hide();
}

TEST_F(PreviewFormTest, PrintingToAFileAsksNoQueueAndSaysWhereTheFileWentWhenTheDefaultPrinterIsStopped)
{
    OWN_CUPS_WITH_QUEUE_OR_SKIP(own, root_.Str() + "cups/", QStringLiteral("Ofis"));
    TOwnCups& cups = own->Cups();
    // The queue is made the default printer and then stopped.
    ASSERT_TRUE(cups.Run({QStringLiteral("/usr/sbin/lpadmin"), QStringLiteral("-d"), QStringLiteral("Ofis")}));
    ASSERT_TRUE(cups.Run({QStringLiteral("/usr/sbin/cupsdisable"), QStringLiteral("Ofis")}));
    // Counts every question put to the printing system.
    struct TCountingQueue : TCupsPrintQueue {
        int* asked;
        explicit TCountingQueue(int* n) : asked(n) {}
        QString Refusal(const QString& p) override { return ++*asked, TCupsPrintQueue::Refusal(p); }
        QString JobRefusal(const QString& p) override { return ++*asked, TCupsPrintQueue::JobRefusal(p); }
    };
    int asked = 0;
    preview_->Queue = std::make_unique<TCountingQueue>(&asked);
    // Reported so the print button goes through the print dialog.
    preview_->PrinterAvailable = [] { return true; };
    QPrinter& printer = preview_->Printer();
    if (!own->UseFor(printer)) GTEST_SKIP() << "Qt's print support does not see the queue";
    OpenPreview(3);
    SelectRow(1);
    // The print dialog as the preview sets it up, "Dosyaya Yazdır (PDF)" chosen with a file name.
    const QString dir = QString::fromStdString(root_.Str() + "dosya");
    ASSERT_TRUE(QDir().mkpath(dir));
    {
        QPrintDialog dialog(&printer, preview_.get());
        TPreviewForm::SetUpPrintDialog(dialog);
        dialog.show();
        QApplication::processEvents();
        auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
        ASSERT_NE(printers, nullptr);
        // The last entry of the list is taken for printing to a file; the assert below checks its
        // file-name edit is enabled.
        printers->setCurrentIndex(printers->count() - 1);
        QApplication::processEvents();
        auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
        ASSERT_NE(file, nullptr);
        ASSERT_TRUE(file->isEnabled()) << "the last printer of the list is not the file";
        file->setText(QDir(dir).filePath(QStringLiteral("baski.pdf")));
        dialog.accept();
    }
    Script().OnForm(QStringLiteral("PrnChForm"), [](QDialog& f) {
        static_cast<TPrnChForm&>(f).SetItemIndex(PrintRange::Selection);
        return mrOk;
    });
    // The print dialog answered with OK keeps the file chosen above.
    Script().Then(mrOk); // the print dialog, answered as above
    Script().Then(mrOk); // the closing message
    preview_->PrintBtn->click();
    EXPECT_EQ(Script().Count(DialogKind::Error), 0) << Script().Texts(DialogKind::Error).join(' ').toStdString();
    EXPECT_EQ(Files(dir), QStringList{QStringLiteral("Sınıf Programı 0001 9-A.pdf")});
    EXPECT_EQ(
        Script().Texts(DialogKind::Message),
        QStringList{QStringLiteral("1 PDF dosyası \"%1\" klasörüne yazıldı.").arg(QDir::toNativeSeparators(dir))});
    // Printing to a file asks the queue nothing, so the stopped default printer does not stop it,
    // and no job reaches that queue.
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(cups.JobTitles("Ofis").isEmpty());
    preview_->hide();
}

TEST_F(PreviewFormTest, ARealQueueThatRefusesOrIsStoppedIsReportedAndOneThatTakesJobsNamesThem)
{
    OWN_CUPS_WITH_QUEUE_OR_SKIP(own, root_.Str() + "cups/", QStringLiteral("Ofis"));
    TOwnCups& cups = own->Cups();
    OpenPreview(2);
    if (!own->UseFor(preview_->Printer())) GTEST_SKIP() << "Qt's print support does not see the queue";
    // Runs two rows and returns the exception's text, or an empty string when the run finishes.
    const auto printTwo = [this]() -> QString {
        try {
            preview_->PrintRows({1, 2}, QString());
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    };

    // Not accepting jobs: nothing goes out, and the message says so in Turkish.
    ASSERT_TRUE(cups.Run({QStringLiteral("/usr/sbin/cupsreject"), QStringLiteral("Ofis")}));
    QString error = printTwo();
    EXPECT_TRUE(error.contains(QStringLiteral("iş kabul etmiyor"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("0 / 2 sayfa yazıcı kuyruğuna gönderildi"))) << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("Gerekçe"))) << error.toStdString(); // no reason was given
    EXPECT_FALSE(error.contains(QStringLiteral("Rejecting"))) << error.toStdString();
    EXPECT_TRUE(cups.JobTitles("Ofis").isEmpty());
    // The reason the administrator gave is shown.
    ASSERT_TRUE(cups.Run({QStringLiteral("/usr/sbin/cupsreject"), QStringLiteral("-r"),
                          QStringLiteral("Toner bitti, yarın takılacak"), QStringLiteral("Ofis")}));
    error = printTwo();
    EXPECT_TRUE(error.contains(QStringLiteral("\"Ofis\" yazıcısı iş kabul etmiyor. Gerekçe: \"Toner bitti, yarın "
                                              "takılacak\".")))
        << error.toStdString();

    // A job handed over all the same is turned down by the scheduler, and that is seen too.
    struct TAskAfterOnly : TCupsPrintQueue {
        QString Refusal(const QString&) override { return {}; }
    };
    preview_->Queue = std::make_unique<TAskAfterOnly>();
    std::vector<std::string> logged;
    {
        // Captures the log lines of TCupsPrintQueue for the length of this scope.
        LogCapture log;
        error = printTwo();
        logged = log.Lines("TCupsPrintQueue");
    }
    // The scheduler's own words are in the log.
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged[0].find("not accepting jobs"), std::string::npos) << logged[0];
    EXPECT_TRUE(error.contains(QStringLiteral("işi kabul etmedi"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("0 / 2 sayfa"))) << error.toStdString();
    // The scheduler's own English words stay in the log; the reason is the administrator's.
    EXPECT_FALSE(error.contains(QStringLiteral("not accepting"))) << error.toStdString();
    // The queue still rejects with the reason set above, so that reason is shown rather than the
    // scheduler's text.
    EXPECT_TRUE(error.contains(QStringLiteral("Gerekçe: \"Toner bitti, yarın takılacak\"."))) << error.toStdString();
    // The real queue again for the remaining cases.
    preview_->Queue = std::make_unique<TCupsPrintQueue>();

    // Stopped: its jobs would wait unprinted, so none is sent.
    ASSERT_TRUE(cups.Run({QStringLiteral("/usr/sbin/cupsaccept"), QStringLiteral("Ofis")}));
    ASSERT_TRUE(cups.Run({QStringLiteral("/usr/sbin/cupsdisable"), QStringLiteral("Ofis")}));
    error = printTwo();
    EXPECT_TRUE(error.contains(QStringLiteral("durdurulmuş"))) << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("Paused"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("0 / 2 sayfa"))) << error.toStdString();
    EXPECT_TRUE(cups.JobTitles("Ofis").isEmpty());

    // Taking jobs: both go out, named for whom they are, and the run says so.
    ASSERT_TRUE(cups.Run({QStringLiteral("/usr/sbin/cupsenable"), QStringLiteral("Ofis")}));
    Script().Then(mrOk);
    error = printTwo();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(Script().Texts(DialogKind::Message), QStringList{QStringLiteral("2 sayfa yazıcı kuyruğuna gönderildi.")});
    EXPECT_EQ(cups.JobTitles("Ofis"), (QStringList{QStringLiteral("Öğrenci Programı 0001 ALİ ARSLAN"),
                                                   QStringLiteral("Öğrenci Programı 0002 AYŞE BULUT")}));
    preview_->hide();
}

// Under the printing system's usual error policy a printer that is switched
// off takes the jobs and keeps them: the closing word says that they wait and
// why. A printer that is on and busy gets the usual word.
TEST_F(PreviewFormTest, PagesSentToAPrinterThatCannotBeReachedAreToldWaitingAndThoseToOneThatIsOnAreNot)
{
    OWN_CUPS_WITH_QUEUE_OR_SKIP(own, root_.Str() + "cups/", QStringLiteral("Ofis"));
    TOwnCups& cups = own->Cups();
    // Returns an empty string when both queues, Kapali and Acik, are added.
    TListeningDevice device;
    ASSERT_EQ(AddSwitchedOffAndBusyQueues(cups, device), "");
    // A job of an earlier run waits already, and the backend has said why.
    const std::string job = root_.Str() + "is.txt";
    WriteFileAtomic(job, "deneme\n");
    ASSERT_TRUE(cups.Run({QStringLiteral("lp"), QStringLiteral("-d"), QStringLiteral("Kapali"), QStringLiteral("-o"),
                          QStringLiteral("raw"), QString::fromStdString(job)}));
    // Waits for the backend to report why it cannot reach the device.
    ASSERT_TRUE(cups.BackendHasSpoken("Kapali")) << "the backend said nothing";
    OpenPreview(2);
    QPrinter& printer = preview_->Printer();
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(QStringLiteral("Kapali"));
    // Skipped when Qt does not take the queue's name.
    if (printer.printerName() != QStringLiteral("Kapali")) GTEST_SKIP() << "Qt's print support does not see the queue";
    Script().Then(mrOk);
    preview_->PrintRows({1, 2}, QString());
    // Three active jobs: the earlier one plus the two just sent, all waiting.
    EXPECT_EQ(cups.ActiveJobs("Kapali"), 3);
    ASSERT_EQ(Script().Count(DialogKind::Message), 1);
    EXPECT_EQ(Script().Texts(DialogKind::Message).back(),
              QStringLiteral("2 sayfa yazıcı kuyruğuna gönderildi. \"Kapali\" yazıcısına ulaşılamıyor: gönderilen 2 "
                             "iş, kuyrukta önceden bekleyen 1 işle birlikte yazıcıyı bekliyor; yazıcıyı açın ya da "
                             "bağlantısını denetleyin. İşler yazıcıya ulaşılınca yazdırılır."));

    // The queue that is on gets the plain closing word, and its jobs carry their names.
    printer.setPrinterName(QStringLiteral("Acik"));
    ASSERT_EQ(printer.printerName(), QStringLiteral("Acik"));
    Script().Then(mrOk);
    preview_->PrintRows({1, 2}, QString());
    ASSERT_EQ(Script().Count(DialogKind::Message), 2);
    EXPECT_EQ(Script().Texts(DialogKind::Message).back(), QStringLiteral("2 sayfa yazıcı kuyruğuna gönderildi."));
    EXPECT_EQ(cups.JobTitles("Acik"), (QStringList{QStringLiteral("Öğrenci Programı 0001 ALİ ARSLAN"),
                                                   QStringLiteral("Öğrenci Programı 0002 AYŞE BULUT")}));
    preview_->hide();
}

// With printers on the computer, the print dialog opens on the PDF file chosen
// there the time before (the dialog picks the default printer while it is
// built, and the jobs take the file off the printer), and "Yazdır" unchanged
// writes the files again; a printer chosen there is kept in its turn.
TEST_F(PreviewFormTest, ThePrintDialogOpensOnTheFileChosenBeforeAndOnThePrinterChosenAfterIt)
{
    OWN_CUPS_WITH_QUEUE_OR_SKIP(own, root_.Str() + "cups/", QStringLiteral("Ofis"));
    TOwnCups& cups = own->Cups();
    // A second queue, Kat1, besides the default Ofis.
    ASSERT_TRUE(cups.AddQueue(QStringLiteral("Kat1"))) << cups.LastFailure();
    ASSERT_TRUE(cups.Run({QStringLiteral("/usr/sbin/lpadmin"), QStringLiteral("-d"), QStringLiteral("Ofis")}));
    ASSERT_EQ(QPrinterInfo::defaultPrinterName(), QStringLiteral("Ofis"));
    preview_->PrinterAvailable = [] { return true; };
    if (!own->UseFor(preview_->Printer())) GTEST_SKIP() << "Qt's print support does not see the queue";
    OpenPreview(3);
    SelectRow(1);
    const QString dir = QString::fromStdString(root_.Str() + "dosya");
    ASSERT_TRUE(QDir().mkpath(dir));
    // True when the last entry, the file, is chosen and its file-name edit is enabled.
    const auto onFile = [](QPrintDialog& d) {
        auto* printers = d.findChild<QComboBox*>(QStringLiteral("printers"));
        return printers->currentIndex() == printers->count() - 1 &&
               d.findChild<QLineEdit*>(QStringLiteral("filename"))->isEnabled();
    };
    // "Yazdır" with the range dialog answered and the print dialog shown as the preview sets it up.
    const auto print = [&](const std::function<void(QPrintDialog&)>& act) {
        DialogAnswerer scripted;
        // On the range form the answerer is swapped for none, so the print dialog that follows is
        // really shown.
        Script().OnForm(QStringLiteral("PrnChForm"), [&scripted](QDialog& f) {
            static_cast<TPrnChForm&>(f).SetItemIndex(PrintRange::Selection);
            scripted = SetDialogAnswerer({}); // the print dialog that follows is shown
            return mrOk;
        });
        bool seen = false;
        // Every 5 ms the poll looks for a visible modal print dialog; it acts once, puts the
        // scripted answerer back for the closing word, and rejects the dialog if act left it open.
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, preview_.get(), [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (seen || dialog == nullptr || !dialog->isVisible()) return;
            seen = true;
            SetDialogAnswerer(scripted); // the closing word is answered again
            act(*dialog);
            if (dialog->isVisible()) dialog->reject();
        });
        poll.start();
        Script().Then(mrOk); // the closing word
        preview_->PrintBtn->click();
        poll.stop();
        // If the dialog never appeared, the answerer is restored anyway, so later dialogs are
        // still answered.
        if (!seen) SetDialogAnswerer(scripted);
        EXPECT_TRUE(seen);
    };
    const QString filesWritten =
        QStringLiteral("1 PDF dosyası \"%1\" klasörüne yazıldı.").arg(QDir::toNativeSeparators(dir));
    // First opening: the default printer is shown; the file entry is chosen with a name in the
    // folder.
    print([&](QPrintDialog& d) {
        EXPECT_FALSE(onFile(d)) << "nothing chosen yet: the default printer";
        EXPECT_EQ(d.findChild<QComboBox*>(QStringLiteral("printers"))->currentText(), QStringLiteral("Ofis"));
        auto* printers = d.findChild<QComboBox*>(QStringLiteral("printers"));
        printers->setCurrentIndex(printers->count() - 1);
        QApplication::processEvents();
        d.findChild<QLineEdit*>(QStringLiteral("filename"))->setText(QDir(dir).filePath(QStringLiteral("baski.pdf")));
        d.accept();
    });
    EXPECT_EQ(Script().Texts(DialogKind::Message).value(0), filesWritten);
    // Opened again, twice, and "Yazdır" as it shows: still the file, no page to a printer.
    for (int opening = 1; opening <= 2; ++opening) {
        print([&](QPrintDialog& d) {
            EXPECT_TRUE(onFile(d)) << "opening " << opening;
            const QString shown = d.findChild<QLineEdit*>(QStringLiteral("filename"))->text();
            EXPECT_TRUE(shown.startsWith(dir)) << shown.toStdString();
            d.accept();
        });
        EXPECT_EQ(Script().Texts(DialogKind::Message).value(opening), filesWritten) << "opening " << opening;
    }
    // One file only, written again each time, and no job reached the default queue.
    EXPECT_EQ(Files(dir), QStringList{QStringLiteral("Sınıf Programı 0001 9-A.pdf")});
    EXPECT_TRUE(cups.JobTitles("Ofis").isEmpty());
    // A printer chosen there instead: the page goes to it, and the next opening shows it.
    print([&](QPrintDialog& d) {
        auto* printers = d.findChild<QComboBox*>(QStringLiteral("printers"));
        printers->setCurrentIndex(printers->findText(QStringLiteral("Kat1")));
        QApplication::processEvents();
        d.accept();
    });
    EXPECT_EQ(Script().Texts(DialogKind::Message).value(3), QStringLiteral("1 sayfa yazıcı kuyruğuna gönderildi."));
    EXPECT_EQ(cups.JobTitles("Kat1"), QStringList{QStringLiteral("Sınıf Programı 0001 9-A")});
    print([&](QPrintDialog& d) {
        EXPECT_FALSE(onFile(d));
        EXPECT_EQ(d.findChild<QComboBox*>(QStringLiteral("printers"))->currentText(), QStringLiteral("Kat1"));
        d.reject();
    });
    EXPECT_EQ(Script().Count(DialogKind::Error), 0) << Script().Texts(DialogKind::Error).join(' ').toStdString();
    preview_->hide();
}

TEST_F(PreviewFormTest, CancelledOrUnchosenRangePrintsNothing)
{
    OpenPreview(2);
    // Cancelling the range form, then confirming it with no option, both print nothing.
    Script().OnForm(QStringLiteral("PrnChForm"), [](QDialog&) { return mrCancel; });
    preview_->PrintBtn->click();
    Script().OnForm(QStringLiteral("PrnChForm"), [](QDialog& f) {
        static_cast<TPrnChForm&>(f).SetItemIndex(PrintRange::None);
        return mrOk;
    });
    preview_->PrintBtn->click();
    EXPECT_EQ(Script().Count(DialogKind::Directory), 0);
    // The range dialog keeps its last choice.
    PrnChForm->SetItemIndex(1);
    PrnChForm->show();
    PrnChForm->OkBtn->click();
    EXPECT_EQ(PrnChForm->ItemIndex(), 1);
    preview_->hide();
}

TEST_F(PreviewFormTest, TheRangeDialogOpensUnchosenAndOkAsksForARange)
{
    OpenPreview(3);
    SelectRow(1);
    int shown = -2;
    bool stayedOpen = false;
    Script().OnForm(QStringLiteral("PrnChForm"), [&](QDialog& f) {
        auto& range = static_cast<TPrnChForm&>(f);
        range.show(); // its activation, as a user opens it
        // Opened by show(), the form starts with no option chosen.
        shown = range.ItemIndex();
        // OK with nothing chosen leaves it open with no result, and a warning asks for a range;
        // the first queued OK answers that warning.
        range.OkBtn->click(); // "Tamam" without touching the options
        stayedOpen = range.isVisible() && range.result() == mrNone;
        // "Tümü" chosen and confirmed: every row is written, one file each.
        range.findChild<QAbstractButton*>(QStringLiteral("Option2"))->click(); // "Tümü"
        range.OkBtn->click();
        return range.result();
    });
    const std::string dir = root_.Str() + "hepsi";
    ForceDirs(dir);
    Script().Then(mrOk); // the question for a range
    Script().ThenPath(QString::fromStdString(dir));
    Script().Then(mrOk); // the closing message
    preview_->PrintBtn->click();
    EXPECT_EQ(shown, PrintRange::None);
    EXPECT_TRUE(stayedOpen);
    ASSERT_FALSE(Script().Texts(DialogKind::Warning).isEmpty());
    EXPECT_EQ(Script().Texts(DialogKind::Warning).constFirst(), QStringLiteral("Bir yazdırma aralığı seçin."));
    EXPECT_EQ(static_cast<int>(Files(QString::fromStdString(dir)).size()), preview_->CurrentView().HasRows);
    EXPECT_GT(preview_->CurrentView().HasRows, 1);
    preview_->hide();
}

TEST_F(PreviewFormTest, APdfRunStoppedByAnErrorSaysHowManyFilesWereWritten)
{
    OpenPreview(3);
    const int total = preview_->CurrentView().HasRows;
    ASSERT_GE(total, 3);
    const QString dir = ScriptPdfPrint(PrintRange::All, "hata");
    // A folder in the place of the second file: its PDF cannot be put there.
    const QString blocked = QDir(dir).filePath(QStringLiteral("Sınıf Programı 0002 9-B.pdf"));
    ASSERT_TRUE(QDir().mkpath(blocked));
    preview_->PrintBtn->click();
    const QStringList errors = Script().Texts(DialogKind::Error);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(blocked)) << errors[0].toStdString();
    // The error names the blocked path and counts 1 of total; it says nothing of saved data, and
    // no other message follows.
    EXPECT_TRUE(errors[0].contains(QStringLiteral("Yazdırma durduruldu: 1 / %1 PDF dosyası").arg(total)))
        << errors[0].toStdString();
    EXPECT_FALSE(errors[0].contains(QStringLiteral("veriler"))) << errors[0].toStdString(); // no data was saved
    EXPECT_EQ(Script().Count(DialogKind::Message), 0);
    EXPECT_EQ(Files(dir), QStringList{QStringLiteral("Sınıf Programı 0001 9-A.pdf")}); // no temporary file left
    preview_->hide();
}

// ---- A PDF run killed part-way ------------------------------------------------------

struct KillCase {
    const char* Name;
    // Renamed counts renames done in the group where the kill falls.
    int Groups;  // whole groups committed before the kill
    int Renamed; // files of the next group already renamed when it is killed (-1: killed at its first sync)
};

void PrintTo(const KillCase& c, std::ostream* os) { *os << c.Name; }

class PdfRunKillTest : public PreviewFormTest, public ::testing::WithParamInterface<KillCase> {
protected:
    // Empty when the file cannot be opened.
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A PDF as Qt writes it whole: its header, and its end-of-file mark at the end.
    static bool WholePdf(const QByteArray& bytes)
    {
        // Trailing whitespace is trimmed before looking for the end-of-file mark.
        return bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF");
    }
};

TEST_P(PdfRunKillTest, TheFinishedGroupsStayWholeAndTheNextRunSweepsOnlyItsOwnLeftovers)
{
    const KillCase& c = GetParam();
    constexpr int G = ExportCommitGroup;
    // Four groups of pages, so the run is never done before the kill.
    const int pages = 4 * G; // the run would go on past the kill
    const QString dir = QString::fromStdString(root_.Str() + "kartlar");
    ASSERT_TRUE(QDir().mkpath(dir));

    // A child process writes the card PDFs, reporting each step and waiting for Go before taking
    // it.
    TSteppedChild child({PDF_RUN_CHILD, dir.toStdString(), std::to_string(pages * CardsPerPage)});
    ASSERT_TRUE(child.Started());
    int folderSyncs = 0, renames = 0, syncs = 0;
    bool killed = false;
    while (const auto step = child.NextStep()) {
        const bool rename = step->starts_with("rename ");
        const bool sync = *step == "sync";
        // The kill falls once c.Groups folder syncs are done: at the next file sync when Renamed
        // is -1, or just before the rename whose count equals Renamed. With Groups 2 and Renamed
        // G/2, G/2 files of the third group are already renamed.
        if (folderSyncs == c.Groups && ((c.Renamed < 0 && sync) || (rename && renames == c.Renamed))) {
            killed = child.Kill();
            break;
        }
        // A folder sync ends a group, so the rename count starts again.
        if (step->starts_with("syncfolder ")) {
            ++folderSyncs;
            renames = 0;
        }
        renames += rename;
        syncs += sync;
        child.Go();
    }
    ASSERT_TRUE(killed) << "the run ended before the kill";
    // Each group's files are all synced before its renames: 2 groups killed at the third group's
    // first sync gives 2G syncs; killed mid-renames adds the third group's G.
    EXPECT_EQ(syncs, c.Groups * G + (c.Renamed < 0 ? 0 : G)) << "every file of a group is synced before its renames";

    // Every file of the finished groups (and those of the group in progress already renamed) is a whole
    // PDF under its name; the rest of that group lies in temporary files of the program's own.
    const int finished = c.Groups * G + std::max(c.Renamed, 0);
    QStringList expected;
    // Page p holds cards 4p-3 to 4p, four digits each: page 2 is 0005-0008.
    for (int page = 1; page <= finished; ++page)
        expected << QStringLiteral("Giriş Kartları %1-%2.pdf")
                        .arg(4 * page - 3, 4, 10, QLatin1Char('0'))
                        .arg(4 * page, 4, 10, QLatin1Char('0'));
    QStringList pdfs, temps;
    for (const QString& f : Files(dir)) (f.endsWith(QStringLiteral(".pdf")) ? pdfs : temps) << f;
    expected.sort();
    EXPECT_EQ(pdfs, expected);
    std::map<QString, QByteArray> kept;
    for (const QString& f : pdfs) {
        kept[f] = Read(QDir(dir).filePath(f));
        EXPECT_TRUE(WholePdf(kept[f])) << f.toStdString();
    }
    // The rest of the group in progress lies in temporary files: G less the renamed ones.
    EXPECT_EQ(temps.size(), G - std::max(c.Renamed, 0));
    for (const QString& f : temps) EXPECT_TRUE(f.endsWith(QStringLiteral(".pdf.pelorin.tmp"))) << f.toStdString();

    // The user's own files, one of the program's that another run still writes (held), then the next run.
    const QStringList users = {QStringLiteral("notlar.pdf.tmp"), QStringLiteral("Oda_planim.docx.tmp"),
                               QStringLiteral("Giriş Kartları 0001-0004.pdf.tmp")};
    for (const QString& f : users) {
        QFile out(QDir(dir).filePath(f));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("kullanıcının");
    }
    // A temporary file of the program's own, held under a lock as if another run still wrote it;
    // the sweep must leave it too.
    const std::string held = OwnTempPath(QDir(dir).filePath(QStringLiteral("Başka Çalışma.pdf")).toStdString());
    const int heldFd = CreateLockedTemp(held);
    ASSERT_GE(heldFd, 0);
    OpenPreview(3);
    Script().Then(mrOk); // the closing message
    // The next run, one class programme into the same folder.
    preview_->PrintRows({1}, dir);
    ::close(heldFd);

    QStringList after = Files(dir);
    const QString next = QStringLiteral("Sınıf Programı 0001 9-A.pdf");
    EXPECT_TRUE(after.removeOne(next));
    EXPECT_TRUE(after.removeOne(QString::fromStdString(held).section(QLatin1Char('/'), -1)));
    for (const QString& f : users) EXPECT_TRUE(after.removeOne(f)) << f.toStdString();
    // Once the new file, the held one and the user's are removed, only the finished PDFs remain:
    // every temporary file of the killed run was swept.
    EXPECT_EQ(after, expected) << "a temporary file of the killed run is left";
    // The finished PDFs are untouched byte for byte.
    for (const auto& [name, bytes] : kept) EXPECT_EQ(Read(QDir(dir).filePath(name)), bytes) << name.toStdString();
    EXPECT_TRUE(WholePdf(Read(QDir(dir).filePath(next))));
    preview_->hide();
}

INSTANTIATE_TEST_SUITE_P(Kills, PdfRunKillTest,
                         ::testing::Values(KillCase{"WhileTheThirdGroupIsSynced", 2, -1},
                                           KillCase{"HalfWayThroughTheThirdGroupsRenames", 2, ExportCommitGroup / 2},
                                           KillCase{"WhileTheFirstGroupIsSynced", 0, -1}),
                         [](const ::testing::TestParamInfo<KillCase>& info) { return std::string(info.param.Name); });

TEST_F(PreviewFormTest, ThePreviewHasThePrintersPageGeometry)
{
    // A class programme's table and its columns, as shown and as printed.
    OpenPreview(3);
    SelectRow(1);
    // Draws the preview of the selected class, measuring the page and the column edges.
    preview_->Grid1Click();
    const int previewWidth = preview_->Pages.PageWidth, previewHeight = preview_->Pages.PageHeight;
    const std::array<int, 5> shown = {preview_->Pages.X1, preview_->Pages.X2, preview_->Pages.X3, preview_->Pages.X4,
                                      preview_->Pages.X5};
    const QString pdf = QDir(QString::fromStdString(root_.Str())).filePath(QStringLiteral("sinif.pdf"));
    preview_->Printer().setOutputFormat(QPrinter::PdfFormat);
    // Printing the same row must measure the page and columns alike.
    preview_->PrintPreviewPage(1, pdf);
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(previewWidth, preview_->Pages.PageWidth);
    EXPECT_EQ(previewHeight, preview_->Pages.PageHeight);
    const std::array<int, 5> printed = {preview_->Pages.X1, preview_->Pages.X2, preview_->Pages.X3, preview_->Pages.X4,
                                        preview_->Pages.X5};
    EXPECT_EQ(shown, printed); // measured alike: the preview is what the printer gets

    // Nothing drawn on the sheet runs past the page's right edge.
    preview_->Grid1Click();
    const QImage& img = preview_->PreviewImage();
    const int w = img.width() / 2, h = img.height() / 2;
    int beyond = 0;
    for (int y = 0; y < h; ++y)
        for (int x = w; x < img.width(); ++x) beyond += img.pixelColor(x, y) != QColor(0xC0, 0xC0, 0xC0) ? 1 : 0;
    EXPECT_EQ(beyond, 0);
    preview_->hide();
}

// ---- Long texts on paper -------------------------------------------------------------

// Sixty letters: a name at its field's maximum.
const QString LongName = QStringLiteral("ŞEYHÜLİSLAMOĞLU ABDÜLKADİR ÇAĞATAY MUSTAFA KEMALETTİN GÜNDÜZALP").left(60);

// One word of a PDF page as pdftotext reads it, in points.
struct TPdfWord {
    double XMin, YMin, XMax, YMax;
    QString Text;
};

// Runs pdftotext with word boxes, waiting up to 30 s, and reads each word's box and text; only
// &amp; is unescaped. Output that fails to come gives no words.
std::vector<TPdfWord> PdfWords(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    std::vector<TPdfWord> words;
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (auto m = word.globalMatch(html); m.hasNext();) {
        const auto w = m.next();
        QString text = w.captured(5);
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        words.push_back({w.captured(1).toDouble(), w.captured(2).toDouble(), w.captured(3).toDouble(),
                         w.captured(4).toDouble(), text});
    }
    return words;
}

// The page's words as pdftotext finds them, one space between two: a text drawn in
// narrower letters, or broken into two lines inside its row, reads as its words.
QString PdfText(const QString& pdf)
{
    QStringList words;
    for (const TPdfWord& w : PdfWords(pdf)) words << w.Text;
    return words.join(QLatin1Char(' '));
}

struct PaperCase {
    const char* Name;
    int Kind, Row;
    std::vector<const char*> Texts;
    bool WithName; // the sixty-letter name is on the page
};

void PrintTo(const PaperCase& c, std::ostream* os) { *os << c.Name; }

class PaperTextTest : public PreviewFormTest, public ::testing::WithParamInterface<PaperCase> {
protected:
    // Rooms, hours, a description and a name as long as schools make them.
    void SetUp() override
    {
        PreviewFormTest::SetUp();
        const char* rooms[] = {"FİZİK LABORATUVARI 1", "FİZİK LABORATUVARI 12", "ÜST KAT ÇALIŞMA ŞUBESİ ODASI 12 İĞ"};
        // Rooms 1 and 12 differ by a digit only, so the cases look for room 1 with a trailing
        // space to tell them apart.
        for (int r = 1; r <= 3; ++r) RoomList.ByNo(r)->Room.Set(rooms[r - 1]);
        small_school::Exam(1).ExHour.Set("09:40-10:20");
        small_school::Exam(1).ExImp.Set("MATEMATİK ORTAK SINAVI");
        small_school::Exam(2).ExDate = 46001;
        small_school::Exam(2).ExHour.Set("ÖĞLE 10:00");
        StudentList.ByNo(1)->Name.Set(LongName.toStdString());
    }
};

TEST_P(PaperTextTest, EveryTextComesBackWholeAndInsideItsColumn)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "pdftotext missing";
    const PaperCase& c = GetParam();
    OpenPreview(c.Kind);
    SelectRow(c.Row);
    const QString pdf = QDir(QString::fromStdString(root_.Str())).filePath(QStringLiteral("sayfa.pdf"));
    preview_->PrintPreviewPage(c.Row, pdf);
    // Kept for looking at when PELORIN_PAGE_PNG_DIR names a folder.
    if (const char* out = std::getenv("PELORIN_PAGE_PNG_DIR"); out != nullptr && *out != '\0')
        QFile::copy(pdf,
                    QDir(QString::fromLocal8Bit(out)).filePath(QString::fromUtf8(c.Name) + QStringLiteral(".pdf")));
    const QString text = PdfText(pdf);
    for (const char* want : c.Texts)
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
    if (c.WithName) {
        EXPECT_TRUE(text.contains(LongName)) << text.toStdString();
    }
    // No ellipsis on the page: no text had to be cut.
    EXPECT_FALSE(text.contains(QStringLiteral("\u2026"))) << text.toStdString(); // nothing had to be cut

    // The page's pixels in points of the PDF.
    const QPrinter& printer = preview_->Printer();
    // Page pixels become PDF points by the paint rectangle's offset plus 72 / resolution per
    // pixel: at 600 dpi one pixel is 0.12 pt.
    const QRectF paint = printer.pageLayout().paintRect(QPageLayout::Point);
    const double perPixel = 72.0 / printer.resolution();
    const auto xPt = [&](int px) { return paint.left() + px * perPixel; };
    const auto yPt = [&](int px) { return paint.top() + px * perPixel; };
    const TPreviewPages& pages = preview_->Pages;
    const std::vector<TPdfWord> words = PdfWords(pdf);
    ASSERT_FALSE(words.empty());
    constexpr double Slack = 0.5; // pdftotext's boxes are rounded
    for (const TPdfWord& w : words)
        EXPECT_LE(w.XMax, xPt(pages.PageWidth) + Slack) << w.Text.toStdString(); // on the paper
    // Entry cards have no table, so only the right edge is checked for them.
    if (c.Kind == DocKind::EntryCards) return;
    // In the table every word ends before the next column's rule; the class
    // programme's description alone may run on past the table's edge.
    std::vector<int> edges{pages.X1, pages.X2, pages.X3, pages.X4, pages.X5};
    if (c.Kind == DocKind::DutyLetters) edges.push_back(pages.X6);
    if (c.Kind == DocKind::ClassProgram) edges.pop_back();
    int checked = 0;
    for (const TPdfWord& w : words) {
        // Only words between the table's top and bottom are checked.
        if (w.YMin < yPt(pages.TableTop) || w.YMax > yPt(pages.TableBottom) + Slack) continue;
        // A word starting strictly between two rules must end before the second, within the slack.
        for (std::size_t k = 0; k + 1 < edges.size(); ++k)
            if (w.XMin > xPt(edges[k]) && w.XMin < xPt(edges[k + 1])) {
                EXPECT_LE(w.XMax, xPt(edges[k + 1]) + Slack) << w.Text.toStdString() << " in column " << k + 1;
                ++checked;
            }
    }
    // More than eight checked words, so the table was really found.
    EXPECT_GT(checked, 8);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, PaperTextTest,
    ::testing::Values(
        PaperCase{"DutyLetterRoomsOneAndLong",
                  DocKind::DutyLetters,
                  1,
                  {"FİZİK LABORATUVARI 1 ", "ÜST KAT ÇALIŞMA ŞUBESİ ODASI 12 İĞ", "09:40-10:20", "ÖĞLE 10:00"},
                  false},
        PaperCase{"DutyLetterRoomTwelve", DocKind::DutyLetters, 3, {"FİZİK LABORATUVARI 12", "09:40-10:20"}, false},
        PaperCase{"StudentProgrammeWithALongName",
                  DocKind::StudentProgram,
                  1,
                  {"FİZİK LABORATUVARI 1 ", "FİZİK LABORATUVARI 12", "09:40-10:20", "ÖĞLE 10:00"},
                  true},
        PaperCase{
            "StudentProgrammeLongRoom", DocKind::StudentProgram, 3, {"ÜST KAT ÇALIŞMA ŞUBESİ ODASI 12 İĞ"}, false},
        PaperCase{
            "ClassProgramme", DocKind::ClassProgram, 1, {"MATEMATİK ORTAK SINAVI", "09:40-10:20", "ÖĞLE 10:00"}, false},
        PaperCase{"EntryCards",
                  DocKind::EntryCards,
                  1,
                  {"FİZİK LABORATUVARI 1 ", "FİZİK LABORATUVARI 12", "ÜST KAT ÇALIŞMA ŞUBESİ ODASI 12 İĞ"},
                  true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PreviewFormTest, APdfOfAnEntryCardPageHoldsTheTurkishTexts)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "pdftotext missing";
    OpenPreview(1);
    SelectRow(1);
    // Option 0 with row 1 writes the first card page only, and nothing else stays in the folder.
    const QString dir = ScriptPdfPrint(0);
    preview_->PrintBtn->click();
    const QString pdf = QDir(dir).filePath(QStringLiteral("Giriş Kartları 0001-0004.pdf"));
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(Files(dir).size(), 1); // no temporary file left
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* want :
         {"KADIKÖY KAYMAKAMLIĞI", "DENEME ANADOLU LİSESİ", "SINAVA GİRİŞ KARTI", "ÖĞRENCİ NO", "SINAV YERİ",
          "ALİ ARSLAN", "AYŞE BULUT", "CEM ÇELİK", "DENİZ DOĞAN", "MATEMATİK", "A101", "Okul Müdürü", "AHMET YILMAZ"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want;
    // Four cards on the page, each with its title.
    EXPECT_EQ(text.count(QStringLiteral("SINAVA GİRİŞ KARTI")), 4);
    preview_->hide();
}

TEST_F(PreviewFormTest, ThreeThousandEntriesPreviewAtOnceAndALongPrintCanBeCancelled)
{
    using namespace small_school;
    auto big = std::make_unique<ExamType>();
    big->No = 8;
    big->MaxNo = 8;
    big->ExImp.Set("BÜYÜK SINAV");
    ExamList.Append(*big);
    Finish();
    ExamType& e = Exam(8);
    // 3000 students numbered 101 to 3100, spread over classes 1 to 3, all entered for exam 8.
    for (int s = 1; s <= 3000; ++s) {
        AddStudent(100 + s, 1 + s % 3, "ÖĞRENCİ " + std::to_string(s));
        AddEntry(e, 100 + s, 1);
    }
    Finish();

    OpenPreview(1, 8);
    EXPECT_EQ(preview_->CurrentView().HasRows, 3000);
    SelectRow(2999);

    // Makes the folder; Clear then drops the answers queued there and the range, folder and
    // closing answers are queued again.
    const QString dir = ScriptPdfPrint(PrintRange::All);
    Script().Clear();
    Script().OnForm(QStringLiteral("PrnChForm"), [](QDialog& f) {
        static_cast<TPrnChForm&>(f).SetItemIndex(PrintRange::All);
        return mrOk;
    });
    Script().ThenPath(dir);
    Script().Then(mrOk);
    int cancelledAt = -1;
    QTimer timer;
    timer.setInterval(0);
    // The zero-interval timer runs during the print loop's event processing and cancels once three
    // pages are done; 3000 cards at four a page give a maximum of 750.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* progress = preview_->findChild<QProgressDialog*>(QStringLiteral("PrintProgress"));
        if (progress != nullptr && progress->value() >= 3 && cancelledAt < 0) {
            cancelledAt = progress->value();
            EXPECT_EQ(progress->maximum(), 750);
            progress->cancel();
        }
    });
    timer.start();
    preview_->PrintBtn->click();
    timer.stop();
    ASSERT_GE(cancelledAt, 3);
    const int written = static_cast<int>(Files(dir).size());
    // At least as many files as the progress showed, fewer than 750, all whole PDFs, and one
    // message with the written count.
    EXPECT_GE(written, cancelledAt);
    EXPECT_LT(written, 750);
    const QStringList messages = Script().Texts(DialogKind::Message);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Yazdırma durduruldu: %1 / 750").arg(written)));
    for (const QString& f : Files(dir)) EXPECT_TRUE(f.endsWith(QStringLiteral(".pdf"))) << f.toStdString();
    preview_->hide();
}

// The pages, the window and a printed letter as a user sees them, for looking at: written only when
// PELORIN_PAGE_PNG_DIR names a folder.
TEST_F(PreviewFormTest, WritesPngsOfAnEntryCardAndADutyLetterPageWhenAsked)
{
    const char* out = std::getenv("PELORIN_PAGE_PNG_DIR");
    if (out == nullptr || *out == '\0') GTEST_SKIP() << "PELORIN_PAGE_PNG_DIR not set";
    const QString dir = QString::fromLocal8Bit(out);
    QDir().mkpath(dir);
    OptionRec.Notes(2, 1).Set("Aşağıda belirtilen tarih ve saatlerde yapılacak yazılı sınavlarda görevlendirildiniz.");
    OptionRec.Notes(2, 2).Set("Görev yerinizde sınavdan 15 dakika önce bulunmanızı rica ederim.");
    small_school::Exam(2).ExDate = 46001;
    small_school::Exam(2).ExHour.Set("10:40");
    QImage photo(300, 400, QImage::Format_RGB32); // a passport-like picture for the first card
    photo.fill(QColor(0xD8, 0xE4, 0xF0));
    {
        QPainter p(&photo);
        p.setBrush(QColor(0x70, 0x60, 0x58));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPoint(150, 150), 80, 100);
        p.drawEllipse(QPoint(150, 420), 150, 160);
    }
    const std::string photoPath = root_.Str() + "foto.jpg";
    ASSERT_TRUE(photo.save(QString::fromStdString(photoPath)));
    StudentList.ByNo(1)->photo.Set(photoPath);
    // Names longer than their columns, as schools have them.
    for (RoomType& r : RoomList) r.Room.Set(r.Room.Get() == "A101" ? "FİZİK LABORATUVARI" : r.Room.Get());
    small_school::Exam(1).ExImp.Set("1. DÖNEM 1. ORTAK YAZILI SINAVI");
    const struct {
        int kind;
        const char* file;
    } pages[] = {
        {1, "entry_cards.png"}, {4, "duty_letter.png"}, {3, "class_programme.png"}, {2, "student_programme.png"}};
    for (const auto& p : pages) {
        // Duty letters take notes set 2, the other documents set 1.
        NoteForm->no = p.kind == 4 ? 2 : 1;
        OpenPreview(p.kind);
        preview_->Edit7->setText(QStringLiteral("2025/117"));
        SelectRow(1);
        preview_->Grid1Click();
        const QImage& sheet = preview_->PreviewImage();
        // The page is the image's top-left quarter.
        const QImage page = sheet.copy(0, 0, sheet.width() / 2, sheet.height() / 2);
        EXPECT_TRUE(page.save(QDir(dir).filePath(QString::fromLatin1(p.file))));
        if (p.kind == 4) {
            EXPECT_TRUE(preview_->grab().save(QDir(dir).filePath(QStringLiteral("preview_window.png"))));
        }
        preview_->hide();
    }
    // The three small dialogs.
    NoteForm->no = 2;
    // The range form shown with "from the selection" chosen.
    PrnChForm->SetItemIndex(PrintRange::FromSelection);
    for (QDialog* d : std::initializer_list<QDialog*>{menu_.get(), note_.get(), range_.get()}) {
        d->show();
        QApplication::processEvents();
        EXPECT_TRUE(d->grab().save(QDir(dir).filePath(d->objectName() + QStringLiteral(".png"))));
        d->hide();
    }
    // The same duty letter as printed: a PDF in the folder.
    OpenPreview(4);
    preview_->Edit7->setText(QStringLiteral("2025/117"));
    SelectRow(1);
    Script().OnForm(QStringLiteral("PrnChForm"), [](QDialog& f) {
        static_cast<TPrnChForm&>(f).SetItemIndex(PrintRange::Selection);
        return mrOk;
    });
    Script().ThenPath(dir);
    Script().Then(mrOk);
    preview_->PrintBtn->click();
    EXPECT_TRUE(QFile::exists(QDir(dir).filePath(QStringLiteral("Görev Çizelgesi 0001 HASAN KAYA.pdf"))));
    preview_->hide();
}

// ---- The workbench's print button ------------------------------------------------------

TEST_F(PreviewFormTest, WorkbenchPrintSavesAllAndOpensTheMenuOfItsExam)
{
    TTableForm bench;
    // Wires the workbench's print button as the program does.
    WireWorkbenchPrint(bench);
    bench.show();
    QApplication::processEvents();
    ASSERT_GT(bench.ExamNo, 0);
    int shownFor = 0;
    Script().OnForm(QStringLiteral("PlrPrnForm"), [&](QDialog& f) {
        f.show();
        QApplication::processEvents();
        shownFor = PreviewForm->exam_no;
        f.hide();
        return mrCancel;
    });
    // With the student file removed, it exists again only if the print button saved the data
    // first.
    QFile::remove(QString::fromStdString(DataPath + "student.plr2"));
    bench.PrintBtn->click();
    // The menu, and the preview it opens, get the workbench's exam number.
    EXPECT_EQ(shownFor, bench.ExamNo);
    EXPECT_EQ(PlrPrnForm->exam_no, bench.ExamNo);
    EXPECT_TRUE(FileExists(DataPath + "student.plr2"));
    bench.hide();
}

} // namespace
