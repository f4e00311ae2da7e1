#include "WrdExcForm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QStringList>
#include <QTableView>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "BusyCursor.h"
#include "CupsPrintQueue.h"
#include "DialogSeam.h"
#include "ErrorText.h"
#include "ExamExcel.h"
#include "FileCommit.h"
#include "FileUtil.h"
#include "FormButton.h"
#include "GridBuilder.h"
#include "GridSetup.h"
#include "IOFiles.h"
#include "LogWriter.h"
#include "LibreOffice.h"
#include "PaperPrinter.h"
#include "PrintDialogLimits.h"
#include "PrintFileChoice.h"
#include "PrivateFolder.h"
#include "QueryObj.h"
#include "RunTemplates.h"
#include "SlotGuard.h"
#include "StoredPath.h"
#include "WarningForm.h"
#include "WinColor.h"
#include "WordApplication.h"
#include "WordDocument.h"
#include "WordFileStore.h"
#include "XlsConverter.h"

TWrdExcForm* WrdExcForm = nullptr;
std::string WordPrinterName;
int WordPrinterCopies = 1;
std::string WordPrinterSides;
std::string WordPdfFolder;
std::string ExportFolder;

namespace {

const char* const TemplateFilter = "Word Dosyası|*.doc*";
const char* const NoLibreOffice = "Sınav kağıtlarını yazdırmak için LibreOffice gerekir; bu bilgisayarda kurulu değil. "
                                  "Kağıtları \"Word'e Aktar\" ile Word dosyası olarak kaydedebilirsiniz.";

QString Q(const std::string& s) { return QString::fromStdString(s); }

void ProcessMessages() { QCoreApplication::processEvents(); }

// "lp -o sides=…" for the duplex choice of the printer dialog.
QString SidesOf(QPrinter::DuplexMode mode)
{
    switch (mode) {
    case QPrinter::DuplexNone: return QStringLiteral("one-sided");
    case QPrinter::DuplexShortSide: return QStringLiteral("two-sided-short-edge");
    case QPrinter::DuplexLongSide:
    case QPrinter::DuplexAuto: return QStringLiteral("two-sided-long-edge");
    }
    return {};
}

QPrinter::DuplexMode DuplexOf(const std::string& sides)
{
    if (sides == "two-sided-long-edge") return QPrinter::DuplexLongSide;
    if (sides == "two-sided-short-edge") return QPrinter::DuplexShortSide;
    return QPrinter::DuplexNone;
}

// The name of the PDF file shown in the printer dialog; each paper gets a file of its own beside it.
const char* const PaperPdfShown = "Sınav Kağıtları.pdf";

// A folder as the closing messages name it: without the trailing separator, as the print preview's.
QString ShownFolder(const std::string& folder)
{
    std::string f = folder;
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    return QDir::toNativeSeparators(Q(f));
}

std::tm LocalNow()
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

} // namespace

bool ChooseExportFolder(std::string& folder)
{
    folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
    const QString chosen = ChooseDirectory(nullptr, QStringLiteral("Klasör Seç"), Q(folder));
    const bool ok = !chosen.isEmpty();
    if (ok) folder = chosen.toStdString();
    folder = WithSlash(folder);
    return ok;
}

TWrdExcForm::TWrdExcForm(QWidget* parent) : TBaseForm(parent), Queue(std::make_unique<TCupsPrintQueue>()), Now(LocalNow)
{
    setObjectName(QStringLiteral("WrdExcForm"));
    setWindowTitle(QStringLiteral("SINAV KAĞITLARINI YAZDIR"));
    SetClientSize(681, 370);
    FillSilver();

    ask_obj.Kind = ViewKind::None;
    ask_obj.ColKind = {0, 1, 2, 3};
    ask_obj.OnDrawCell = [this](TViewObj& view, QPainter& canvas, int row, int col) {
        AskGridDrawCell(view, canvas, row, col);
    };
    AskGrid = MakeGrid(this, ask_obj, {"AskGrid", QRect(8, 8, 534, 240), {25, 50, 150, 300}, 9});
    AskGrid->horizontalHeader()->setStretchLastSection(true);
    // The file column takes what is left; a long path is cut at the grid's edge.
    AskGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ask_obj.Refresh();

    re_obj.SetColumns(ViewKind::Rooms, RoomHd, {1, 7});
    re_obj.Headings[1] = "Salon Adı";
    re_obj.Headings[7].clear();
    RoomGrid = MakeGrid(this, re_obj, {"RoomGrid", QRect(550, 8, 123, 240), {80, 20}});
    RoomGrid->horizontalHeader()->setStretchLastSection(true);
    re_obj.Refresh();

    quiet_.OnRowChange(this, AskGrid, &TWrdExcForm::AskGridClick);
    GuardConnect(AskGrid, &QAbstractItemView::clicked, this, [this] { AskGridClick(); });
    GuardConnect(RoomGrid, &QAbstractItemView::doubleClicked, this, [this] { RoomGridDblClick(); });

    const auto make = [this](const char* name, const QString& text, int x, int y, int w) {
        return MakeFormButton(this, name, text, QRect(x, y, w, 28));
    };
    OptionBtn = make("OptionBtn", QStringLiteral("Yükle"), 8, 256, 70);
    DelBtn = make("DelBtn", QStringLiteral("Sil"), 82, 256, 60);
    btnOpen = make("btnOpen", QStringLiteral("Aç"), 146, 256, 60);
    PrintBtn = make("PrintBtn", QStringLiteral("Yazdır"), 210, 256, 80);
    btnDenemeYazdir = make("btnDenemeYazdir", QStringLiteral("Deneme Yazdır "), 294, 256, 118);
    btnSendWord = make("btnSendWord", QStringLiteral("Word'e Aktar"), 416, 256, 116);
    btnPrintSetup = make("btnPrintSetup", QStringLiteral("Yazıcı Ayarı"), 536, 256, 116);
    btnAll = make("btnAll", QStringLiteral("Tümü"), 8, 292, 80);
    btnNone = make("btnNone", QStringLiteral("Hiçbiri"), 92, 292, 80);
    CloseBtn = make("CloseBtn", QStringLiteral("Kapat"), 593, 292, 80);

    Label1 = new QLabel(QStringLiteral("X_ADI   X_NO    X_DERS    X_SINIF   X_SALON    X_SIRA   (Hepsinin "
                                       "kullanılması mecburi değildir. Word Programı açıksa kapatın.)"),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 326, 665, 40);
    Label1->setWordWrap(true);

    pnlProcces = new QFrame(this);
    pnlProcces->setObjectName(QStringLiteral("pnlProcces"));
    pnlProcces->setGeometry(140, 40, 400, 200);
    pnlProcces->setFrameShape(QFrame::Panel);
    pnlProcces->setFrameShadow(QFrame::Raised);
    pnlProcces->setAutoFillBackground(true);
    const auto bar = [this](const char* label, const char* name, int y, QLabel*& l, QProgressBar*& p) {
        l = new QLabel(pnlProcces);
        l->setObjectName(QString::fromLatin1(label));
        l->setGeometry(16, y, 368, 18);
        p = new QProgressBar(pnlProcces);
        p->setObjectName(QString::fromLatin1(name));
        p->setGeometry(16, y + 20, 368, 18);
        p->setTextVisible(false);
    };
    bar("lblOgrenci", "psgOgrenci", 12, lblOgrenci, psgOgrenci);
    bar("lblDers", "psgDers", 58, lblDers, psgDers);
    bar("lblOda", "psgOda", 104, lblOda, psgOda);
    CancelBtn = new QPushButton(QStringLiteral("İptal"), pnlProcces);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(150, 156, 100, 28);
    CancelBtn->setAutoDefault(false);
    pnlProcces->hide();

    GuardConnect(OptionBtn, &QPushButton::clicked, this, [this] { OptionBtnClick(); });
    GuardConnect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
    GuardConnect(btnOpen, &QPushButton::clicked, this, [this] { btnOpenClick(); });
    GuardConnect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
    GuardConnect(btnDenemeYazdir, &QPushButton::clicked, this, [this] { btnDenemeYazdirClick(); });
    GuardConnect(btnSendWord, &QPushButton::clicked, this, [this] { btnSendWordClick(); });
    GuardConnect(btnPrintSetup, &QPushButton::clicked, this, [this] { btnPrintSetupClick(); });
    GuardConnect(btnAll, &QPushButton::clicked, this, [this] { TickAll(true); });
    GuardConnect(btnNone, &QPushButton::clicked, this, [this] { TickAll(false); });
    GuardConnect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    GuardConnect(CloseBtn, &QPushButton::clicked, this, [this] { close(); });
}

