// The exam-paper dialog: its pairs and room ticks, templates refused beyond the
// twelve slots, the merged export to one .docx per ticked room (every value
// replaced, page breaks between papers, the room file's name), "İptal" between
// papers, printing without LibreOffice, the test print and the workbench's
// single paper (PDF files read back with pdftotext where LibreOffice is present);
// with a stand-in LibreOffice: one process for a run's papers in seat order, "İptal" and
// closing during the conversion, a .doc template converted once per run.

// Before any Qt header: these use names that Qt defines as keywords.
#include "SeatedExamSchool.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPrintDialog>
#include <QRadioButton>
#include <QSpinBox>
#include <QApplication>
#include <QLabel>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "AppForms.h"
#include "CupsPrintQueue.h"
#include "DataSetFixture.h"
#include "DialogScript.h"
#include "ExamExcel.h"
#include "FaultFileOps.h"
#include "FakeLibreOffice.h"
#include "FileUtil.h"
#include "IOFiles.h"
#include "LogCapture.h"
#include "MessageBox.h"
#include "OwnCups.h"
#include "PaperTemplate.h"
#include "PrintQueue.h"
#include "ShownPrintDialog.h"
#include "TableForm.h"
#include "WordDocument.h"
#include "WrdExcForm.h"
#include "XlsConverter.h"

namespace fs = std::filesystem;

namespace {

// A print queue as the printing system shows it: it takes jobs until it is
// asked for the RefuseFrom-th time (1-based; 0: it always takes them).
class TPaperQueue : public TPrintQueue {
public:
    QString Refusal(const QString&) override
    {
        ++Asked;
        return RefuseFrom > 0 && Asked >= RefuseFrom ? Why : QString();
    }
    QString JobRefusal(const QString&) override { return {}; }
    void BeginRun(const QString&) override { ++Begun; }
    QString Waiting(const QString&) override { return Begun > 0 ? WaitingText : QString(); }

    int RefuseFrom = 0;
    int Asked = 0;
    int Begun = 0;
    QString WaitingText; // what the printing system says of the run's jobs after they were sent
    const QString Why = QStringLiteral("\"Oda Yazıcısı\" yazıcısı iş kabul etmiyor. Gerekçe: \"Toner bitti\".");
};

int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

std::vector<std::string> FilesIn(const std::string& folder, const std::string& extension)
{
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(folder, ec))
        if (f.path().extension() == extension) out.push_back(f.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

std::string ReadFileText(const std::string& path)
{
    std::string bytes;
    ReadFileBytes(path, bytes);
    return bytes;
}

std::string PdfText(const std::string& pdf)
{
    const std::string out = pdf + ".txt";
    const std::string cmd = "pdftotext -enc UTF-8 '" + pdf + "' '" + out + "'";
    if (std::system(cmd.c_str()) != 0) return {};
    std::string text;
    ReadFileBytes(out, text);
    return text;
}

class ExamPapersTest : public DataSetFixture {
protected:
    void SetUp() override
    {
        DataSetFixture::SetUp();
        IO.LoadAll();
        // Rooms of 2 columns x 3 rows: entries 1-6 in slot 1, 7-12 in slot 2 (column by column).
        // Students 1-4 are of level 9, 5-8 of level 10, 9-12 of level 11.
        exam_ = &seated_school::Build(12, 2, 2, 3);
        paper_template::WriteStandard(files_.Str() + "dokuz.docx", "DOKUZLAR");
        paper_template::WriteStandard(files_.Str() + "on.docx", "ONLAR");
        exam_->Paper(1).Set(files_.Str() + "dokuz.docx");
        exam_->Paper(2).Set(files_.Str() + "on.docx"); // level 11 has no template
        WordPrinterName.clear();
        WordPrinterCopies = 1;
        WordPrinterSides.clear();
        WordPdfFolder.clear();
        form_ = std::make_unique<TWrdExcForm>();
        auto queue = std::make_unique<TPaperQueue>();
        queue_ = queue.get();
        form_->Queue = std::move(queue);
        // Run side by side with other LibreOffice tests on a busy machine: the limit only guards against a hang.
        form_->TimeLimitSeconds = 600;
        form_->Now = [] {
            std::tm t{};
            t.tm_mday = 12;
            t.tm_mon = 0;
            t.tm_year = 126;
            t.tm_hour = 10;
            t.tm_min = 5;
            t.tm_sec = 9;
            return t;
        };
        Activate();
    }
    void TearDown() override
    {
        form_.reset();
        DataSetFixture::TearDown();
    }
    void Activate()
    {
        form_->hide();
        form_->exam_no = 1;
        form_->show();
        QApplication::processEvents();
    }
    std::string Name(int entry) const { return StudentList.ByNo(exam_->SN(entry))->Name.Get(); }
    // Export into out_, going on past the students without a template.
    void Export()
    {
        script_.ThenPath(QString::fromStdString(out_.Str()));
        script_.Then(QMessageBox::Yes);
        form_->btnSendWord->click();
    }
    // Export, the process dying halfway through the first room's file.
    void ExportDyingInTheFirstRoom()
    {
        TFaultFileOps faults;
        TFileOpsOverride use(faults);
        faults.OnlyPathsContaining("Oda_SALON 1_");
        faults.Arm(1, TFaultFileOps::Mode::Stop);
        Export();
        faults.Disarm();
    }
    static bool CanPrint() { return !FindLibreOffice().empty() && QPrinterInfo::defaultPrinterName().isEmpty(); }

    // Runs "Yazıcı Ayarı" with Qt's printer dialog shown as a user sees it; act looks at it and closes it.
    void RunPrinterSetup(const std::function<void(QPrintDialog&)>& act)
    {
        const DialogAnswerer scripted = SetDialogAnswerer({});
        bool seen = false;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, form_.get(), [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (seen || dialog == nullptr || !dialog->isVisible()) return;
            seen = true;
            act(*dialog);
            if (dialog->isVisible()) dialog->reject();
        });
        poll.start();
        form_->btnPrintSetup->click();
        poll.stop();
        SetDialogAnswerer(scripted);
        EXPECT_TRUE(seen);
    }

    ExamType* exam_ = nullptr;
    std::unique_ptr<TWrdExcForm> form_;
    TPaperQueue* queue_ = nullptr;
    TDialogScript script_;
    TempFolder files_;
    TempFolder out_;
};

} // namespace

TEST_F(ExamPapersTest, ActivationCollectsThePairsNumbersTheSeatsAndTicksEveryRoom)
{
    EXPECT_EQ(form_->windowTitle(), "SINAV KAĞITLARINI YAZDIR");
    EXPECT_EQ(form_->lx, 3);
    EXPECT_EQ(form_->ask_obj.HasRows, 3);
    EXPECT_EQ(form_->ask_no, 1);
    EXPECT_EQ(CurExamNo, 1);
    EXPECT_EQ(SeatNumber(1, 1, 1), 1);
    ASSERT_EQ(form_->re_obj.HasRows, 2);
    EXPECT_EQ(form_->re_obj.Items2[1], 1);
    EXPECT_EQ(form_->re_obj.Items2[2], 1);
    EXPECT_TRUE(form_->pnlProcces->isHidden());
    form_->re_obj.SetRow(2);
    form_->RoomGridDblClick();
    EXPECT_EQ(form_->re_obj.Items2[2], 0);
    form_->btnAll->click();
    EXPECT_EQ(form_->re_obj.Items2[2], 1);
    form_->btnNone->click();
    EXPECT_EQ(form_->re_obj.Items2[1] + form_->re_obj.Items2[2], 0);
    EXPECT_EQ(form_->StudentsWithoutTemplate(), 0);
    form_->btnAll->click();
    EXPECT_EQ(form_->StudentsWithoutTemplate(), 4);
    if (const char* dir = std::getenv("PELORIN_DIALOG_PNG_DIR")) {
        form_->grab().save(QString::fromUtf8(dir) + "/sinav_kagitlari.png");
        form_->lblOgrenci->setText(QString::fromStdString(Name(1)));
        form_->lblDers->setText(QStringLiteral("10:40"));
        form_->lblOda->setText(QStringLiteral("SALON 1"));
        form_->pnlProcces->show();
        form_->grab().save(QString::fromUtf8(dir) + "/sinav_kagitlari_calisiyor.png");
        form_->pnlProcces->hide();
    }
}

