#include "GridBuilder.h"

#include <QFont>
#include <QLabel>
#include <QString>
#include <QStyle>
#include <QTableView>

#include "GridSetup.h"
#include "ViewObj.h"

QTableView* MakeGrid(QWidget* parent, TViewObj& view, const TGridSpec& spec)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(QString::fromLatin1(spec.name));
    if (!spec.geometry.isNull()) grid->setGeometry(spec.geometry);
    view.Bind(grid, static_cast<int>(spec.widths.size()));
    SetupGrid(grid, spec.fontSize);
    for (std::size_t k = 0; k < spec.widths.size(); ++k) grid->setColumnWidth(static_cast<int>(k), spec.widths[k]);
    return grid;
}

void FitGridToColumns(QTableView* grid, const std::vector<int>& widths)
{
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    int width = 0;
    for (const int w : widths) width += w;
    grid->setFixedWidth(width + 2 * grid->frameWidth() + grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2);
}

void AddGridColumns(QWidget* parent, int top, int height, std::initializer_list<TGridColumn> columns)
{
    for (const TGridColumn& c : columns) {
        if (c.caption != nullptr) GridCaption(parent, QString::fromUtf8(c.caption), c.x, 6, c.w);
        c.grid = MakeGrid(parent, c.view, {c.name, QRect(c.x, top, c.w, height), c.widths, c.fontSize});
    }
}

QLabel* BoldCaption(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

QLabel* GridCaption(QWidget* parent, const QString& text, int x, int y, int w)
{
    QLabel* label = BoldCaption(parent, text);
    label->setGeometry(x, y, w, 18);
    return label;
}