TWrdExcForm::~TWrdExcForm() = default;

ExamType* TWrdExcForm::Exam() const { return ExamList.ByNo(exam_no); }

// ---- Activation and grids ---------------------------------------------------

void TWrdExcForm::PreparePapers()
{
    const ExamType* e = Exam();
    Pairs = e != nullptr ? CollectPaperPairs(*e) : std::vector<TPaperPair>();
    lx = static_cast<int>(Pairs.size());
    CurExamNo = exam_no;
    NumberRoomSeats();
}

void TWrdExcForm::FormActivate()
{
    PreparePapers();
    ask_obj.HasRows = std::min(lx, MaxViewRows);
    ask_obj.Refresh();
    quiet_.SelectRow(ask_obj, 1);
    ask_no = ask_obj.Row();
    FillRooms();
}

void TWrdExcForm::FillRooms()
{
    const ExamType* e = Exam();
    const int n = e != nullptr ? std::min(e->SlotCount(), MaxViewRows) : 0;
    ClearViewItems(re_obj);
    for (int i = 1; i <= n; ++i) {
        re_obj.Items[i] = e->RN(i);
        re_obj.Items2[i] = 1;
    }
    re_obj.HasRows = n;
    re_obj.Refresh();
}

void TWrdExcForm::AskGridDrawCell(TViewObj& view, QPainter& canvas, int row, int col)
{
    const QRect& r = view.CellRect;
    if (row == 0) {
        static const char* const heads[] = {"No", "Düzey", "Dersin Adı", "Dosya Adı"};
        SetGridColors(canvas, clSkyBlue, clBlack);
        GridTextOut(canvas, r, r.left() + 5, r.top() + 2, QString::fromUtf8(heads[std::clamp(col, 0, 3)]));
        return;
    }
    if (row > lx) { // the one blank row of an exam without pairs
        SetGridColors(canvas, col == 0 ? clSilver : clWhite, clBlack);
        GridTextOut(canvas, r, r.left() + 5, r.top() + 2, QString());
        return;
    }
    if (col == 0) {
        SetGridColors(canvas, clSilver, clBlack);
        GridTextOut(canvas, r, r.left() + 5, r.top() + 2, QString::number(row));
        return;
    }
    const TPaperPair& p = Pairs.at(static_cast<std::size_t>(row - 1));
    QString text;
    if (col == 1) text = Q(QueryObj.LevelName(p.Level));
    if (col == 2) text = Q(QueryObj.LessonName(p.Lesson));
    if (col == 3) {
        const ExamType* e = Exam();
        text = row > MaxPapers ? QStringLiteral("(şablon yeri yok)")
                               : (e != nullptr ? Q(PaperTemplate(*e, row)) : QString());
    }
    if (row == ask_no)
        SetGridColors(canvas, clBlue, clWhite);
    else
        SetGridColors(canvas, clWhite, row > MaxPapers && col == 3 ? TColor(0x808080) : clBlack);
    GridTextOut(canvas, r, r.left() + 5, r.top() + 2, text);
}

void TWrdExcForm::AskGridClick()
{
    ask_no = ask_obj.Row();
    ask_obj.Repaint();
}

void TWrdExcForm::RoomGridDblClick()
{
    const int row = re_obj.Row();
    if (row < 1 || row > re_obj.HasRows) return;
    re_obj.Items2[row] = re_obj.Items2[row] == 1 ? 0 : 1;
    re_obj.Repaint();
}

