#include "RecordForm.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "DialogSeam.h"
#include "Functions.h"
#include "GridBuilder.h"
#include "IOFiles.h"
#include "RecordEditForm.h"
#include "RecordFields.h"
#include "SlotGuard.h"
#include "UpperCaseInput.h"
#include "WarningForm.h"

namespace {

const char* const kDeleteQuestion = "Bu kayıt silinecek !";
const char* const kListFull = "Listede yer kalmadığından kaydedilemedi!";

QPushButton* MakeButton(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false); // Enter belongs to the grid and the form, never to a button
    b->setMinimumHeight(28);
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(caption) + 24);
    return b;
}

} // namespace

TRecordForm::TRecordForm(std::unique_ptr<TRecordKind> kind, QWidget* parent) : TBaseForm(parent), kind_(std::move(kind))
{
    BuildUi();
}

TRecordForm::~TRecordForm() = default;

void TRecordForm::BuildUi()
{
    const RecordKindSpec& spec = kind_->Spec();
    setObjectName(QString::fromStdString(spec.objectName));
    setWindowTitle(QString::fromStdString(spec.caption));
    SetClientSize(spec.width, spec.height);
    SetKeyPreview(true);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto* body = new QHBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->setSpacing(10);
    root->addLayout(body, 1);

    // The grid, as wide as its columns.
    std::vector<int> widths;
    for (const auto& column : spec.columns) widths.push_back(column.width);
    Grid = MakeGrid(this, view_, {spec.gridName.c_str(), QRect(), widths, spec.fontSize});
    FitGridToColumns(Grid, widths);
    body->addWidget(Grid);

    auto* right = new QVBoxLayout;
    right->setSpacing(8);
    body->addLayout(right, 1);

    // Narrow dialogs put the labels above their fields and the buttons in two columns.
    const bool compact = spec.width < 500;
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    if (compact) form->setRowWrapPolicy(QFormLayout::WrapAllRows);
    Fields = TRecordFields::Build(spec.fields, this, form);
    right->addLayout(form);

    SaveBtn = MakeButton(QStringLiteral("Kaydet"), "SaveBtn", this);
    EditBtn = MakeButton(QStringLiteral("Düzelt"), "EditBtn", this);
    DelBtn = MakeButton(QStringLiteral("Sil"), "DelBtn", this);
    UpBtn = new QToolButton(this);
    UpBtn->setObjectName(QStringLiteral("UpBtn"));
    UpBtn->setArrowType(Qt::UpArrow);
    UpBtn->setToolTip(QStringLiteral("Yukarı taşı"));
    DownBtn = new QToolButton(this);
    DownBtn->setObjectName(QStringLiteral("DownBtn"));
    DownBtn->setArrowType(Qt::DownArrow);
    DownBtn->setToolTip(QStringLiteral("Aşağı taşı"));
    for (QToolButton* b : {UpBtn, DownBtn}) b->setFixedSize(32, 28);
    auto* arrows = new QHBoxLayout;
    arrows->addWidget(UpBtn);
    arrows->addWidget(DownBtn);
    arrows->addStretch(1);
    if (compact) {
        auto* actions = new QGridLayout;
        actions->addWidget(SaveBtn, 0, 0);
        actions->addWidget(EditBtn, 0, 1);
        actions->addWidget(DelBtn, 1, 0);
        actions->addLayout(arrows, 1, 1);
        right->addLayout(actions);
    } else {
        auto* actions = new QHBoxLayout;
        actions->addWidget(SaveBtn);
        actions->addWidget(EditBtn);
        actions->addWidget(DelBtn);
        right->addLayout(actions);
        right->addLayout(arrows);
    }

    extraArea_ = new QVBoxLayout;
    right->addLayout(extraArea_);
    right->addStretch(1);

    if (!spec.countLabel.empty()) {
        auto* count = new QHBoxLayout;
        auto* caption = new QLabel(QStringLiteral("Kayıt Sayısı:"), this);
        CountLabel = new QLabel(this);
        CountLabel->setObjectName(QString::fromStdString(spec.countLabel));
        QFont bold = CountLabel->font();
        bold.setBold(true);
        CountLabel->setFont(bold);
        count->addWidget(caption);
        count->addWidget(CountLabel);
        count->addStretch(1);
        right->addLayout(count);
    }

    // The import and close buttons: a row, or a column in a narrow dialog.
    buttonArea_ = new QBoxLayout(compact ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    if (!spec.dataButton.empty()) {
        DataBtn = MakeButton(QString::fromStdString(spec.dataButton), "DataBtn", this);
        DataBtn->setEnabled(false);
        buttonArea_->addWidget(DataBtn);
    }
    CloseBtn = MakeButton(QStringLiteral("Kapat"), "CloseBtn", this);
    CloseBtn->setMinimumWidth(80);
    if (compact) {
        buttonArea_->addSpacing(6);
    } else {
        buttonArea_->addStretch(1);
    }
    buttonArea_->addWidget(CloseBtn);
    right->addLayout(buttonArea_);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    for (const std::string& panel : spec.statusPanels) {
        auto* l = new QLabel(QString::fromStdString(panel), StatusBar1);
        l->setContentsMargins(6, 0, 12, 0);
        StatusBar1->addWidget(l);
    }
    root->addWidget(StatusBar1);

    if (!spec.searchName.empty()) {
        // Over the grid's heading, hidden until the user types into the grid.
        SearchEd = new QLineEdit(this);
        SearchEd->setObjectName(QString::fromStdString(spec.searchName));
        SearchEd->setStyleSheet(QStringLiteral("QLineEdit { background: #FFFFC0; color: #800000; }"));
        SearchEd->hide();
        TUpperCaseInput::Attach(SearchEd);
        connect(SearchEd, &QLineEdit::textChanged, this,
                [this](const QString& text) { Guarded(this, [&] { SearchChanged(text); }); });
        SearchEd->installEventFilter(this);
    }

    TRecordFields::OnChange(Fields, this, [this] { CheckButtons(); });
    GuardConnect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    GuardConnect(EditBtn, &QPushButton::clicked, this, [this] { EditBtnClick(); });
    GuardConnect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
    GuardConnect(UpBtn, &QToolButton::clicked, this, [this] { MoveUp(); });
    GuardConnect(DownBtn, &QToolButton::clicked, this, [this] { MoveDown(); });
    GuardConnect(CloseBtn, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    if (DataBtn != nullptr) GuardConnect(DataBtn, &QPushButton::clicked, this, [this] { DataBtnClick(); });
    connect(Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        Guarded(this, [&] {
            if (current.isValid() && !rows_.Quiet()) SelectRow(current.row() + 1);
        });
    });
    connect(Grid, &QTableView::doubleClicked, this, [this] { Guarded(this, [this] { GridDoubleClick(); }); });
}

QLineEdit* TRecordForm::Edit(int i) const
{
    return i >= 0 && i < static_cast<int>(Fields.size()) ? qobject_cast<QLineEdit*>(Fields[static_cast<std::size_t>(i)])
                                                         : nullptr;
}

QComboBox* TRecordForm::Combo(int i) const
{
    return i >= 0 && i < static_cast<int>(Fields.size()) ? qobject_cast<QComboBox*>(Fields[static_cast<std::size_t>(i)])
                                                         : nullptr;
}

void TRecordForm::SetDataAction(std::function<void()> action)
{
    dataAction_ = std::move(action);
    if (DataBtn != nullptr) DataBtn->setEnabled(static_cast<bool>(dataAction_));
}

void TRecordForm::DataBtnClick()
{
    RunDataAction();
    RefreshAfterImport();
}

void TRecordForm::RunDataAction()
{
    if (dataAction_) dataAction_();
}

void TRecordForm::RefreshAfterImport()
{
    const int row = view_.Row();
    TRecordFields::FillCombos(kind_->Spec().fields, Fields);
    FillList();
    GoToRow(std::clamp(row, 1, view_.RowCount() - 1));
    CheckButtons();
}

FieldTexts TRecordForm::Texts() const
{
    FieldTexts out;
    for (const QWidget* w : Fields) out.push_back(TRecordFields::Text(w));
    return out;
}

// ---- Operations ------------------------------------------------------------

void TRecordForm::InitView()
{
    const RecordKindSpec& spec = kind_->Spec();
    view_.Kind = spec.viewKind;
    view_.Headings = spec.headings != nullptr ? *spec.headings : gr_hd_Type{};
    view_.ColKind.fill(0);
    for (std::size_t c = 0; c < spec.columns.size() && c < view_.ColKind.size(); ++c)
        view_.ColKind[c] = spec.columns[c].kind;
}

void TRecordForm::FillList()
{
    view_.HasRows = 0;
    for (int no : kind_->Nos()) {
        if (view_.HasRows >= MaxViewRows) break;
        view_.Items[++view_.HasRows] = no;
    }
    view_.Refresh();
    UpdateCount();
}

void TRecordForm::UpdateCount()
{
    if (CountLabel != nullptr) CountLabel->setText(QString::number(kind_->Count()));
}

bool TRecordForm::CheckButtons()
{
    const bool canSave = kind_->CanSave(Texts());
    const int count = kind_->Count();
    SaveBtn->setEnabled(canSave);
    EditBtn->setEnabled(count > 0 && editForm_ != nullptr);
    DelBtn->setEnabled(count > 0);
    const bool arrows = count >= 2 && kind_->Spec().movable;
    UpBtn->setEnabled(arrows);
    DownBtn->setEnabled(arrows);
    return canSave;
}

void TRecordForm::SelectRow(int row)
{
    currentNo_ = (view_.HasRows >= 1 && row >= 1 && row <= view_.HasRows) ? view_.Items[row] : 0;
    GridClick();
}

void TRecordForm::GoToRow(int row)
{
    rows_.SelectRow(view_, row);
    SelectRow(row);
}

void TRecordForm::SelectByNo(int no)
{
    for (int i = 1; i <= view_.HasRows; ++i)
        if (view_.Items[i] == no) {
            GoToRow(i);
            return;
        }
}

void TRecordForm::GridClick() {}

void TRecordForm::GridDoubleClick()
{
    if (kind_->Spec().doubleClickOpensEdit && EditBtn->isEnabled()) EditBtnClick();
}

void TRecordForm::SaveBtnClick()
{
    if (!CheckButtons()) return;
    const int row = std::max(1, view_.Row());
    int no = 0;
    switch (kind_->Save(Texts(), no)) {
    case SaveResult::Stored: {
        FillList();
        // The selection stays where it was; the new record is not selected for it.
        GoToRow(std::min(row, view_.RowCount() - 1));
        kind_->AfterAdd(no);
        view_.Repaint();
        const auto& specs = kind_->Spec().fields;
        for (std::size_t i = 0; i < Fields.size(); ++i)
            if (specs[i].clearedAfterSave) TRecordFields::SetText(Fields[i], std::string(), specs[i].maxTyped);
        CheckButtons();
        if (!Fields.empty()) Fields.front()->setFocus();
        break;
    }
    case SaveResult::Clash: ShowWarning(kind_->Spec().clashMessage); break;
    case SaveResult::Full: ShowWarning(kListFull); break;
    case SaveResult::Refused: break;
    }
}

void TRecordForm::EditBtnClick()
{
    if (editForm_ == nullptr || !EditBtn->isEnabled() || currentNo_ == 0) return;
    BeforeEdit();
    editForm_->EditNo = currentNo_;
    ShowModal(*editForm_);
    // The record was changed in place: a repaint shows it.
    view_.Repaint();
    UpdateCount();
}

void TRecordForm::DelBtnClick()
{
    if (!DelBtn->isEnabled() || currentNo_ == 0) return;
    if (!AskWarning(kDeleteQuestion)) {
        // The current number still names the selected record.
        SelectRow(std::max(1, view_.Row()));
        return;
    }
    const int r = std::max(1, view_.Row());
    kind_->Delete(currentNo_);
    FillList();
    // The record that followed the deleted one; the new last one when the last went.
    const int rows = view_.RowCount();
    int sel = r;
    if (rows == r) sel = r - 1;
    if (rows == 2) sel = 1;
    GoToRow(std::clamp(sel, 1, rows - 1));
    CheckButtons();
    if (kind_->Count() == 0 && !Fields.empty()) Fields.front()->setFocus();
}

void TRecordForm::Move(int step)
{
    if (!kind_->Spec().movable || kind_->Count() < 2) return;
    const int row = view_.Row();
    const int target = row + step;
    if (row < 1 || row > view_.HasRows || target < 1 || target > view_.HasRows) return;
    const int a = view_.Items[row];
    const int b = view_.Items[target];
    if (!kind_->CanSwap(a, b)) return;
    kind_->Swap(a, b);
    FillList();
    GoToRow(target);
}

void TRecordForm::MoveUp() { Move(-1); }
void TRecordForm::MoveDown() { Move(+1); }

// ---- Search ----------------------------------------------------------------

void TRecordForm::PlaceSearch()
{
    if (SearchEd == nullptr) return;
    const QRect g = Grid->geometry();
    const int h = std::max(18, Grid->horizontalHeader()->height());
    SearchEd->setGeometry(g.left() + 2, g.top() + 1, std::min(180, g.width() - 4), h);
    SearchEd->raise();
}

void TRecordForm::ShowSearch(const QString& first)
{
    PlaceSearch();
    SearchEd->show();
    SearchEd->setFocus();
    SearchEd->setText(QString::fromStdString(TurkishUpCaseText(first.toStdString())));
    SearchEd->setCursorPosition(static_cast<int>(SearchEd->text().size()));
}

void TRecordForm::SearchChanged(const QString& text)
{
    if (SearchEd == nullptr || !SearchEd->isVisible()) return;
    const int no = kind_->Search(text.toStdString());
    if (no > 0) SelectByNo(no);
}

// ---- Events ----------------------------------------------------------------

void TRecordForm::FormActivate()
{
    const int previous = view_.Row();
    InitView();
    TRecordFields::FillCombos(kind_->Spec().fields, Fields);
    FillList();
    GoToRow(std::clamp(previous, 1, view_.RowCount() - 1));
    CheckButtons();
    if (SearchEd != nullptr) SearchEd->hide();
    if (!Fields.empty()) Fields.front()->setFocus();
    AfterActivate();
}

bool TRecordForm::FormKeyDown(QKeyEvent& event)
{
    QWidget* focus = QApplication::focusWidget();
    const bool inGrid = focus == Grid || (focus == nullptr && Grid->hasFocus());
    const bool inSearch = SearchEd != nullptr && focus == SearchEd;
    switch (event.key()) {
    case Qt::Key_F4:
        if (SaveBtn->isEnabled()) SaveBtnClick();
        return true;
    case Qt::Key_F7:
        if (DelBtn->isEnabled()) DelBtnClick();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (inSearch) {
            Grid->setFocus();
        } else if (inGrid) {
            if (kind_->Spec().enterOpensEdit && EditBtn->isEnabled()) EditBtnClick();
        }
        return true; // Enter never presses a button by itself
    case Qt::Key_Escape:
        if (inSearch) {
            Grid->setFocus();
            return true;
        }
        return false;
    default: break;
    }
    if (inGrid && SearchEd != nullptr && !event.text().isEmpty() && event.text().at(0).isPrint() &&
        !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        ShowSearch(event.text());
        return true;
    }
    return false;
}

bool TRecordForm::eventFilter(QObject* watched, QEvent* event)
{
    if (SearchEd != nullptr && watched == SearchEd && event->type() == QEvent::FocusOut) {
        SearchEd->hide();
        QWidget* now = QApplication::focusWidget();
        if (now == nullptr || now == SearchEd) Grid->setFocus();
    }
    return TBaseForm::eventFilter(watched, event);
}

int TRecordForm::FormClose(int result)
{
    if (SearchEd != nullptr) SearchEd->hide();
    if (kind_->Spec().closeSaves) IO.SaveAll();
    return result;
}