TEST_F(ExamPapersTest, ExportWritesOneMergedFilePerTickedRoomWithEveryValueReplaced)
{
    Export();
    const QStringList asked = script_.Texts(DialogKind::Question);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.front().startsWith(QStringLiteral("4 öğrencinin"))) << asked.front().toStdString();
    EXPECT_EQ(script_.Texts(DialogKind::Message), QStringList{QStringLiteral("Tamam")});
    EXPECT_EQ(script_.Count(DialogKind::Error), 0);
    EXPECT_EQ(ExportFolder, out_.Str());
    EXPECT_TRUE(form_->pnlProcces->isHidden());
    EXPECT_TRUE(form_->PrintBtn->isVisible());

    const std::vector<std::string> files = FilesIn(out_.Str(), ".docx");
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(fs::path(files[0]).filename().string(), "Oda_SALON 1_1. DÖNEM 1. YAZILI_10-40_12012026100509.docx");
    EXPECT_EQ(std::distance(fs::directory_iterator(out_.Path()), fs::directory_iterator()), 2); // nothing else left
    EXPECT_FALSE(fs::exists(BasePath + "tmpWord.docx"));
    EXPECT_EQ(form_->TemplateReads(), 2); // each template read once for the whole run

    const std::string room1 = TWordDocument::Open(files[0]).Text();
    EXPECT_EQ(Count(room1, "\f"), 5); // six papers, breaks only between them
    EXPECT_EQ(room1.find("X_"), std::string::npos);
    for (int entry = 1; entry <= 6; ++entry) {
        const std::string name = Name(entry);
        EXPECT_EQ(Count(room1, "Adı Soyadı: " + name + "\n"), 1) << name;
        const std::string seat = "Sıra: " + std::to_string(SeatNumber(1, exam_->KY(entry), exam_->KX(entry))) + "\n";
        EXPECT_NE(room1.find("Salon: SALON 1  " + seat), std::string::npos) << seat;
    }
    EXPECT_NE(room1.find("Ders: 10. SINIF MATEMATİK"), std::string::npos);
    EXPECT_NE(room1.find("Sınıf: 9-A"), std::string::npos);
    EXPECT_LT(room1.find("Adı Soyadı: " + Name(1)), room1.find("Adı Soyadı: " + Name(2)));
    // Room 2: two students of level 10 have a template, the four of level 11 have none.
    const std::string room2 = TWordDocument::Open(files[1]).Text();
    EXPECT_EQ(Count(room2, "ONLAR"), 2);
    EXPECT_EQ(Count(room2, "\f"), 1);

    if (FindLibreOffice().empty())
        GTEST_SKIP() << "LibreOffice is not installed; the PDF of a room file is not checked";
    std::string failure;
    const std::string pdf = LibreOfficeConvert(files[0], files_.Str(), "pdf", 600, failure);
    ASSERT_FALSE(pdf.empty()) << failure;
    const std::string text = PdfText(pdf);
    EXPECT_EQ(text.find("X_"), std::string::npos) << text;
    EXPECT_EQ(Count(text, "\f"), 6) << text; // pdftotext ends every page with a form feed
    for (int entry = 1; entry <= 6; ++entry) EXPECT_EQ(Count(text, Name(entry)), 1) << Name(entry) << text;
}

TEST_F(ExamPapersTest, TheRoomFileNameOfADescriptionWithSlashesAndOnlyTickedRooms)
{
    exam_->ExImp.Set("2025/2026 1/2 DÖNEM");
    form_->re_obj.SetRow(2);
    form_->RoomGridDblClick();
    script_.ThenPath(QString::fromStdString(out_.Str()));
    form_->btnSendWord->click();
    EXPECT_EQ(script_.Count(DialogKind::Question), 0); // every student of room 1 has a template
    const std::vector<std::string> files = FilesIn(out_.Str(), ".docx");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(fs::path(files[0]).filename().string(), "Oda_SALON 1_2025-2026 1-2 DÖNEM_10-40_12012026100509.docx");
}

TEST_F(ExamPapersTest, CancellingTheFolderOrTheQuestionWritesNothing)
{
    script_.Then(mrCancel);
    form_->btnSendWord->click();
    script_.ThenPath(QString::fromStdString(out_.Str()));
    script_.Then(QMessageBox::No);
    form_->btnSendWord->click();
    EXPECT_EQ(script_.Count(DialogKind::Message), 0);
    EXPECT_TRUE(fs::is_empty(out_.Path()));
}

class ExamPapersCancelTest : public ExamPapersTest, public ::testing::WithParamInterface<int> {};

TEST_P(ExamPapersCancelTest, CancelDuringPaperKLeavesKPapersAndNoFurtherRoom)
{
    const int k = GetParam();
    bool clicked = false;
    QObject::connect(form_->psgOgrenci, &QProgressBar::valueChanged, form_.get(), [&](int row) {
        if (!clicked && row == k) {
            clicked = true;
            form_->CancelBtn->click();
        }
    });
    Export();
    EXPECT_EQ(form_->ExitCod, 27);
    const std::vector<std::string> files = FilesIn(out_.Str(), ".docx");
    ASSERT_EQ(files.size(), 1u);
    const std::string text = TWordDocument::Open(files[0]).Text();
    EXPECT_EQ(Count(text, "Adı Soyadı: "), k);
    EXPECT_EQ(Count(text, "\f"), k - 1);
    EXPECT_TRUE(form_->pnlProcces->isHidden());
    // The closing message says what the stop left: no "Tamam" for a cut-short export.
    const QStringList messages = script_.Texts(DialogKind::Message);
    ASSERT_EQ(messages.size(), 1);
    const QString m = messages.front();
    EXPECT_TRUE(m.contains(QStringLiteral("iptal edildi"))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("önce %1 kağıt yazıldı").arg(k))) << m.toStdString();
    EXPECT_TRUE(m.contains(QString::fromStdString(fs::path(files[0]).filename().string()))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("kalan kağıtları yazılmadı"))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("Başlanmayan 1 salonun"))) << m.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Papers, ExamPapersCancelTest, ::testing::Values(1, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "After" + std::to_string(info.param);
                         });

TEST_F(ExamPapersTest, APairBeyondTheTwelveTemplateSlotsIsRefusedAndNothingIsWrittenPastThem)
{
    exam_ = &seated_school::Build(14, 3, 2, 3);
    for (int i = 1; i <= 14; ++i) exam_->LN(i) = 100 + i; // fourteen pairs
    const ExamType before = *exam_;
    Activate();
    ASSERT_EQ(form_->lx, 14);
    if (const char* dir = std::getenv("PELORIN_DIALOG_PNG_DIR")) {
        form_->AskGrid->scrollToBottom();
        form_->grab().save(QString::fromUtf8(dir) + "/sinav_kagitlari_14_cift.png");
    }
    form_->ask_obj.SetRow(13);
    QApplication::processEvents();
    ASSERT_EQ(form_->ask_no, 13);
    form_->OptionBtn->click();
    const QStringList messages = script_.Texts(DialogKind::Message);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().contains(QStringLiteral("en çok 12"))) << messages.front().toStdString();
    EXPECT_EQ(script_.Count(DialogKind::OpenFile), 0);
    form_->DelBtn->click();
    EXPECT_EQ(std::memcmp(&before, exam_, sizeof(ExamType)), 0);

    // The twelfth pair is the last that takes a template.
    form_->ask_obj.SetRow(12);
    QApplication::processEvents();
    script_.ThenPath(QString::fromStdString(files_.Str() + "dokuz.docx"));
    form_->OptionBtn->click();
    EXPECT_EQ(exam_->Paper(12).Get(), files_.Str() + "dokuz.docx");
    EXPECT_EQ(script_.Requests().back().Filter, "Word Dosyası (*.doc*)");
}

TEST_F(ExamPapersTest, WithoutLibreOfficePrintingSaysItIsNeededButTheExportWorks)
{
    const char* old = std::getenv("PATH");
    const std::string previous = old != nullptr ? old : "";
    setenv("PATH", (files_.Str() + "bos").c_str(), 1);
    struct Restore {
        std::string value;
        ~Restore() { setenv("PATH", value.c_str(), 1); }
    } restore{previous};

    form_->PrintBtn->click();
    form_->btnDenemeYazdir->click();
    const QStringList messages = script_.Texts(DialogKind::Message);
    ASSERT_EQ(messages.size(), 2);
    for (const QString& m : messages) EXPECT_TRUE(m.contains(QStringLiteral("LibreOffice gerekir")));
    EXPECT_EQ(script_.Count(DialogKind::Directory), 0);

    script_.Clear();
    Export();
    EXPECT_EQ(FilesIn(out_.Str(), ".docx").size(), 2u);
}

TEST_F(ExamPapersTest, TheTestPrintMakesTheFirstPaperThatHasATemplate)
{
    if (!CanPrint()) GTEST_SKIP() << "LibreOffice is missing or a real printer is set up; printing is not checked";
    // Room 1 unticked; in room 2 the first two seats (level 10) then have no template.
    exam_->Paper(2).Clear();
    exam_->Paper(3).Set(files_.Str() + "on.docx");
    form_->re_obj.SetRow(1);
    form_->RoomGridDblClick();
    script_.ThenPath(QString::fromStdString(out_.Str()));
    form_->btnDenemeYazdir->click();
    EXPECT_EQ(script_.Texts(DialogKind::Message), QStringList{QStringLiteral("Tamam")});
    const std::vector<std::string> pdfs = FilesIn(out_.Str(), ".pdf");
    ASSERT_EQ(pdfs.size(), 1u);
    // Entries 7 and 8 (level 10) have no template now; entry 9 is the first of level 11.
    const std::string text = PdfText(pdfs[0]);
    EXPECT_NE(text.find("Adı Soyadı: " + Name(9)), std::string::npos) << text;

    script_.Clear();
    exam_->Paper(3).Clear();
    script_.ThenPath(QString::fromStdString(out_.Str()));
    form_->btnDenemeYazdir->click();
    EXPECT_EQ(script_.Texts(DialogKind::Message), QStringList{QStringLiteral("Deneme Sayfası Yazdırılamadı.")});
    EXPECT_EQ(FilesIn(out_.Str(), ".pdf").size(), 1u);
}

// ---- Printing through a stand-in LibreOffice: processes, order, cancelling ----------