void TWrdExcForm::TickAll(bool on)
{
    for (int i = 1; i <= re_obj.HasRows; ++i) re_obj.Items2[i] = on ? 1 : 0;
    re_obj.Repaint();
}

// ---- Templates ---------------------------------------------------------------

void TWrdExcForm::OptionBtnClick()
{
    ExamType* e = Exam();
    if (e == nullptr || ask_no < 1 || ask_no > lx) {
        ShowMessageBox(QStringLiteral("Önce şablonu verilecek düzey ve dersi seçin."), windowTitle());
        return;
    }
    // The exam record holds twelve templates; later pairs have no place to keep one.
    if (ask_no > MaxPapers) {
        ShowMessageBox(QStringLiteral("Bir sınavda en çok %1 düzey-ders çiftine şablon verilebilir; "
                                      "%2. çift için şablon yeri yok.")
                           .arg(MaxPapers)
                           .arg(ask_no),
                       windowTitle());
        return;
    }
    IO.SaveAll();
    const QString path = ChooseOpenFile(this, QString(), QString(), QString::fromUtf8(TemplateFilter));
    if (path.isEmpty()) return;
    if (!PathFitsRecord(path, e->Paper(ask_no).Capacity, QStringLiteral("Şablon"), windowTitle())) return;
    if (!TemplateAccepted(ask_no, path.toStdString())) return;
    e->Paper(ask_no).Set(path.toStdString());
    ask_obj.Repaint();
}

std::string TWrdExcForm::TemplateLabel(int pair, const std::string& path)
{
    return std::to_string(pair) + ". satırdaki şablon \"" + path + "\"";
}

namespace {

// A Word 97-2003 template converted to .docx by office in folder, from a copy
// named copyName there: the name of the user's file never reaches the command line.
TLibreOffice::TResult ConvertTemplateCopy(const std::string& path, const TPrivateFolder& folder,
                                          const std::string& copyName, TLibreOffice& office)
{
    const std::string copy = folder.File(copyName);
    std::error_code ec;
    std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) throw EWordError("\"" + path + "\" dosyası okunamadı.");
    return office.Convert({copy}, folder.Path(), "docx");
}

// The template as a .docx package to check: a Word 97-2003 file converted by
// LibreOffice into folder (the hourglass shows meanwhile); empty when it
// cannot be checked here because LibreOffice is missing.
std::string CheckableTemplate(const std::string& path, const TPrivateFolder& folder)
{
    if (!IsLegacyWordFile(path)) return path;
    if (FindLibreOffice().empty()) return {};
    const TBusyCursor busy;
    TLibreOffice office;
    const TLibreOffice::TResult r = ConvertTemplateCopy(path, folder, "sablon.doc", office);
    if (!r.Ok())
        throw EWordError("\"" + std::filesystem::path(path).filename().string() +
                         "\" bir Word 97-2003 belgesi (.doc) olarak okunamadı: " + r.Failure);
    return r.Files.front();
}

} // namespace

bool TWrdExcForm::TemplateAccepted(int pair, const std::string& path)
{
    std::string why;
    try {
        const TPrivateFolder folder("pelorin-doc");
        const std::string source = CheckableTemplate(path, folder);
        if (!source.empty()) TWordDocument::CheckTemplate(source, std::filesystem::path(path).filename().string());
        return true;
    } catch (const std::exception& e) {
        why = e.what();
    }
    const std::string message = TemplateLabel(pair, path) + " kullanılamaz; şablon verilmedi.\n\n" + why;
    WriteLog("TWrdExcForm", "OptionBtnClick", message);
    ShowMessageBox(Q(message), windowTitle());
    return false;
}

void TWrdExcForm::DelBtnClick()
{
    ExamType* e = Exam();
    if (e == nullptr || ask_no < 1 || ask_no > std::min(lx, MaxPapers)) return;
    e->Paper(ask_no).Clear();
    ask_obj.Repaint();
}

void TWrdExcForm::btnOpenClick()
{
    const ExamType* e = Exam();
    if (e == nullptr || ask_no < 1 || ask_no > std::min(lx, MaxPapers)) return;
    const std::string stored = PaperTemplate(*e, ask_no);
    if (stored.empty()) return;
    const std::string path = ResolvePath(stored);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        ShowWarning("Dosya bulunamadı !\n" + stored);
        return;
    }
    OpenWithShell(Q(path));
}

// ---- Printer -----------------------------------------------------------------

void TWrdExcForm::ShowPaperPrinter(QPrinter& printer)
{
    if (!WordPdfFolder.empty()) {
        PrintToFile(printer, QDir(Q(WordPdfFolder)).filePath(QString::fromUtf8(PaperPdfShown)));
    } else if (!WordPrinterName.empty()) {
        printer.setPrinterName(Q(WordPrinterName));
    }
    printer.setCopyCount(std::max(WordPrinterCopies, 1));
    if (!WordPrinterSides.empty()) printer.setDuplex(DuplexOf(WordPrinterSides));
}

void TWrdExcForm::SetUpPaperPrintDialog(QPrintDialog& dialog)
{
    // The papers go out whole, one job each, with the copies and sides chosen
    // here; pages, their order and the colour are the template's.
    TPrintDialogOffer offer;
    offer.ColorMode = false;
    LimitPrintDialog(dialog, offer);
}

void TWrdExcForm::btnPrintSetupClick()
{
    QPrinter printer;
    ShowPaperPrinter(printer);
    // The answer: the printer's name (empty for a file), then the copies, the
    // sides ("lp -o sides=…") and the folder of the PDF files (empty for a printer).
    const DialogAnswer answer =
        AnswerOrShow({DialogKind::Other, QStringLiteral("PrinterSetupDialog1"), QStringLiteral("Yazıcı Ayarı")}, [&] {
            QPrintDialog dialog(&printer, this);
            // Where printers exist, the dialog selects the default one while it is
            // built, which turns the printer away from the file: a file chosen
            // before is set again, so the dialog opens on it.
            if (!WordPdfFolder.empty()) ShowPaperPrinter(printer);
            SetUpPaperPrintDialog(dialog);
            if (dialog.exec() != QDialog::Accepted) return DialogAnswer(mrCancel);
            const QString file = FileChosenIn(printer);
            return DialogAnswer(mrOk, !file.isEmpty() ? QString() : printer.printerName(),
                                {QString::number(printer.copyCount()), SidesOf(printer.duplex()),
                                 !file.isEmpty() ? QFileInfo(file).absolutePath() : QString()});
        });
    // "İptal" changes nothing.
    if (answer.Result != mrOk) return;
    WordPrinterName = answer.Path.toStdString();
    const int copies = answer.Paths.size() > 0 ? answer.Paths.at(0).toInt() : 1;
    WordPrinterCopies = std::clamp(copies, 1, 999);
    WordPrinterSides = answer.Paths.size() > 1 ? answer.Paths.at(1).toStdString() : std::string();
    WordPdfFolder = answer.Paths.size() > 2 ? answer.Paths.at(2).toStdString() : std::string();
}

