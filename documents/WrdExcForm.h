#pragma once
// "SINAV KAĞITLARINI YAZDIR": one personal exam paper per seated student of an
// exam, made from the Word templates that the school names per (level, lesson)
// pair. The papers are printed room by room in seat order, a single test paper
// is printed, or the papers of each ticked room are merged into one .docx file
// ("Word'e Aktar"). The papers of a run go to the printer in batches: one
// LibreOffice process converts up to 50 of them (PaperPrinter.h), waited for
// with the event loop running. "İptal" and closing the window stop a run
// between two papers, or end the conversion in progress at once.

#include <QString>

#include <ctime>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BaseForm.h"
#include "EventLoopRunner.h"
#include "ExamPapers.h"
#include "PrintQueue.h"
#include "QuietRows.h"
#include "ViewObj.h"

class QFrame;
class QLabel;
class QPrintDialog;
class QPrinter;
class QProgressBar;
class QPushButton;
class QTableView;
class TLibreOffice;
class TPaperPrinter;
class TRunTemplates;

// Printer of the papers, chosen with "Yazıcı Ayarı"; empty: the system's default printer.
extern std::string WordPrinterName;
// Copies of every paper and its sides ("one-sided", "two-sided-long-edge",
// "two-sided-short-edge"; empty: the printer's own), chosen with "Yazıcı Ayarı".
extern int WordPrinterCopies;
extern std::string WordPrinterSides;
// Folder of the papers' PDF files when "Dosyaya Yazdır (PDF)" was chosen with
// "Yazıcı Ayarı"; empty: the papers go to the printer.
extern std::string WordPdfFolder;
// Folder of the current merged export, ending with '/'.
extern std::string ExportFolder;

// The folder chooser of the merged export, starting at the user's Documents
// folder; folder ends with '/' afterwards. True when the user confirmed a folder.
bool ChooseExportFolder(std::string& folder);

class TWrdExcForm : public TBaseForm {
    Q_OBJECT

public:
    explicit TWrdExcForm(QWidget* parent = nullptr);
    ~TWrdExcForm() override;

    int exam_no = 0; // written by the opener
    int ask_no = 0;  // selected pair row
    int prv = 0;     // 1 during a test print
    int ExitCod = 0; // above 0 stops a run (27: cancelled or closed)
    bool do_print = false;
    int nm_x = 0, nm_y = 0; // seat of the paper being made
    std::vector<TPaperPair> Pairs;
    int lx = 0; // number of pairs
    TViewObj ask_obj;
    TViewObj re_obj; // room slots: Items the room No, Items2 the tick

    QTableView* AskGrid;
    QTableView* RoomGrid;
    QPushButton* OptionBtn;       // Yükle
    QPushButton* DelBtn;          // Sil
    QPushButton* btnOpen;         // Aç
    QPushButton* PrintBtn;        // Yazdır
    QPushButton* btnDenemeYazdir; // Deneme Yazdır
    QPushButton* btnSendWord;     // Word'e Aktar
    QPushButton* btnPrintSetup;   // Yazıcı Ayarı
    QPushButton* btnAll;          // Tümü
    QPushButton* btnNone;         // Hiçbiri
    QPushButton* CloseBtn;        // Kapat
    QLabel* Label1;               // the placeholders
    QFrame* pnlProcces;
    QLabel* lblOgrenci;
    QProgressBar* psgOgrenci;
    QLabel* lblDers;
    QProgressBar* psgDers;
    QLabel* lblOda;
    QProgressBar* psgOda;
    QPushButton* CancelBtn; // İptal

    // The paper of entry aix seated in slot are, printed. False when it has no template.
    bool WordReplace(int aix, int are, TWordReplaceFlags Flags);
    // The same paper saved under a scratch name of this run's file store (it
    // never reaches the disk), which goes to sSourceFileName.
    bool WordSave(int aix, int are, TWordReplaceFlags Flags, std::string& sSourceFileName);

    // Pairs and seat numbers of exam_no, as at activation.
    void PreparePapers();
    // The workbench's single paper: the dialog prepared for the exam and the seat
    // of the entry, then its paper printed. Nothing for an unseated entry.
    void PrintSeatPaper(int examNo, int entry);

    void AskGridClick();
    void RoomGridDblClick();
    void OptionBtnClick();
    void DelBtnClick();
    void btnOpenClick();
    void PrintBtnClick();
    void btnDenemeYazdirClick();
    void btnSendWordClick();
    void btnPrintSetupClick();
    // The printer of the papers as it is set (printer or file, copies, sides), for the printer dialog.
    static void ShowPaperPrinter(QPrinter& printer);
    // The printer dialog of "Yazıcı Ayarı": it offers only what the papers honour.
    static void SetUpPaperPrintDialog(QPrintDialog& dialog);
    void TickAll(bool on);
    void CancelBtnClick();

