#pragma once
// "DÜZEYLER": the class levels, opened from the classes dialog. The grid's
// pop-up menu sets the colour of the selected level.

#include "RecordForm.h"

class QAction;
class QMenu;
class TLevelEditForm;

class TLevelForm : public TRecordForm {
    Q_OBJECT
public:
    explicit TLevelForm(QWidget* parent = nullptr);

    TLevelEditForm* LevelEditForm = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Siyah1 = nullptr; // "Siyah", 1
    QAction* Krmz1 = nullptr;  // "Kırmızı", 3
    QAction* Yeil1 = nullptr;  // "Yeşil", 10
    QAction* Mavi1 = nullptr;  // "Mavi", 5
    QAction* Sar1 = nullptr;   // "Sarı", 6

    int LevelNo() const { return CurrentNo(); }
    // The selected level's colour code; nothing while no level is selected.
    void SetColor(int code);
};
