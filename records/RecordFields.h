#pragma once
// Entry fields built from a kind's field list, shared by the list and edit
// dialogs: the widget of each field kind, its limits and upper-casing, reading
// and writing its text, filling the drop-downs with the names of the records.

#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "RecordKindSpec.h"

class QComboBox;
class QFormLayout;
class QLineEdit;
class QObject;
class QWidget;

class TRecordFields {
public:
    // Builds one widget per field (named as the kind describes it) with its label into the layout.
    static std::vector<QWidget*> Build(const std::vector<FieldSpec>& specs, QWidget* parent, QFormLayout* layout);
    // Calls onChange whenever the user or the program changes the text of a field.
    static void OnChange(const std::vector<QWidget*>& fields, QObject* context, const std::function<void()>& onChange);

    static std::string Text(const QWidget* field);
    static void SetText(QWidget* field, const std::string& text, int maxTyped);
    // Drop-downs: emptied (their text too) and given the names of all classes or levels in list order.
    static void FillCombos(const std::vector<FieldSpec>& specs, const std::vector<QWidget*>& fields);

    // The text of a typed key for a sex field: "E" or "K" when the key upper-cases to one of them, else empty.
    static QString SexKey(const QString& typed);
};
