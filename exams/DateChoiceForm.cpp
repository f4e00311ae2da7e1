#include "DateChoiceForm.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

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
}

QDate TDateChoiceForm::Date() const { return MonthCalendar1->selectedDate(); }

void TDateChoiceForm::SetDate(const QDate& date) { MonthCalendar1->setSelectedDate(date); }

TDate TDateChoiceForm::ChosenDate() const { return exam_dates::FromQDate(Date()); }

void TDateChoiceForm::OkBtnClick() { SetModalResult(mrOk); }

void TDateChoiceForm::CancelBtnClick() { SetModalResult(mrCancel); }