// Room 1's six papers, then room 2's two of level 10 (level 11 has no template):
// one LibreOffice process and one "lp" job for the run, in seat order.
TEST_F(ExamPapersTest, ThePapersOfARunGoThroughOneLibreOfficeAndOneLpJobEachInSeatOrder)
{
    FakeLibreOffice office;
    // "Yazıcı Ayarı": the printer, two copies, both sides of the sheet.
    script_.Then(DialogAnswer(mrOk, QStringLiteral("Oda Yazıcısı"),
                              {QStringLiteral("2"), QStringLiteral("two-sided-long-edge")}));
    form_->btnPrintSetup->click();
    EXPECT_EQ(WordPrinterName, "Oda Yazıcısı");
    script_.Then(QMessageBox::Yes);
    form_->PrintBtn->click();
    EXPECT_EQ(script_.Texts(DialogKind::Message), QStringList{QStringLiteral("8 kağıt yazıcı kuyruğuna gönderildi.")});
    EXPECT_EQ(script_.Count(DialogKind::Error), 0);
    ASSERT_EQ(office.Starts().size(), 1u);
    const std::vector<std::string> files = office.Files();
    ASSERT_EQ(files.size(), 8u);
    for (std::size_t i = 0; i < files.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "kagit%05zu.docx", i + 1); // numbered as they were made
        EXPECT_EQ(fs::path(files[i]).filename().string(), name);
    }
    // One job per paper, in seat order, titled with the room, the seat and the student.
    const std::vector<std::string> lp = office.LpCalls();
    ASSERT_EQ(lp.size(), 8u);
    for (int entry = 1; entry <= 8; ++entry) {
        const std::string& call = lp[static_cast<std::size_t>(entry - 1)];
        char seat[8];
        std::snprintf(seat, sizeof seat, "%04d", SeatNumber(exam_->KR(entry), exam_->KY(entry), exam_->KX(entry)));
        const std::string title =
            std::string("Sınav Kağıdı ") + (entry <= 6 ? "SALON 1 " : "SALON 2 ") + seat + " " + Name(entry);
        EXPECT_EQ(call.rfind("-d Oda Yazıcısı -t " + title + " -n 2 -o sides=two-sided-long-edge ", 0), 0u) << call;
        char pdf[32];
        std::snprintf(pdf, sizeof pdf, "kagit%05d.pdf", entry);
        EXPECT_NE(call.find(pdf), std::string::npos) << call;
        EXPECT_EQ(Count(call, ".pdf"), 1) << call;
    }
}

TEST_F(ExamPapersTest, ARefusedPrintJobStopsTheRunAndSaysHowManyWentOut)
{
    FakeLibreOffice office;
    office.LpRefusesFrom(4);
    WordPrinterName = "Oda Yazıcısı";
    script_.Then(QMessageBox::Yes);
    form_->PrintBtn->click();
    EXPECT_EQ(script_.Count(DialogKind::Message), 0); // no "Tamam", no count of a finished run
    const QStringList errors = script_.Texts(DialogKind::Error);
    ASSERT_EQ(errors.size(), 1);
    const std::string m = errors.front().toStdString();
    EXPECT_NE(m.find("yazıcısının kuyruğuna gönderilemedi"), std::string::npos) << m;
    EXPECT_NE(m.find("3 kağıt yazıcı kuyruğuna gönderildi, 5 kağıt gönderilmedi"), std::string::npos) << m;
    EXPECT_NE(m.find(Name(4)), std::string::npos) << m; // the first that did not go out
    EXPECT_NE(m.find("SALON 1 (3 kağıt), SALON 2 (2 kağıt)"), std::string::npos) << m;
    EXPECT_EQ(office.LpCalls().size(), 4u);
    EXPECT_TRUE(form_->pnlProcces->isHidden());
}

TEST_F(ExamPapersTest, ARefusedJobIsToldWithTheQueuesReasonInTurkish)
{
    FakeLibreOffice office;
    office.LpRefusesFrom(4);
    WordPrinterName = "Oda Yazıcısı";
    // Asked before the run and before the batch: taking jobs; after the refused job: refusing.
    queue_->RefuseFrom = 3;
    script_.Then(QMessageBox::Yes);
    form_->PrintBtn->click();
    const QStringList errors = script_.Texts(DialogKind::Error);
    ASSERT_EQ(errors.size(), 1);
    const std::string m = errors.front().toStdString();
    EXPECT_NE(m.find("yazıcısının kuyruğuna gönderilemedi"), std::string::npos) << m;
    EXPECT_NE(m.find(queue_->Why.toStdString()), std::string::npos) << m;
    EXPECT_NE(m.find("3 kağıt yazıcı kuyruğuna gönderildi, 5 kağıt gönderilmedi"), std::string::npos) << m;
}

struct RefusingCase {
    const char* Name;
    bool TestPrint; // "Deneme Yazdır", else "Yazdır"
};

void PrintTo(const RefusingCase& c, std::ostream* os) { *os << c.Name; }

class ExamPapersRefusingTest : public ExamPapersTest, public ::testing::WithParamInterface<RefusingCase> {};

// No paper is made for a queue that refuses jobs: the run says why at once.
TEST_P(ExamPapersRefusingTest, ARefusingQueueIsToldBeforeAnyPaperIsMade)
{
    FakeLibreOffice office;
    WordPrinterName = "Oda Yazıcısı";
    queue_->RefuseFrom = 1;
    (GetParam().TestPrint ? form_->btnDenemeYazdir : form_->PrintBtn)->click();
    EXPECT_EQ(script_.Texts(DialogKind::Message),
              QStringList{queue_->Why + QStringLiteral(" Kağıtlar hazırlanmadı ve yazıcıya bir şey gönderilmedi.")});
    EXPECT_EQ(script_.Count(DialogKind::Question), 0);
    EXPECT_EQ(script_.Count(DialogKind::Error), 0);
    EXPECT_TRUE(office.Starts().empty());
    EXPECT_TRUE(office.LpCalls().empty());
    EXPECT_FALSE(form_->Running());
    EXPECT_TRUE(form_->pnlProcces->isHidden());
}

