#pragma once
// "EXCELE AKTAR": the commission and invigilators of one exam into a new
// workbook. The invigilator dialog sets exam_no and shows it.

#include "BaseForm.h"
#include "EventLoopRunner.h"

class QPushButton;

class TGozPrnForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TGozPrnForm(QWidget* parent = nullptr);

    int exam_no = 0; // set by the caller

    void ExcelBtnClick();
    void CloseBtnClick();
    bool Exporting() const { return exporting_; }
    // Refused while the workbook is written: the export would go on unseen.
    void reject() override;

private:
    TEventLoopRunner runner_;
    bool exporting_ = false;
    QPushButton* ExcelBtn = nullptr;
    QPushButton* CloseBtn = nullptr;
};

extern TGozPrnForm* GozPrnForm;
