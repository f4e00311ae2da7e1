#pragma once
// A box or radio button that shows a value the user does not type or choose
// there (a date the calendar fills, a file a "Bul" button fills, a stored
// setting): it takes no typing or clicks, the visual style draws it as such
// (grey ground, dark text: its readOnly property), and its tooltip says where
// the value comes from. A key typed into such a box shows that tooltip at the
// box, so that the typing is not dropped unseen.

#include <QString>

class QAbstractButton;
class QLineEdit;

void ShowValueOnly(QLineEdit& box, const QString& filledBy);
// The tooltip of a radio button that takes no clicks belongs on its group: the
// pointer reaches the group through it.
void ShowValueOnly(QAbstractButton& choice);
