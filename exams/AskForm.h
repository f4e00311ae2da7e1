#pragma once
// "SINAV SORULARI": the question files of one exam in the exam's paper slots
// 1 to 10. A file is attached to the selected slot, opened with the desktop's
// program for it, or the slot is cleared. Only the paths are stored.

#include "BaseForm.h"
#include "QuietRows.h"
#include "ViewObj.h"

class QPushButton;
class QTableView;

class TAskForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TAskForm(QWidget* parent = nullptr);

    static constexpr int SlotRows = 10; // paper slots shown and edited here

    int exam_no = 0; // set by the caller
    int ask_no = 0;  // the selected slot, 0 until a row is clicked

    TViewObj ask_obj;

    QTableView* AskGrid;
    QPushButton* OptionBtn;    // Yükle
    QPushButton* SpeedButton1; // Aç
    QPushButton* DelBtn;       // Sil
    QPushButton* CloseBtn;     // Kapat

    void AskGridClick();
    void OptionBtnClick();
    void SpeedButton1Click();
    void DelBtnClick();
    void CloseBtnClick();

    // The path held by slot k of the exam, empty when none.
    QString SlotPath(int k) const;

protected:
    void FormActivate() override;

private:
    void AskGridDrawCell(TViewObj& view, QPainter& canvas, int row, int col);
    ExamType* Exam() const;

    TQuietRows rows_;
};