bool TWrdExcForm::PreparePrintTarget()
{
    if (FindLibreOffice().empty()) {
        ShowMessageBox(QString::fromUtf8(NoLibreOffice), windowTitle());
        return false;
    }
    if (!WordPdfFolder.empty()) {
        // "Dosyaya Yazdır (PDF)": the papers are files in the folder chosen there; no queue is asked.
        printer_.clear();
        pdfFolder_ = WithSlash(WordPdfFolder);
        return true;
    }
    printer_ = WordPrinterName.empty() ? QPrinterInfo::defaultPrinterName().toStdString() : WordPrinterName;
    pdfFolder_.clear();
    if (!printer_.empty()) {
        // Asked before a paper is made: converting papers for a queue that refuses them is work thrown away.
        const QString refused = Queue->Refusal(Q(printer_));
        if (refused.isEmpty()) {
            Queue->BeginRun(Q(printer_));
            return true;
        }
        const QString message = refused + QStringLiteral(" Kağıtlar hazırlanmadı ve yazıcıya bir şey gönderilmedi.");
        WriteLog("TWrdExcForm", "PreparePrintTarget", message.toStdString());
        ShowMessageBox(message, windowTitle());
        return false;
    }
    // No printer on this computer: each paper is kept as a PDF file in a folder.
    const QString start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder =
        ChooseDirectory(this, QStringLiteral("Yazıcı yok; PDF dosyalarının yazılacağı klasörü seçin"), start);
    if (folder.isEmpty()) return false;
    pdfFolder_ = WithSlash(folder.toStdString());
    return true;
}

int TWrdExcForm::StudentsWithoutTemplate() const
{
    const ExamType* e = Exam();
    if (e == nullptr) return 0;
    int missing = 0;
    for (int r = 1; r <= e->SlotCount() && r <= re_obj.HasRows; ++r) {
        if (re_obj.Items2[r] != 1) continue;
        const TableType& tb = e->TB(r);
        for (int x = 1; x <= tb.Cols(); ++x)
            for (int y = 1; y <= tb.Rows(); ++y) {
                const int entry = tb.Seat(y, x);
                if (entry > 0 && entry <= e->EntryCount() && PaperTemplateFile(Pairs, *e, entry).empty()) ++missing;
            }
    }
    return missing;
}

