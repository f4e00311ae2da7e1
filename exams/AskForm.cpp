/*
 * Shows paper slots 1 to SlotRows of exam exam_no in a grid painted cell by cell: a header row, a
 * slot-number column and a path column, where the selected slot is highlighted. ask_no is the
 * selected slot; it is set by clicks and row changes and reset to 0 on each activation. Every
 * button acts on ask_no and returns at once when it is 0 or the exam is missing. "Yükle" stores a
 * chosen file's path after checking that it fits the slot, "Aç" hands an existing stored file to
 * the desktop, and "Sil" clears the slot. Each edit writes the exam record directly and then
 * repaints.
 */
#include "AskForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>

#include "DialogSeam.h"
#include "ExamTexts.h"
#include "FileUtil.h"
#include "FormButton.h"
#include "GridBuilder.h"
#include "GridSetup.h"
#include "IOFiles.h"
#include "SlotGuard.h"
#include "StoredPath.h"
#include "WarningForm.h"
#include "WinColor.h"

namespace {

// Excel question files, as the chooser offers them.
const char* const QuestionFilter = "Excel 2003|*.xls|Excel 2007 ve sonrası|*.xlsx";

bool IsRegularFile(const std::string& path)
{
    std::error_code ec;
    // The error_code overload makes a missing or unreadable path yield false instead of throwing.
    return std::filesystem::is_regular_file(path, ec);
}

} // namespace

TAskForm::TAskForm(QWidget* parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("AskForm"));
    setWindowTitle(QStringLiteral("SINAV SORULARI"));
    resize(430, 330);

    ask_obj.Kind = ViewKind::None;
    ask_obj.ColKind = {0, 1};
    // The row count is fixed at SlotRows whatever the exam holds; each cell reads its path at
    // paint time through SlotPath.
    ask_obj.HasRows = SlotRows;
    ask_obj.OnDrawCell = [this](TViewObj& view, QPainter& canvas, int row, int col) {
        AskGridDrawCell(view, canvas, row, col);
    };
    AskGrid = MakeGrid(this, ask_obj, {"AskGrid", QRect(), {30, 350}, 9});
    AskGrid->horizontalHeader()->setStretchLastSection(true);
    ask_obj.Refresh();

    rows_.OnRowChange(this, AskGrid, &TAskForm::AskGridClick);
    // A click on the row that is already current changes no row, so the click signal re-reads the
    // selection as well.
    GuardConnect(AskGrid, &QAbstractItemView::clicked, this, [this] { AskGridClick(); });

    OptionBtn = MakeFormButton(this, "OptionBtn", QStringLiteral("Yükle"));
    SpeedButton1 = MakeFormButton(this, "SpeedButton1", QStringLiteral("Aç"));
    OptionBtn->setToolTip(QStringLiteral("Ayarlar"));
    SpeedButton1->setToolTip(QStringLiteral("Ayarlar"));
    DelBtn = MakeFormButton(this, "DelBtn", QStringLiteral("Sil"));
    CloseBtn = MakeFormButton(this, "CloseBtn", QStringLiteral("Kapat"));
    GuardConnect(OptionBtn, &QPushButton::clicked, this, [this] { OptionBtnClick(); });
    GuardConnect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    GuardConnect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
    GuardConnect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OptionBtn);
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(DelBtn);
    buttons->addStretch();
    buttons->addWidget(CloseBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(AskGrid, 1);
    layout->addLayout(buttons);
}

ExamType* TAskForm::Exam() const { return ExamList.ByNo(exam_no); }

QString TAskForm::SlotPath(int k) const
{
    const ExamType* e = Exam();
    // No exam, or k outside 1 to MaxPapers, gives an empty string, which is painted as a blank
    // cell.
    if (e == nullptr || k < 1 || k > MaxPapers) return {};
    return QString::fromStdString(e->Paper(k).Get());
}

void TAskForm::FormActivate()
{
    ask_no = 0;
    // Leaves the grid without a current row, matching ask_no 0, so no slot looks selected until
    // the user clicks one.
    rows_.Quietly([this] {
        AskGrid->clearSelection();
        AskGrid->setCurrentIndex(QModelIndex());
    });
    ask_obj.Repaint();
}

void TAskForm::AskGridDrawCell(TViewObj& view, QPainter& canvas, int row, int col)
{
    const QRect& r = view.CellRect;
    if (row == 0) {
        SetGridColors(canvas, clSkyBlue, clBlack);
        if (col == 0)
            GridTextOut(canvas, r, r.left() + 5, r.top() + 2, QStringLiteral("No"));
        else
            GridTextOut(canvas, r, r.left() + 15, r.top() + 2, QStringLiteral("Dosya Adı"));
        return;
    }
    if (col == 0) {
        SetGridColors(canvas, clSilver, clBlack);
        GridTextOut(canvas, r, r.left() + 5, r.top() + 2, QString::number(row));
        return;
    }
    // The highlight follows ask_no rather than the view's own selection, so it marks exactly the
    // slot the buttons will act on.
    if (row == ask_no)
        SetGridColors(canvas, clBlue, clWhite);
    else
        SetGridColors(canvas, clWhite, clBlack);
    GridTextOut(canvas, r, r.left() + 5, r.top() + 2, SlotPath(row));
}

void TAskForm::AskGridClick()
{
    const int row = ask_obj.Row();
    ask_no = (row >= 1 && row <= SlotRows) ? row : 0;
    ask_obj.Repaint();
}

void TAskForm::OptionBtnClick()
{
    ExamType* e = Exam();
    if (e == nullptr || ask_no == 0) return;
    IO.SaveAll();
    const QString path = ChooseOpenFile(this, QString(), QString(), QString::fromUtf8(QuestionFilter));
    if (path.isEmpty()) return;
    // When PathFitsRecord refuses the path for the slot's Capacity, the slot keeps its old value.
    if (!PathFitsRecord(path, e->Paper(ask_no).Capacity, QStringLiteral("Soru dosyası"), windowTitle())) return;
    e->Paper(ask_no).Set(path.toStdString());
    ask_obj.Repaint();
}

void TAskForm::SpeedButton1Click()
{
    if (Exam() == nullptr || ask_no == 0) return;
    const QString stored = SlotPath(ask_no);
    // An empty slot gives "Aç" nothing to open, so it does nothing.
    if (stored.isEmpty()) return;
    // A path written on Windows is found here as well; only an existing file is handed to the desktop.
    const std::string path = ResolvePath(stored.toStdString());
    if (!IsRegularFile(path)) {
        ShowWarning(exam_texts::FileMissing(stored));
        return;
    }
    // The desktop says nothing when it has no program for the file's type.
    if (!OpenWithShell(QString::fromStdString(path)))
        ShowWarning(exam_texts::FileNotOpened(QString::fromStdString(path)));
}

void TAskForm::DelBtnClick()
{
    ExamType* e = Exam();
    if (e == nullptr || ask_no == 0) return;
    // Only the stored path is cleared; the file itself is left alone.
    e->Paper(ask_no).Clear();
    ask_obj.Repaint();
}

void TAskForm::CloseBtnClick() { close(); }
