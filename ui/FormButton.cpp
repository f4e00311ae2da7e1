#include "FormButton.h"

#include <QPushButton>
#include <QString>

QPushButton* MakeFormButton(QWidget* form, const char* name, const QString& text, const QRect& geometry)
{
    auto* b = new QPushButton(text, form);
    b->setObjectName(QString::fromLatin1(name));
    if (!geometry.isNull()) b->setGeometry(geometry);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}
