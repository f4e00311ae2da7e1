#include "OkCancelRow.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "FormButton.h"

void MakeOkCancelButtons(QWidget* form, QPushButton*& ok, QPushButton*& cancel)
{
    ok = new QPushButton(QStringLiteral("Tamam"), form);
    ok->setObjectName(QStringLiteral("OkBtn"));
    cancel = new QPushButton(QStringLiteral("İptal"), form);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
}

void MakeOkCancelButtons(QWidget* form, QPushButton*& ok, QPushButton*& cancel, const QRect& okAt,
                         const QRect& cancelAt)
{
    ok = MakeFormButton(form, "OkBtn", QStringLiteral("Tamam"), okAt);
    cancel = MakeFormButton(form, "CancelBtn", QStringLiteral("İptal"), cancelAt);
}

QHBoxLayout* MakeOkCancelRow(QWidget* form, QPushButton*& ok, QPushButton*& cancel)
{
    MakeOkCancelButtons(form, ok, cancel);
    ok->setDefault(true);
    cancel->setAutoDefault(false);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}
