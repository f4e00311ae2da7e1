#include "ClssForm.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

#include "ClssEditForm.h"
#include "ClssKind.h"
#include "DialogSeam.h"
#include "LevelForm.h"
#include "RecordFields.h"
#include "SlotGuard.h"

TClssForm* ClssForm = nullptr;

TClssForm::TClssForm(QWidget* parent) : TRecordForm(std::make_unique<TClssKind>(), parent)
{
    ClssEditForm = new TClssEditForm(this);
    SetEditForm(ClssEditForm);
    LevelForm = new TLevelForm(this);

    LevelBtn = new QPushButton(QStringLiteral("Düzeyler"), this);
    LevelBtn->setObjectName(QStringLiteral("LevelBtn"));
    LevelBtn->setAutoDefault(false);
    LevelBtn->setMinimumHeight(28);
    LevelBtn->setMinimumWidth(LevelBtn->fontMetrics().horizontalAdvance(LevelBtn->text()) + 24);
    ButtonArea()->insertWidget(0, LevelBtn);
    GuardConnect(LevelBtn, &QPushButton::clicked, this, [this] { LevelBtnClick(); });
}

void TClssForm::LevelBtnClick()
{
    const int row = View().Row();
    ShowModal(*LevelForm);
    // Levels may have been renamed or deleted (with their classes): the box is
    // refilled, and so emptied, and the list rebuilt.
    TRecordFields::FillCombos(Kind().Spec().fields, Fields);
    FillList();
    GoToRow(std::clamp(row, 1, View().RowCount() - 1));
    CheckButtons();
    Edit(0)->setFocus(); // typing goes on into the name field
}

bool TClssForm::FormKeyDown(QKeyEvent& event)
{
    if (event.key() == Qt::Key_F9) {
        LevelBtnClick();
        return true;
    }
    return TRecordForm::FormKeyDown(event);
}
