#pragma once
// "YERLEŞMEYEN ÖĞRENCİLER": the entries of one exam that have no seat. "Git"
// answers 1 with the student of the selected row, so that the workbench can
// jump to that entry.

#include "BaseForm.h"
#include "ViewObj.h"

class QPushButton;
class QTableView;

class TNoPutForm : public TBaseForm {
    Q_OBJECT

public:
    explicit TNoPutForm(QWidget* parent = nullptr);

    int ExamNo = 0;    // set by the caller
    int StudentNo = 0; // student of the selected row, 0 for an empty list

    TViewObj st_obj;
    QTableView* StudentGrid;
    QPushButton* DelBtn;   // "Git"
    QPushButton* CloseBtn; // "Kapat"

    void StudentGridClick();
    void DelBtnClick();
    void CloseBtnClick();

protected:
    void FormActivate() override;
};
