#pragma once
// "SINIFLAR": the classes, each with its level chosen by name. "Düzeyler" (F9)
// opens the levels dialog. Closing does not save: the changes stay in memory
// until the next save of all data.

#include "RecordForm.h"

class QPushButton;
class TClssEditForm;
class TLevelForm;

class TClssForm : public TRecordForm {
    Q_OBJECT
public:
    explicit TClssForm(QWidget* parent = nullptr);

    TClssEditForm* ClssEditForm = nullptr;
    TLevelForm* LevelForm = nullptr;
    QPushButton* LevelBtn = nullptr;

    int ClssNo() const { return CurrentNo(); }
    void LevelBtnClick();

protected:
    bool FormKeyDown(QKeyEvent& event) override;
};

// Created once at start (AppForms).
extern TClssForm* ClssForm;
