#include "RecordFields.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

#include "DataTypes.h"
#include "Functions.h"
#include "SlotGuard.h"
#include "UpperCaseInput.h"

std::vector<QWidget*> TRecordFields::Build(const std::vector<FieldSpec>& specs, QWidget* parent, QFormLayout* layout)
{
    std::vector<QWidget*> fields;
    int n = 0;
    for (const FieldSpec& s : specs) {
        auto* label = new QLabel(QString::fromStdString(s.label), parent);
        label->setObjectName(QStringLiteral("Label%1").arg(++n));
        QWidget* w = nullptr;
        if (s.kind == FieldKind::ClassCombo || s.kind == FieldKind::LevelCombo) {
            auto* box = new QComboBox(parent);
            box->setEditable(true);
            box->setInsertPolicy(QComboBox::NoInsert);
            box->setMaxVisibleItems(20);
            if (s.maxTyped > 0) box->lineEdit()->setMaxLength(s.maxTyped);
            if (s.upperCase) TUpperCaseInput::Attach(box);
            w = box;
        } else {
            auto* edit = new QLineEdit(parent);
            if (s.maxTyped > 0) edit->setMaxLength(s.maxTyped);
            if (s.kind == FieldKind::Text) {
                if (s.upperCase)
                    TUpperCaseInput::Attach(edit);
                else
                    TUpperCaseInput::KeepOneLine(edit);
            }
            if (s.kind == FieldKind::Sex) edit->setFixedWidth(40);
            w = edit;
        }
        w->setObjectName(QString::fromStdString(s.objectName));
        // No wider than what may be typed; narrow dialogs may make it narrower.
        const int chars = s.kind == FieldKind::Sex ? 0 : std::clamp(s.maxTyped > 0 ? s.maxTyped : 30, 8, 36);
        if (chars > 0) {
            w->setMinimumWidth(60);
            w->setMaximumWidth(w->fontMetrics().averageCharWidth() * chars + 24);
            w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        }
        label->setBuddy(w);
        layout->addRow(label, w);
        fields.push_back(w);
    }
    return fields;
}

void TRecordFields::OnChange(const std::vector<QWidget*>& fields, QObject* context,
                             const std::function<void()>& onChange)
{
    for (QWidget* w : fields) {
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            QObject::connect(edit, &QLineEdit::textChanged, context,
                             [context, onChange] { Guarded(context, onChange); });
        else if (auto* box = qobject_cast<QComboBox*>(w))
            QObject::connect(box, &QComboBox::editTextChanged, context,
                             [context, onChange] { Guarded(context, onChange); });
    }
}

std::string TRecordFields::Text(const QWidget* field)
{
    // What the field shows: a line break set by code, not typed, would still be stored unseen.
    if (const auto* edit = qobject_cast<const QLineEdit*>(field)) return OneLineText(edit->text().toStdString());
    if (const auto* box = qobject_cast<const QComboBox*>(field)) return OneLineText(box->currentText().toStdString());
    return {};
}

void TRecordFields::SetText(QWidget* field, const std::string& text, int maxTyped)
{
    const QString t = QString::fromStdString(text);
    // A stored text longer than the typing limit is shown whole, never cut.
    const int limit = maxTyped > 0 ? std::max<int>(maxTyped, static_cast<int>(t.size())) : 32767;
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
        edit->setMaxLength(limit);
        edit->setText(t);
    } else if (auto* box = qobject_cast<QComboBox*>(field)) {
        box->lineEdit()->setMaxLength(limit);
        box->setEditText(t);
    }
}

void TRecordFields::FillCombos(const std::vector<FieldSpec>& specs, const std::vector<QWidget*>& fields)
{
    for (std::size_t i = 0; i < specs.size() && i < fields.size(); ++i) {
        auto* box = qobject_cast<QComboBox*>(fields[i]);
        if (box == nullptr) continue;
        QStringList names;
        if (specs[i].kind == FieldKind::ClassCombo)
            for (const ClssType& c : ClssList) names << QString::fromStdString(c.Clss.Get());
        else if (specs[i].kind == FieldKind::LevelCombo)
            for (const LevelType& l : LevelList) names << QString::fromStdString(l.Level.Get());
        box->clear();
        box->addItems(names);
        box->setCurrentIndex(-1);
        box->setEditText(QString());
    }
}

QString TRecordFields::SexKey(const QString& typed)
{
    if (typed.isEmpty()) return {};
    const char32_t c = TurkishUpCase(typed.at(0).unicode());
    if (c == U'E') return QStringLiteral("E");
    if (c == U'K') return QStringLiteral("K");
    return {};
}