INSTANTIATE_TEST_SUITE_P(Runs, ExamPapersRefusingTest,
                         ::testing::Values(RefusingCase{"PrintRun", false}, RefusingCase{"TestPrint", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ExamPapersTest, AQueueThatStopsDuringTheRunIsFoundBeforeThePapersAreConverted)
{
    FakeLibreOffice office;
    WordPrinterName = "Oda Yazıcısı";
    queue_->RefuseFrom = 2; // takes jobs when the run starts, refuses when the papers are to go out
    script_.Then(QMessageBox::Yes);
    form_->PrintBtn->click();
    const QStringList errors = script_.Texts(DialogKind::Error);
    ASSERT_EQ(errors.size(), 1);
    const std::string m = errors.front().toStdString();
    EXPECT_EQ(m.rfind(queue_->Why.toStdString(), 0), 0u) << m;
    EXPECT_NE(m.find("0 kağıt yazıcı kuyruğuna gönderildi, 8 kağıt gönderilmedi"), std::string::npos) << m;
    EXPECT_TRUE(office.Starts().empty()); // nothing converted for a queue that would not take it
    EXPECT_TRUE(office.LpCalls().empty());
}

// Papers sent to a printer that cannot be reached wait in its queue: the closing
// word says so after the papers went out, and only then.
TEST_F(ExamPapersTest, PapersWaitingForAPrinterThatCannotBeReachedAreToldAfterTheyWereSent)
{
    FakeLibreOffice office;
    WordPrinterName = "Oda Yazıcısı";
    queue_->WaitingText =
        QStringLiteral("\"Oda Yazıcısı\" yazıcısına ulaşılamıyor: gönderilen 8 iş yazıcıyı bekliyor.");
    script_.Then(QMessageBox::Yes);
    form_->PrintBtn->click();
    EXPECT_EQ(queue_->Begun, 1);
    EXPECT_EQ(office.LpCalls().size(), 8u);
    EXPECT_EQ(script_.Texts(DialogKind::Message),
              QStringList{QStringLiteral("8 kağıt yazıcı kuyruğuna gönderildi. ") + queue_->WaitingText});
    // The test print: its one paper waits as well.
    form_->btnDenemeYazdir->click();
    EXPECT_EQ(queue_->Begun, 2);
    EXPECT_EQ(script_.Texts(DialogKind::Message).value(1), QStringLiteral("Tamam. ") + queue_->WaitingText);
    // Papers written as files wait for no printer.
    WordPrinterName.clear();
    WordPdfFolder = out_.Str();
    script_.Then(QMessageBox::Yes);
    form_->PrintBtn->click();
    EXPECT_EQ(queue_->Begun, 2);
    EXPECT_FALSE(script_.Texts(DialogKind::Message).value(2).contains(QStringLiteral("ulaşılamıyor")))
        << script_.Texts(DialogKind::Message).value(2).toStdString();
}

// A real queue refused with a reason: told before any paper is made, with the
// administrator's words and none of the scheduler's English; those go to the log.
TEST_F(ExamPapersTest, ARealRefusingQueueIsToldWithItsReasonBeforeAnyPaperIsMade)
{
    if (!OwnCupsPossible()) GTEST_SKIP() << "needs root, cupsd and lpadmin (cups, cups-client)";
    TOwnCups cups(files_.Str() + "cups/");
    ASSERT_TRUE(cups.Up());
    ASSERT_TRUE(cups.Run({QStringLiteral("/usr/sbin/lpadmin"), QStringLiteral("-p"), QStringLiteral("Kat2"),
                          QStringLiteral("-E"), QStringLiteral("-v"), QStringLiteral("file:///dev/null")}));
    ASSERT_TRUE(cups.Run({QStringLiteral("/usr/sbin/cupsdisable"), QStringLiteral("-r"),
                          QStringLiteral("Kağıt sıkıştı"), QStringLiteral("Kat2")}));
    form_->Queue = std::make_unique<TCupsPrintQueue>();
    WordPrinterName = "Kat2";
    FakeLibreOffice office;
    std::vector<std::string> logged;
    {
        LogCapture log;
        form_->PrintBtn->click();
        logged = log.Lines("TCupsPrintQueue");
    }
    EXPECT_EQ(
        script_.Texts(DialogKind::Message),
        QStringList{QStringLiteral("\"Kat2\" yazıcısı durdurulmuş; gönderilen işler yazdırılmaz. Gerekçe: "
                                   "\"Kağıt sıkıştı\". Kağıtlar hazırlanmadı ve yazıcıya bir şey gönderilmedi.")});
    EXPECT_TRUE(office.Starts().empty());
    EXPECT_TRUE(office.LpCalls().empty());
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("printer-state=stopped"), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find("printer-state-reasons=paused"), std::string::npos) << logged[0];
}

// "Yazıcı Ayarı" shows the printer, the copies and the sides as set; "İptal"
// changes nothing, so the next papers keep their sides.
TEST_F(ExamPapersTest, ThePrinterSetupShowsWhatIsSetAndCancelChangesNothing)
{
    if (!OwnCupsPossible()) GTEST_SKIP() << "needs root, cupsd and lpadmin (cups, cups-client)";
    const char* ppd = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";
    if (!fs::exists(ppd)) GTEST_SKIP() << "needs a PPD of a two-sided printer (cups-filters)";
    TOwnCups cups(files_.Str() + "cups/");
    ASSERT_TRUE(cups.Up());
    ASSERT_TRUE(cups.Run({QStringLiteral("/usr/sbin/lpadmin"), QStringLiteral("-p"), QStringLiteral("Kat"),
                          QStringLiteral("-E"), QStringLiteral("-v"), QStringLiteral("file:///dev/null"),
                          QStringLiteral("-P"), QString::fromUtf8(ppd)}));
    WordPrinterName = "Kat";
    WordPrinterCopies = 2;
    WordPrinterSides = "two-sided-long-edge";
    const auto shows = [](QPrintDialog& d, const QString& printer, int copies, const char* sides) {
        EXPECT_EQ(d.findChild<QComboBox*>(QStringLiteral("printers"))->currentText(), printer);
        EXPECT_EQ(d.findChild<QSpinBox*>(QStringLiteral("copies"))->value(), copies);
        EXPECT_TRUE(d.findChild<QRadioButton*>(QString::fromUtf8(sides))->isChecked()) << sides;
    };
    RunPrinterSetup([&](QPrintDialog& d) {
        ShowWithOptions(d);
        shows(d, QStringLiteral("Kat"), 2, "duplexLong");
        // Only what the papers honour: no pages, order, collation or colour to choose.
        EXPECT_EQ(OfferedPageChoices(d), QStringList());
        // The colour and the sides sit on the dialog's other tab.
        EXPECT_TRUE(d.findChild<QWidget*>(QStringLiteral("colorMode"))->isHidden());
        EXPECT_FALSE(d.findChild<QWidget*>(QStringLiteral("duplex"))->isHidden());
        d.findChild<QRadioButton*>(QStringLiteral("duplexShort"))->setChecked(true); // changed, then "İptal"
        d.reject();
    });
    EXPECT_EQ(WordPrinterName, "Kat");
    EXPECT_EQ(WordPrinterCopies, 2);
    EXPECT_EQ(WordPrinterSides, "two-sided-long-edge");
    // Accepted with other choices: those are kept, and shown at the next opening.
    RunPrinterSetup([&](QPrintDialog& d) {
        ShowWithOptions(d);
        d.findChild<QRadioButton*>(QStringLiteral("duplexShort"))->setChecked(true);
        d.findChild<QSpinBox*>(QStringLiteral("copies"))->setValue(3);
        d.accept();
    });
    EXPECT_EQ(WordPrinterCopies, 3);
    EXPECT_EQ(WordPrinterSides, "two-sided-short-edge");
    RunPrinterSetup([&](QPrintDialog& d) {
        ShowWithOptions(d);
        shows(d, QStringLiteral("Kat"), 3, "duplexShort");
        d.reject();
    });
    // The papers go out as set.
    FakeLibreOffice office;
    script_.Then(QMessageBox::Yes);
    form_->PrintBtn->click();
    const std::vector<std::string> lp = office.LpCalls();
    ASSERT_EQ(lp.size(), 8u);
    for (const std::string& call : lp) EXPECT_NE(call.find("-n 3 -o sides=two-sided-short-edge "), std::string::npos);
}

// "Dosyaya Yazdır (PDF)" in "Yazıcı Ayarı": the papers become PDF files in
// that file's folder; no printer is asked and the closing word says where.
TEST_F(ExamPapersTest, PrintToFileInThePrinterSetupWritesThePapersThereAndAsksNoQueue)
{
    const QString file = QDir(QString::fromStdString(out_.Str())).filePath(QStringLiteral("kagitlar.pdf"));
    RunPrinterSetup([&](QPrintDialog& d) {
        auto* printers = d.findChild<QComboBox*>(QStringLiteral("printers"));
        printers->setCurrentIndex(printers->count() - 1);
        QApplication::processEvents();
        auto* name = d.findChild<QLineEdit*>(QStringLiteral("filename"));
        ASSERT_TRUE(name->isEnabled()) << "the last printer of the list is not the file";
        name->setText(file);
        d.accept();
    });
    EXPECT_TRUE(WordPrinterName.empty());
    EXPECT_EQ(fs::path(WordPdfFolder), fs::path(out_.Str()).parent_path());
    // Shown again as chosen.
    RunPrinterSetup([&](QPrintDialog& d) {
        auto* name = d.findChild<QLineEdit*>(QStringLiteral("filename"));
        EXPECT_TRUE(name->isEnabled());
        EXPECT_TRUE(name->text().startsWith(QString::fromStdString(WordPdfFolder))) << name->text().toStdString();
        d.reject();
    });
    FakeLibreOffice office;
    script_.Then(QMessageBox::Yes);
    form_->PrintBtn->click();
    EXPECT_EQ(script_.Count(DialogKind::Directory), 0); // the folder was chosen in the dialog
    EXPECT_EQ(script_.Count(DialogKind::Error), 0);
    EXPECT_EQ(FilesIn(out_.Str(), ".pdf").size(), 8u);
    EXPECT_TRUE(office.LpCalls().empty());
    EXPECT_EQ(queue_->Asked, 0);
    EXPECT_EQ(script_.Texts(DialogKind::Message),
              QStringList{QStringLiteral("8 kağıt PDF dosyası olarak \"%1\" klasörüne yazıldı.")
                              .arg(QString::fromStdString(fs::path(out_.Str()).parent_path().string()))});
}

// With printers on the computer, "Yazıcı Ayarı" opens on the PDF file chosen
// there before (the dialog picks the default printer while it is built), and
// accepting it unchanged keeps the papers going to that folder.
TEST_F(ExamPapersTest, ThePrinterSetupWithPrintersOpensOnTheFileChosenBefore)
{
    if (!OwnCupsPossible()) GTEST_SKIP() << "needs root, cupsd and lpadmin (cups, cups-client)";
    TOwnCups cups(files_.Str() + "cups/");
    ASSERT_TRUE(cups.Up());
    for (const char* name : {"Kat1", "Kat2"})
        ASSERT_TRUE(cups.Run({QStringLiteral("/usr/sbin/lpadmin"), QStringLiteral("-p"), QString::fromUtf8(name),
                              QStringLiteral("-E"), QStringLiteral("-v"), QStringLiteral("file:///dev/null")}));
    ASSERT_TRUE(cups.Run({QStringLiteral("/usr/sbin/lpadmin"), QStringLiteral("-d"), QStringLiteral("Kat2")}));
    ASSERT_EQ(QPrinterInfo::defaultPrinterName(), QStringLiteral("Kat2"));
    const QString file = QDir(QString::fromStdString(out_.Str())).filePath(QStringLiteral("kagitlar.pdf"));
    const auto onFile = [](QPrintDialog& d) {
        auto* printers = d.findChild<QComboBox*>(QStringLiteral("printers"));
        return printers->currentIndex() == printers->count() - 1 &&
               d.findChild<QLineEdit*>(QStringLiteral("filename"))->isEnabled();
    };
    RunPrinterSetup([&](QPrintDialog& d) {
        EXPECT_FALSE(onFile(d)) << "nothing chosen yet: the default printer";
        auto* printers = d.findChild<QComboBox*>(QStringLiteral("printers"));
        EXPECT_EQ(printers->currentText(), QStringLiteral("Kat2"));
        printers->setCurrentIndex(printers->count() - 1);
        QApplication::processEvents();
        d.findChild<QLineEdit*>(QStringLiteral("filename"))->setText(file);
        d.findChild<QSpinBox*>(QStringLiteral("copies"))->setValue(2);
        d.accept();
    });
    ASSERT_EQ(fs::path(WordPdfFolder), fs::path(out_.Str()).parent_path());
    EXPECT_TRUE(WordPrinterName.empty());
    // Opened again, twice, and accepted as it shows: still the file.
    for (int opening = 1; opening <= 2; ++opening)
        RunPrinterSetup([&](QPrintDialog& d) {
            ShowWithOptions(d);
            EXPECT_TRUE(onFile(d)) << "opening " << opening;
            EXPECT_TRUE(d.findChild<QLineEdit*>(QStringLiteral("filename"))
                            ->text()
                            .startsWith(QString::fromStdString(WordPdfFolder)));
            EXPECT_EQ(d.findChild<QSpinBox*>(QStringLiteral("copies"))->value(), 2);
            d.accept();
        });
    EXPECT_EQ(fs::path(WordPdfFolder), fs::path(out_.Str()).parent_path());
    EXPECT_TRUE(WordPrinterName.empty());
    EXPECT_EQ(WordPrinterCopies, 2);
    // The papers go to the folder, none to a queue.
    FakeLibreOffice office;
    script_.Then(QMessageBox::Yes);
    form_->PrintBtn->click();
    EXPECT_EQ(script_.Count(DialogKind::Error), 0);
    EXPECT_EQ(FilesIn(out_.Str(), ".pdf").size(), 8u);
    EXPECT_TRUE(office.LpCalls().empty());
    EXPECT_TRUE(cups.JobTitles("Kat2").isEmpty());
    // A printer chosen there instead is kept as well, and shown at the next opening.
    RunPrinterSetup([&](QPrintDialog& d) {
        auto* printers = d.findChild<QComboBox*>(QStringLiteral("printers"));
        printers->setCurrentIndex(printers->findText(QStringLiteral("Kat1")));
        d.accept();
    });
    EXPECT_EQ(WordPrinterName, "Kat1");
    EXPECT_TRUE(WordPdfFolder.empty());
    RunPrinterSetup([&](QPrintDialog& d) {
        EXPECT_FALSE(onFile(d));
        EXPECT_EQ(d.findChild<QComboBox*>(QStringLiteral("printers"))->currentText(), QStringLiteral("Kat1"));
        d.reject();
    });
}

// A template that reaches outside its file, or whose package is broken, is
// refused as it is chosen, with its row, its path and the link named; a
// hyperlink is no such link.
TEST_F(ExamPapersTest, ATemplateReachingOutsideOrBrokenIsRefusedWhenChosenWithItsRowAndPath)
{
    using paper_template::Outside;
    struct Case {
        Outside how;
        const char* target;
        const char* said;
    };
    const Case cases[] = {
        {Outside::LinkedPicture, "http://127.0.0.1:9/logo.png",
         "bağlanmış bir resim var: \"http://127.0.0.1:9/logo.png\""},
        {Outside::LinkedHeader, "http://127.0.0.1:9/baslik.xml", "bağlanmış bir üst bilgi var"},
        {Outside::LinkedObject, "file:///C:/notlar/liste.xlsx", "bağlanmış bir nesne var"},
        {Outside::AttachedTemplate, "file:///C:/Sablonlar/Okul.dotx", "bağlanmış bir belge şablonu var"},
        {Outside::PartOutside, "../../etc/passwd", "\"etc/passwd\" bölümü yok."},
        {Outside::SvgPicture, "file:///home/ogretmen/gizli.png",
         "\"word/media/cizim.svg\" resminin içinde dosyanın dışından bağlanmış bir resim var: "
         "\"file:///home/ogretmen/gizli.png\""},
        {Outside::WordObject, "http://127.0.0.1:9/logo.png",
         "\"word/embeddings/Belge1.docx\" gömülü nesnesinin içinde dosyanın dışından bağlanmış bir resim var: "
         "\"http://127.0.0.1:9/logo.png\""},
        {Outside::HyperlinkPicture, "http://127.0.0.1:9/logo.png",
         "bağlanmış bir resim var: \"http://127.0.0.1:9/logo.png\""},
        {Outside::LowerCaseMode, "../resimler/gizli.png", "bağlanmış bir resim var: \"../resimler/gizli.png\""},
    };
    form_->ask_obj.SetRow(2);
    form_->AskGridClick();
    ASSERT_EQ(form_->ask_no, 2);
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = files_.Str() + "disari" + std::to_string(++n) + ".docx";
        paper_template::WriteReaching(path, c.how, c.target);
        script_.Clear();
        script_.ThenPath(QString::fromStdString(path));
        form_->OptionBtn->click();
        const QStringList told = script_.Texts(DialogKind::Message);
        ASSERT_EQ(told.size(), 1) << path;
        const std::string m = told.front().toStdString();
        EXPECT_EQ(m.rfind("2. satırdaki şablon \"" + path + "\" kullanılamaz; şablon verilmedi.", 0), 0u) << m;
        EXPECT_NE(m.find(c.said), std::string::npos) << m;
        EXPECT_EQ(script_.Requests().back().Caption, QStringLiteral("SINAV KAĞITLARINI YAZDIR"));
        EXPECT_EQ(exam_->Paper(2).Get(), files_.Str() + "on.docx") << "the slot keeps its template";
    }
    const std::string linked = files_.Str() + "baglantili.docx";
    paper_template::WriteReaching(linked, Outside::Hyperlink, "https://okul.example/");
    script_.Clear();
    script_.ThenPath(QString::fromStdString(linked));
    form_->OptionBtn->click();
    EXPECT_EQ(script_.Count(DialogKind::Message), 0);
    EXPECT_EQ(exam_->Paper(2).Get(), linked);
}

