/*
 * Shows one document of the chosen kind per grid row as a page image, and prints chosen rows one
 * page per job, either to a printer queue or as PDF files in a folder. FormActivate loads the
 * stored settings, sizes the sheet from the printer's page, fills the grid and Pages.Items from
 * the data lists for PrintKind, and draws the selected row; every row change draws again. Each
 * draw copies the dialog values into Pages and gives it a TPainterSurface that lives only for that
 * draw, and Pages.Canvas is set back to null afterwards. Printing takes a range from PrnChForm,
 * then a printer or file from the print dialog, runs PrintRows, and redraws the sheet.
 */
#include "PreviewForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "CommitBatch.h"
#include "CupsPrintQueue.h"
#include "DialogSeam.h"
#include "FileCommit.h"
#include "GridSetup.h"
#include "IOFiles.h"
#include "NoteForm.h"
#include "OptionRec.h"
#include "PageSurface.h"
#include "PrintCollectors.h"
#include "PrintDialogLimits.h"
#include "PrintFileChoice.h"
#include "PrintJobs.h"
#include "PrnChForm.h"
#include "QueryObj.h"
#include "ShownValue.h"
#include "SlotGuard.h"
#include "WarningForm.h"
#include "WinColor.h"

// The document kind shared with the print menu, which sets it. Any value outside
// DocKind::EntryCards..DutyLetters makes the routines here return without drawing.
int PrintKind = 0;
TPreviewForm* PreviewForm = nullptr;

namespace {

// Assumes the kinds run consecutively from EntryCards to DutyLetters.
bool KnownKind(int k) { return k >= DocKind::EntryCards && k <= DocKind::DutyLetters; }

// In the default rounding mode, std::nearbyint sends halves to the even neighbour: 2.5 gives 2 and
// 3.5 gives 4.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

// The note set of the document when the note dialog does not exist.
int DefaultNoteSet(int kind)
{
    switch (kind) {
    case DocKind::DutyLetters: return 2;
    case DocKind::ClassProgram: return 3;
    default: return 1;
    }
}

// A record's name as part of a file name: no folder separators or characters
// that other systems refuse.
QString FilePart(const std::string& utf8)
{
    QString s = QString::fromStdString(utf8).trimmed();
    // Each of the nine listed characters, and every control character below 32, becomes '-'. For
    // example, "10/A" gives "10-A".
    for (QChar& c : s)
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 32) c = QLatin1Char('-');
    return s;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, int x, int y, int w)
{
    auto* label = new QLabel(text, parent);
    // Labels are 20 high and edits 24 high.
    label->setGeometry(x, y, w, 20);
    return label;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, int x, int y, int w)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(x, y, w, 24);
    return edit;
}

} // namespace