    // Walks the ticked rooms with the room bar and caption set; stops on Cancel or when each says so.
    void ForTickedRooms(const std::function<bool(int)>& each);
    void PrintAllRoomPapers();
    void PrintRoomPapers(int r);
    void ExportRoomPapers();
    // The room's papers merged and its file written whole: under a temporary
    // name, read back, then renamed. A room that fails leaves no file.
    void MergeWordPapers(int r);

    // What a merged export wrote, for its closing message.
    struct TExportReport {
        struct TRoomFile {
            std::string Name; // file name without the folder
            int Papers = 0;
            bool Partial = false; // stopped by "İptal" before the room's last paper
        };
        std::vector<TRoomFile> Written;
        int TickedRooms = 0;
        int BegunRooms = 0;
        std::string StoppedRoom; // the room whose file was not written
        int StoppedPapers = 0;   // papers of that room made before it stopped
    };
    const TExportReport& LastExport() const { return export_; }
    // Files of the last run's templates read from the disk (each template once per run).
    int TemplateReads() const { return templateReads_; }
    // Called with a template's file when a run has read it, before the bytes are
    // used; tests change the file there.
    std::function<void(const std::string& path)> TemplateRead;

    // Seated students of the ticked rooms whose paper has no template file.
    int StudentsWithoutTemplate() const;
    bool Running() const { return running_; }
    // Where printed papers go: the printer's name, or the folder of the PDF files.
    const std::string& PrintPrinter() const { return printer_; }
    const std::string& PrintFolder() const { return pdfFolder_; }
    // Asked whether the printer takes jobs, before papers are made for it; tests put a stand-in in place.
    std::unique_ptr<TPrintQueue> Queue;
    // Seconds LibreOffice may take for one conversion (and more per further paper of a batch).
    int TimeLimitSeconds = 120;
    // The local time that names a room file; tests fix it.
    std::function<std::tm()> Now;
    // "2. satırdaki şablon "<path>"": how every message names a template.
    static std::string TemplateLabel(int pair, const std::string& path);

    void reject() override;

protected:
    void FormActivate() override;

private:
    ExamType* Exam() const;
    void AskGridDrawCell(TViewObj& view, QPainter& canvas, int row, int col);
    void FillRooms();
    void SetRunState(bool on);
    // LibreOffice present and a printer (or a folder for PDF files) chosen; says why not otherwise.
    bool PreparePrintTarget();
    // Asks whether to go on when students have no template; true when none lack one.
    bool ConfirmMissingTemplates();
    void SetSeatLabel(int entry);
    QString ExportOutcome(const std::exception_ptr& error) const;
    TLibreOffice& Office();
    TPaperPrinter& Papers();
    // Sends the papers made so far; none when the run was cancelled. False when nothing was sent.
    bool FlushPapers();
    // Drops what a run kept: its LibreOffice profile, unsent papers, its templates.
    void EndPaperRun();
    // Begins a run: its templates are read afresh.
    void BeginPaperRun();
    // The run's templates, each read and checked once; every paper is opened from them.
    TRunTemplates& Templates();
    // The template file of the entry's paper: one the run holds, or else an existing
    // file; empty when there is none.
    std::string RunTemplateFile(int entry);
    // The name under which the template in the file is held for the run (read and
    // checked at its first paper); empty when its conversion was cancelled.
    std::string HoldTemplate(const std::string& path);
    template <class Body>
    void RunWithFinalMessage(Body body, bool testPrint);

    std::string printer_;
    std::string pdfFolder_;
    TExportReport export_;
    int templateReads_ = 0;
    TEventLoopRunner runner_;               // waits for LibreOffice and "lp"
    std::unique_ptr<TLibreOffice> office_;  // one profile for the run
    std::unique_ptr<TPaperPrinter> papers_; // the printed papers not yet sent
    std::unique_ptr<TRunTemplates> runTemplates_;
    // The papers of a print run in the order they are meant to go out (seated
    // students with a template in the ticked rooms): room slot and entry.
    std::vector<std::pair<int, int>> planned_;
    QString PrintStopped(const std::string& error) const;
    // A template as it is chosen for a pair: its package read and checked as
    // the papers need it (nothing linked from outside it). Says why when it is
    // refused; true when it is accepted.
    bool TemplateAccepted(int pair, const std::string& path);
    // "n kağıt yazıcı kuyruğuna gönderildi" or "n kağıt PDF dosyası olarak "<folder>" klasörüne yazıldı".
    QString WentOut(std::size_t papers) const;
    bool batching_ = false; // papers are sent in batches, not one by one
    bool running_ = false;
    bool closeAfterRun_ = false;
    TQuietRows quiet_;
};

extern TWrdExcForm* WrdExcForm;