// A template given before it could be checked (or changed since) is refused at
// its first paper, and the message names its row and its path, never the
// program's scratch file.
TEST_F(ExamPapersTest, AStoredTemplateThatIsBrokenOrReachesOutsideStopsTheRunNamingItsRowAndPath)
{
    using paper_template::Outside;
    const std::string path = files_.Str() + "on.docx";
    paper_template::WriteReaching(path, Outside::PartOutside, "../../etc/passwd");
    Export();
    QStringList errors = script_.Texts(DialogKind::Error);
    ASSERT_EQ(errors.size(), 1);
    std::string m = errors.front().toStdString();
    EXPECT_NE(m.find("\"SALON 1\" salonunda durdu: 2. satırdaki şablon \"" + path + "\" kullanılamaz: "),
              std::string::npos)
        << m;
    EXPECT_NE(m.find("\"etc/passwd\" bölümü yok."), std::string::npos) << m;
    EXPECT_EQ(m.find("tmpWord"), std::string::npos) << m;
    EXPECT_TRUE(fs::is_empty(out_.Path()));

    paper_template::WriteReaching(path, Outside::LinkedPicture, "http://127.0.0.1:9/logo.png");
    FakeLibreOffice office;
    WordPrinterName = "Oda Yazıcısı";
    script_.Clear();
    script_.Then(QMessageBox::Yes);
    form_->PrintBtn->click();
    errors = script_.Texts(DialogKind::Error);
    ASSERT_EQ(errors.size(), 1);
    m = errors.front().toStdString();
    EXPECT_EQ(m.rfind("2. satırdaki şablon \"" + path +
                          "\" kullanılamaz: \"on.docx\" şablonunda dosyanın dışından "
                          "bağlanmış bir resim var: \"http://127.0.0.1:9/logo.png\".",
                      0),
              0u)
        << m;
    EXPECT_NE(m.find("4 kağıt yazıcı kuyruğuna gönderildi, 4 kağıt gönderilmedi."), std::string::npos) << m;
    EXPECT_EQ(office.LpCalls().size(), 4u); // level 9's papers before it
}

// The papers' closing words read as the print preview's: a sentence with its
// full stop, the folder without a separator at its end, every box under the
// dialog's own title, shown whole above a box as narrow as "Tamam" makes it.
TEST_F(ExamPapersTest, TheClosingMessagesEndWithAFullStopAndCarryTheDialogsWholeTitle)
{
    FakeLibreOffice office;
    const std::string folder = fs::path(out_.Str()).parent_path().string();
    const QString title = QStringLiteral("SINAV KAĞITLARINI YAZDIR");
    // Papers as PDF files: a finished run.
    WordPdfFolder = out_.Str() + "kagit/";
    script_.Then(QMessageBox::Yes);
    form_->PrintBtn->click();
    // Then the same run stopped by a template that is no Word document (entry 5, the fifth paper).
    std::ofstream(files_.Str() + "on.docx", std::ios::trunc) << "bu bir Word belgesi değil";
    script_.Then(QMessageBox::Yes);
    form_->PrintBtn->click();
    // And the merged export, finished.
    paper_template::WriteStandard(files_.Str() + "on.docx", "ONLAR");
    Export();

    std::vector<DialogRequest> told;
    for (const DialogRequest& r : script_.Requests())
        if (r.Kind == DialogKind::Message || r.Kind == DialogKind::Error) told.push_back(r);
    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(told[0].Text, QStringLiteral("8 kağıt PDF dosyası olarak \"%1/kagit\" klasörüne yazıldı.")
                                .arg(QString::fromStdString(folder)));
    EXPECT_EQ(told[1].Kind, DialogKind::Error);
    EXPECT_TRUE(told[1].Text.contains(
        QStringLiteral("Yazdırma durduruldu: 4 kağıt PDF dosyası olarak \"%1/kagit\" klasörüne yazıldı, 4 kağıt "
                       "yazılmadı.")
            .arg(QString::fromStdString(folder))))
        << told[1].Text.toStdString();
    EXPECT_TRUE(told[1].Text.contains(QStringLiteral("Yazılmayan ilk kağıt: \"SALON 1\" salonu")))
        << told[1].Text.toStdString();
    EXPECT_EQ(told[2].Text, QStringLiteral("Tamam"));
    for (const DialogRequest& r : told) {
        EXPECT_EQ(r.Caption, title) << r.Text.toStdString();
        // Shown as the program shows it: the title's text and the window manager's buttons fit the box.
        TMessageBox box(r.Kind == DialogKind::Error ? QMessageBox::Critical : QMessageBox::Information, r.Caption,
                        r.Text, QMessageBox::Ok);
        box.show();
        QApplication::processEvents();
        EXPECT_GE(box.width(), QFontMetrics(box.font()).horizontalAdvance(title) + TMessageBox::TitleBarExtra)
            << r.Text.toStdString();
        box.close();
    }
}

