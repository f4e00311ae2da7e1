#pragma once
// Pieces shared by the exam dialogs that show records side by side in grids.

#include <initializer_list>
#include <vector>

#include "ViewObj.h"

class QLabel;
class QString;
class QTableView;
class QWidget;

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

// A bold caption over a grid.
QLabel* GridCaption(QWidget* parent, const QString& text, int x, int y, int w);

// Record No of the view's selected row, 0 when it shows no rows.
int SelectedNo(const TViewObj& view);

// The class of the student, 0 when the student is not in the list.
int ClassOfStudent(int studentNo);
