#include "SeatTableGrid.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

#include "WinColor.h"

// Cells of the grid: the heading row and column (editor only) and the seats.
class TSeatTableGrid::Model : public QAbstractTableModel {
public:
    explicit Model(TSeatTableGrid* grid) : QAbstractTableModel(grid), grid_(grid) {}

    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : grid_->rows_ + (grid_->Headings() ? 1 : 0);
    }
    int columnCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : grid_->cols_ + (grid_->Headings() ? 1 : 0);
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || role != Qt::DisplayRole || !grid_->Headings()) return {};
        if (index.row() == 0 && index.column() > 0) return index.column();
        if (index.column() == 0 && index.row() > 0) return index.row();
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        // Heading cells can never become the current cell.
        if (!index.isValid() || grid_->SeatRowOfCell(index.row()) == 0 || grid_->SeatColOfCell(index.column()) == 0)
            return Qt::NoItemFlags;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }

    void Reshape(const std::function<void()>& change)
    {
        beginResetModel();
        change();
        endResetModel();
    }

private:
    TSeatTableGrid* grid_;
};

// Every cell is painted by the grid itself; nothing of the style's item look.
class TSeatTableGrid::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(TSeatTableGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        grid_->PaintCell(*painter, option.rect, index.row(), index.column(),
                         option.state.testFlag(QStyle::State_HasFocus));
        painter->restore();
    }

private:
    TSeatTableGrid* grid_;
};

TSeatTableGrid::TSeatTableGrid(Layout layout, QWidget* parent)
    : QTableView(parent), layout_(layout), model_(new Model(this)), delegate_(new Delegate(this))
{
    setModel(model_);
    setItemDelegate(delegate_);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    for (QHeaderView* h : {horizontalHeader(), verticalHeader()}) {
        h->setMinimumSectionSize(1);
        h->setSectionResizeMode(QHeaderView::Fixed);
    }
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    if (layout_ == Layout::Workbench) setFont(QFont(QStringLiteral("Arial"), 6));
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        const int row = SeatRowOfCell(index.row());
        const int col = SeatColOfCell(index.column());
        if (row > 0 && col > 0) emit SeatDoubleClicked(row, col);
    });
    SizeCells();
}

int TSeatTableGrid::ColsOf(const TableType& tb) { return std::clamp<int>(tb.X, 1, MaxTableSize); }
int TSeatTableGrid::RowsOf(const TableType& tb) { return std::clamp<int>(tb.Y, 1, MaxTableSize); }
int TSeatTableGrid::DeskOf(const TableType& tb) { return std::clamp<int>(tb.B, 1, 2); }

QColor TSeatTableGrid::HeadingColor() { return WinColor(clSkyBlue); }
QColor TSeatTableGrid::UsableColor() { return WinColor(clMoneyGreen); }
QColor TSeatTableGrid::UnusableColor() { return WinColor(clRed); }
QColor TSeatTableGrid::DeskLineColor() { return WinColor(clBlue); }
QColor TSeatTableGrid::FocusColor() { return WinColor(clYellow); }

void TSeatTableGrid::SetTable(const TableType& table)
{
    const int cols = ColsOf(table);
    const int rows = RowsOf(table);
    table_ = table;
    if (cols != cols_ || rows != rows_) {
        const int oldRow = CurrentSeatRow();
        const int oldCol = CurrentSeatCol();
        model_->Reshape([&] {
            cols_ = cols;
            rows_ = rows;
        });
        if (oldRow > 0 && oldCol > 0) {
            // The current seat stays, moved inside a table that has shrunk.
            const int row = std::min(oldRow, rows_);
            const int col = std::min(oldCol, cols_);
            quiet_ = row == oldRow && col == oldCol;
            setCurrentIndex(model_->index(CellOfSeatRow(row), CellOfSeatCol(col)));
            quiet_ = false;
        }
    }
    SizeCells();
    viewport()->update();
}

void TSeatTableGrid::ClearTable()
{
    table_.reset();
    viewport()->update();
}

void TSeatTableGrid::SetSeatTexts(SeatTextFn fn)
{
    seatTexts_ = std::move(fn);
    viewport()->update();
}

int TSeatTableGrid::SeatRowOfCell(int gridRow) const
{
    const int row = gridRow + (Headings() ? 0 : 1);
    return row >= 1 && row <= rows_ ? row : 0;
}

int TSeatTableGrid::SeatColOfCell(int gridCol) const
{
    const int col = gridCol + (Headings() ? 0 : 1);
    return col >= 1 && col <= cols_ ? col : 0;
}

int TSeatTableGrid::CellOfSeatRow(int row) const { return row - (Headings() ? 0 : 1); }
int TSeatTableGrid::CellOfSeatCol(int col) const { return col - (Headings() ? 0 : 1); }