TEST_F(ExamPapersTest, APrintRunStoppedByABadTemplateSaysWhatWentOutAndWhatDidNot)
{
    FakeLibreOffice office;
    WordPrinterName = "Oda Yazıcısı";
    // Level 10's template is no Word document: entry 5 (room 1, column 2, row 2) fails.
    std::ofstream(files_.Str() + "on.docx", std::ios::trunc) << "bu bir Word belgesi değil";
    script_.Then(QMessageBox::Yes);
    form_->PrintBtn->click();
    EXPECT_EQ(script_.Count(DialogKind::Message), 0);
    const QStringList errors = script_.Texts(DialogKind::Error);
    ASSERT_EQ(errors.size(), 1);
    const std::string m = errors.front().toStdString();
    EXPECT_NE(m.find("on.docx"), std::string::npos) << m;
    // The papers before the bad one still went out, in order.
    EXPECT_NE(m.find("4 kağıt yazıcı kuyruğuna gönderildi, 4 kağıt gönderilmedi"), std::string::npos) << m;
    char seat[8];
    std::snprintf(seat, sizeof seat, "%d", SeatNumber(exam_->KR(5), exam_->KY(5), exam_->KX(5)));
    EXPECT_NE(m.find("\"SALON 1\" salonu, " + std::string(seat) + " numaralı sıra, " + Name(5)), std::string::npos)
        << m;
    EXPECT_NE(m.find("SALON 1 (2 kağıt), SALON 2 (2 kağıt)"), std::string::npos) << m;
    EXPECT_EQ(office.LpCalls().size(), 4u);
}

TEST_F(ExamPapersTest, WithoutAPrinterEachPaperIsKeptAsAPdfNamedForItsSeatAndStudent)
{
    if (!QPrinterInfo::defaultPrinterName().isEmpty()) GTEST_SKIP() << "a real printer is set up";
    FakeLibreOffice office; // its "PDF" is the paper's .docx itself, so the text can be read back
    script_.ThenPath(QString::fromStdString(out_.Str()));
    script_.Then(QMessageBox::Yes);
    form_->PrintBtn->click();
    EXPECT_EQ(script_.Count(DialogKind::Error), 0);
    const std::vector<std::string> pdfs = FilesIn(out_.Str(), ".pdf");
    ASSERT_EQ(pdfs.size(), 8u);
    for (int entry : {1, 2, 3, 4, 5, 6, 7, 8}) {
        char seat[8];
        std::snprintf(seat, sizeof seat, "%04d", SeatNumber(exam_->KR(entry), exam_->KY(entry), exam_->KX(entry)));
        const std::string room = entry <= 6 ? "SALON 1" : "SALON 2";
        const std::string file = out_.Str() + "Sınav Kağıdı " + room + " " + seat + " " + Name(entry) + ".pdf";
        ASSERT_TRUE(fs::exists(file)) << file;
        EXPECT_NE(TWordDocument::Open(file).Text().find("Adı Soyadı: " + Name(entry) + "\n"), std::string::npos);
    }
}

TEST_F(ExamPapersTest, APrintRunCancelledWhileARoomsPapersAreMadeSendsNoneOfThem)
{
    FakeLibreOffice office;
    WordPrinterName = "Oda Yazıcısı";
    bool clicked = false;
    QObject::connect(form_->psgOgrenci, &QProgressBar::valueChanged, form_.get(), [&](int row) {
        if (!clicked && row == 2) {
            clicked = true;
            form_->CancelBtn->click();
        }
    });
    script_.Then(QMessageBox::Yes);
    form_->PrintBtn->click();
    EXPECT_EQ(form_->ExitCod, 27);
    // The stop is told with what went out before it, not as a finished run.
    EXPECT_EQ(script_.Texts(DialogKind::Message),
              QStringList{QStringLiteral("Yazdırma iptal edildi. Durdurulmadan önce 0 kağıt yazıcı kuyruğuna "
                                         "gönderildi.")});
    EXPECT_TRUE(office.Starts().empty());
    EXPECT_TRUE(office.LpCalls().empty());
    EXPECT_TRUE(form_->pnlProcces->isHidden());
}

struct StopCase {
    const char* Name;
    bool CloseWindow; // else "İptal"
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.Name; }

class ExamPapersStopTest : public ExamPapersTest, public ::testing::WithParamInterface<StopCase> {};

// The stand-in never ends by itself: the run can only end when the stop kills it.
TEST_P(ExamPapersStopTest, StoppingDuringTheConversionEndsLibreOfficeAtOnceAndSendsNothing)
{
    FakeLibreOffice office(FakeLibreOffice::Hangs);
    WordPrinterName = "Oda Yazıcısı";
    bool stopped = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, form_.get(), [&] {
        if (stopped || office.Starts().empty()) return;
        stopped = true;
        EXPECT_TRUE(form_->isVisible());
        if (GetParam().CloseWindow)
            form_->close();
        else
            form_->CancelBtn->click();
    });
    poll.start();
    script_.Then(QMessageBox::Yes);
    form_->PrintBtn->click();
    EXPECT_TRUE(stopped);
    EXPECT_EQ(form_->ExitCod, 27);
    EXPECT_EQ(office.Starts().size(), 1u); // killed, and nothing started after it
    EXPECT_TRUE(office.LpCalls().empty());
    EXPECT_EQ(script_.Count(DialogKind::Error), 0);
    EXPECT_EQ(form_->isVisible(), !GetParam().CloseWindow);
}

