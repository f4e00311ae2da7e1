#include "DateChoiceForm.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

#include "DialogSeam.h"
#include "ExamDates.h"
#include "ExamFormOwner.h"
#include "OkCancelRow.h"
#include "SlotGuard.h"

TDateChoiceForm* DateChoiceForm = nullptr;

namespace {
TFormOwner<TDateChoiceForm>& Owner()
{
    static TFormOwner<TDateChoiceForm> form;
    return form;
}
} // namespace

TDateChoiceForm& CreateDateChoiceForm() { return CreateOwnedForm(Owner(), DateChoiceForm); }
void FreeDateChoiceForm() { FreeOwnedForm(Owner(), DateChoiceForm); }

TDateChoiceForm::TDateChoiceForm(QWidget* parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("DateChoiceForm"));
    setWindowTitle(QStringLiteral("TARİH SEÇ"));

    MonthCalendar1 = new QCalendarWidget(this);
    MonthCalendar1->setObjectName(QStringLiteral("MonthCalendar1"));
    MonthCalendar1->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    MonthCalendar1->setFirstDayOfWeek(Qt::Monday);
    MonthCalendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    MonthCalendar1->setGridVisible(true);
    MonthCalendar1->setSelectedDate(QDate::currentDate());

    QHBoxLayout* buttons = MakeOkCancelRow(this, OkBtn, CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MonthCalendar1);
    layout->addLayout(buttons);
    SetClientSize(300, 250);

    GuardConnect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    GuardConnect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    // Enter or a double click on a day takes it, as "Tamam" does.
    GuardConnect(MonthCalendar1, &QCalendarWidget::activated, this, [this] { OkBtnClick(); });
    // Enter in the year box would reach the dialog as a press of "Tamam" with the
    // date chosen before the year was typed; it takes the year first.
    yearBox_ = MonthCalendar1->findChild<QSpinBox*>(QStringLiteral("qt_calendar_yearedit"));
    if (yearBox_ != nullptr) yearBox_->installEventFilter(this);
}

bool TDateChoiceForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != yearBox_ || event->type() != QEvent::KeyPress) return TBaseForm::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return TBaseForm::eventFilter(watched, event);
    Guarded(this, [&] {
        // The box handles the key as it always does (the calendar turns to the year
        // typed and closes the box); only the press no longer reaches "Tamam" unseen.
        static_cast<QObject*>(yearBox_)->event(event);
        OkBtnClick();
    });
    return true;
}

void TDateChoiceForm::TakeShownDay()
{
    // A year still being typed counts as confirmed, as Enter in its box confirms it.
    if (yearBox_ != nullptr && yearBox_->isVisible()) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        static_cast<QObject*>(yearBox_)->event(&enter);
    }
    // The month turned to with the arrows or the year box is the one the user sees:
    // the chosen day in it, the month's last day when it is shorter.
    const QDate chosen = Date();
    const QDate month(MonthCalendar1->yearShown(), MonthCalendar1->monthShown(), 1);
    if (chosen.isValid() && month.isValid())
        MonthCalendar1->setSelectedDate(
            QDate(month.year(), month.month(), std::min(chosen.day(), month.daysInMonth())));
}

QDate TDateChoiceForm::Date() const { return MonthCalendar1->selectedDate(); }

void TDateChoiceForm::SetDate(const QDate& date) { MonthCalendar1->setSelectedDate(date); }

TDate TDateChoiceForm::ChosenDate() const { return exam_dates::FromQDate(Date()); }

void TDateChoiceForm::OkBtnClick()
{
    TakeShownDay();
    SetModalResult(mrOk);
}

void TDateChoiceForm::CancelBtnClick() { SetModalResult(mrCancel); }