int TSeatTableGrid::CurrentSeatRow() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() && SeatColOfCell(i.column()) > 0 ? SeatRowOfCell(i.row()) : 0;
}

int TSeatTableGrid::CurrentSeatCol() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() && SeatRowOfCell(i.row()) > 0 ? SeatColOfCell(i.column()) : 0;
}

void TSeatTableGrid::SetCurrentSeat(int row, int col)
{
    if (row < 1 || row > rows_ || col < 1 || col > cols_) return;
    quiet_ = true;
    setCurrentIndex(model_->index(CellOfSeatRow(row), CellOfSeatCol(col)));
    quiet_ = false;
}

void TSeatTableGrid::SizeCells()
{
    // Sizes exclude the one-pixel grid line, which the view counts in the section.
    const int w = width();
    const int h = height();
    int colWidth = 0;
    int rowHeight = 0;
    if (Headings()) {
        colWidth = (w - 40 - cols_) / cols_;
        rowHeight = (h - 30 - rows_) / rows_;
    } else {
        colWidth = w / cols_ - cols_ / 2;
        rowHeight = h / rows_ - rows_ / 2;
    }
    colWidth = std::max(colWidth, 1);
    rowHeight = std::max(rowHeight, 1);
    const int line = showGrid() ? 1 : 0;
    horizontalHeader()->setDefaultSectionSize(colWidth + line);
    verticalHeader()->setDefaultSectionSize(rowHeight + line);
    for (int c = 0; c < model_->columnCount({}); ++c) horizontalHeader()->resizeSection(c, colWidth + line);
    for (int r = 0; r < model_->rowCount({}); ++r) verticalHeader()->resizeSection(r, rowHeight + line);
    if (Headings()) {
        horizontalHeader()->resizeSection(0, 30 + line);
        verticalHeader()->resizeSection(0, 20 + line);
    }
}

void TSeatTableGrid::PaintCell(QPainter& p, const QRect& rect, int gridRow, int gridCol, bool focused) const
{
    const int row = SeatRowOfCell(gridRow);
    const int col = SeatColOfCell(gridCol);

    if (row == 0 || col == 0) {
        // Heading: the column number along the top, the row number down the side.
        p.fillRect(rect, HeadingColor());
        if (row == 0 && col == 0) return;
        p.setPen(WinColor(clBlack));
        p.drawText(QRect(rect.left() + 15, rect.top() + 2, std::max(rect.width() - 15, 1), rect.height()),
                   Qt::AlignLeft | Qt::AlignTop, QString::number(row == 0 ? col : row));
        return;
    }

    if (!table_) {
        // No room: the editor shows empty green seats, the workbench nothing.
        if (Headings()) p.fillRect(rect, UsableColor());
        return;
    }

    const TableType& tb = *table_;
    SeatText text;
    if (seatTexts_) text = seatTexts_(row, col);
    QColor fill = UsableColor();
    QColor ink = WinColor(clBlack);
    if (text.Selected) {
        fill = WinColor(clBlack);
        ink = FocusColor();
    }
    if (!tb.Usable(row, col)) fill = UnusableColor();
    p.fillRect(rect, fill);

    if (seatTexts_) {
        const int h = verticalHeader()->defaultSectionSize() - (showGrid() ? 1 : 0);
        const int step = h / 3;
        p.setPen(ink);
        p.setFont(font());
        for (int k = 0; k < 3; ++k) {
            if (text.Lines[static_cast<std::size_t>(k)].isEmpty()) continue;
            const int top = rect.top() + (k == 0 ? 2 : k * step);
            p.drawText(QRect(rect.left() + 2, top, std::max(rect.width() - 2, 1), std::max(rect.bottom() - top + 1, 1)),
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text.Lines[static_cast<std::size_t>(k)]);
        }
    }

    // A desk begins at columns 1, 3, 5 ... in pair seating; the first desk has
    // its line only where a heading column stands beside it.
    const int desk = DeskOf(tb);
    if (desk > 1 && (col - 1) % desk == 0 && (col > 1 || Headings()))
        p.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), DeskLineColor());

    if (focused) {
        p.setPen(QPen(FocusColor(), 0));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(rect.left() + 1, rect.top() + 1, rect.width() - 3, rect.height() - 3));
    }
}

void TSeatTableGrid::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F8) {
        event->accept();
        emit ToggleSeatKey(CurrentSeatRow(), CurrentSeatCol());
        return;
    }
    QTableView::keyPressEvent(event);
}

void TSeatTableGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    SizeCells();
}

void TSeatTableGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (quiet_) return;
    const int row = CurrentSeatRow();
    const int col = CurrentSeatCol();
    if (row > 0 && col > 0) emit CurrentSeatChanged(row, col);
}
