#include "RecordEditForm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "DialogSeam.h"
#include "OkCancelRow.h"
#include "RecordFields.h"
#include "SlotGuard.h"
#include "WarningForm.h"

TRecordEditForm::TRecordEditForm(std::unique_ptr<TRecordKind> kind, QWidget* parent)
    : TBaseForm(parent), kind_(std::move(kind))
{
    const RecordKindSpec& spec = kind_->Spec();
    setObjectName(QString::fromStdString(spec.editObjectName));
    setWindowTitle(QString::fromStdString(spec.editCaption));
    SetClientSize(spec.editWidth, spec.editHeight);
    SetKeyPreview(true);

    auto* top = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    top->addLayout(form);
    Fields = TRecordFields::Build(spec.editFields, this, form);
    top->addStretch(1);

    auto* buttons = new QHBoxLayout;
    MakeOkCancelButtons(this, OkBtn, CancelBtn);
    for (QPushButton* b : {OkBtn, CancelBtn}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(100);
    }
    buttons->addStretch(1);
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    buttons->addStretch(1);
    top->addLayout(buttons);

    TRecordFields::OnChange(Fields, this, [this] { CheckOk(); });
    for (std::size_t i = 0; i < spec.editFields.size(); ++i) {
        if (spec.editFields[i].kind != FieldKind::Sex) continue;
        auto* edit = qobject_cast<QLineEdit*>(Fields[i]);
        sexEdit_ = edit;
        edit->installEventFilter(this);
        // A pasted text keeps only "E" or "K"; anything else leaves the field as it was.
        connect(edit, &QLineEdit::textEdited, this, [edit](const QString& text) {
            const QString key = TRecordFields::SexKey(text);
            const QString keep = edit->property("sex").toString();
            edit->setText(key.isEmpty() ? keep : key);
        });
        connect(edit, &QLineEdit::textChanged, this, [edit](const QString& text) {
            const QString key = TRecordFields::SexKey(text);
            if (text.isEmpty() || !key.isEmpty()) edit->setProperty("sex", key);
        });
    }
    GuardConnect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    GuardConnect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
}

TRecordEditForm::~TRecordEditForm() = default;

QLineEdit* TRecordEditForm::Edit(int i) const
{
    return i >= 0 && i < static_cast<int>(Fields.size()) ? qobject_cast<QLineEdit*>(Fields[static_cast<std::size_t>(i)])
                                                         : nullptr;
}

QComboBox* TRecordEditForm::Combo(int i) const
{
    return i >= 0 && i < static_cast<int>(Fields.size()) ? qobject_cast<QComboBox*>(Fields[static_cast<std::size_t>(i)])
                                                         : nullptr;
}

FieldTexts TRecordEditForm::Texts() const
{
    FieldTexts out;
    for (const QWidget* w : Fields) out.push_back(TRecordFields::Text(w));
    return out;
}

void TRecordEditForm::LoadRecord()
{
    const RecordKindSpec& spec = kind_->Spec();
    TRecordFields::FillCombos(spec.editFields, Fields);
    const FieldTexts texts = kind_->Load(EditNo);
    for (std::size_t i = 0; i < Fields.size(); ++i)
        TRecordFields::SetText(Fields[i], TRecordKind::TextAt(texts, i), spec.editFields[i].maxTyped);
}

void TRecordEditForm::CheckOk() { OkBtn->setEnabled(kind_->Exists(EditNo) && kind_->CanStore(Texts())); }

bool TRecordEditForm::StoreRecord()
{
    switch (kind_->Store(EditNo, Texts())) {
    case SaveResult::Stored: return true;
    case SaveResult::Clash: ShowWarning(kind_->Spec().clashMessage); return false;
    case SaveResult::Full:
    case SaveResult::Refused: return false;
    }
    return false;
}

void TRecordEditForm::OkBtnClick()
{
    if (!OkBtn->isEnabled()) return;
    if (StoreRecord()) SetModalResult(mrOk);
}

void TRecordEditForm::CancelBtnClick() { SetModalResult(mrCancel); }

void TRecordEditForm::FormActivate()
{
    LoadRecord();
    CheckOk();
    if (!Fields.empty()) {
        Fields.front()->setFocus();
        if (auto* edit = Edit(0)) edit->selectAll();
    }
}

bool TRecordEditForm::FormKeyDown(QKeyEvent& event)
{
    return OkCancelKeyDown(
        event, *OkBtn, [this] { OkBtnClick(); }, [this] { CancelBtnClick(); });
}

bool TRecordEditForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != sexEdit_ || sexEdit_ == nullptr || event->type() != QEvent::KeyPress)
        return TBaseForm::eventFilter(watched, event);
    // The form sees Enter and Esc first.
    if (TBaseForm::eventFilter(watched, event)) return true;
    // The sex field takes "E" or "K" typed in either case, replacing its text; every other key
    // that would write or delete (Backspace too) is dropped.
    auto* key = static_cast<QKeyEvent*>(event);
    const bool writes = !key->text().isEmpty() || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete;
    if (!writes) return false;
    const QString sex = TRecordFields::SexKey(key->text());
    sexEdit_->selectAll();
    if (!sex.isEmpty()) sexEdit_->setText(sex);
    return true;
}
