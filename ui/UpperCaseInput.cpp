#include "UpperCaseInput.h"

#include <QComboBox>
#include <QLineEdit>

#include <functional>
#include <string>

#include "Functions.h"

namespace {

// Rewrites the user's edit through clean; the caret keeps its place in the cleaned text.
void CleanEdits(QLineEdit* edit, std::function<std::string(const std::string&)> clean)
{
    if (edit == nullptr) return;
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, clean](const QString& text) {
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
