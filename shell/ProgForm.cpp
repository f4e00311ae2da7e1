/*
 * Lists the data sets of ProgList in a grid and lets the user add or rename one in an overlay
 * panel, delete one, or open one. FormActivate loads all data; when the current data set cannot be
 * read, it falls back to loading only the list. The listLoaded_ flag then gates insert, delete,
 * open and the list's save. Numbers of inserted or deleted data sets collect in asideNos_, and
 * their folders are moved aside before the list is written, on open or on close. Closing always
 * saves the list and answers FModalResult, which becomes mrOk only through btnOpenClick.
 */
#include "ProgForm.h"

#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>

#include <algorithm>

#include "DialogSeam.h"
#include "GenObj.h"
#include "GridBuilder.h"
#include "GridSetup.h"
#include "IOFiles.h"
#include "LogWriter.h"
#include "SlotGuard.h"
#include "UpperCaseInput.h"
#include "WarningForm.h"
#include "WinColor.h"

TProgForm* ProgForm = nullptr;

namespace {

// The longest data set name: the edit field's limit and the cut applied again on save.
constexpr int NameCapacity = 100;

QPushButton* MakeButton(const QString& caption, const char* name, QWidget* parent, const QRect& r)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false); // Enter belongs to the grid and the name field
    b->setGeometry(r);
    return b;
}

} // namespace

TProgForm::TProgForm(QWidget* parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("ProgForm"));
    setWindowTitle(QStringLiteral("PROGRAMLAR"));
    SetClientSize(370, 410);
    SetKeyPreview(true);
    FillSilver();
    // A local time stamp to the second, handed to MoveFolderAside; it is an assignable function,
    // so it can be replaced.
    Stamp = [] { return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")); };

    btnInsert = MakeButton(QStringLiteral("Ekle"), "btnInsert", this, QRect(8, 8, 100, 30));
    btnEdit = MakeButton(QStringLiteral("Düzelt"), "btnEdit", this, QRect(116, 8, 100, 30));
    btnDel = MakeButton(QStringLiteral("Sil"), "btnDel", this, QRect(224, 8, 100, 30));

    pr_obj.Kind = ViewKind::Programs;
    // Columns 30 and 180 wide; the last one is then stretched to the grid's width.
    ProgGrid = MakeGrid(this, pr_obj, {"ProgGrid", QRect(8, 46, 354, 282), {30, 180}, 9});
    ProgGrid->horizontalHeader()->setStretchLastSection(true);

    // Over the top of the grid while a name is typed.
    pnlInsert = new QWidget(this);
    pnlInsert->setObjectName(QStringLiteral("pnlInsert"));
    pnlInsert->setGeometry(8, 46, 354, 74);
    pnlInsert->setAutoFillBackground(true);
    QPalette pp = pnlInsert->palette();
    pp.setColor(QPalette::Window, WinColor(clMoneyGreen));
    pnlInsert->setPalette(pp);
    Label1 = new QLabel(QStringLiteral("Program Adı"), pnlInsert);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 6, 200, 18);
    edtName = new QLineEdit(pnlInsert);
    edtName->setObjectName(QStringLiteral("edtName"));
    edtName->setGeometry(8, 26, 338, 24);
    edtName->setMaxLength(NameCapacity);
    TUpperCaseInput::Attach(edtName);
    btnSave = MakeButton(QStringLiteral("Kaydet"), "btnSave", pnlInsert, QRect(170, 56, 84, 26));
    btnCancel = MakeButton(QStringLiteral("Vazgeç"), "btnCancel", pnlInsert, QRect(262, 56, 84, 26));
    pnlInsert->hide();

    btnOpen = MakeButton(QStringLiteral("Programı Aç"), "btnOpen", this, QRect(8, 338, 150, 32));
    btnClose = MakeButton(QStringLiteral("Kapat"), "btnClose", this, QRect(262, 338, 100, 32));

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setGeometry(0, 384, 370, 26);
    // Each hint label gets stretch 1, so the four share the bar's width equally.
    for (const char* text : {"F4=Kaydet", "F5=Aç", "F7=Sil", "Enter=Düzelt"}) {
        auto* l = new QLabel(QString::fromUtf8(text), StatusBar1);
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::StyledPanel);
        StatusBar1->addWidget(l, 1);
    }

    GuardConnect(btnInsert, &QPushButton::clicked, this, [this] { btnInsertClick(); });
    GuardConnect(btnEdit, &QPushButton::clicked, this, [this] { btnEditClick(); });
    GuardConnect(btnDel, &QPushButton::clicked, this, [this] { btnDelClick(); });
    GuardConnect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    GuardConnect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    GuardConnect(btnOpen, &QPushButton::clicked, this, [this] { btnOpenClick(); });
    // Answers mrCancel unless an open has already set FModalResult to mrOk.
    GuardConnect(btnClose, &QPushButton::clicked, this, [this] { SetModalResult(FModalResult); });
    GuardConnect(edtName, &QLineEdit::textChanged, this, [this] { SetButtons(); });
    // A change of row re-reads progNo_ and the buttons' states.
    rows_.OnRowChange(this, ProgGrid, &TProgForm::ProgGridClick);
    GuardConnect(ProgGrid, &QTableView::doubleClicked, this, [this] {
        if (btnEdit->isEnabled()) btnEditClick();
    });
}

