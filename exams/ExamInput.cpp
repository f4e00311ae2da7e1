#include "ExamInput.h"

#include <QLineEdit>

#include "Functions.h"

void AttachTurkishUpCase(QLineEdit* edit)
{
    // textEdited fires for the user's changes only, never for setText.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString upper = QString::fromStdString(TurkishUpCaseText(text.toStdString()));
        if (upper == text) return;
        const int pos = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(pos);
    });
}
