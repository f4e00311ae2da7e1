#pragma once
// "YAZDIR": exports the seating of the exam CurExamNo (ExamExcel.h) to a
// workbook of four sheets: pair-seating rooms, single-seating rooms, the
// notice board and the student counts. The exam print menu sets CurExamNo and
// shows this form modally; it keeps its row height between showings. While an
// export runs, the progress line counts the students still to write and the
// seconds, the window stays responsive and "Aktar" cannot start a second one.

#include <QString>

#include <optional>

#include "BaseForm.h"
#include "EventLoopRunner.h"
#include "SeatingWorkbook.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class TPrintMenuForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TPrintMenuForm(QWidget* parent = nullptr);

    QPushButton* PrnBtn1; // Aktar
    QLabel* Label1;       // Satır Yüksekliği
    QLineEdit* Edit1;     // height of the student rows
    QLabel* StaticText12; // progress line
    QTimer* Timer1;

    int zaman = 0; // timer ticks since the export began

    void PrnBtn1Click();
    void Timer1Timer();
    bool Exporting() const { return exporting_; }

    // The row height of a text, when it is a whole number from 1 to 409.
    static std::optional<int> RowHeightOf(const QString& text);

    void reject() override;

private:
    TSeatingWorkbook writer_;
    TEventLoopRunner runner_;
    bool exporting_ = false;
};

// Created once at start (AppForms) and kept until the end of the run.
extern TPrintMenuForm* PrintMenuForm;
