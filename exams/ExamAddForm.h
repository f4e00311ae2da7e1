#pragma once
// "SINAV EKLE": a new exam with its date (from the calendar), hour and
// description, appended to the exam list on OK.

#include <memory>

#include "BaseForm.h"
#include "DataTypes.h"
#include "ExamObj.h"

class QLineEdit;
class QPushButton;
class QToolButton;
class TExamFieldsPanel;

class TExamAddForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TExamAddForm(QWidget* parent = nullptr);
    ~TExamAddForm() override;

    std::unique_ptr<ExamType> EXM; // the record being made
    TExamObj ex_obj;

    QLineEdit* Edit1; // "Sınav Tarihi", read-only
    QLineEdit* Edit2; // "Sınav Saati"
    QLineEdit* Edit3; // "Açıklama"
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
