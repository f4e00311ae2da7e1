#pragma once
// Copies the seating of another exam, chosen in the list, into the exam
// `copy_exam` (CopySeatsFromExam): same slot, row and column for every entry
// whose student sits in the chosen exam.

#include "BaseForm.h"
#include "ViewObj.h"

class QPushButton;
class QTableView;

class TCopyExamForm : public TBaseForm {
    Q_OBJECT

public:
    explicit TCopyExamForm(QWidget* parent = nullptr);

    int copy_exam = 0; // the exam that receives the seating, set by the caller
    int exam_no = 0;   // the exam chosen as the source, 0 for an empty list

    TViewObj ex_obj;
    QTableView* ExamGrid;
    QPushButton* OkBtn;     // "Tamam"
    QPushButton* CancelBtn; // "İptal"

    void ExamGridClick();
    void OkBtnClick();
    void CancelBtnClick();

protected:
    void FormActivate() override;
};
