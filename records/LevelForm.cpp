#include "LevelForm.h"

#include <QAction>
#include <QMenu>
#include <QTableView>

#include "DataTypes.h"
#include "LevelEditForm.h"
#include "LevelKind.h"
#include "SlotGuard.h"

TLevelForm::TLevelForm(QWidget* parent) : TRecordForm(std::make_unique<TLevelKind>(), parent)
{
    LevelEditForm = new TLevelEditForm(this);
    SetEditForm(LevelEditForm);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const struct {
        QAction** action;
        const char* name;
        const char* caption;
        int code;
    } items[] = {{&Siyah1, "Siyah1", "Siyah", 1},
                 {&Krmz1, "Krmz1", "Kırmızı", 3},
                 {&Yeil1, "Yeil1", "Yeşil", 10},
                 {&Mavi1, "Mavi1", "Mavi", 5},
                 {&Sar1, "Sar1", "Sarı", 6}};
    for (const auto& item : items) {
        QAction* a = PopupMenu1->addAction(QString::fromUtf8(item.caption));
        a->setObjectName(QString::fromLatin1(item.name));
        const int code = item.code;
        GuardConnect(a, &QAction::triggered, this, [this, code] { SetColor(code); });
        *item.action = a;
    }
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(Grid->viewport()->mapToGlobal(pos)); });
}

void TLevelForm::SetColor(int code)
{
    if (LevelType* level = LevelList.ByNo(CurrentNo())) level->Color = code;
}