void TProgForm::FormActivate()
{
    // Reset on every showing, so nothing pending from an earlier one carries over.
    FModalResult = mrCancel;
    desState_ = TDataEditingState::desRead;
    asideNos_.clear();
    listLoaded_ = false;
    HidePanel();
    try {
        IO.LoadAll();
        listLoaded_ = true;
    } catch (...) {
        // The current data set cannot be read; the list may still be, so another one can be chosen.
        const QString message = ExceptionMessage(std::current_exception());
        WriteLog("TProgForm", "FormActivate", message.toStdString());
        ShowWarning(message);
        try {
            // Emptied before the list-only load, so rows left over from the failed full load
            // cannot stay.
            ProgList.Clear();
            IO.ProgObj.Load();
            IO.ProgObj.Reindex();
            listLoaded_ = true;
        } catch (...) {
            // With the list unreadable too, listLoaded_ stays false, so insert, delete, open and
            // the list's save all do nothing.
            ProgList.Clear();
        }
    }
    pr_obj.SetColumns(ViewKind::Programs, ProgHd, {0, 1});
    FillGrid();
    SelectRow(1);
    ProgGrid->setFocus();
}

void TProgForm::FillGrid()
{
    // Rows are 1-based: Items[1..HasRows] hold data set numbers, capped at MaxViewRows. Three
    // entries, for example, fill Items[1..3] and set HasRows to 3.
    int i = 0;
    for (const ProgType& p : ProgList) {
        if (i >= MaxViewRows) break;
        pr_obj.Items[++i] = p.No;
    }
    pr_obj.HasRows = i;
    pr_obj.Refresh();
}

void TProgForm::SelectRow(int row)
{
    rows_.SelectRow(pr_obj, row);
    ProgGridClick();
}

void TProgForm::ProgGridClick()
{
    ReadProgNo();
    SetButtons();
}

void TProgForm::ReadProgNo()
{
    const int row = pr_obj.Row();
    // A progNo_ of 0 means no valid row is selected; buttons that need a data set stay off.
    progNo_ = (pr_obj.HasRows > 0 && row >= 1 && row <= pr_obj.HasRows) ? pr_obj.Items[row] : 0;
}

bool TProgForm::CanDelete(int no) const
{
    // Numbers 0 and 1, the last remaining entry, and the entry marked Current can never be
    // deleted.
    if (no == 0 || no == 1 || ProgList.Count() < 2) return false;
    const ProgType* p = ProgList.ByNo(no);
    // The data set in use: its lists are in memory and would be saved back into its folder.
    return p != nullptr && p->Current != 1 && !(IO.Loaded() && no == CurrentProgNo);
}

void TProgForm::SetButtons()
{
    btnSave->setEnabled(!edtName->text().isEmpty());
    btnEdit->setEnabled(!ProgList.Empty() && progNo_ != 0);
    btnDel->setEnabled(listLoaded_ && CanDelete(progNo_));
    btnInsert->setEnabled(listLoaded_);
    btnOpen->setEnabled(listLoaded_ && progNo_ != 0);
}

void TProgForm::ShowPanel(TDataEditingState state)
{
    desState_ = state;
    // Down to a row's edge, so no row shows cut below the panel.
    int height = ProgGrid->frameWidth() + ProgGrid->horizontalHeader()->height();
    // The minimum of 1 keeps the loop below finite when the row height reads 0.
    const int rowHeight = std::max(1, ProgGrid->verticalHeader()->defaultSectionSize());
    while (height < 86) height += rowHeight;
    pnlInsert->setFixedHeight(height);
    pnlInsert->show();
    pnlInsert->raise();
    edtName->setFocus();
    SetButtons();
}

void TProgForm::HidePanel()
{
    edtName->clear();
    pnlInsert->hide();
}

void TProgForm::btnInsertClick()
{
    if (!listLoaded_) return;
    edtName->clear();
    ShowPanel(TDataEditingState::desInsert);
}

void TProgForm::btnEditClick()
{
    const ProgType* p = ProgList.ByNo(progNo_);
    if (p == nullptr) return;
    edtName->setText(QString::fromStdString(p->Name.Get()));
    ShowPanel(TDataEditingState::desEdit);
}

void TProgForm::btnCancelClick()
{
    desState_ = TDataEditingState::desRead;
    HidePanel();
    ProgGrid->setFocus();
    SetButtons();
}

