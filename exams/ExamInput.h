#pragma once
// Small input helpers of the exam dialogs.

class QLineEdit;

// Letters the user types or pastes into the edit are upper-cased by the Turkish
// rules (i to İ, ı to I, ç ğ ö ş ü, a-z); text set by the program stays as it is.
void AttachTurkishUpCase(QLineEdit* edit);
