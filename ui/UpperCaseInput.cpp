#include "UpperCaseInput.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>

#include <functional>
#include <string>

#include "Functions.h"

namespace {

// Set on an edit whose user edits are cleaned, so it is cleaned once.
const char* const CleanedMark = "pelorinOneLine";

// Rewrites the user's edit through clean; the caret keeps its place in the cleaned text.
void CleanEdits(QLineEdit* edit, std::function<std::string(const std::string&)> clean)
{
    if (edit == nullptr) return;
    edit->setProperty(CleanedMark, true);
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, clean] {
        // The edit's own text: a cleaner connected earlier may have rewritten it already.
        const QString text = edit->text();
        const QString cleaned = QString::fromStdString(clean(text.toStdString()));
        if (cleaned == text) return;
        // A cleaned line may be shorter (a CR LF pair gives one blank, controls go).
        const QString before = text.left(edit->cursorPosition());
        const int caret = static_cast<int>(QString::fromStdString(clean(before.toStdString())).size());
        edit->setText(cleaned);
        edit->setCursorPosition(caret);
        // setText does not report an edit; the form's checks listen to textChanged.
    });
}

} // namespace

void TUpperCaseInput::Attach(QLineEdit* edit)
{
    CleanEdits(edit, [](const std::string& text) { return TurkishUpCaseText(OneLineText(text)); });
}

void TUpperCaseInput::Attach(QComboBox* box)
{
    if (box != nullptr && box->isEditable()) Attach(box->lineEdit());
}

void TUpperCaseInput::KeepOneLine(QLineEdit* edit) { CleanEdits(edit, OneLineText); }

void TUpperCaseInput::KeepAllOneLine(QWidget& widget)
{
    for (QLineEdit* edit : widget.findChildren<QLineEdit*>()) {
        if (Cleaned(*edit) || qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) != nullptr) continue;
        KeepOneLine(edit);
    }
}

bool TUpperCaseInput::Cleaned(const QLineEdit& edit) { return edit.property(CleanedMark).toBool(); }