void TProgForm::btnSaveClick()
{
    const std::string name = edtName->text().left(NameCapacity).toStdString();
    if (name.empty()) return;
    int row = pr_obj.Row();
    if (desState_ == TDataEditingState::desEdit) {
        if (ProgType* p = ProgList.ByNo(progNo_)) p->Name.Set(name);
        // A rename changes only the list in memory; it is written on open or close.
        pr_obj.Repaint();
    } else if (desState_ == TDataEditingState::desInsert) {
        newRec_ = ProgType{};
        IO.ProgObj.InitRec(newRec_);
        newRec_.Name.Set(name);
        newRec_.Current = 0;
        // InitRec gives the new number; 0, or a refused Add, means the list has no room left.
        if (newRec_.No == 0 || !IO.ProgObj.Add(newRec_)) {
            ShowWarning("Listede yer kalmadığından kaydedilemedi!");
            return;
        }
        // The number may have been used by a data set deleted earlier: its folder goes aside.
        asideNos_.insert(newRec_.No);
        FillGrid();
        // The new entry is appended, so the last row is the one selected.
        row = pr_obj.HasRows;
    } else {
        return;
    }
    desState_ = TDataEditingState::desRead;
    HidePanel();
    SelectRow(row);
    ProgGrid->setFocus();
}

void TProgForm::btnDelClick()
{
    if (!CanDelete(progNo_)) return;
    if (!AskWarning("Bu kayıt silinecek !")) {
        // Declining re-reads the selected number and changes nothing else.
        ReadProgNo();
        return;
    }
    const int row = pr_obj.Row();
    GenObj.DelProg(progNo_);
    asideNos_.insert(progNo_);
    // A name being given to the deleted data set has nothing left to name.
    if (desState_ == TDataEditingState::desEdit) {
        desState_ = TDataEditingState::desRead;
        HidePanel();
    }
    FillGrid();
    int keep = row;
    if (keep > pr_obj.HasRows) keep = pr_obj.HasRows;
    // Deleting the last row selects the new last row; an empty grid falls back to row 1.
    if (keep < 1) keep = 1;
    SelectRow(keep);
    if (pnlInsert->isVisible())
        edtName->setFocus(); // a new data set's name is still being typed
    else
        ProgGrid->setFocus();
}

void TProgForm::btnOpenClick()
{
    if (!listLoaded_ || ProgList.ByNo(progNo_) == nullptr) return;
    // Exactly one entry, the chosen one, is marked Current.
    for (ProgType& p : ProgList) p.Current = (p.No == progNo_) ? 1 : 0;
    MoveFoldersAside();
    // With the data loaded, everything is written back; otherwise only the list is.
    if (IO.Loaded())
        IO.SaveAll();
    else
        IO.ProgObj.Save(); // nothing of the unreadable data set is written back
    FModalResult = mrOk;
    SetModalResult(mrOk);
}

void TProgForm::MoveFoldersAside()
{
    // Before "prog.plr2" is written: should that fail, no number names foreign files.
    const std::string stamp = Stamp().toStdString();
    // Every number is taken out after its move is tried, whether or not anything moved, so each
    // one is handled once.
    for (auto it = asideNos_.begin(); it != asideNos_.end();) {
        const std::string moved = TProgObj::MoveFolderAside(*it, stamp);
        if (!moved.empty()) WriteLog("TProgForm", "MoveFoldersAside", "Program " + std::to_string(*it) + ": " + moved);
        it = asideNos_.erase(it);
    }
}

void TProgForm::SaveList()
{
    // An unread list is not written over the file on disk.
    if (!listLoaded_) return;
    MoveFoldersAside();
    IO.ProgObj.Save();
}

bool TProgForm::FormKeyDown(QKeyEvent& event)
{
    const bool panel = pnlInsert->isVisible();
    switch (event.key()) {
    case Qt::Key_F4:
        // F4 saves only while the name panel is shown and has text.
        if (btnSave->isEnabled() && panel) btnSaveClick();
        return true;
    // F5 and F7 act also while the name panel is open, as the status bar promises.
    case Qt::Key_F5: btnOpenClick(); return true;
    case Qt::Key_F7:
        if (btnDel->isEnabled()) btnDelClick();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter saves inside the panel and starts a rename outside it.
        if (panel) {
            if (btnSave->isEnabled()) btnSaveClick();
        } else if (btnEdit->isEnabled()) {
            btnEditClick();
        }
        return true;
    case Qt::Key_Escape:
        if (panel) {
            btnCancelClick();
            return true;
        }
        // Outside the panel, Escape is not consumed and goes on to the default handling.
        return false;
    default: return false;
    }
}

int TProgForm::FormClose(int)
{
    // Every way of closing saves the list, including its pending folder moves.
    SaveList();
    return FModalResult;
}
