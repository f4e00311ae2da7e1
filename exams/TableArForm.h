#pragma once
// "SALON DÜZENLE": rows, columns and seats per desk of one room slot's seat
// table of an exam. The program creates it with its other windows; no command
// opens it. Rows and columns take 1 to 20, seats per desk 1 or 2.

#include "BaseForm.h"

class QLineEdit;
class QPushButton;

class TTableArForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TTableArForm(QWidget* parent = nullptr);

    QLineEdit* Edit1; // rows (Y)
    QLineEdit* Edit2; // columns (X)
    QLineEdit* Edit3; // seats per desk (B)
    QPushButton* OkBtn;
    QPushButton* CancelBtn;

    int ExamNo = 0;
    int Ro = 0; // the room slot

    void OkBtnClick();

protected:
    void FormActivate() override;

private:
    void CheckOk();
};

extern TTableArForm* TableArForm;