INSTANTIATE_TEST_SUITE_P(Stops, ExamPapersStopTest,
                         ::testing::Values(StopCase{"Iptal", false}, StopCase{"ClosingTheWindow", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ExamPapersTest, AWord97TemplateIsConvertedOncePerRunNotOncePerPaper)
{
    FakeLibreOffice office;
    office.SetDocxResult(files_.Str() + "dokuz.docx");
    // Only the first bytes make it a Word 97-2003 file; the stand-in gives dokuz.docx for it.
    std::ofstream(files_.Str() + "eski.doc", std::ios::binary) << std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    exam_->Paper(1).Set(files_.Str() + "eski.doc");
    exam_->Paper(2).Set(files_.Str() + "eski.doc");
    WordPrinterName = "Oda Yazıcısı";
    script_.Then(QMessageBox::Yes);
    form_->PrintBtn->click();
    EXPECT_EQ(script_.Count(DialogKind::Error), 0);
    // One conversion of the template, one for the papers.
    ASSERT_EQ(office.Starts().size(), 2u);
    const std::vector<std::string> files = office.Files();
    ASSERT_EQ(files.size(), 9u);
    EXPECT_EQ(fs::path(files[0]).extension(), ".doc");
    EXPECT_EQ(office.LpCalls().size(), 8u);
    EXPECT_EQ(ReadFileText(files_.Str() + "eski.doc").size(), 8u); // the template itself is untouched
}

TEST_F(ExamPapersTest, TheTestPrintSendsOnePaperThroughOneProcess)
{
    FakeLibreOffice office;
    WordPrinterName = "Oda Yazıcısı";
    form_->btnDenemeYazdir->click();
    EXPECT_EQ(script_.Texts(DialogKind::Message), QStringList{QStringLiteral("Tamam")});
    ASSERT_EQ(office.Starts().size(), 1u);
    EXPECT_EQ(office.Files().size(), 1u);
    ASSERT_EQ(office.LpCalls().size(), 1u);
    EXPECT_EQ(Count(office.LpCalls()[0], ".pdf"), 1);
}

TEST_F(ExamPapersTest, TheWorkbenchPrintsTheSelectedSeatedStudentsPaper)
{
    // An unplaced entry: nothing at all.
    exam_->SetPT(12, false);
    form_->PrintSeatPaper(1, 12);
    EXPECT_TRUE(script_.Requests().empty());
    // A student without a template is told so.
    form_->PrintSeatPaper(1, 10);
    ASSERT_EQ(script_.Count(DialogKind::Message), 1);
    EXPECT_TRUE(script_.Texts(DialogKind::Message).front().contains(QStringLiteral("şablon dosyası yok")));

    if (!CanPrint()) GTEST_SKIP() << "LibreOffice is missing or a real printer is set up; printing is not checked";
    script_.Clear();
    script_.ThenPath(QString::fromStdString(out_.Str()));
    form_->PrintSeatPaper(1, 5);
    const std::vector<std::string> pdfs = FilesIn(out_.Str(), ".pdf");
    ASSERT_EQ(pdfs.size(), 1u);
    char seat[8];
    std::snprintf(seat, sizeof seat, "%04d", SeatNumber(1, exam_->KY(5), exam_->KX(5)));
    EXPECT_EQ(fs::path(pdfs[0]).filename().string(),
              "Sınav Kağıdı SALON 1 " + std::string(seat) + " " + Name(5) + ".pdf");
    const std::string text = PdfText(pdfs[0]);
    EXPECT_NE(text.find("Adı Soyadı: " + Name(5)), std::string::npos) << text;
    EXPECT_NE(text.find("Sıra: " + std::to_string(SeatNumber(1, exam_->KY(5), exam_->KX(5)))), std::string::npos)
        << text;
}

TEST_F(ExamPapersTest, TheWorkbenchPopUpItemGoesToTheDialogWithItsExamAndEntry)
{
    TTableForm bench;
    WireWorkbenchPrint(bench);
    WrdExcForm = form_.get();
    struct Reset {
        ~Reset() { WrdExcForm = nullptr; }
    } reset;
    bench.ExamNo = 1;
    bench.So = 10; // seated, of a level without a template
    form_->exam_no = 0;
    bench.findChild<QAction*>(QStringLiteral("SinavKagidiItem"))->trigger();
    EXPECT_EQ(form_->exam_no, 1);
    EXPECT_EQ(form_->nm_x, exam_->KX(10));
    EXPECT_EQ(form_->nm_y, exam_->KY(10));
    ASSERT_EQ(script_.Count(DialogKind::Message), 1);
    EXPECT_TRUE(script_.Texts(DialogKind::Message).front().contains(QStringLiteral("şablon dosyası yok")));
}

TEST_F(ExamPapersTest, APaperThatFailsStopsTheRunAndItsRoomKeepsNoHalfFile)
{
    // Level 10's template is no Word document: entry 5 (room 1, column 2, row 2) fails.
    std::ofstream(files_.Str() + "on.docx", std::ios::trunc) << "bu bir Word belgesi değil";
    Export();
    EXPECT_EQ(script_.Count(DialogKind::Message), 0); // no "Tamam" before or after the error
    const QStringList errors = script_.Texts(DialogKind::Error);
    ASSERT_EQ(errors.size(), 1);
    const std::string m = errors.front().toStdString();
    EXPECT_NE(m.find("\"SALON 1\" salonunda durdu"), std::string::npos) << m;
    EXPECT_NE(m.find("on.docx"), std::string::npos) << m;
    EXPECT_NE(m.find("Hiçbir oda dosyası yazılmadı."), std::string::npos) << m;
    EXPECT_NE(m.find("hazırlanan 4 kağıt kaydedilmedi"), std::string::npos) << m;
    EXPECT_NE(m.find("Başlanmayan 1 salonun dosyası yazılmadı."), std::string::npos) << m;
    EXPECT_TRUE(form_->pnlProcces->isHidden());
    EXPECT_TRUE(fs::is_empty(out_.Path()));
}

TEST_F(ExamPapersTest, AFullDiskInTheSecondRoomSaysWhatWasWrittenAndKeepsNoRoomFile)
{
    TFaultFileOps faults;
    TFileOpsOverride use(faults);
    faults.OnlyPathsContaining("SALON 2");
    faults.Arm(1, TFaultFileOps::Mode::Fail, ENOSPC); // the first write of room 2's file
    Export();
    EXPECT_EQ(script_.Count(DialogKind::Message), 0);
    const QStringList errors = script_.Texts(DialogKind::Error);
    ASSERT_EQ(errors.size(), 1);
    const std::string m = errors.front().toStdString();
    const std::vector<std::string> files = FilesIn(out_.Str(), ".docx");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_NE(files[0].find("Oda_SALON 1_"), std::string::npos);
    EXPECT_EQ(std::distance(fs::directory_iterator(out_.Path()), fs::directory_iterator()), 1); // no temporary file
    EXPECT_NE(m.find("\"SALON 2\" salonunda durdu"), std::string::npos) << m;
    EXPECT_NE(m.find("diskte yeterli yer yok"), std::string::npos) << m;
    // The folder as the print preview names it: no separator at its end.
    EXPECT_NE(m.find("Yazılan oda dosyaları (1), \"" + fs::path(out_.Str()).parent_path().string() + "\" klasöründe:"),
              std::string::npos)
        << m;
    EXPECT_NE(m.find(fs::path(files[0]).filename().string() + " (6 kağıt)"), std::string::npos) << m;
    EXPECT_NE(m.find("\"SALON 2\" salonunun dosyası yazılmadı"), std::string::npos) << m;
    // The export changed no data: nothing is said about the data.
    EXPECT_EQ(m.find("veriler"), std::string::npos) << m;
    EXPECT_EQ(m.find("Hiçbir dosya değiştirilmedi"), std::string::npos) << m;
    EXPECT_EQ(TWordDocument::Open(files[0]).Text().find("X_"), std::string::npos);
}

TEST_F(ExamPapersTest, AnExportThatDiesWhileWritingARoomLeavesNoFileUnderTheRoomsName)
{
    ExportDyingInTheFirstRoom();
    EXPECT_EQ(script_.Count(DialogKind::Message), 0);
    EXPECT_TRUE(FilesIn(out_.Str(), ".docx").empty());
}

TEST_F(ExamPapersTest, ClosingTheWindowDuringTheExportStopsItAfterThePaperInHandThenCloses)
{
    bool closed = false;
    QObject::connect(form_->psgOgrenci, &QProgressBar::valueChanged, form_.get(), [&](int row) {
        if (!closed && row == 2) {
            closed = true;
            form_->close();
            EXPECT_TRUE(form_->isVisible()); // not while the paper is being made
        }
    });
    Export();
    EXPECT_EQ(form_->ExitCod, 27);
    EXPECT_FALSE(form_->isVisible());
    const std::vector<std::string> files = FilesIn(out_.Str(), ".docx");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(Count(TWordDocument::Open(files[0]).Text(), "Adı Soyadı: "), 2);
}

TEST_F(ExamPapersTest, AnEditedWord97TemplateIsConvertedAgainByTheNextExport)
{
    FakeLibreOffice office;
    paper_template::WriteStandard(files_.Str() + "eski.docx", "ESKİ SORULAR");
    paper_template::WriteStandard(files_.Str() + "yeni.docx", "YENİ SORULAR");
    // Only the first bytes make it a Word 97-2003 file; the stand-in gives what SetDocxResult names for it.
    const std::string doc = files_.Str() + "sablon.doc";
    std::ofstream(doc, std::ios::binary) << std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) << "ilk";
    exam_->Paper(1).Set(doc);
    exam_->Paper(2).Set(doc);
    office.SetDocxResult(files_.Str() + "eski.docx");
    Export();
    std::vector<std::string> files = FilesIn(out_.Str(), ".docx");
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(Count(TWordDocument::Open(files[0]).Text(), "ESKİ SORULAR"), 6);

    // The school edits the template (and the window is closed and opened again).
    std::ofstream(doc, std::ios::binary | std::ios::trunc)
        << std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) << "düzeltilmiş";
    office.SetDocxResult(files_.Str() + "yeni.docx");
    for (const std::string& f : files) fs::remove(f);
    form_->hide();
    Activate();
    Export();
    files = FilesIn(out_.Str(), ".docx");
    ASSERT_EQ(files.size(), 2u);
    const std::string text = TWordDocument::Open(files[0]).Text();
    EXPECT_EQ(Count(text, "YENİ SORULAR"), 6) << text;
    EXPECT_EQ(Count(text, "ESKİ SORULAR"), 0) << text;
}

// ---- Every paper of a run from the template's bytes that were checked ----------

namespace {

const char* const NewLink = "http://127.0.0.1:9/yeni.png";

// A template that reaches outside through a linked picture, with its own title.
void WriteLinkedTemplate(const std::string& path, const std::string& title)
{
    paper_template::WriteReaching(path, paper_template::Outside::LinkedPicture, NewLink);
    TDocxPackage pkg = TDocxPackage::Read(path);
    std::string doc = pkg.Part("word/document.xml");
    doc.replace(doc.find("DOKUZLAR"), 8, title);
    pkg.SetPart("word/document.xml", doc);
    WriteFileAtomic(path, pkg.ToBytes());
}

// What a run left in a folder: its papers' files (a print run's "PDF" files are
// the stand-in's copies of the papers' .docx, an export's are its room files),
// their text and every part of them.
struct TLeftPapers {
    int Files = 0;
    std::string Text;
    std::string Parts;
};

TLeftPapers LeftPapers(const std::string& folder, const std::string& extension)
{
    TLeftPapers left;
    for (const std::string& f : FilesIn(folder, extension)) {
        ++left.Files;
        left.Text += TWordDocument::Open(f).Text();
        const TDocxPackage pkg = TDocxPackage::Read(f);
        for (const std::string& part : pkg.Names()) left.Parts += pkg.Part(part);
    }
    return left;
}

enum class PaperRun { Print, TestPrint, Workbench, Export };

struct HeldCase {
    const char* Name;
    PaperRun Run;
    int Files;        // papers' files the run leaves
    int FromTemplate; // papers of level 9's template among them
    const char* Told; // the closing message; empty: none
};

void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.Name; }

class ExamPapersHeldTemplateTest : public ExamPapersTest, public ::testing::WithParamInterface<HeldCase> {
protected:
    void SetUp() override
    {
        ExamPapersTest::SetUp();
        WordPdfFolder = out_.Str() + "kagit/";
    }
    // Runs the case's run; an error of the workbench's paper, which reaches the
    // application's error handling, is kept in workbenchError_.
    void Run()
    {
        switch (GetParam().Run) {
        case PaperRun::Print:
            script_.Then(QMessageBox::Yes);
            form_->PrintBtn->click();
            break;
        case PaperRun::TestPrint: form_->btnDenemeYazdir->click(); break;
        case PaperRun::Workbench: try { form_->PrintSeatPaper(1, 1);
            } catch (const EWordError& e) {
                workbenchError_ = e.what();
            }
            break;
        case PaperRun::Export: Export(); break;
        }
    }
    TLeftPapers Left() const
    {
        return GetParam().Run == PaperRun::Export ? LeftPapers(out_.Str(), ".docx")
                                                  : LeftPapers(out_.Str() + "kagit/", ".pdf");
    }
    QString Told() const
    {
        const QString told = QString::fromUtf8(GetParam().Told);
        if (!told.contains(QStringLiteral("%1"))) return told;
        return told.arg(QString::fromStdString(fs::path(out_.Str()).parent_path().string()));
    }

    std::string workbenchError_;
};

} // namespace

// The template is replaced by one that reaches outside right after the run has
// read it: every paper is made from what was read and checked.
TEST_P(ExamPapersHeldTemplateTest, ATemplateReplacedAfterItWasReadChangesNoPaper)
{
    FakeLibreOffice office;
    const std::string dokuz = files_.Str() + "dokuz.docx";
    int reads = 0;
    form_->TemplateRead = [&](const std::string& path) {
        if (fs::path(path).filename() == "dokuz.docx" && ++reads == 1) WriteLinkedTemplate(dokuz, "YENİLER");
    };
    Run();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(script_.Count(DialogKind::Error), 0);
    EXPECT_EQ(workbenchError_, "");
    const QStringList told = script_.Texts(DialogKind::Message);
    EXPECT_EQ(told, *GetParam().Told != '\0' ? QStringList{Told()} : QStringList());
    const TLeftPapers left = Left();
    EXPECT_EQ(left.Files, GetParam().Files);
    EXPECT_EQ(Count(left.Text, "DOKUZLAR"), GetParam().FromTemplate) << left.Text;
    EXPECT_EQ(Count(left.Text, "YENİLER"), 0) << left.Text;
    EXPECT_EQ(left.Parts.find("127.0.0.1:9"), std::string::npos);
}

