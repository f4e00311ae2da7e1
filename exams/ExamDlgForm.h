#pragma once
// "ExamDlgForm": a picker of one exam from the list of all exams. The program
// creates it with its other windows; no command opens it.

#include "BaseForm.h"
#include "ViewObj.h"

class QLineEdit;
class QPushButton;
class QTableView;

class TExamDlgForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TExamDlgForm(QWidget* parent = nullptr);

    QLineEdit* Edit1;
    QTableView* ExamGrid;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;

    // The chosen exam; 0 when the list is empty.
    int ExamNo = 0;
    TViewObj& View() { return ex_obj; }

    void ExamGridClick();

protected:
    void FormActivate() override;

private:
    TViewObj ex_obj;
};

extern TExamDlgForm* ExamDlgForm;
