#include "OptionForm.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "DataTypes.h"
#include "DialogSeam.h"
#include "IOFiles.h"
#include "OkCancelRow.h"
#include "OptionRec.h"
#include "SlotGuard.h"
#include "UpperCaseInput.h"
#include "WarningForm.h"

TOptionForm* OptionForm = nullptr;

namespace {

constexpr int CodeLength = 12;

QLineEdit* Edit(QWidget* parent, const char* name, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    return e;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

} // namespace

TOptionForm::TOptionForm(QWidget* parent) : TBaseForm(parent)
{
    setObjectName("OptionForm");
    setWindowTitle("AYARLAR");
    SetClientSize(457, 380);
    SetKeyPreview(true);
    FillSilver();

    edtKurumKodu = Edit(this, "edtKurumKodu", 60); // room for pasted text; the filter keeps 12 digits
    edtOkuladi1 = Edit(this, "edtOkuladi1", 60);
    edtOkuladi2 = Edit(this, "edtOkuladi2", 60);
    edtOkuladi3 = Edit(this, "edtOkuladi3", 60);
    edtUnvan1 = Edit(this, "edtUnvan1", 30);
    edtUnvan2 = Edit(this, "edtUnvan2", 30);
    edtUnvan21 = Edit(this, "edtUnvan21", 30);
    edtUnvan22 = Edit(this, "edtUnvan22", 30);
    for (QLineEdit* e : {edtOkuladi1, edtOkuladi2, edtOkuladi3}) TUpperCaseInput::Attach(e);

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(8);
    grid->addWidget(new QLabel("Kurum Kodu", this), 0, 0);
    grid->addWidget(edtKurumKodu, 0, 1, 1, 2);
    grid->addWidget(new QLabel("Okul Adı", this), 1, 0);
    grid->addWidget(edtOkuladi1, 1, 1, 1, 2);
    grid->addWidget(edtOkuladi2, 2, 1, 1, 2);
    grid->addWidget(edtOkuladi3, 3, 1, 1, 2);
    grid->addWidget(new QLabel("Ünvan (1)", this), 4, 0);
    grid->addWidget(edtUnvan1, 4, 1, 1, 2);
    grid->addWidget(edtUnvan2, 5, 1, 1, 2);
    grid->addWidget(new QLabel("Ünvan (2)", this), 6, 0);
    grid->addWidget(edtUnvan21, 6, 1, 1, 2);
    grid->addWidget(edtUnvan22, 7, 1, 1, 2);
    grid->setColumnStretch(1, 1);

    MakeOkCancelButtons(this, OkBtn, CancelBtn);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(16, 16, 16, 16);
    root->addLayout(grid);
    root->addStretch();
    root->addLayout(buttons);

    // Digits only, typed or pasted; anything else is dropped.
    connect(edtKurumKodu, &QLineEdit::textEdited, this, [this](const QString& text) {
        QString digits;
        for (const QChar c : text)
            if (c >= '0' && c <= '9') digits += c;
        digits.truncate(CodeLength);
        if (digits != text) edtKurumKodu->setText(digits);
    });
    GuardConnect(edtKurumKodu, &QLineEdit::textChanged, this, [this] { UpdateOptionOkButton(); });
    GuardConnect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    GuardConnect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
}

void TOptionForm::FormActivate()
{
    LoadOptionsToForm();
    UpdateOptionOkButton();
    edtKurumKodu->setFocus();
}

bool TOptionForm::FormKeyDown(QKeyEvent& event)
{
    return OkCancelKeyDown(
        event, *OkBtn, [this] { OkBtnClick(); }, [this] { CancelBtnClick(); });
}

void TOptionForm::LoadOptionsToForm()
{
    const ProgType* first = ProgList.ByNo(1);
    edtKurumKodu->setText(first != nullptr ? Q(first->Kurum_Kodu.Get()) : QString());
    edtOkuladi1->setText(Q(OptionRec.Header1.Get()));
    edtOkuladi2->setText(Q(OptionRec.Header2.Get()));
    edtOkuladi3->setText(Q(OptionRec.Header3.Get()));
    edtUnvan1->setText(Q(OptionRec.SignTitle1.Get()));
    edtUnvan2->setText(Q(OptionRec.SignName1.Get()));
    edtUnvan21->setText(Q(OptionRec.SignTitle2.Get()));
    edtUnvan22->setText(Q(OptionRec.SignName2.Get()));
}

void TOptionForm::UpdateOptionOkButton() { OkBtn->setEnabled(!edtKurumKodu->text().isEmpty()); }

void TOptionForm::StoreOptionsFromForm()
{
    ProgType* first = ProgList.ByNo(1);
    if (first == nullptr) throw std::runtime_error("Kurum kodu kaydedilemedi: 1 numaralı veri seti bulunamadı.");
    first->Kurum_Kodu.Set(edtKurumKodu->text().left(CodeLength).toStdString());
    OptionRec.Header1.Set(edtOkuladi1->text().toStdString());
    OptionRec.Header2.Set(edtOkuladi2->text().toStdString());
    OptionRec.Header3.Set(edtOkuladi3->text().toStdString());
    OptionRec.SignTitle1.Set(edtUnvan1->text().toStdString());
    OptionRec.SignName1.Set(edtUnvan2->text().toStdString());
    OptionRec.SignTitle2.Set(edtUnvan21->text().toStdString());
    OptionRec.SignName2.Set(edtUnvan22->text().toStdString());
    IO.SaveAll();
}

void TOptionForm::OkBtnClick()
{
    if (!OkBtn->isEnabled()) return;
    StoreOptionsFromForm();
    IO.SaveOption();
    SetModalResult(mrOk);
}

void TOptionForm::CancelBtnClick() { SetModalResult(mrCancel); }
