#pragma once
// Letters typed or pasted into a text field are upper-cased by the Turkish
// rules (i to İ, ı to I, ç ğ ö ş ü, a-z). Only the user's edits are changed;
// text that the program sets is shown as stored.
//
// Every field here holds one line: a pasted line break or tab becomes a blank
// and other control characters are dropped (OneLineText), so the field holds
// what it shows.

class QLineEdit;
class QComboBox;

class TUpperCaseInput {
public:
    static void Attach(QLineEdit* edit);
    // The editable line of a drop-down.
    static void Attach(QComboBox* box);
    // Only the one-line cleaning, for fields whose letters are kept as typed.
    static void KeepOneLine(QLineEdit* edit);
};
