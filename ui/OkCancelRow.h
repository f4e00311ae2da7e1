#pragma once
// The OK and Cancel buttons at the foot of the dialogs.

class QHBoxLayout;
class QRect;
class QPushButton;
class QWidget;

// Makes "Tamam" (object name OkBtn) and "İptal" (CancelBtn) on the form; the
// dialog places them and sets how they take Enter and focus.
void MakeOkCancelButtons(QWidget* form, QPushButton*& ok, QPushButton*& cancel);

// The two as tool-row buttons at fixed places: neither answers Enter nor takes the focus.
void MakeOkCancelButtons(QWidget* form, QPushButton*& ok, QPushButton*& cancel, const QRect& okAt,
                         const QRect& cancelAt);

// Makes the two buttons with "Tamam" the default (so Enter answers it) and
// returns them in a row aligned to the right.
QHBoxLayout* MakeOkCancelRow(QWidget* form, QPushButton*& ok, QPushButton*& cancel);
