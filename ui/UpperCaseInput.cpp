#include "UpperCaseInput.h"

#include <QComboBox>
#include <QLineEdit>

#include "Functions.h"

void TUpperCaseInput::Attach(QLineEdit* edit)
{
    if (edit == nullptr) return;
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString upper = QString::fromStdString(TurkishUpCaseText(text.toStdString()));
        if (upper == text) return;
        // Each letter maps to one letter of the same length, so the caret stays where it was.
        const int caret = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(caret);
        // setText does not report an edit; the form's checks listen to textChanged.
    });
}

void TUpperCaseInput::Attach(QComboBox* box)
{
    if (box != nullptr && box->isEditable()) Attach(box->lineEdit());
}
