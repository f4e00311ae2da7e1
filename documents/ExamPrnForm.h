#pragma once
// "SINAV ÇARŞAFI": the exam timetable of a date range written into a new
// workbook. Opened from the exam list's "Yazdır" after all data is saved.
// The calendar buttons use the date choice dialog of the exam layer, which
// the start-up code hands in through SetDateChooser.

#include <QString>

#include <functional>
#include <optional>

#include "BaseForm.h"
#include "DataTypes.h"
#include "EventLoopRunner.h"
#include "ExamTimetable.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TExamPrnForm : public TBaseForm {
    Q_OBJECT
public:
    // Shows a calendar starting at the given day; the chosen day, or nothing when cancelled.
    using TDateChooser = std::function<std::optional<TDate>(TDate start)>;
    static void SetDateChooser(TDateChooser chooser);

    explicit TExamPrnForm(QWidget* parent = nullptr);

    QLabel* Label1;            // Başlangıç Tarihi
    QLabel* Label2;            // Bitiş Tarihi
    QLineEdit* Edit1;          // start date
    QLineEdit* Edit2;          // end date
    QToolButton* SpeedButton2; // calendar of the start date
    QToolButton* SpeedButton1; // calendar of the end date
    QPushButton* ExcelBtn;     // Excel'e Aktar
    QPushButton* CloseBtn;     // Kapat

    TDate dt1() const { return timetable_.dt1; }
    TDate dt2() const { return timetable_.dt2; }

    void SpeedButton2Click();
    void SpeedButton1Click();
    void ExcelBtnClick();
    void CloseBtnClick();

    // "dd.MM.yyyy" to a day; throws with a Turkish message for any other text.
    static TDate ReadDate(const QString& text);
    bool Exporting() const { return exporting_; }
    // Refused while the workbook is written: the export would go on unseen.
    void reject() override;

protected:
    void FormActivate() override;

private:
    void ChooseInto(QLineEdit* edit, TDate start);
    TExamTimetable timetable_;
    TEventLoopRunner runner_;
    bool exporting_ = false;
};

// Created once at start (AppForms) and kept until the end of the run.
extern TExamPrnForm* ExamPrnForm;