bool TWrdExcForm::ConfirmMissingTemplates()
{
    const int missing = StudentsWithoutTemplate();
    if (missing == 0) return true;
    return AskMessageBox(QStringLiteral("%1 öğrencinin düzey ve dersi için şablon dosyası yok; bu öğrencilerin "
                                        "kağıdı yapılmayacak. Devam edilsin mi?")
                             .arg(missing),
                         windowTitle(), QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

// ---- One paper -----------------------------------------------------------------

namespace {

// The six replacements of a paper, pending events after the first three.
void ReplacePlaceholders(TWordApplication& word, const TPaperValues& values, TWordReplaceFlags flags)
{
    for (std::size_t k = 0; k < values.size(); ++k) {
        TWordSelection::TFind& find = word.Selection.Find;
        find.ClearFormatting();
        find.Text = values[k].first;
        find.Replacement.Text = values[k].second;
        find.Forward = true;
        find.Wrap = wdFindContinue;
        find.Format = false;
        find.MatchCase = (flags & wrfMatchCase) != 0;
        find.MatchWholeWord = false;
        find.MatchWildcards = (flags & wrfMatchWildcards) != 0;
        find.MatchSoundsLike = false;
        find.MatchAllWordForms = false;
        find.Execute((flags & wrfReplaceAll) != 0 ? wdReplaceAll : wdReplaceOne);
        if (k < 3) ProcessMessages();
    }
}

// An error of a paper told with the template it was made from, once.
EWordError NamingTemplate(int pair, const std::string& path, const EWordError& error)
{
    const std::string label = TWrdExcForm::TemplateLabel(pair, path);
    const std::string what = error.what();
    if (what.rfind(label, 0) == 0) return error;
    return EWordError(label + " kullanılamaz: " + what);
}

// "Sınav Kağıdı SALON 1 0003 ALİ YILMAZ": the room, the seat number and the student, cut to fit a file name.
std::string PaperPdfName(const ExamType& exam, int entry, int slot, int x, int y)
{
    const TPaperValues v = PaperValues(exam, entry, slot, x, y);
    char seat[16];
    std::snprintf(seat, sizeof seat, "%04d", SeatNumber(slot, y, x));
    const std::string name = CleanFileNamePart("Sınav Kağıdı " + v[4].second + " " + seat + " " + v[0].second);
    return FitFileName(name, "_9999.pdf", 255);
}

} // namespace

bool TWrdExcForm::WordReplace(int aix, int are, TWordReplaceFlags Flags)
{
    const ExamType* e = Exam();
    if (e == nullptr || aix < 1 || aix > e->EntryCount()) return false;
    const std::string path = RunTemplateFile(aix);
    if (path.empty()) return false;
    ProcessMessages();
    const int pair = PaperPairOf(Pairs, *e, aix);
    const std::string stored = PaperTemplate(*e, pair);
    try {
        const std::string held = HoldTemplate(path);
        if (held.empty()) return false; // cancelled while a .doc template was converted
        TWordApplication word;          // quits when it goes out of scope, also after an error
        word.Files = Templates().Store();
        word.Visible = false;
        word.Runner = &runner_;
        word.Documents.Open(held);
        ReplacePlaceholders(word, PaperValues(*e, aix, are, nm_x, nm_y), Flags);
        word.ActivePrinter = printer_;
        word.PdfFolder = pdfFolder_;
        word.PdfName = PaperPdfName(*e, aix, are, nm_x, nm_y);
        word.PrintQueue = &Papers();
        word.ActiveDocument().PrintOut();
        // The template itself stays as it is.
        word.ActiveDocument().Close(wdDoNotSaveChanges);
        word.Quit();
    } catch (const EWordError& error) {
        throw NamingTemplate(pair, stored, error);
    }
    do_print = true;
    // A paper on its own (the workbench's) goes out now; a run's go out per room.
    if (!batching_) FlushPapers();
    return true;
}

void TWrdExcForm::BeginPaperRun()
{
    runTemplates_.reset();
    templateReads_ = 0;
}

TRunTemplates& TWrdExcForm::Templates()
{
    if (!runTemplates_) {
        runTemplates_ = std::make_unique<TRunTemplates>(nullptr, [this]() -> TLibreOffice& { return Office(); });
        runTemplates_->AfterRead = [this](const std::string& path) {
            if (TemplateRead) TemplateRead(path);
        };
    }
    return *runTemplates_;
}

std::string TWrdExcForm::RunTemplateFile(int entry)
{
    const ExamType* e = Exam();
    if (e == nullptr) return {};
    const std::string stored = PaperTemplate(*e, PaperPairOf(Pairs, *e, entry));
    // A template that the run holds makes its papers from what was read, whatever became of the file since.
    if (!stored.empty() && runTemplates_ && runTemplates_->Holds(ResolvePath(stored))) return ResolvePath(stored);
    return PaperTemplateFile(Pairs, *e, entry);
}

std::string TWrdExcForm::HoldTemplate(const std::string& path)
{
    TRunTemplates& templates = Templates();
    const std::string held = templates.Hold(path);
    templateReads_ = templates.DiskReads();
    return held;
}

TLibreOffice& TWrdExcForm::Office()
{
    if (!office_) office_ = std::make_unique<TLibreOffice>(&runner_);
    office_->TimeLimitSeconds = TimeLimitSeconds;
    return *office_;
}

TPaperPrinter& TWrdExcForm::Papers()
{
    if (!papers_) {
        papers_ = std::make_unique<TPaperPrinter>(Office());
        papers_->Copies = WordPrinterCopies;
        papers_->Sides = WordPrinterSides;
    }
    return *papers_;
}

bool TWrdExcForm::FlushPapers()
{
    if (!papers_ || papers_->Pending() == 0) return false;
    // "İptal" means no further paper goes to the printer.
    if (ExitCod > 0) {
        papers_->Discard();
        return false;
    }
    // A queue that stopped taking jobs during the run is found before the batch is converted.
    if (!printer_.empty())
        if (const QString refused = Queue->Refusal(Q(printer_)); !refused.isEmpty()) {
            papers_->Discard();
            throw EWordError(refused.toStdString());
        }
    lblOgrenci->setText(QStringLiteral("Kağıtlar yazıcıya hazırlanıyor..."));
    try {
        return papers_->Flush();
    } catch (const EWordError& e) {
        // A job refused on the way: the printer's state says why, in Turkish.
        const QString refused = printer_.empty() ? QString() : Queue->Refusal(Q(printer_));
        if (refused.isEmpty()) throw;
        throw EWordError(std::string(e.what()) + " " + refused.toStdString());
    }
}

void TWrdExcForm::EndPaperRun()
{
    batching_ = false;
    papers_.reset();
    // The templates first: a .doc conversion of theirs runs in the run's LibreOffice.
    runTemplates_.reset();
    office_.reset();
}

void TWrdExcForm::CancelBtnClick()
{
    ExitCod = 27;
    runner_.Cancel();
}

bool TWrdExcForm::WordSave(int aix, int are, TWordReplaceFlags Flags, std::string& sSourceFileName)
{
    // The run's store keeps the paper in memory, so no other run or file can
    // clash with it and a template's pictures are not copied for every paper.
    const std::shared_ptr<TWordFileStore> files = Templates().Store();
    sSourceFileName = files->ScratchPath("tmpWord.docx");
    const ExamType* e = Exam();
    if (e == nullptr || aix < 1 || aix > e->EntryCount()) return false;
    const std::string path = RunTemplateFile(aix);
    if (path.empty()) return false;
    // The paper's scratch name is its template's, so what is said of the paper names the template's file.
    sSourceFileName = files->ScratchPath(std::filesystem::path(path).filename().string());
    ProcessMessages();
    const int pair = PaperPairOf(Pairs, *e, aix);
    const std::string stored = PaperTemplate(*e, pair);
    try {
        const std::string held = HoldTemplate(path);
        if (held.empty()) return false; // cancelled while a .doc template was converted
        TWordApplication word;
        word.Files = files;
        word.Visible = false;
        // A paper that failed is not saved: only a finished paper goes into the temporary file.
        word.Documents.Open(held);
        ReplacePlaceholders(word, PaperValues(*e, aix, are, nm_x, nm_y), Flags);
        word.ActiveDocument().SaveAs(sSourceFileName, wdFormatDocumentDefault);
        word.ActiveDocument().Close(wdSaveChanges);
        word.Quit();
    } catch (const EWordError& error) {
        throw NamingTemplate(pair, stored, error);
    }
    do_print = true;
    ProcessMessages();
    return true;
}

void TWrdExcForm::SetSeatLabel(int entry)
{
    const ExamType* e = Exam();
    const StudentType* s = e != nullptr ? StudentList.ByNo(e->SN(entry)) : nullptr;
    lblOgrenci->setText(s != nullptr ? Q(s->Name.Get()) : QString());
}

// ---- Runs ------------------------------------------------------------------------

void TWrdExcForm::SetRunState(bool on)
{
    running_ = on;
    pnlProcces->setVisible(on);
    for (QPushButton* b :
         {PrintBtn, OptionBtn, DelBtn, CloseBtn, btnSendWord, btnAll, btnDenemeYazdir, btnNone, btnOpen, btnPrintSetup})
        b->setVisible(!on);
}

template <class Body>
void TWrdExcForm::RunWithFinalMessage(Body body, bool testPrint)
{
    // A run stopped by an error says the error and what became of the papers,
    // never "Tamam" first.
    planned_.clear();
    BeginPaperRun();
    const auto finish = [this, testPrint](bool failed) {
        const std::size_t sent = papers_ ? papers_->Targets().size() : 0;
        if (!failed) { // a failed run's message is shown by the caller
            // Sent, but perhaps waiting for a printer that cannot be reached: the printing system keeps them.
            QString waiting = sent > 0 && !printer_.empty() ? Queue->Waiting(Q(printer_)) : QString();
            if (!waiting.isEmpty()) waiting.prepend(QLatin1Char(' '));
            if (testPrint && !do_print)
                ShowMessageBox(QStringLiteral("Deneme Sayfası Yazdırılamadı."), windowTitle());
            else if (ExitCod > 0)
                ShowMessageBox(QStringLiteral("Yazdırma iptal edildi. Durdurulmadan önce ") + WentOut(sent) + "." +
                                   waiting,
                               windowTitle());
            else if (testPrint || sent == 0)
                ShowMessageBox(QStringLiteral("Tamam") + (waiting.isEmpty() ? QString() : "." + waiting),
                               windowTitle());
            else
                ShowMessageBox(WentOut(sent) + "." + waiting, windowTitle());
        }
        SetRunState(false);
        EndPaperRun();
    };
    try {
        body();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // Before the papers were begun (saving the data) the error is all there is to say.
        if (planned_.empty()) {
            finish(true);
            throw;
        }
        const QString message = PrintStopped(ExceptionMessage(error).toStdString());
        finish(true);
        WriteLog("TWrdExcForm", testPrint ? "btnDenemeYazdirClick" : "PrintBtnClick", message.toStdString());
        ShowErrorBox(message, windowTitle());
        if (closeAfterRun_) {
            closeAfterRun_ = false;
            close();
        }
        return;
    }
    finish(false);
    if (closeAfterRun_) {
        closeAfterRun_ = false;
        close();
    }
}

QString TWrdExcForm::WentOut(std::size_t papers) const
{
    if (!printer_.empty()) return QStringLiteral("%1 kağıt yazıcı kuyruğuna gönderildi").arg(papers);
    return QStringLiteral("%1 kağıt PDF dosyası olarak \"%2\" klasörüne yazıldı")
        .arg(papers)
        .arg(ShownFolder(pdfFolder_));
}

QString TWrdExcForm::PrintStopped(const std::string& error) const
{
    const std::size_t sent = std::min(papers_ ? papers_->Targets().size() : std::size_t(0), planned_.size());
    QStringList lines{Q(error), QString()};
    const std::size_t left = planned_.size() - sent;
    const bool toFiles = printer_.empty();
    lines << QStringLiteral("Yazdırma durduruldu: ") + WentOut(sent) +
                 (toFiles ? QStringLiteral(", %1 kağıt yazılmadı.") : QStringLiteral(", %1 kağıt gönderilmedi."))
                     .arg(left);
    if (left > 0) {
        const ExamType* e = Exam();
        const auto [slot, entry] = planned_[sent];
        const StudentType* st = e != nullptr ? StudentList.ByNo(e->SN(entry)) : nullptr;
        const int seat = e != nullptr ? SeatNumber(slot, e->KY(entry), e->KX(entry)) : 0;
        lines << (toFiles ? QStringLiteral("Yazılmayan ilk kağıt: \"%1\" salonu, %2 numaralı sıra, %3.")
                          : QStringLiteral("Gönderilmeyen ilk kağıt: \"%1\" salonu, %2 numaralı sıra, %3."))
                     .arg(Q(e != nullptr ? QueryObj.RoomName(e->RN(slot)) : std::string()))
                     .arg(seat)
                     .arg(Q(st != nullptr ? st->Name.Get() : std::string()));
        // Per room, in order: how many of its papers did not go out (ten rooms at most, then a total).
        std::vector<std::pair<int, int>> rooms; // slot, papers not sent
        for (std::size_t i = sent; i < planned_.size(); ++i) {
            if (rooms.empty() || rooms.back().first != planned_[i].first) rooms.emplace_back(planned_[i].first, 0);
            ++rooms.back().second;
        }
        QStringList parts;
        for (std::size_t i = 0; i < rooms.size() && i < 10; ++i)
            parts << QStringLiteral("%1 (%2 kağıt)")
                         .arg(Q(e != nullptr ? QueryObj.RoomName(e->RN(rooms[i].first)) : std::string()))
                         .arg(rooms[i].second);
        if (rooms.size() > 10) parts << QStringLiteral("ve %1 salon daha").arg(rooms.size() - 10);
        lines << (toFiles ? QStringLiteral("Kağıdı yazılmayan salonlar: %1.")
                          : QStringLiteral("Kağıdı gönderilmeyen salonlar: %1."))
                     .arg(parts.join(QStringLiteral(", ")));
    }
    return lines.join(QLatin1Char('\n'));
}

void TWrdExcForm::ForTickedRooms(const std::function<bool(int)>& each)
{
    const ExamType* e = Exam();
    const int rx = e != nullptr ? e->SlotCount() : 0;
    psgOda->setRange(0, std::max(rx, 1));
    psgOda->setValue(0);
    for (int r = 1; r <= rx; ++r) {
        psgOda->setValue(r);
        ProcessMessages();
        if (ExitCod > 0) return;
        if (r > re_obj.HasRows || re_obj.Items2[r] != 1) continue;
        lblOda->setText(Q(QueryObj.RoomName(e->RN(r))));
        if (!each(r)) return;
    }
}

void TWrdExcForm::PrintAllRoomPapers()
{
    // The papers are made first and printed together, in seat order, as many per
    // LibreOffice process as it takes (PrintRoomPapers sends a full batch early).
    batching_ = true;
    planned_.clear();
    if (const ExamType* e = Exam())
        for (int r = 1; r <= e->SlotCount() && r <= re_obj.HasRows; ++r) {
            if (re_obj.Items2[r] != 1) continue;
            const TableType& tb = e->TB(r);
            for (int c = 1; c <= tb.Cols(); ++c)
                for (int y = 1; y <= tb.Rows(); ++y) {
                    const int entry = tb.Seat(y, c);
                    if (entry > 0 && entry <= e->EntryCount() && !PaperTemplateFile(Pairs, *e, entry).empty())
                        planned_.emplace_back(r, entry);
                }
        }
    if (prv == 1 && planned_.size() > 1) planned_.resize(1);
    try {
        ForTickedRooms([this](int r) {
            PrintRoomPapers(r);
            return !(ExitCod > 0 || (prv == 1 && do_print));
        });
    } catch (...) {
        // A paper that failed ends the run; the papers before it still go out.
        try {
            FlushPapers();
        } catch (...) {}
        throw;
    }
    FlushPapers();
}

void TWrdExcForm::PrintRoomPapers(int r)
{
    const ExamType* e = Exam();
    if (e == nullptr) return;
    const TableType& tb = e->TB(r);
    psgDers->setRange(0, std::max(tb.Cols(), 1));
    psgOgrenci->setRange(0, std::max(tb.Rows(), 1));
    for (int c = 1; c <= tb.Cols(); ++c) {
        psgDers->setValue(c);
        lblDers->setText(Q(e->ExHour.Get()));
        for (int y = 1; y <= tb.Rows(); ++y) {
            psgOgrenci->setValue(y);
            lblOgrenci->clear();
            const int entry = tb.Seat(y, c);
            if (entry <= 0 || entry > e->EntryCount()) continue;
            SetSeatLabel(entry);
            nm_x = c;
            nm_y = y;
            WordReplace(entry, r, wrfReplaceAll);
            if (prv == 1 && do_print) return;
            // A full batch goes out now, so the printer starts before the run ends.
            if (batching_ && papers_ && papers_->Pending() >= Office().FilesPerProcess) FlushPapers();
            ProcessMessages();
            if (ExitCod > 0) return;
        }
    }
}

void TWrdExcForm::PrintBtnClick()
{
    if (running_ || Exam() == nullptr) return;
    if (!PreparePrintTarget() || !ConfirmMissingTemplates()) return;
    ExitCod = 0;
    prv = 0;
    do_print = false;
    SetRunState(true);
    RunWithFinalMessage(
        [this] {
            IO.SaveAll();
            PrintAllRoomPapers();
        },
        false);
}

void TWrdExcForm::btnDenemeYazdirClick()
{
    if (running_ || Exam() == nullptr) return;
    if (!PreparePrintTarget()) return;
    prv = 1;
    ExitCod = 0;
    do_print = false;
    running_ = true; // the buttons stay, but no second run starts meanwhile
    RunWithFinalMessage(
        [this] {
            IO.SaveAll();
            PrintAllRoomPapers();
        },
        true);
    prv = 0;
}

void TWrdExcForm::btnSendWordClick()
{
    if (running_ || Exam() == nullptr) return;
    if (!ChooseExportFolder(ExportFolder)) return;
    if (!ConfirmMissingTemplates()) return;
    ExitCod = 0;
    prv = 0;
    do_print = false;
    export_ = TExportReport();
    SetRunState(true);
    try {
        IO.SaveAll();
    } catch (...) {
        // Nothing was exported; the save's own message says what became of the data.
        SetRunState(false);
        throw;
    }
    // Temporary room files that a killed export left here go now; one that
    // another running export holds locked stays.
    SweepRoomFileTemps(ExportFolder);
    BeginPaperRun();
    std::exception_ptr error;
    try {
        ExportRoomPapers();
    } catch (...) {
        error = std::current_exception();
    }
    // Converted templates are not kept past the run: the next run converts an edited .doc again.
    EndPaperRun();
    SetRunState(false);
    // One closing message that says what was written; "Tamam" only when every
    // ticked room's file is written whole.
    if (error) {
        const QString outcome = ExportOutcome(error);
        WriteLog("TWrdExcForm", "btnSendWordClick", outcome.toStdString());
        ShowErrorBox(outcome, windowTitle());
    } else if (ExitCod > 0) {
        ShowMessageBox(ExportOutcome(nullptr), windowTitle());
    } else {
        ShowMessageBox(QStringLiteral("Tamam"), windowTitle());
    }
    if (closeAfterRun_) {
        closeAfterRun_ = false;
        close();
    }
}

namespace {

// An export changes no data: of a file error only its cause belongs in the
// message, not the commit's remark on the data set.
std::string ExportCause(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ECommitError& e) {
        return e.Cause();
    } catch (...) {
        return UserErrorText();
    }
}

} // namespace

QString TWrdExcForm::ExportOutcome(const std::exception_ptr& error) const
{
    const TExportReport& x = export_;
    QStringList lines;
    int papers = 0;
    for (const auto& f : x.Written) papers += f.Papers;
    if (error) {
        lines
            << QStringLiteral("Word'e aktarma \"%1\" salonunda durdu: %2").arg(Q(x.StoppedRoom), Q(ExportCause(error)));
    } else {
        lines << QStringLiteral("Word'e aktarma iptal edildi. Durdurulmadan önce %1 kağıt yazıldı.").arg(papers);
    }
    if (x.Written.empty()) {
        lines << QStringLiteral("Hiçbir oda dosyası yazılmadı.");
    } else {
        // The message stays within a laptop's screen: the first files by name,
        // the rest by number, and the folder where all of them are.
        constexpr std::size_t Shown = 8;
        lines << QStringLiteral("Yazılan oda dosyaları (%1), \"%2\" klasöründe:")
                     .arg(x.Written.size())
                     .arg(ShownFolder(ExportFolder));
        for (std::size_t i = 0; i < x.Written.size(); ++i) {
            const auto& f = x.Written[i];
            if (i >= Shown && !f.Partial) continue;
            lines << (f.Partial ? QStringLiteral("  %1 (%2 kağıt; salonun kalan kağıtları yazılmadı)")
                                : QStringLiteral("  %1 (%2 kağıt)"))
                         .arg(Q(f.Name))
                         .arg(f.Papers);
        }
        if (x.Written.size() > Shown) {
            std::size_t hidden = 0;
            for (std::size_t i = Shown; i < x.Written.size(); ++i) hidden += x.Written[i].Partial ? 0 : 1;
            if (hidden > 0) lines << QStringLiteral("  ... ve %1 oda dosyası daha").arg(hidden);
        }
    }
    if (error)
        lines << QStringLiteral("\"%1\" salonunun dosyası yazılmadı (hazırlanan %2 kağıt kaydedilmedi).")
                     .arg(Q(x.StoppedRoom))
                     .arg(x.StoppedPapers);
    const int notBegun = x.TickedRooms - x.BegunRooms;
    if (notBegun > 0) lines << QStringLiteral("Başlanmayan %1 salonun dosyası yazılmadı.").arg(notBegun);
    return lines.join(QLatin1Char('\n'));
}

void TWrdExcForm::ExportRoomPapers()
{
    const ExamType* e = Exam();
    for (int r = 1; e != nullptr && r <= e->SlotCount() && r <= re_obj.HasRows; ++r)
        if (re_obj.Items2[r] == 1) ++export_.TickedRooms;
    ForTickedRooms([this](int r) {
        ++export_.BegunRooms;
        MergeWordPapers(r);
        return true;
    });
}

void TWrdExcForm::MergeWordPapers(int r)
{
    const ExamType* e = Exam();
    if (e == nullptr) return;
    const TableType& tb = e->TB(r);
    psgDers->setRange(0, std::max(tb.Cols(), 1));
    psgOgrenci->setRange(0, std::max(tb.Rows(), 1));
    const std::string room = QueryObj.RoomName(e->RN(r));
    const std::string name = RoomFileName(ExportFolder, room, e->ExImp.Get(), e->ExHour.Get(), Now());

    // The room's document is built in memory and written once, whole, at the
    // end: a stop by an error or by the program's end leaves no half file.
    TWordApplication word;
    word.Files = Templates().Store();
    word.Visible = false;
    int papers = 0;
    bool stop = false;
    int stopC = 0, stopY = 0;
    try {
        word.Documents.Add();
        word.Selection.GoTo(wdGoToPage, wdGoToFirst);
        for (int c = 1; c <= tb.Cols() && !stop; ++c) {
            psgDers->setValue(c);
            lblDers->setText(Q(e->ExImp.Get() + "_" + e->ExHour.Get()));
            for (int y = 1; y <= tb.Rows() && !stop; ++y) {
                psgOgrenci->setValue(y);
                lblOgrenci->clear();
                const int entry = tb.Seat(y, c);
                if (entry <= 0 || entry > e->EntryCount()) continue;
                SetSeatLabel(entry);
                nm_x = c;
                nm_y = y;
                std::string paper;
                if (WordSave(entry, r, wrfReplaceAll, paper)) {
                    // Page breaks stand between papers only.
                    if (++papers > 1) word.Selection.InsertBreak(wdPageBreak);
                    const int pair = PaperPairOf(Pairs, *e, entry);
                    try {
                        word.Selection.InsertFile(paper);
                    } catch (const EWordError& error) {
                        throw NamingTemplate(pair, PaperTemplate(*e, pair), error);
                    }
                }
                if (prv == 1 && do_print) stop = true;
                ProcessMessages();
                if (ExitCod > 0) stop = true;
                if (stop) {
                    stopC = c;
                    stopY = y;
                }
            }
        }
        // Written under a temporary name, read back, renamed: only a whole file takes the room's name.
        word.ActiveDocument().SaveAs(name, wdFormatDocumentDefault);
    } catch (...) {
        export_.StoppedRoom = room;
        export_.StoppedPapers = papers;
        word.Quit();
        throw;
    }
    // Saved just now: closing it has nothing more to write.
    word.ActiveDocument().Close(wdDoNotSaveChanges);
    word.Quit();
    // Cut short when a seated student after the stop had no paper made.
    bool partial = false;
    for (int c = stopC; stop && c <= tb.Cols(); ++c)
        for (int y = c == stopC ? stopY + 1 : 1; y <= tb.Rows(); ++y)
            partial = partial || (tb.Seat(y, c) > 0 && tb.Seat(y, c) <= e->EntryCount());
    export_.Written.push_back({std::filesystem::path(name).filename().string(), papers, partial});
}

// ---- The workbench's single paper and closing -------------------------------------

void TWrdExcForm::PrintSeatPaper(int examNo, int entry)
{
    const ExamType* e = ExamList.ByNo(examNo);
    if (e == nullptr || entry < 1 || entry > e->EntryCount() || !e->PT(entry)) return;
    exam_no = examNo;
    PreparePapers();
    nm_x = e->KX(entry);
    nm_y = e->KY(entry);
    if (PaperTemplateFile(Pairs, *e, entry).empty()) {
        ShowMessageBox(QStringLiteral("Bu öğrencinin düzey ve dersi için şablon dosyası yok; kağıt yazdırılamadı. "
                                      "Şablonu \"Sınav Kağıtları\" penceresinde verin."),
                       windowTitle());
        return;
    }
    if (!PreparePrintTarget()) return;
    // No second paper starts while this one is converted with the event loop running.
    if (running_) return;
    running_ = true;
    struct TEnd {
        TWrdExcForm& form;
        ~TEnd()
        {
            form.running_ = false;
            form.EndPaperRun();
        }
    } end{*this};
    ExitCod = 0;
    BeginPaperRun();
    WordReplace(entry, e->KR(entry), wrfReplaceAll);
}

void TWrdExcForm::reject()
{
    // Closing during a run stops it after the paper in hand; the window closes when it has stopped.
    if (running_) {
        ExitCod = 27;
        closeAfterRun_ = true;
        runner_.Cancel();
        return;
    }
    TBaseForm::reject();
}
