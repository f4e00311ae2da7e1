#pragma once
// The common set-up and drawing helpers of every list grid.

#include <QRect>
#include <QString>

#include "WinColor.h"

class QPainter;
class QTableView;

// Whole-row selection, grid lines, no editing, no range selection, no sizing or
// moving of rows and columns; cells drawn in "Arial" of the given size in points.
void SetupGrid(QTableView* grid, int size);

// Fill colour and text colour of the next cell drawn on the canvas.
void SetGridColors(QPainter& canvas, TColor brush, TColor font);

// Fills the cell with the canvas's brush and writes the text with its top-left
// corner at (x, y), clipped to the cell.
void GridTextOut(QPainter& canvas, const QRect& cell, int x, int y, const QString& text);