// The other way round: the run read a template that reaches outside, and it is
// put right before the papers are made. The run stops at its first paper, as
// for any refused template, and no paper holds the link.
TEST_P(ExamPapersHeldTemplateTest, ATemplateRefusedAsReadStopsTheRunThoughItWasPutRightSince)
{
    FakeLibreOffice office;
    const std::string dokuz = files_.Str() + "dokuz.docx";
    WriteLinkedTemplate(dokuz, "YENİLER");
    form_->TemplateRead = [&](const std::string& path) {
        if (fs::path(path).filename() == "dokuz.docx") paper_template::WriteStandard(dokuz, "DOKUZLAR");
    };
    Run();
    const QStringList errors = script_.Texts(DialogKind::Error);
    const std::string error = GetParam().Run == PaperRun::Workbench ? workbenchError_
                              : errors.size() == 1                  ? errors.front().toStdString()
                                                                    : std::string();
    EXPECT_NE(error.find("1. satırdaki şablon \"" + dokuz +
                         "\" kullanılamaz: \"dokuz.docx\" şablonunda dosyanın dışından bağlanmış bir resim var: \"" +
                         NewLink + "\""),
              std::string::npos)
        << error;
    EXPECT_EQ(script_.Count(DialogKind::Message), 0);
    const TLeftPapers left = Left();
    EXPECT_EQ(left.Files, 0);
    EXPECT_EQ(left.Parts.find("127.0.0.1:9"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Runs, ExamPapersHeldTemplateTest,
                         ::testing::Values(HeldCase{"Yazdir", PaperRun::Print, 8, 4,
                                                    "8 kağıt PDF dosyası olarak \"%1/kagit\" klasörüne yazıldı."},
                                           HeldCase{"DenemeYazdir", PaperRun::TestPrint, 1, 1, "Tamam"},
                                           HeldCase{"TezgahinKagidi", PaperRun::Workbench, 1, 1, ""},
                                           HeldCase{"WordeAktar", PaperRun::Export, 2, 4, "Tamam"}),
                         [](const auto& info) { return std::string(info.param.Name); });

enum class Replacement { Docx, Word97Doc, Removed };

struct ReplacedCase {
    const char* Name;
    Replacement How;
};

void PrintTo(const ReplacedCase& c, std::ostream* os) { *os << c.Name; }

class ExamPapersReplacedTest : public ExamPapersTest, public ::testing::WithParamInterface<ReplacedCase> {};

// A template replaced during "Yazdır", after its first paper, by one that reaches
// outside, or removed: the run's papers are all made from the bytes of its first
// paper, the closing message counts them, and a Word 97-2003 template is converted once.
TEST_P(ExamPapersReplacedTest, ATemplateReplacedDuringAPrintRunChangesNoPaperAfterTheFirst)
{
    FakeLibreOffice office;
    WordPdfFolder = out_.Str() + "kagit/";
    const std::string docx = files_.Str() + "dokuz.docx";
    const std::string doc = files_.Str() + "dokuz.doc";
    const std::string signature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    const bool word97 = GetParam().How == Replacement::Word97Doc;
    if (word97) {
        // Only the first bytes make it a Word 97-2003 file; the stand-in gives what SetDocxResult names for it.
        std::ofstream(doc, std::ios::binary) << signature << "ilk";
        office.SetDocxResult(docx);
        exam_->Paper(1).Set(doc);
    }
    // Room 1's second seat: the first paper has been made, the second not yet.
    bool replaced = false;
    QObject::connect(form_->psgOgrenci, &QProgressBar::valueChanged, form_.get(), [&](int row) {
        if (replaced || row != 2) return;
        replaced = true;
        const std::string linked = files_.Str() + "yeni.docx";
        WriteLinkedTemplate(linked, "YENİLER");
        switch (GetParam().How) {
        case Replacement::Docx: fs::rename(linked, docx); break;
        case Replacement::Word97Doc:
            std::ofstream(doc, std::ios::binary | std::ios::trunc) << signature << "başka bir şablon";
            office.SetDocxResult(linked);
            break;
        case Replacement::Removed: fs::remove(docx); break;
        }
    });
    script_.Then(QMessageBox::Yes);
    form_->PrintBtn->click();
    EXPECT_TRUE(replaced);
    EXPECT_EQ(script_.Count(DialogKind::Error), 0);
    EXPECT_EQ(script_.Texts(DialogKind::Message),
              QStringList{QStringLiteral("8 kağıt PDF dosyası olarak \"%1/kagit\" klasörüne yazıldı.")
                              .arg(QString::fromStdString(fs::path(out_.Str()).parent_path().string()))});
    const std::vector<std::string> pdfs = FilesIn(out_.Str() + "kagit/", ".pdf");
    ASSERT_EQ(pdfs.size(), 8u);
    int level9 = 0;
    for (const std::string& pdf : pdfs) {
        const std::string text = TWordDocument::Open(pdf).Text();
        level9 += Count(text, "DOKUZLAR");
        EXPECT_EQ(text.find("YENİLER"), std::string::npos) << pdf;
    }
    EXPECT_EQ(level9, 4);
    EXPECT_EQ(LeftPapers(out_.Str() + "kagit/", ".pdf").Parts.find("127.0.0.1:9"), std::string::npos);
    // One conversion of the template, one for the papers.
    if (word97) {
        EXPECT_EQ(office.Starts().size(), 2u);
    }
    EXPECT_EQ(form_->TemplateReads(), 2);
}

INSTANTIATE_TEST_SUITE_P(Templates, ExamPapersReplacedTest,
                         ::testing::Values(ReplacedCase{"Docx", Replacement::Docx},
                                           ReplacedCase{"Word97Doc", Replacement::Word97Doc},
                                           ReplacedCase{"Removed", Replacement::Removed}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ExamPapersTest, ABrokenWord97TemplateIsReportedAsADocFile)
{
    const std::string doc = files_.Str() + "bozuk.doc";
    std::ofstream(doc, std::ios::binary) << "bu dosya bozuldu";
    exam_->Paper(1).Set(doc);
    Export();
    const QStringList errors = script_.Texts(DialogKind::Error);
    ASSERT_EQ(errors.size(), 1);
    const std::string m = errors.front().toStdString();
    EXPECT_NE(m.find("\"bozuk.doc\" bir Word 97-2003 belgesi (.doc) olarak okunamadı"), std::string::npos) << m;
    EXPECT_EQ(m.find(".docx)"), std::string::npos) << m;
}

TEST_F(ExamPapersTest, ATemporaryRoomFileOfAKilledExportIsSweptByTheNextExportThere)
{
    ExportDyingInTheFirstRoom();
    const std::vector<std::string> left = FilesIn(out_.Str(), ".tmp");
    ASSERT_EQ(left.size(), 1u); // what a killed run leaves
    EXPECT_NE(left[0].find("Oda_SALON 1_"), std::string::npos);
    EXPECT_TRUE(left[0].ends_with(".docx.pelorin.tmp")) << left[0];
    // Another export's room file being written (held locked) and the user's files stay, also one
    // named as a room file: only what this program marks as its own is swept.
    const std::string busy = out_.Str() + "Oda_SALON 9_başka.docx.pelorin.tmp";
    const std::string users = out_.Str() + "notlar.docx.tmp";
    const std::string usersRoom = out_.Str() + "Oda_planim.docx.tmp";
    std::ofstream(busy) << "yazılıyor";
    std::ofstream(users) << "kullanıcının";
    std::ofstream(usersRoom) << "kullanıcının";
    const int held = ::open(busy.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    script_.Clear();
    Export();
    ::close(held);
    EXPECT_FALSE(fs::exists(left[0]));
    EXPECT_TRUE(fs::exists(busy));
    EXPECT_TRUE(fs::exists(users));
    EXPECT_TRUE(fs::exists(usersRoom));
    EXPECT_EQ(FilesIn(out_.Str(), ".docx").size(), 2u);
}

TEST_F(ExamPapersTest, TheCancelledExportOfManyRoomsSaysItInAFewLines)
{
    // 28 rooms of one seat each; "İptal" in the last room.
    exam_ = &seated_school::Build(28, 28, 1, 1);
    exam_->Paper(1).Set(files_.Str() + "dokuz.docx");
    for (int k = 2; k <= MaxPapers; ++k) exam_->Paper(k).Set(files_.Str() + "on.docx");
    form_->hide();
    Activate();
    QObject::connect(form_->psgOda, &QProgressBar::valueChanged, form_.get(), [&](int room) {
        if (room == 28) form_->CancelBtn->click();
    });
    Export();
    EXPECT_EQ(form_->ExitCod, 27);
    const QStringList messages = script_.Texts(DialogKind::Message);
    ASSERT_FALSE(messages.isEmpty());
    const QString m = messages.back();
    EXPECT_LE(m.count(QLatin1Char('\n')) + 1, 14) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("Yazılan oda dosyaları (27)"))) << m.toStdString();
    EXPECT_TRUE(
        m.contains("\"" + QString::fromStdString(fs::path(out_.Str()).parent_path().string()) + "\" klasöründe"))
        << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("ve 19 oda dosyası daha"))) << m.toStdString();
}
