/*
 * Adds a seat-table editor to the common room list dialog. Selecting a room shows its table in
 * Grid1 with the column, row and usable-seat counts, the desk pictures and the seating kind. The
 * step buttons, the seating radio buttons and F8 each pass a small change to ChangeTable. It
 * applies the change to a clamped copy of the selected room's table and writes it back only when
 * the bytes differ. Each written change repaints the list, recomputes the room's capacity, shows
 * the room again and refreshes its table in the exams. RoomNo holds the shown room, and Xo and Yo
 * hold the seat last made current in Grid1, which F8 toggles.
 */
#include "RoomForm.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

#include "Functions.h"
#include "GenObj.h"
#include "QueryObj.h"
#include "RoomEditForm.h"
#include "RoomKind.h"
#include "SeatTableGrid.h"
#include "SlotGuard.h"
#include "WinColor.h"

TRoomForm* RoomForm = nullptr;

namespace {

constexpr int kSeatGridWidth = 554;
constexpr int kSeatGridHeight = 471;

// One seat at a desk, seen from above: the desk's top with a chair behind it.
QPixmap DeskPicture()
{
    // 36 by 40 pixels, the size the desk labels are fixed to below, so the picture fills them
    // exactly.
    QPixmap pix(36, 40);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(WinColor(0x1F3F6B), 1));
    p.setBrush(WinColor(0x3A7AB8));
    p.drawRoundedRect(QRectF(2.5, 2.5, 31, 18), 2, 2);
    p.setBrush(WinColor(0x6B6B6B));
    p.drawRoundedRect(QRectF(9.5, 25.5, 17, 12), 3, 3);
    return pix;
}

QToolButton* MakeStepButton(const QString& text, const char* name, const QString& tip, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(tip);
    b->setFixedSize(26, 24);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    return b;
}

QLabel* MakeValueLabel(const char* name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignCenter);
    l->setFixedSize(28, 22);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

// The edit dialog is a child of this form, and the base is told of it so Enter and a double-click
// can open it. The seat area is built after the base has laid out its own widgets, because it
// rearranges them.
TRoomForm::TRoomForm(QWidget* parent) : TRecordForm(std::make_unique<TRoomKind>(), parent)
{
    RoomEditForm = new TRoomEditForm(this);
    SetEditForm(RoomEditForm);
    BuildSeatArea();
}

