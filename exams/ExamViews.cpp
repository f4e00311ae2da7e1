#include "ExamViews.h"

#include <QFont>
#include <QLabel>
#include <QString>
#include <QTableView>

#include "DataTypes.h"
#include "GridSetup.h"

void AddGridColumns(QWidget* parent, int top, int height, std::initializer_list<TGridColumn> columns)
{
    for (const TGridColumn& c : columns) {
        if (c.caption != nullptr) GridCaption(parent, QString::fromUtf8(c.caption), c.x, 6, c.w);
        c.grid = new QTableView(parent);
        c.grid->setObjectName(QString::fromLatin1(c.name));
        c.grid->setGeometry(c.x, top, c.w, height);
        c.view.Bind(c.grid, static_cast<int>(c.widths.size()));
        SetupGrid(c.grid, c.fontSize);
        for (std::size_t k = 0; k < c.widths.size(); ++k) c.grid->setColumnWidth(static_cast<int>(k), c.widths[k]);
    }
}

QLabel* GridCaption(QWidget* parent, const QString& text, int x, int y, int w)
{
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    label->setGeometry(x, y, w, 18);
    return label;
}

int SelectedNo(const TViewObj& view)
{
    const int row = view.Row();
    return (view.HasRows > 0 && row >= 1 && row <= view.HasRows) ? view.Items[row] : 0;
}

int ClassOfStudent(int studentNo)
{
    const StudentType* s = StudentList.ByNo(studentNo);
    return s != nullptr ? s->Clss : 0;
}
