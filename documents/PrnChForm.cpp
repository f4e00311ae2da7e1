/*
 * Builds the print-range dialog: three radio buttons in an exclusive QButtonGroup, whose ids 0 to
 * 2 serve as the option indices, stacked above an OK/Cancel row made by MakeOkCancelRow. ItemIndex
 * and SetItemIndex read and write the checked id, so callers see the choice only through those
 * ids. Button clicks and key presses end in the same two handlers, which set the modal result.
 */
#include "PrnChForm.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "DialogSeam.h"
#include "OkCancelRow.h"
#include "PrintJobs.h"
#include "SlotGuard.h"
#include "WarningForm.h"

TPrnChForm* PrnChForm = nullptr;

TPrnChForm::TPrnChForm(QWidget* parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("PrnChForm"));
    setWindowTitle(QStringLiteral("YAZDIR"));
    SetClientSize(267, 223);
    SetKeyPreview(true);

    RadioGroup1 = new QGroupBox(this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    Options = new QButtonGroup(this);
    auto* inner = new QVBoxLayout(RadioGroup1);
    const QString captions[] = {QStringLiteral("Seçim"), QStringLiteral("Seçim'den itibaren"), QStringLiteral("Tümü")};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(captions[i], RadioGroup1);
        b->setObjectName(QStringLiteral("Option%1").arg(i));
        // The id given here is what ItemIndex returns, for example 0 for "Seçim" and 2 for "Tümü".
        Options->addButton(b, i);
        inner->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RadioGroup1);
    layout->addLayout(MakeOkCancelRow(this, OkBtn, CancelBtn));
    GuardConnect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    GuardConnect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
}

int TPrnChForm::ItemIndex() const { return Options->checkedId(); }

void TPrnChForm::SetItemIndex(int index)
{
    // An index that has a button, for example 1, checks it, and the exclusive group unchecks the
    // others.
    if (QAbstractButton* b = Options->button(index)) {
        b->setChecked(true);
        return;
    }
    // No option: the group lets go of its checked button only while not exclusive.
    Options->setExclusive(false);
    for (QAbstractButton* b : Options->buttons()) b->setChecked(false);
    Options->setExclusive(true);
}

void TPrnChForm::OkBtnClick()
{
    // Closing with nothing chosen would print nothing without a word.
    if (ItemIndex() == PrintRange::None) {
        ShowWarning("Bir yazdırma aralığı seçin.");
        return;
    }
    SetModalResult(mrOk);
}

void TPrnChForm::CancelBtnClick() { SetModalResult(mrCancel); }

bool TPrnChForm::FormKeyDown(QKeyEvent& event)
{
    // Keys are handed to OkCancelKeyDown with the same two handlers the buttons use.
    return OkCancelKeyDown(
        event, *OkBtn, [this] { OkBtnClick(); }, [this] { CancelBtnClick(); });
}
