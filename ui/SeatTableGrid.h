#pragma once
// The seat grid of one seat table: usable seats money green, unusable seats
// red, a blue line at the left of every desk in pair seating and a yellow frame
// round the focused seat. The grid holds its own copy of the table, so the
// caller hands it the table again after every change.
//
// Two layouts share the painting:
//  - Editor: a heading row and column with the seat numbers, seats without text;
//    with no table every seat cell is money green.
//  - Workbench: seats only, each with up to three lines of text given by the
//    caller; with no table nothing is painted.
//
// Seats are addressed 1-based (row, column) in both layouts; the grid turns
// them into its own cells. Shape values read from a file may be anything, so
// every count is clamped to its range before it sizes or indexes the grid.

#include <QString>
#include <QTableView>

#include <array>
#include <functional>
#include <optional>

#include "DataTypes.h"

class TSeatTableGrid : public QTableView {
    Q_OBJECT

public:
    enum class Layout { Editor, Workbench };

    // What the workbench writes into one seat.
    struct SeatText {
        std::array<QString, 3> Lines;
        bool Selected = false; // black seat with yellow text
    };
    using SeatTextFn = std::function<SeatText(int row, int col)>;

    explicit TSeatTableGrid(Layout layout, QWidget* parent = nullptr);

    Layout GridLayout() const { return layout_; }

    // Shows the table (a copy is kept) and sizes the cells to it.
    void SetTable(const TableType& table);
    // No room selected: the grid keeps its size.
    void ClearTable();
    bool HasTable() const { return table_.has_value(); }
    const std::optional<TableType>& Table() const { return table_; }

    // Workbench texts; without it the seats carry none.
    void SetSeatTexts(SeatTextFn fn);

    // Current seat, (0, 0) when there is none.
    int CurrentSeatRow() const;
    int CurrentSeatCol() const;
    // Makes the seat current (no signal); out of the table does nothing.
    void SetCurrentSeat(int row, int col);

    // Seat of a cell of the grid and back; 0 for a heading cell.
    int SeatRowOfCell(int gridRow) const;
    int SeatColOfCell(int gridCol) const;
    int CellOfSeatRow(int row) const;
    int CellOfSeatCol(int col) const;

    // Shape of a table clamped to its ranges: 1..20 columns and rows, 1 or 2 seats per desk.
    static int ColsOf(const TableType& tb);
    static int RowsOf(const TableType& tb);
    static int DeskOf(const TableType& tb);

    // Colours of the painting.
    static QColor HeadingColor();  // sky blue
    static QColor UsableColor();   // money green
    static QColor UnusableColor(); // red
    static QColor DeskLineColor(); // blue
    static QColor FocusColor();    // yellow

signals:
    // The current seat was moved by the user (click or keys).
    void CurrentSeatChanged(int row, int col);
    // F8 on the grid, with the current seat ((0, 0) when none).
    void ToggleSeatKey(int row, int col);
    void SeatDoubleClicked(int row, int col);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    class Model;
    class Delegate;

    void SizeCells();
    void PaintCell(QPainter& p, const QRect& rect, int gridRow, int gridCol, bool focused) const;
    bool Headings() const { return layout_ == Layout::Editor; }

    Layout layout_;
    std::optional<TableType> table_;
    int cols_ = 1; // shape the grid is sized to (kept while no table is shown)
    int rows_ = 1;
    SeatTextFn seatTexts_;
    bool quiet_ = false; // current cell moved by the grid itself
    Model* model_;       // owned by the grid as its Qt child
    Delegate* delegate_; // likewise
};