void TRoomForm::BuildSeatArea()
{
    // The list half keeps the left of the dialog (list, fields and buttons one
    // under the other), so the seat table gets the right side at its full size.
    auto* root = qobject_cast<QBoxLayout*>(layout());
    QBoxLayout* body = nullptr;
    // Stops at the first nested box layout that holds the list grid.
    for (int i = 0; root != nullptr && i < root->count() && body == nullptr; ++i) {
        auto* l = qobject_cast<QBoxLayout*>(root->itemAt(i)->layout());
        if (l != nullptr && l->indexOf(Grid) >= 0) body = l;
    }
    QVBoxLayout* seatArea = ExtraArea();
    // Only when something follows the grid in that layout is the dialog split into columns;
    // otherwise the seat widgets go into ExtraArea under the buttons.
    if (body != nullptr && body->indexOf(Grid) + 1 < body->count()) {
        const int at = body->indexOf(Grid);
        // Taken out before the grid is removed: removing the grid first would shift this item down
        // to index at.
        QLayoutItem* listFields = body->takeAt(at + 1);
        body->removeWidget(Grid);
        auto* left = new QVBoxLayout;
        left->setSpacing(8);
        left->addWidget(Grid, 1);
        if (QLayout* moved = listFields->layout()) {
            moved->setParent(nullptr); // a layout joins another only without a parent
            left->addLayout(moved);
        } else {
            // Only a nested layout is carried into the left column; any other item is dropped from
            // the layout.
            delete listFields;
        }
        // The left column takes the grid's old place with stretch 0, so the seat column added with
        // stretch 1 gets the spare width.
        body->insertLayout(at, left, 0);
        seatArea = new QVBoxLayout;
        body->addLayout(seatArea, 1);
    }
    seatArea->setSpacing(6);

    Grid1 = new TSeatTableGrid(TSeatTableGrid::Layout::Editor, this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setFixedSize(kSeatGridWidth, kSeatGridHeight);

    // Rows at the grid's right edge: "+" above the count, "-" below; the usable seats under them.
    SpeedButton2 = MakeStepButton(QStringLiteral("+"), "SpeedButton2", QStringLiteral("Bir sıra ekle"), this);
    StaticText2 = MakeValueLabel("StaticText2", this);
    SpeedButton1 = MakeStepButton(QStringLiteral("-"), "SpeedButton1", QStringLiteral("Bir sıra çıkar"), this);
    Label3 = MakeValueLabel("Label3", this);
    Label3->setToolTip(QStringLiteral("Kullanılabilir oturma yeri"));
    Label3->setStyleSheet(QStringLiteral("QLabel { color: #800000; }"));
    // The two stretches centre the row buttons and the row count vertically beside the grid, with
    // the usable-seat count at the bottom.
    auto* rows = new QVBoxLayout;
    rows->setSpacing(2);
    rows->addStretch(1);
    rows->addWidget(SpeedButton2, 0, Qt::AlignHCenter);
    rows->addWidget(StaticText2, 0, Qt::AlignHCenter);
    rows->addWidget(SpeedButton1, 0, Qt::AlignHCenter);
    rows->addStretch(1);
    rows->addWidget(Label3, 0, Qt::AlignHCenter);

    auto* gridRow = new QHBoxLayout;
    gridRow->setSpacing(2);
    gridRow->addWidget(Grid1);
    gridRow->addLayout(rows);
    gridRow->addStretch(1);
    seatArea->addLayout(gridRow);

    // Under the grid: the desk pictures, the column count and the seating kind.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    // Hidden until a room is shown; RoomGridClick then shows Image1 always and Image2 only for
    // pair seating.
    for (QLabel* image : {Image1, Image2}) {
        image->setPixmap(DeskPicture());
        image->setFixedSize(36, 40);
        image->hide();
    }
    SpeedButton3 = MakeStepButton(QStringLiteral("-"), "SpeedButton3", QStringLiteral("Sütun çıkar"), this);
    StaticText1 = MakeValueLabel("StaticText1", this);
    SpeedButton4 = MakeStepButton(QStringLiteral("+"), "SpeedButton4", QStringLiteral("Sütun ekle"), this);

    RadioGroup1 = new QGroupBox(this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    SingleSeating = new QRadioButton(QStringLiteral("Tekli Oturma Düzeni"), RadioGroup1);
    SingleSeating->setObjectName(QStringLiteral("SingleSeating"));
    PairSeating = new QRadioButton(QStringLiteral("İkili Oturma Düzeni"), RadioGroup1);
    PairSeating->setObjectName(QStringLiteral("PairSeating"));
    auto* kinds = new QGridLayout(RadioGroup1);
    kinds->setContentsMargins(8, 4, 8, 4);
    kinds->addWidget(SingleSeating, 0, 0);
    kinds->addWidget(PairSeating, 0, 1);
    // Ids 0 and 1 are the index that RadioGroup1Click turns into a desk width of one or two.
    auto* group = new QButtonGroup(this);
    group->addButton(SingleSeating, 0);
    group->addButton(PairSeating, 1);

    auto* under = new QHBoxLayout;
    under->setSpacing(4);
    under->addWidget(Image1);
    under->addWidget(Image2);
    under->addSpacing(12);
    under->addWidget(SpeedButton3);
    under->addWidget(StaticText1);
    under->addWidget(SpeedButton4);
    under->addSpacing(12);
    under->addWidget(RadioGroup1);
    under->addStretch(1);
    seatArea->addLayout(under);
    seatArea->addStretch(1);

    // The seat made current in Grid1 is remembered for F8.
    connect(Grid1, &TSeatTableGrid::CurrentSeatChanged, this,
            [this](int row, int col) { Guarded(this, [&] { Grid1Click(row, col); }); });
    connect(Grid1, &TSeatTableGrid::ToggleSeatKey, this, [this] { Guarded(this, [this] { Grid1KeyF8(); }); });
    GuardConnect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    GuardConnect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    GuardConnect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    GuardConnect(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    // A click on the kind already chosen changes nothing, as the handler finds.
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { Guarded(this, [&] { RadioGroup1Click(id); }); });
}

// ---- Shape rules -----------------------------------------------------------

void TRoomForm::ClampShape(TableType& tb)
{
    // Brings the column count, row count and desk width into the ranges the grid reads them with.
    // A stored table outside those ranges is therefore normalised and written back by the next
    // change, even one that stops at a limit.
    tb.X = TSeatTableGrid::ColsOf(tb);
    tb.Y = TSeatTableGrid::RowsOf(tb);
    tb.B = TSeatTableGrid::DeskOf(tb);
}

void TRoomForm::WholeDesks(TableType& tb)
{
    // With desks of two, an odd column count is raised to whole desks, capped at MaxTableSize: for
    // example, 5 columns become 6.
    if (tb.B == 2 && tb.X % 2 != 0) tb.X = std::min(tb.X + 1, MaxTableSize);
}

// ---- Showing ---------------------------------------------------------------

RoomType* TRoomForm::SelectedRoom() const { return RoomNo > 0 ? RoomList.ByNo(RoomNo) : nullptr; }

int TRoomForm::RadioIndex() const
{
    if (SingleSeating->isChecked()) return 0;
    if (PairSeating->isChecked()) return 1;
    return -1;
}

// Reached from the base after it has set the current number.
void TRoomForm::GridClick() { RoomGridClick(); }

void TRoomForm::RoomGridClick()
{
    // Cleared first so that a selection without a room leaves no old values behind.
    StaticText1->clear();
    StaticText2->clear();
    Label3->clear();
    Image1->hide();
    Image2->hide();
    RoomNo = CurrentNo();
    const RoomType* room = SelectedRoom();
    // With no room (an empty list or an unknown number), RoomNo goes back to 0, so every table
    // change does nothing until a room is shown.
    if (room == nullptr) {
        RoomNo = 0;
        Grid1->ClearTable();
        return;
    }
    const TableType& tb = room->TB;
    Grid1->SetTable(tb);
    const int desk = TSeatTableGrid::DeskOf(tb);
    (desk == 2 ? PairSeating : SingleSeating)->setChecked(true);
    Image1->show();
    Image2->setVisible(desk == 2);
    StaticText1->setText(QString::number(TSeatTableGrid::ColsOf(tb)));
    StaticText2->setText(QString::number(TSeatTableGrid::RowsOf(tb)));
    Label3->setText(QString::fromStdString(IntToStrBlank(QueryObj.RoomSeatCount(RoomNo))));
}

void TRoomForm::Grid1Click(int row, int col)
{
    // Kept as the grid gives them; F8 accepts them only inside 1..X columns and 1..Y rows.
    Xo = col;
    Yo = row;
}

// ---- Changes of the table --------------------------------------------------

void TRoomForm::ChangeTable(const std::function<void(TableType&)>& change)
{
    RoomType* room = SelectedRoom();
    if (room == nullptr) return;
    // Works on a copy, so the room's table is touched only when the change really alters it.
    TableType tb = room->TB;
    ClampShape(tb);
    change(tb);
    if (std::memcmp(&tb, &room->TB, sizeof(TableType)) == 0) return; // at a limit: nothing to do
    room->TB = tb;
    TableChanged();
}

void TRoomForm::TableChanged()
{
    View().Repaint();
    // The stored capacity follows the table at once, so a save never writes an old one.
    QueryObj.UpdateRoomCapacity(RoomNo);
    // Follows the capacity update, so Label3 shows the new usable-seat count.
    RoomGridClick();
    GenObj.RefreshRoomTableInExams(RoomNo);
}

void TRoomForm::Grid1KeyF8()
{
    ChangeTable([this](TableType& tb) {
        // A seat remembered from a larger table is ignored. For example, Xo = 7 after the columns
        // were cut to 6 changes nothing.
        if (Xo >= 1 && Xo <= tb.X && Yo >= 1 && Yo <= tb.Y) tb.SetUsable(Yo, Xo, !tb.Usable(Yo, Xo));
    });
}

void TRoomForm::SpeedButton1Click()
{
    ChangeTable([](TableType& tb) {
        // Never fewer than one row.
        if (tb.Y > 1) --tb.Y;
    });
}

void TRoomForm::SpeedButton2Click()
{
    ChangeTable([](TableType& tb) {
        // Never more rows than MaxTableSize.
        if (tb.Y < MaxTableSize) ++tb.Y;
    });
}

void TRoomForm::SpeedButton3Click()
{
    ChangeTable([](TableType& tb) {
        WholeDesks(tb);
        const int step = tb.B; // one seat, or one desk of two
        // Removes one seat or one whole desk, never going below one desk. For example, with pairs
        // 4 columns become 2 and then stay; 5 columns first become 6 and then 4.
        if (tb.X - step >= tb.B) tb.X -= step;
    });
}

void TRoomForm::SpeedButton4Click()
{
    ChangeTable([](TableType& tb) {
        WholeDesks(tb);
        const int step = tb.B;
        // Adds one seat or one desk only while it fits within MaxTableSize. For example, with
        // pairs 5 columns first become 6 and then 8 when that fits.
        if (tb.X + step <= MaxTableSize) tb.X += step;
    });
}

void TRoomForm::RadioGroup1Click(int index)
{
    // Any other id is ignored. Index 0 sets single seating; index 1 sets pairs and rounds an odd
    // column count up to whole desks.
    if (index < 0 || index > 1) return;
    ChangeTable([index](TableType& tb) {
        tb.B = index + 1;
        WholeDesks(tb);
    });
}

// ---- Events ----------------------------------------------------------------

void TRoomForm::FormActivate()
{
    // Every room's capacity is recomputed before the common activation runs.
    QueryObj.UpdateAllRoomCapacities();
    TRecordForm::FormActivate();
}

bool TRoomForm::FormKeyDown(QKeyEvent& event)
{
    // F1 saves as F4 does, as the legend says.
    if (event.key() == Qt::Key_F1) {
        // The key is consumed whether or not Save is enabled, so F1 never reaches the base
        // handler.
        if (SaveBtn->isEnabled()) SaveBtnClick();
        return true;
    }
    return TRecordForm::FormKeyDown(event);
}
