#pragma once
// A list grid bound to the global lists. Per grid row the view holds the
// number of the record shown there (Items) and up to two further values
// (Items2, Items3); per grid column a column kind (ColKind) that says what the
// column shows. ViewDrawCell paints a cell straight from the global lists, so
// every grid shares one look and one set of column definitions and no record
// text is ever copied.
//
// Grid row 0 is the heading row, drawn in the grid's header; data rows are
// 1..GridRowCount(HasRows) - 1. Use in a dialog:
//     view.Kind = 2;  view.Headings = LessonHd;  view.ColKind = {0, 1, 2};
//     view.Bind(ui.LessonGrid, 3);  SetupGrid(ui.LessonGrid, 9);
//     ... fill view.Items[1..n], view.HasRows = n;  view.Refresh();
//     const int no = view.Items[view.Row()];       // record of the selected row
// A dialog that paints some cells itself sets OnDrawCell and calls
// ViewDrawCell for the rest.
//
// View kinds: 0 nothing, 1 data sets, 2 lessons, 3 levels, 4 classes,
// 5 students, 6 rooms, 7 exams, 8 lesson assignments, 9 spare list, 10 teachers.

#include <QPointer>
#include <QRect>
#include <QString>
#include <QTableView>

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>

#include "DataTypes.h"
#include "GridRows.h"

class QPainter;

namespace ViewKind {
constexpr int None = 0, Programs = 1, Lessons = 2, Levels = 3, Classes = 4, Students = 5, Rooms = 6, Exams = 7,
              Assignments = 8, Spare = 9, Teachers = 10;
}

struct TGridDrawState {
    bool Selected = false;
    bool Focused = false; // the grid has the focus
    bool Fixed = false;   // a heading cell
};

class TViewObj {
public:
    TViewObj();
    ~TViewObj();
    TViewObj(const TViewObj&) = delete;
    TViewObj& operator=(const TViewObj&) = delete;

    int Kind = ViewKind::None;
    QRect CellRect;                     // the cell being painted
    TGridDrawState DrawState;           // its state
    int HasRows = 0;                    // data rows held in Items; 0 = one empty row
    TRowArray<int, MaxViewRows> Items;  // record No of grid row i
    TRowArray<int, MaxViewRows> Items2; // second value of row i (lesson No, exam No or a mark, by kind)
    TRowArray<int, MaxViewRows> Items3; // third value of row i (an exam No)
    std::array<int, 16> ColKind{};      // column kind of grid column c
    gr_hd_Type Headings{};              // heading text of each column kind

    // What the view shows: its kind, the headings and the column kinds in grid order.
    void SetColumns(int kind, const gr_hd_Type& headings, std::initializer_list<int> colKinds);

    // The dialog's draw-cell handler; empty: ViewDrawCell.
    std::function<void(TViewObj& view, QPainter& canvas, int row, int col)> OnDrawCell;

    // Puts the view's model, its one cell delegate and its heading row on the grid.
    void Bind(QTableView* grid, int colCount);
    QTableView* Grid() const { return grid_; }
    int ColCount() const { return colCount_; }
    void SetColCount(int n);

    // Sizes the grid to GridRowCount(HasRows) rows after a refill and repaints it.
    void Refresh();
    // Repaints without changing the rows.
    void Repaint();
    // Rows of the grid, heading included.
    int RowCount() const;
    // The selected grid row (1-based), 0 when none; selecting a row makes it current.
    int Row() const;
    void SetRow(int row);
    // Grid row of a point of the grid's viewport, 0 when none.
    int RowAt(const QPoint& pos) const;

private:
    class Model;
    class Delegate;
    class Header;

    QPointer<QTableView> grid_;
    int colCount_ = 0;
    std::unique_ptr<Model> model_;
    std::unique_ptr<Delegate> delegate_;
    QPointer<QHeaderView> header_; // the grid's child
};

// The text of a cell (row 0: its heading), as ViewDrawCell writes it.
QString ViewCellText(const TViewObj& view, int row, int col);
// True for a cell drawn in bold maroon (an exam row whose Items2 is above 0).
bool ViewCellMarked(const TViewObj& view, int row);

// Paints one cell from view.CellRect and view.DrawState: the heading sky blue
// and centred, data silver, the selected row white on blue while the grid has the
// focus and blue on white otherwise.
void ViewDrawCell(TViewObj& view, QPainter& canvas, int row, int col);

// Items2 and Items3 to 0 for every row.
void ClearViewItems(TViewObj& view);
