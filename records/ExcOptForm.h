#pragma once
// "EXCEL" (opened by the student-list import): the row and columns that the student-list import reads. Every
// setting is checked before any is stored; a wrong one leaves all as they were.

#include "BaseForm.h"

class QLineEdit;
class QPushButton;

class TExcOptForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TExcOptForm(QWidget* parent = nullptr);

    QLineEdit* Edit1 = nullptr; // first row
    QLineEdit* Edit2 = nullptr; // number column
    QLineEdit* Edit3 = nullptr; // first-name column
    QLineEdit* Edit4 = nullptr; // surname column
    QLineEdit* Edit5 = nullptr; // sex column

    void OkBtnClick();
    void CancelBtnClick();

protected:
    void FormActivate() override;

private:
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
};
