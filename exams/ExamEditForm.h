#pragma once
// "SINAV - DÜZELT": the date, hour, description and shown number of one exam,
// written into the exam record on OK. A number that is not a whole number is
// refused with a message before anything is stored.

#include "BaseForm.h"

class QLineEdit;
class QPushButton;
class QToolButton;
class TExamFieldsPanel;

class TExamEditForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TExamEditForm(QWidget* parent = nullptr);

    int ExamNo = 0; // the exam to edit, set by the caller

    QLineEdit* Edit1; // "Sınav Tarihi", read-only
    QLineEdit* Edit2; // "Sınav Saati"
    QLineEdit* Edit3; // "Açıklama"
    QLineEdit* Edit4; // "Sınav No"
    QToolButton* SpeedButton2;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;

    void EditChange();
    void SpeedButton2Click();
    void OkBtnClick();
    void CancelBtnClick();

protected:
    void FormActivate() override;

private:
    TExamFieldsPanel* fields_;
};
