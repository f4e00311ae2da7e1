#pragma once
// Record grids made from a small spec: every dialog builds its grids here, so
// they all bind, look and size alike.

#include <initializer_list>
#include <vector>

#include <QRect>

class QLabel;
class QString;
class QTableView;
class QWidget;
class TViewObj;

// One grid: its object name, where it sits (an empty rect leaves it to a
// layout), one width per column of the view, and its font size.
struct TGridSpec {
    const char* name;
    QRect geometry;
    std::vector<int> widths;
    int fontSize = 8;
};

// Makes the grid on parent and binds it to the view.
QTableView* MakeGrid(QWidget* parent, TViewObj& view, const TGridSpec& spec);

// Fixes a grid in a layout to the width of its columns, the vertical scroll bar always shown.
void FitGridToColumns(QTableView* grid, const std::vector<int>& widths);

// One grid of a row of grids, made and bound to its view by AddGridColumns.
struct TGridColumn {
    TViewObj& view;
    QTableView*& grid;
    const char* name;
    const char* caption; // bold caption at y 6 over the grid; nullptr for none
    int x, w;
    std::vector<int> widths; // one per column of the view
    int fontSize = 8;
};

// Makes the grids, each from top down height pixels, left to right in the given order.
void AddGridColumns(QWidget* parent, int top, int height, std::initializer_list<TGridColumn> columns);

// A bold caption for a grid in a layout.
QLabel* BoldCaption(QWidget* parent, const QString& text);

// A bold caption over a grid.
QLabel* GridCaption(QWidget* parent, const QString& text, int x, int y, int w);