TPreviewForm::TPreviewForm(QWidget* parent)
    : TBaseForm(parent), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("PreviewForm"));
    setWindowTitle(QStringLiteral("BASKI ÖN İZLEME"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setSizeGripEnabled(true);
    resize(1280, 900);
    setWindowState(Qt::WindowMaximized);
    FillSilver();
    QPalette pal = palette();
    // Captions of the controls shown only stay readable on the silver ground.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, QColor(0x50, 0x50, 0x50));
    setPalette(pal);

    // Kept as a member so that PrintBtnClick asks the same question. An empty list of printer
    // names counts as no printer.
    PrinterAvailable = [] { return !QPrinterInfo::availablePrinterNames().isEmpty(); };
    Queue = std::make_unique<TCupsPrintQueue>();
    if (!PrinterAvailable()) {
        // No printer: the preview and the PDF files use a virtual A4 sheet.
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setPageSize(QPageSize(QPageSize::A4));
    }

    Grid1 = new QTableView(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setGeometry(5, 10, 290, 330);
    Grid1->horizontalHeader()->setDefaultSectionSize(20);
    Grid1->verticalHeader()->setDefaultSectionSize(20);
    // One view per list. The students' view is bound first; BindView switches to another view when
    // PrintKind changes.
    st_obj.Kind = ViewKind::Students;
    st_obj.ColKind = {0, 1, 2, 3};
    cl_obj.Kind = ViewKind::Classes;
    cl_obj.ColKind = {0, 1, 2, 2};
    te_obj.Kind = ViewKind::Teachers;
    te_obj.ColKind = {0, 3, 1, 2};
    BindView(st_obj);

    PrintBtn = new QPushButton(QStringLiteral("Yazdır"), this);
    PrintBtn->setObjectName(QStringLiteral("PrintBtn"));
    PrintBtn->setGeometry(5, 348, 90, 30);
    ApplyBtn = new QPushButton(QStringLiteral("&Uygula"), this);
    ApplyBtn->setObjectName(QStringLiteral("ApplyBtn"));
    ApplyBtn->setGeometry(100, 348, 95, 30);
    NoteBtn = new QPushButton(QStringLiteral("Notlar"), this);
    NoteBtn->setObjectName(QStringLiteral("NoteBtn"));
    NoteBtn->setGeometry(200, 348, 95, 30);
    for (QPushButton* b : {PrintBtn, ApplyBtn, NoteBtn}) b->setAutoDefault(false);

    StaticText2 = MakeLabel(this, QStringLiteral("Büyütme / Küçültme"), 5, 388, 200);
    StaticText2->setObjectName(QStringLiteral("StaticText2"));
    MakeLabel(this, QStringLiteral("Yatay"), 5, 412, 45);
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setGeometry(50, 410, 70, 24);
    MakeLabel(this, QStringLiteral("Dikey"), 140, 412, 45);
    SpinEdit2 = new QSpinBox(this);
    SpinEdit2->setObjectName(QStringLiteral("SpinEdit2"));
    SpinEdit2->setGeometry(185, 410, 70, 24);
    // QSpinBox clamps any stored value outside 20..200 to that range when it is shown.
    for (QSpinBox* s : {SpinEdit1, SpinEdit2}) s->setRange(20, 200);

    StaticText3 = MakeLabel(this, QStringLiteral("Yazı Fontu"), 5, 444, 200);
    StaticText3->setObjectName(QStringLiteral("StaticText3"));
    StaticText3->setToolTip(
        QStringLiteral("Çift tıklayınca yazdırma ayarları ve notlar varsayılan değerlerine döner."));
    // The filter catches a double click on this label; see eventFilter.
    StaticText3->installEventFilter(this);
    Edit1 = MakeEdit(this, "Edit1", 5, 466, 190);
    Edit2 = MakeEdit(this, "Edit2", 200, 466, 55);
    FontBtn = new QPushButton(QStringLiteral("..."), this);
    FontBtn->setObjectName(QStringLiteral("FontBtn"));
    FontBtn->setGeometry(260, 466, 35, 24);
    FontBtn->setEnabled(false);
    FontBtn->setToolTip(QStringLiteral("Yazı tipi bu pencereden değiştirilmez."));

    StaticText4 = MakeLabel(this, QStringLiteral("Sayfa Kenar Payları"), 5, 500, 200);
    StaticText4->setObjectName(QStringLiteral("StaticText4"));
    MakeLabel(this, QStringLiteral("Sol Boşluk"), 5, 524, 75);
    Edit3 = MakeEdit(this, "Edit3", 80, 522, 55);
    MakeLabel(this, QStringLiteral("Üst Boşluk"), 150, 524, 75);
    Edit4 = MakeEdit(this, "Edit4", 225, 522, 55);
    // Font, size, margins and orientation come from the stored settings and are shown only.
    const QString stored = QStringLiteral("Bu belgenin kayıtlı yazdırma ayarı: burada yalnızca gösterilir.");
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4}) ShowValueOnly(*e, stored);

    RadioGroup1 = new QGroupBox(QStringLiteral("Kağıt"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setGeometry(5, 552, 130, 82);
    PortraitBtn = new QRadioButton(QStringLiteral("Dikey"), RadioGroup1);
    LandscapeBtn = new QRadioButton(QStringLiteral("Yatay"), RadioGroup1);
    auto* radios = new QVBoxLayout(RadioGroup1);
    radios->addWidget(PortraitBtn);
    radios->addWidget(LandscapeBtn);
    // The orientation is shown, not chosen here.
    for (QRadioButton* b : {PortraitBtn, LandscapeBtn}) ShowValueOnly(*b);
    RadioGroup1->setToolTip(stored);

    CheckBox2 = new QCheckBox(QStringLiteral("Çift Yazdır"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->setGeometry(145, 566, 150, 22);
    CheckBox1 = new QCheckBox(QStringLiteral("Derslikleri Yazdır"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(145, 594, 150, 22);
    CheckBox1->setEnabled(false);
    CheckBox1->setToolTip(QStringLiteral("Bu belgelerde kullanılmıyor."));

    MakeLabel(this, QStringLiteral("Belge Tarihi"), 5, 642, 90);
    Edit5 = MakeEdit(this, "Edit5", 5, 664, 130);
    Edit5->setEnabled(false);
    Edit5->setToolTip(QStringLiteral("Bu belgelerde kullanılmıyor."));
    MakeLabel(this, QStringLiteral("Sayı"), 145, 642, 90);
    // Whatever this edit holds goes into Pages.Number at each draw, so the preview and every
    // printed job carry the same number.
    Edit7 = MakeEdit(this, "Edit7", 145, 664, 150);

    // The scroll area sits to the right of the 300-pixel column of controls; resizeEvent keeps it
    // filling the rest of the form.
    ImageScroll = new QScrollArea(this);
    ImageScroll->setObjectName(QStringLiteral("ImageScroll"));
    ImageScroll->setGeometry(300, 0, 980, 900);
    ImageScroll->setFrameShape(QFrame::NoFrame);
    ImageScroll->setBackgroundRole(QPalette::Window);
    auto* sheet = new QWidget;
    auto* sheetLayout = new QVBoxLayout(sheet);
    sheetLayout->setContentsMargins(0, 10, 0, 0);
    Image1 = new QLabel(sheet);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    sheetLayout->addWidget(Image1, 0, Qt::AlignLeft | Qt::AlignTop);
    ImageScroll->setWidget(sheet);
    ImageScroll->setWidgetResizable(true);

    GuardConnect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
    GuardConnect(ApplyBtn, &QPushButton::clicked, this, [this] { ApplyBtnClick(); });
    GuardConnect(NoteBtn, &QPushButton::clicked, this, [this] { NoteBtnClick(); });
    // The number and the second copy are drawn as they stand; show them at once.
    GuardConnect(CheckBox2, &QCheckBox::toggled, this, [this] {
        if (isVisible()) Grid1Click();
    });
    GuardConnect(Edit7, &QLineEdit::editingFinished, this, [this] {
        if (isVisible()) Grid1Click();
    });
}

TPreviewForm::~TPreviewForm() = default;

TViewObj& TPreviewForm::CurrentView()
{
    switch (PrintKind) {
    case DocKind::ClassProgram: return cl_obj;
    case DocKind::DutyLetters: return te_obj;
    default: return st_obj;
    }
}

void TPreviewForm::BindView(TViewObj& view)
{
    // Binding the same view again is skipped, so the selection model and the row-change hook
    // change only when the view does.
    if (bound_ == &view) return;
    QItemSelectionModel* old = Grid1->selectionModel();
    view.Bind(Grid1, 4);
    Grid1->horizontalHeader()->show(); // a heading set on a shown grid starts hidden
    // Setting a model gives the grid a new selection model and leaves the old one alive. The old
    // one is deleted once control returns to the event loop.
    if (old != nullptr && old != Grid1->selectionModel()) old->deleteLater();
    // Hooks the grid's row changes to Grid1Click, so each new selection is drawn.
    quiet_.OnRowChange(this, Grid1, &TPreviewForm::Grid1Click);
    bound_ = &view;
}

void TPreviewForm::resizeEvent(QResizeEvent* event)
{
    TBaseForm::resizeEvent(event);
    // The page area is kept at least 100 wide, however narrow the form gets.
    ImageScroll->setGeometry(300, 0, std::max(100, width() - 300), height());
}

bool TPreviewForm::eventFilter(QObject* watched, QEvent* event)
{
    // The double click is consumed here. All other events go on to the base form.
    if (watched == StaticText3 && event->type() == QEvent::MouseButtonDblClick) {
        Guarded(this, [this] { StaticText3DblClick(); });
        return true;
    }
    return TBaseForm::eventFilter(watched, event);
}

// The order matters: the settings are shown first, then the sheet is sized, then Pages.Items is
// filled, and only then is the selected row drawn. ApplyBtnClick also calls this to rebuild
// everything after storing.
void TPreviewForm::FormActivate()
{
    if (!KnownKind(PrintKind)) return;
    SetupGrid(Grid1, 8);
    ShowPrintSettings();
    SetupPreviewPage();
    BuildPreviewList();
    Grid1->setVisible(true);
    Grid1->viewport()->update();
    Grid1Click();
}

// ---- Page set-up and drawing ----------------------------------------------------

void TPreviewForm::SetupPreviewPage()
{
    const int k = PrintKind;
    if (!KnownKind(k)) return;
    // A stored orientation other than 0 or 1 leaves the printer's orientation as it was.
    if (OptionRec.Orientation(k) == 0)
        printer_->setPageOrientation(QPageLayout::Portrait);
    else if (OptionRec.Orientation(k) == 1)
        printer_->setPageOrientation(QPageLayout::Landscape);

    const int formDpiX = std::max(1, logicalDpiX());
    const int formDpiY = std::max(1, logicalDpiY());
    // The number of printer pixels per form pixel. Example: a printer at 1200 dpi and a form at 96
    // give 12.5, so a page 9600 printer pixels wide becomes a sheet 768 wide, and sheetScaleX_ is
    // 0.08.
    ScaleX = static_cast<double>(printer_->logicalDpiX()) / formDpiX;
    ScaleY = static_cast<double>(printer_->logicalDpiY()) / formDpiY;
    // The page is the printer's, in its pixels; the sheet shows it at the form's
    // resolution, in the paper's proportion, so the preview is what the printer gets.
    const int pageW = std::max(1, printer_->width());
    const int pageH = std::max(1, printer_->height());
    const int w = std::max(1, RoundEven(pageW / ScaleX));
    const int h = std::max(1, RoundEven(pageH / ScaleY));
    sheetScaleX_ = static_cast<double>(w) / pageW;
    sheetScaleY_ = static_cast<double>(h) / pageH;

    // The image is twice the sheet in each direction. The white page fills only its top-left w by
    // h, and the rest stays silver.
    image_ = QImage(2 * w, 2 * h, QImage::Format_RGB32);
    // The image reports the form's resolution: 96 dpi divided by 0.0254 gives 3779.5, which rounds
    // to 3780 dots per metre.
    image_.setDotsPerMeterX(RoundEven(formDpiX / 0.0254));
    image_.setDotsPerMeterY(RoundEven(formDpiY / 0.0254));
    image_.fill(WinColor(clSilver));
    {
        QPainter p(&image_);
        p.fillRect(0, 0, w, h, Qt::white);
    }
    Image1->setFixedSize(2 * w, 2 * h);
    Pages.PageWidth = pageW;
    Pages.PageHeight = pageH;
    // No surface exists during set-up; Grid1Click and DrawJob set a surface only for the length of
    // a draw.
    Pages.Canvas = nullptr;
    Pages.ApplyPrintFont(k);
    Image1->setPixmap(QPixmap::fromImage(image_));
}

void TPreviewForm::DrawItem(int row)
{
    // These values are copied at every draw, so a print job uses what the dialog shows at that
    // moment.
    Pages.exam_no = exam_no;
    Pages.NoteSet = NoteForm != nullptr ? NoteForm->no : DefaultNoteSet(PrintKind);
    Pages.Number = Edit7->text();
    Pages.DoublePrint = CheckBox2->isChecked();
    // Nothing is drawn, so the page stays as set-up left it: white on the sheet, empty on the
    // printer.
    if (Pages.ItemCount() == 0) return; // an empty list: a blank page
    switch (PrintKind) {
    // Entry cards and student programmes are drawn from the row; class programmes and duty letters
    // from the item number at that row.
    case DocKind::EntryCards: Pages.DrawEntryCardPage(row); break;
    case DocKind::StudentProgram: Pages.DrawStudentProgramPage(row); break;
    case DocKind::ClassProgram: Pages.DrawClassProgramPage(Pages.ItemAt(row)); break;
    case DocKind::DutyLetters: Pages.DrawDutyLetterPage(Pages.ItemAt(row)); break;
    default: break;
    }
}

void TPreviewForm::Grid1Click()
{
    if (!KnownKind(PrintKind)) return;
    // Each draw starts from a freshly filled sheet, so nothing from the previous row remains.
    SetupPreviewPage();
    {
        QPainter painter(&image_);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // Drawn in the printer's pixels and measured as there, then scaled onto the sheet.
        painter.scale(sheetScaleX_, sheetScaleY_);
        TPainterSurface surface(painter, printer_->logicalDpiY());
        Pages.Canvas = &surface;
        Pages.ApplyPrintFont(PrintKind);
        try {
            DrawItem(CurrentView().Row());
        } catch (...) {
            // The surface is a local of this block, so Pages must not keep pointing at it when the
            // error leaves the block.
            Pages.Canvas = nullptr;
            throw;
        }
        Pages.Canvas = nullptr;
    }
    Image1->setPixmap(QPixmap::fromImage(image_));
}

// ---- Item list --------------------------------------------------------------------

void TPreviewForm::BuildPreviewList()
{
    const int k = PrintKind;
    TViewObj& view = CurrentView();
    BindView(view);
    std::vector<int> items;
    std::array<int, 4> widths{};
    switch (k) {
    case DocKind::EntryCards:
        view.Headings = StudentHd;
        widths = {30, 40, 120, 40};
        // Entry cards follow the exam's own entry order, SN(1) to SN(EntryCount). An unknown exam
        // gives an empty list.
        if (const ExamType* e = ExamList.ByNo(exam_no))
            for (int i = 1; i <= e->EntryCount(); ++i) items.push_back(e->SN(i));
        break;
    case DocKind::StudentProgram:
        view.Headings = StudentHd;
        widths = {30, 40, 120, 40};
        for (const StudentType& s : StudentList) items.push_back(s.No);
        break;
    case DocKind::ClassProgram:
        view.Headings = ClssHd;
        // Class and teacher lists use only three columns; the fourth is 1 wide.
        widths = {30, 80, 80, 1};
        for (const ClssType& c : ClssList) items.push_back(c.No);
        break;
    case DocKind::DutyLetters:
        view.Headings = TeacherHd;
        widths = {20, 80, 120, 1};
        for (const TeacherType& t : TeacherList)
            if (TeacherHasDuty(t.No)) items.push_back(t.No);
        break;
    default: break;
    }
    // The grid holds as many rows as a view does; the pages print what it shows.
    const bool cut = items.size() > static_cast<std::size_t>(MaxViewRows);
    // Pages.Items gets the same cut list, so the printed items are exactly the rows in the grid.
    if (cut) items.resize(MaxViewRows);
    ClearViewItems(view);
    // View items are numbered from 1; item i of the list goes to row i + 1.
    for (std::size_t i = 0; i < items.size(); ++i) view.Items[static_cast<int>(i) + 1] = items[i];
    view.HasRows = static_cast<int>(items.size());
    Pages.Items = std::move(items);
    for (int c = 0; c < 4; ++c) Grid1->setColumnWidth(c, widths[static_cast<std::size_t>(c)]);
    quiet_.RefreshKeepRow(view);
    // With no rows, nothing can be printed.
    PrintBtn->setEnabled(view.HasRows > 0);
    if (cut)
        ShowWarning(QStringLiteral("Listede yalnız ilk %1 kayıt gösteriliyor ve yazdırılabiliyor.").arg(MaxViewRows));
}

// ---- Settings -------------------------------------------------------------------------

void TPreviewForm::ShowPrintSettings()
{
    const int k = PrintKind;
    if (!KnownKind(k)) return;
    SpinEdit1->setValue(OptionRec.HorzScale(k));
    SpinEdit2->setValue(OptionRec.VertScale(k));
    Edit1->setText(QString::fromStdString(OptionRec.FontName(k).Get()));
    Edit2->setText(QString::number(OptionRec.FontSize(k)));
    Edit3->setText(QString::number(OptionRec.LeftMargin(k)));
    Edit4->setText(QString::number(OptionRec.TopMargin(k)));
    // Auto-exclusive radio buttons cannot be unchecked through setChecked(false). Turning that off
    // lets both buttons show unchecked when the stored orientation is neither 0 nor 1.
    PortraitBtn->setAutoExclusive(false);
    LandscapeBtn->setAutoExclusive(false);
    PortraitBtn->setChecked(OptionRec.Orientation(k) == 0);
    LandscapeBtn->setChecked(OptionRec.Orientation(k) == 1);
    PortraitBtn->setAutoExclusive(true);
    LandscapeBtn->setAutoExclusive(true);
    const QSignalBlocker block(CheckBox2);
    CheckBox2->setChecked(OptionRec.DoublePrint(k) != 0);
}

void TPreviewForm::StorePrintSettings()
{
    const int k = PrintKind;
    if (!KnownKind(k)) return;
    // Only the two scales and the double print flag are taken from the form. The font, margins and
    // orientation in OptionRec stay as stored.
    OptionRec.HorzScale(k) = SpinEdit1->value();
    OptionRec.VertScale(k) = SpinEdit2->value();
    OptionRec.DoublePrint(k) = CheckBox2->isChecked() ? 1 : 0;
    IO.SaveOption();
}

void TPreviewForm::ApplyBtnClick()
{
    // A failure to store is held back, so the form is still rebuilt with the values in memory, and
    // is then rethrown for the caller to report.
    std::exception_ptr failed;
    try {
        StorePrintSettings();
    } catch (...) {
        failed = std::current_exception();
    }
    FormActivate(); // shown again, also when storing failed
    if (failed) std::rethrow_exception(failed);
}

void TPreviewForm::NoteBtnClick()
{
    // Apply runs whatever the note dialog returned, so the notes in memory are saved and the page
    // is redrawn with them.
    if (NoteForm != nullptr) ShowModal(*NoteForm);
    ApplyBtnClick();
}

void TPreviewForm::StaticText3DblClick()
{
    // The reset covers every document kind. The controls and the sheet change only at the next
    // activation or Apply.
    if (!AskWarning("Bütün belgelerin yazdırma ayarları ve notları varsayılan değerlerine dönecek. Emin misiniz?"))
        return;
    IO.DefaultPrintOptions();
    IO.SaveOption();
}

// ---- Printing ---------------------------------------------------------------------------

QString TPreviewForm::PdfFileName(int row) const
{
    const int no = Pages.ItemAt(row);
    switch (PrintKind) {
    case DocKind::EntryCards: {
        // A page holds up to CardsPerPage cards, and the file is named after the page's first and
        // last rows, with the last capped at the item count. If CardsPerPage were 10 and there
        // were 23 items, a page starting at row 21 would give "Giriş Kartları 0021-0023.pdf".
        const int first = CardPageFirstRow(row);
        const int last = std::min(first + CardsPerPage - 1, Pages.ItemCount());
        return QStringLiteral("Giriş Kartları %1-%2.pdf")
            .arg(first, 4, 10, QLatin1Char('0'))
            .arg(last, 4, 10, QLatin1Char('0'));
    }
    case DocKind::StudentProgram: {
        const StudentType* s = StudentList.ByNo(no);
        // An unknown student leaves the name part empty.
        return QStringLiteral("Öğrenci Programı %1 %2.pdf")
            .arg(row, 4, 10, QLatin1Char('0'))
            .arg(s != nullptr ? FilePart(s->Name.Get()) : QString());
    }
    case DocKind::ClassProgram:
        return QStringLiteral("Sınıf Programı %1 %2.pdf")
            .arg(row, 4, 10, QLatin1Char('0'))
            .arg(FilePart(QueryObj.ClssName(no)));
    case DocKind::DutyLetters:
        return QStringLiteral("Görev Çizelgesi %1 %2.pdf")
            .arg(row, 4, 10, QLatin1Char('0'))
            .arg(FilePart(QueryObj.TeacherName(no)));
    default: return QStringLiteral("Belge %1.pdf").arg(row);
    }
}

QString TPreviewForm::JobName(int row) const
{
    QString name = PdfFileName(row);
    // Every branch of PdfFileName ends in ".pdf", so dropping four characters leaves the bare
    // name.
    name.chop(4); // ".pdf"
    if (PrintKind == DocKind::EntryCards) {
        // The students of the page's first and last card.
        const int first = CardPageFirstRow(row);
        const int last = std::min(first + CardsPerPage - 1, Pages.ItemCount());
        const StudentType* a = StudentList.ByNo(Pages.ItemAt(first));
        const StudentType* b = StudentList.ByNo(Pages.ItemAt(last));
        if (a != nullptr) name += QStringLiteral(" ") + QString::fromStdString(a->Name.Get()).trimmed();
        // The second name is added only when the page holds more than one card.
        if (b != nullptr && last != first)
            name += QStringLiteral(" - ") + QString::fromStdString(b->Name.Get()).trimmed();
        if (const ExamType* e = ExamList.ByNo(exam_no); e != nullptr && !e->ExImp.Get().empty())
            name += QStringLiteral(" (") + QString::fromStdString(e->ExImp.Get()).trimmed() + QStringLiteral(")");
    }
    return name;
}

void TPreviewForm::SetUpPrintDialog(QPrintDialog& dialog)
{
    // The range dialog has chosen the jobs; each job is one page, so a page
    // range, a page set or an order here would have nothing to choose from.
    LimitPrintDialog(dialog);
}

void TPreviewForm::DrawJob(int row, const QString& outputFile)
{
    const int k = PrintKind;
    // An empty outputFile leaves the printer's output as PrintBtnClick set it. A non-empty one
    // sends this job to that PDF file.
    if (!outputFile.isEmpty()) {
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(outputFile);
    }
    // The name under which the job appears in the printer queue or in the PDF.
    printer_->setDocName(JobName(row));
    // A job is one page: a page choice left on the printer must not leave it empty.
    ResetPageChoice(*printer_);
    if (!JobSelectsItsPage(*printer_))
        throw std::runtime_error("Yazıcının sayfa seçimi bu işin sayfasını dışarıda bırakıyor; iş gönderilmedi.");
    if (OptionRec.Orientation(k) == 0)
        printer_->setPageOrientation(QPageLayout::Portrait);
    else if (OptionRec.Orientation(k) == 1)
        printer_->setPageOrientation(QPageLayout::Landscape);
    // The page size is read after the orientation is set, so a landscape document gets the wide
    // page.
    Pages.PageWidth = printer_->width();
    Pages.PageHeight = printer_->height();
    try {
        QPainter painter;
        if (!painter.begin(printer_.get()))
            throw std::runtime_error(outputFile.isEmpty() ? "Yazıcıya yazdırılamadı."
                                                          : "PDF dosyası yazılamadı: " + outputFile.toStdString());
        TPainterSurface surface(painter, printer_->logicalDpiY());
        Pages.Canvas = &surface;
        Pages.ApplyPrintFont(k);
        DrawItem(row);
        Pages.Canvas = nullptr;
        if (!painter.end()) throw std::runtime_error("Yazdırma tamamlanamadı.");
    } catch (...) {
        Pages.Canvas = nullptr;
        // A partly written file is removed, and the output name is cleared so that no later job or
        // print dialog finds it.
        if (!outputFile.isEmpty()) {
            printer_->setOutputFileName(QString());
            QFile::remove(outputFile);
        }
        throw;
    }
    // Cleared after every file job as well, so the next job starts without a file.
    if (!outputFile.isEmpty()) printer_->setOutputFileName(QString());
}

void TPreviewForm::PrintPreviewPage(int row, const QString& pdfPath)
{
    if (!KnownKind(PrintKind)) return;
    // Without a path, the page goes straight to the printer.
    if (pdfPath.isEmpty()) {
        DrawJob(row, QString());
        return;
    }
    // A PDF is written beside its target and put in place only when whole.
    const QString tmpPath = QString::fromStdString(OwnTempPath(pdfPath.toStdString()));
    DrawJob(row, tmpPath);
    try {
        CommitTempFile(tmpPath.toStdString(), pdfPath.toStdString());
    } catch (const ECommitError& e) {
        // An export changes no data: the message says what failed, nothing more.
        throw std::runtime_error(e.Cause());
    }
}

void TPreviewForm::PrintRows(const std::vector<int>& rows, const QString& folder)
{
    const int total = static_cast<int>(rows.size());
    const bool toPrinter = folder.isEmpty();
    // The name is read once, so every job and every queue check of the run uses the same printer.
    const QString printer = printer_->printerName();
    QProgressDialog progress(QStringLiteral("Yazdırılıyor..."), QStringLiteral("İptal"), 0, total, this);
    progress.setObjectName(QStringLiteral("PrintProgress"));
    progress.setWindowTitle(QStringLiteral("YAZDIR"));
    progress.setWindowModality(Qt::WindowModal);
    // A run of several jobs shows progress at once. A single job would need more than 16 minutes
    // before the dialog appears.
    progress.setMinimumDuration(total > 1 ? 0 : 1000000);
    // Reaching the maximum neither hides nor resets the dialog; it is closed explicitly on every
    // path.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    // The PDF files of the run are committed in groups: a kill loses at most the group in
    // progress. What a killed run left in the folder goes first.
    if (!toPrinter)
        RemoveAbandonedTemps(folder.toStdString(), [](const std::string& target) { return target.ends_with(".pdf"); });
    // The batch puts files in place in groups of ExportCommitGroup. Begin gives the temporary path
    // for a name, and Add registers the name once that file is written.
    TCommitBatch batch(folder.toStdString(), ExportCommitGroup);
    // What went out: pages to the printer's queue (one page per job), or PDF files put in place.
    const auto outcome = [&](int done) {
        return toPrinter ? QStringLiteral("%1 / %2 sayfa yazıcı kuyruğuna gönderildi.").arg(done).arg(total)
                         : QStringLiteral("%1 / %2 PDF dosyası \"%3\" klasörüne yazıldı.")
                               .arg(done)
                               .arg(total)
                               .arg(QDir::toNativeSeparators(folder));
    };
    // Puts the PDF files written so far in place; the cause of a failure, or empty.
    const auto commitFiles = [&]() -> QString {
        try {
            batch.Commit();
        } catch (const ECommitError& e) {
            return QString::fromStdString(e.Cause());
        }
        return {};
    };
    if (toPrinter) Queue->BeginRun(printer);
    int done = 0;
    for (int row : rows) {
        // Cancel is checked before each job, so a job already started always finishes.
        if (progress.wasCanceled()) break;
        progress.setLabelText(QStringLiteral("Yazdırılıyor: %1 / %2").arg(done + 1).arg(total));
        try {
            if (toPrinter) {
                // The queue is asked before each job whether it accepts work, and after each job
                // whether it refused that job. Either refusal stops the run as an error.
                if (const QString refused = Queue->Refusal(printer); !refused.isEmpty())
                    throw std::runtime_error(refused.toStdString());
                DrawJob(row, QString());
                if (const QString refused = Queue->JobRefusal(printer); !refused.isEmpty())
                    throw std::runtime_error(refused.toStdString());
            } else {
                const std::string name = PdfFileName(row).toStdString();
                DrawJob(row, QString::fromStdString(batch.Begin(name)));
                batch.Add(name);
            }
        } catch (...) {
            // Stopped by an error: what was done before it stays, and the message says how much.
            progress.close();
            QString cause = ExceptionMessage(std::current_exception());
            if (!toPrinter) {
                const QString failed = commitFiles();
                if (!failed.isEmpty()) cause += QLatin1Char(' ') + failed;
                // For files, the count becomes what is actually in place after the final commit,
                // not the number of jobs drawn.
                done = batch.Committed();
            }
            // The message joins the cause, any commit failure, and how much went out.
            throw std::runtime_error((cause + QStringLiteral(" Yazdırma durduruldu: ") + outcome(done)).toStdString());
        }
        ++done;
        progress.setValue(done);
        // Without this, a click on İptal would be seen only after the whole run.
        QApplication::processEvents(); // the cancel button acts between two jobs
    }
    progress.close();
    if (!toPrinter) {
        if (const QString failed = commitFiles(); !failed.isEmpty())
            throw std::runtime_error(
                (failed + QStringLiteral(" Yazdırma durduruldu: ") + outcome(batch.Committed())).toStdString());
    }
    // Sent, but perhaps waiting for a printer that cannot be reached: the printing system keeps them.
    QString waiting;
    // Queued pages may still be waiting for the printer, so the queue's note, if any, is added to
    // the report.
    if (toPrinter && done > 0) waiting = Queue->Waiting(printer);
    if (!waiting.isEmpty()) waiting.prepend(QLatin1Char(' '));
    // Fewer jobs than rows with no error means the run was cancelled.
    if (done < total)
        ShowMessageBox(QStringLiteral("Yazdırma durduruldu: ") + outcome(done) + waiting, QStringLiteral("YAZDIR"));
    else if (toPrinter)
        ShowMessageBox(QStringLiteral("%1 sayfa yazıcı kuyruğuna gönderildi.").arg(done) + waiting,
                       QStringLiteral("YAZDIR"));
    else
        ShowMessageBox(
            QStringLiteral("%1 PDF dosyası \"%2\" klasörüne yazıldı.").arg(done).arg(QDir::toNativeSeparators(folder)),
            QStringLiteral("YAZDIR"));
}

void TPreviewForm::PrintBtnClick()
{
    // printing_ blocks a second run: PrintRows processes events between jobs, so another click on
    // Yazdır could arrive.
    if (printing_ || !KnownKind(PrintKind)) return;
    TViewObj& view = CurrentView();
    if (Pages.ItemCount() == 0) {
        ShowWarning("Yazdırılacak bir kayıt yok.");
        return;
    }
    if (PrnChForm == nullptr || ShowModal(*PrnChForm) != mrOk) return;
    // PrintJobRows turns the range choice, the current row and the item count into the rows to
    // print. An empty result prints nothing.
    const std::vector<int> rows = PrintJobRows(PrintKind, PrnChForm->ItemIndex(), view.Row(), Pages.ItemCount());
    if (rows.empty()) return;

    // To the printer chosen in the print dialog; without a printer, or when the
    // dialog chose a file, each job becomes a PDF file in a folder.
    bool toFiles = true;
    QString folder;
    if (PrinterAvailable()) {
        const DialogAnswer answer =
            AnswerOrShow({DialogKind::Other, QStringLiteral("PrintDialog"), QStringLiteral("Yazdır")}, [this] {
                // Opens on the file chosen the last time, which the jobs have taken off the
                // printer: set before the dialog is built, and again after it chose a printer.
                PrintToFile(*printer_, printFile_);
                QPrintDialog dialog(printer_.get(), this);
                PrintToFile(*printer_, printFile_);
                SetUpPrintDialog(dialog);
                return DialogAnswer(dialog.exec() == QDialog::Accepted ? mrOk : mrCancel);
            });
        if (answer.Result != mrOk) return;
        // The dialog's choice decides between the two: PDF output means files, anything else means
        // the chosen printer.
        toFiles = printer_->outputFormat() == QPrinter::PdfFormat;
        printFile_ = FileChosenIn(*printer_);
        // Only the chosen file's folder is used; each job writes its own file named by
        // PdfFileName.
        if (toFiles && !printFile_.isEmpty()) folder = QFileInfo(printFile_).absolutePath();
    }
    if (toFiles && folder.isEmpty()) {
        const QString start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // Without a folder from the dialog, the user picks one, starting in the documents folder.
        // Cancelling stops the print.
        folder = ChooseDirectory(this, QStringLiteral("PDF dosyalarının yazılacağı klasörü seçin"), start);
        if (folder.isEmpty()) return;
    }
    if (toFiles) printer_->setOutputFormat(QPrinter::PdfFormat);

    printing_ = true;
    std::exception_ptr failed;
    try {
        PrintRows(rows, folder);
    } catch (...) {
        failed = std::current_exception();
    }
    // Cleared before the error is passed on, so a failed run does not block the next one.
    printing_ = false;
    // The printer was the drawing surface: the preview sheet becomes it again.
    Grid1Click();
    if (failed) std::rethrow_exception(failed);
}
