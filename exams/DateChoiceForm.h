#pragma once
// "TARİH SEÇ": a month calendar from which the exam dialogs and the exam
// timetable dialog take a date. It starts at the day it was created and keeps
// the date chosen last between showings; the caller may set the date before
// showing it and reads it back after OK. Enter or a double click on a day
// answers OK. However it is answered ("Tamam", Enter in the year box), OK takes
// the day in the month and year shown: a year typed, a month turned to with the
// arrows.

#include <QDate>

#include "BaseForm.h"
#include "DataTypes.h"

class QCalendarWidget;
class QPushButton;
class QSpinBox;

class TDateChoiceForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TDateChoiceForm(QWidget* parent = nullptr);

    QCalendarWidget* MonthCalendar1;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;

    QDate Date() const;
    void SetDate(const QDate& date);
    // The chosen date as a day count.
    TDate ChosenDate() const;

    void OkBtnClick();
    void CancelBtnClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Selects the chosen day in the month shown (its last day when shorter).
    void TakeShownDay();
    // The calendar's own box in which a year is typed.
    QSpinBox* yearBox_ = nullptr;
};

// Created once (at start or first use) and kept until FreeDateChoiceForm.
extern TDateChoiceForm* DateChoiceForm;
TDateChoiceForm& CreateDateChoiceForm();
void FreeDateChoiceForm();
