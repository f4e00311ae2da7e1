#pragma once
// Letters typed or pasted into a text field are upper-cased by the Turkish
// rules (i to İ, ı to I, ç ğ ö ş ü, a-z). Only the user's edits are changed;
// text that the program sets is shown as stored.
//
// Every field here holds one line: a pasted line break or tab becomes a blank
// and other control characters are dropped (OneLineText), so the field holds
// what it shows. TBaseForm keeps every line edit of a dialog to one line when
// the dialog is shown, so a new field cannot forget it.

class QLineEdit;
class QComboBox;
class QWidget;

class TUpperCaseInput {
public:
    static void Attach(QLineEdit* edit);
    // The editable line of a drop-down.
    static void Attach(QComboBox* box);
    // Only the one-line cleaning, for fields whose letters are kept as typed.
    static void KeepOneLine(QLineEdit* edit);
    // KeepOneLine on every line edit inside the widget that is not cleaned yet
    // (spin boxes keep their own checks).
    static void KeepAllOneLine(QWidget& widget);
    // The edit's user edits are cleaned by one of the above.
    static bool Cleaned(const QLineEdit& edit);
};
