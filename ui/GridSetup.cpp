#include "GridSetup.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QTableView>

void SetupGrid(QTableView* grid, int size)
{
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setShowGrid(true);
    grid->setGridStyle(Qt::SolidLine);
    grid->setWordWrap(false);
    grid->setCornerButtonEnabled(false);
    grid->setTabKeyNavigation(false);
    grid->setAlternatingRowColors(false);
    grid->setDragEnabled(false);
    QFont font("Arial");
    font.setPointSize(size);
    grid->setFont(font);
    const int rowHeight = QFontMetrics(font).height() + 7;
    for (QHeaderView* h : {grid->horizontalHeader(), grid->verticalHeader()}) {
        h->setSectionsMovable(false);
        h->setSectionResizeMode(QHeaderView::Fixed);
        h->setSectionsClickable(false);
        h->setHighlightSections(false);
    }
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    grid->horizontalHeader()->setFixedHeight(rowHeight);
    grid->horizontalHeader()->setMinimumSectionSize(1);
    grid->horizontalHeader()->setStretchLastSection(false);
}

void SetGridColors(QPainter& canvas, TColor brush, TColor font)
{
    canvas.setBrush(WinColor(brush));
    canvas.setPen(WinColor(font));
}

void GridTextOut(QPainter& canvas, const QRect& cell, int x, int y, const QString& text)
{
    canvas.fillRect(cell, canvas.brush());
    if (text.isEmpty()) return;
    canvas.save();
    canvas.setClipRect(cell, Qt::IntersectClip);
    canvas.drawText(QPoint(x, y + QFontMetrics(canvas.font()).ascent()), text);
    canvas.restore();
}
