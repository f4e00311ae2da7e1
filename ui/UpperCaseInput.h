#pragma once
// Letters typed or pasted into a text field are upper-cased by the Turkish
// rules (i to İ, ı to I, ç ğ ö ş ü, a-z). Only the user's edits are changed;
// text that the program sets is shown as stored.

class QLineEdit;
class QComboBox;

class TUpperCaseInput {
public:
    static void Attach(QLineEdit* edit);
    // The editable line of a drop-down.
    static void Attach(QComboBox* box);
};
