#pragma once
// "EKSİK ÖĞRENCİLERİ EKLE": brings the ticked exams up to date after students
// or lesson assignments were added. For every ticked exam, each assignment
// whose class and lesson the exam already holds becomes an (unplaced) entry,
// unless its student already has one. At activation the exams of today and
// later are ticked. Nothing is saved here.

#include "BaseForm.h"
#include "QuietRows.h"
#include "DataTypes.h"
#include "ViewObj.h"

class QPushButton;
class QTableView;

class TExStUpForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TExStUpForm(QWidget* parent = nullptr);

    int exam_no = 0; // the exam of the selected row
    TViewObj ex_obj; // Items2: 1 ticked, 0 not

    QTableView* ExamGrid;
    QPushButton* OkBtn;        // Tamam
    QPushButton* CancelBtn;    // İptal
    QPushButton* SpeedButton1; // Tümü
    QPushButton* SpeedButton2; // Hiçbiri
    QPushButton* SpeedButton3; // Bugünden Sonraki Sınavlar

    void ExamGridClick();
    // Toggles the tick of the row.
    void ExamGridDblClick(int row);
    void OkBtnClick();
    void CancelBtnClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();

    // Whether the row of the exam is ticked; false when the exam is not listed.
    bool Ticked(int examNo) const;

protected:
    void FormActivate() override;

private:
    void SetTicks(int tick);
    void Repaint();
    TQuietRows rows_;
};

// Created once (at start or first use) and kept until FreeExStUpForm.
extern TExStUpForm* ExStUpForm;
TExStUpForm& CreateExStUpForm();
void FreeExStUpForm();

// Shows the dialog modally (created at first use) and returns its ModalResult:
// 1 after "Tamam" (entries may have been added to the ticked exams), 2 otherwise.
int ShowExStUpForm();
