/*
 * Creates "Tamam" and "İptal" on form, returns them through the references and packs them behind a
 * stretch so they sit at the right.
 */
#include "OkCancelRow.h"

#include <QHBoxLayout>
#include <QPushButton>

QHBoxLayout* MakeOkCancelRow(QWidget* form, QPushButton*& ok, QPushButton*& cancel)
{
    ok = new QPushButton(QStringLiteral("Tamam"), form);
    ok->setObjectName(QStringLiteral("OkBtn"));
    ok->setDefault(true);
    cancel = new QPushButton(QStringLiteral("İptal"), form);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    // Cancel never becomes the default on focus, so Enter keeps answering "Tamam".
    cancel->setAutoDefault(false);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}
