#pragma once
// "DOSYA BAKIMI": the repair of every exam's seat map, or the deletion of a
// whole group of data of the current data set, then all data saved. Every
// deletion asks first. The options file and the list of data sets are never
// changed. Answers 1 when something was done (the main window reloads).

#include "BaseForm.h"

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;

class TMaintenanceForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TMaintenanceForm(QWidget* parent = nullptr);

    QGroupBox* RadioGroup1;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;

    // The item chosen, 0..4 in the order shown; -1 when none.
    int ItemIndex() const;
    void SetItemIndex(int index);
    QRadioButton* Item(int index) const;

    void OkBtnClick();

protected:
    void FormActivate() override;

private:
    QButtonGroup* items_;
};

extern TMaintenanceForm* MaintenanceForm;
