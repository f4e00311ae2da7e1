#pragma once
// The push buttons of the dialogs' tool rows.

#include <QRect>

class QPushButton;
class QString;
class QWidget;

// A named button that never answers Enter and never takes the focus from the
// grids; an empty rect leaves its place to a layout.
QPushButton* MakeFormButton(QWidget* form, const char* name, const QString& text, const QRect& geometry = QRect());
