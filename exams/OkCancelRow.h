#pragma once
// The OK and Cancel buttons at the foot of the small exam dialogs.

class QHBoxLayout;
class QPushButton;
class QWidget;

// Makes "Tamam" (the default button, so Enter answers it) and "İptal" on the
// form and returns them in a row aligned to the right.
QHBoxLayout* MakeOkCancelRow(QWidget* form, QPushButton*& ok, QPushButton*& cancel);
