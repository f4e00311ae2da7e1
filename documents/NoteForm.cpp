/*
 * Edits note lines through four single-line edits. Each time the form activates, they are filled
 * from OptionRec.Notes(no, j), and OK writes them back. Each line is cut to NoteLength characters
 * and passed through OneLineText before it is stored. Keys reach FormKeyDown, which hands them to
 * OkCancelKeyDown together with the OK button and both click handlers.
 */
#include "NoteForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "DialogSeam.h"
#include "Functions.h"
#include "OkCancelRow.h"
#include "OptionRec.h"
#include "SlotGuard.h"
#include "UpperCaseInput.h"

TNoteForm* NoteForm = nullptr;

namespace {
constexpr int NoteLength = 150;
}

TNoteForm::TNoteForm(QWidget* parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("NoteForm"));
    setWindowTitle(QStringLiteral("NOTLAR"));
    SetClientSize(790, 282);
    SetKeyPreview(true);

    // Each row sits 29 pixels below the one before. The edit of row i is stored at index i, which
    // the load and save loops reach as j - 1 for line j.
    const int ys[] = {50, 79, 108, 137};
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(QStringLiteral("%1.Satır").arg(i + 1), this);
        label->setGeometry(20, ys[i], 70, 24);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        edit->setGeometry(90, ys[i], 687, 24);
        edit->setMaxLength(NoteLength);
        TUpperCaseInput::KeepOneLine(edit); // a note line prints as one line
        Edits[static_cast<std::size_t>(i)] = edit;
    }
    MakeOkCancelButtons(this, OkBtn, CancelBtn);
    OkBtn->setGeometry(580, 220, 92, 32);
    OkBtn->setDefault(true);
    CancelBtn->setGeometry(685, 220, 92, 32);
    CancelBtn->setAutoDefault(false);
    GuardConnect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    GuardConnect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
}

void TNoteForm::FormActivate()
{
    for (int j = 1; j <= NoteLines; ++j)
        Edits[static_cast<std::size_t>(j - 1)]->setText(QString::fromStdString(OptionRec.Notes(no, j).Get()));
}

void TNoteForm::OkBtnClick()
{
    for (int j = 1; j <= NoteLines; ++j)
        OptionRec.Notes(no, j).Set(
            OneLineText(Edits[static_cast<std::size_t>(j - 1)]->text().left(NoteLength).toStdString()));
    SetModalResult(mrOk);
}

void TNoteForm::CancelBtnClick() { SetModalResult(mrCancel); }

bool TNoteForm::FormKeyDown(QKeyEvent& event)
{
    return OkCancelKeyDown(
        event, *OkBtn, [this] { OkBtnClick(); }, [this] { CancelBtnClick(); });
}
