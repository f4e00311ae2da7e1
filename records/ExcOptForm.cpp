/*
 * Edits the five numbers that the student-list import reads from OptionRec: the first row and the
 * number, first-name, surname and sex columns. FormActivate copies the stored values into the
 * fields. OkBtnClick parses every field with Digits and checks the first row and the first-name
 * column. Only after that does it write all five back and close with mrOk. Each field holds at
 * most two characters, so a stored value ends up between 0 and 99.
 */
#include "ExcOptForm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <optional>

#include "DialogSeam.h"
#include "Functions.h"
#include "OkCancelRow.h"
#include "OptionRec.h"
#include "SlotGuard.h"
#include "WarningForm.h"

namespace {

// The edit's number: empty is 0; nullopt when it holds anything but digits.
std::optional<int> Digits(const QLineEdit* edit)
{
    // The text is trimmed first, so spaces around the digits pass. A sign or any other character,
    // as in "-1" or "a", gives nullopt. Two digits can never overflow toInt.
    const QString text = edit->text().trimmed();
    for (const QChar ch : text)
        if (ch < u'0' || ch > u'9') return std::nullopt;
    return text.isEmpty() ? 0 : text.toInt();
}

} // namespace

TExcOptForm::TExcOptForm(QWidget* parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("ExcOptForm"));
    setWindowTitle(QStringLiteral("EXCEL"));
    SetClientSize(277, 214);

    auto* fields = new QFormLayout;
    const std::array<std::pair<QLineEdit**, const char*>, 5> edits{{{&Edit1, "Başlangıç Satırı"},
                                                                    {&Edit2, "No Sütunu"},
                                                                    {&Edit3, "Ad Sütunu"},
                                                                    {&Edit4, "Soyadı Sütunu"},
                                                                    {&Edit5, "Cinsiyeti"}}};
    int n = 0;
    // The object names Edit1 to Edit5 follow the table's order, counting n from 1, so they match
    // the field meanings declared in the header.
    for (const auto& [edit, label] : edits) {
        *edit = new QLineEdit(this);
        (*edit)->setObjectName(QStringLiteral("Edit%1").arg(++n));
        (*edit)->setMaxLength(2);
        (*edit)->setFixedWidth(50);
        fields->addRow(QString::fromUtf8(label), *edit);
    }

    MakeOkCancelButtons(this, OkBtn, CancelBtn);
    // Auto-default is off on both buttons, so focusing Cancel does not take the default away from
    // OkBtn.
    for (QPushButton* b : {OkBtn, CancelBtn}) b->setAutoDefault(false);
    OkBtn->setDefault(true); // Enter in any field answers "Tamam"
    GuardConnect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    GuardConnect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addLayout(buttons);
}

void TExcOptForm::FormActivate()
{
    // Runs on activation and overwrites whatever was typed and then cancelled earlier with the
    // stored values.
    const TOptionRec& o = OptionRec;
    Edit1->setText(QString::fromStdString(IntToStrBlank(o.ImportFirstRow)));
    Edit2->setText(QString::fromStdString(IntToStrBlank(o.ImportNoCol)));
    Edit3->setText(QString::fromStdString(IntToStrBlank(o.ImportFirstNameCol)));
    Edit4->setText(QString::fromStdString(IntToStrBlank(o.ImportSurnameCol)));
    Edit5->setText(QString::fromStdString(IntToStrBlank(o.ImportSexCol)));
    Edit1->setFocus();
}

void TExcOptForm::OkBtnClick()
{
    std::array<int, 5> values{};
    const std::array<QLineEdit*, 5> edits{Edit1, Edit2, Edit3, Edit4, Edit5};
    // All five fields are parsed before any check. The first non-numeric field gets the warning
    // and the focus, and nothing is stored.
    for (std::size_t i = 0; i < edits.size(); ++i) {
        const std::optional<int> v = Digits(edits[i]);
        if (!v) {
            ShowWarning("Satır ve sütun numaraları yalnız rakamlardan oluşmalıdır.");
            edits[i]->setFocus();
            return;
        }
        values[i] = *v;
    }
    // Only the first row and the first-name column must be at least 1. The number, surname and sex
    // columns may be 0, which is what an empty field gives.
    if (values[0] < 1) {
        ShowWarning("Başlangıç satırı en az 1 olmalıdır.");
        Edit1->setFocus();
        return;
    }
    if (values[2] < 1) {
        ShowWarning("Ad sütunu en az 1 olmalıdır.");
        Edit3->setFocus();
        return;
    }
    // Reached only when every check passed, so the five settings always change together.
    TOptionRec& o = OptionRec;
    o.ImportFirstRow = values[0];
    o.ImportNoCol = values[1];
    o.ImportFirstNameCol = values[2];
    o.ImportSurnameCol = values[3];
    o.ImportSexCol = values[4];
    SetModalResult(mrOk);
}

// OptionRec is left as it was.
void TExcOptForm::CancelBtnClick() { SetModalResult(mrCancel); }
