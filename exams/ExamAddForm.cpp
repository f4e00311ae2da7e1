/*
 * Builds the add-exam dialog on a shared TExamFieldsPanel and keeps the panel's edits and calendar
 * button as its own members. Each activation clears the three fields and disables OK until all
 * three hold text. OkBtnClick parses the date, takes a fresh record from ex_obj.InitRec, fills it
 * and appends it with ex_obj.Add.
 */
#include "ExamAddForm.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "DateChoiceForm.h"
#include "DialogSeam.h"
#include "ExamDates.h"
#include "ExamFieldsPanel.h"
#include "ExamTexts.h"
#include "SlotGuard.h"
#include "UpperCaseInput.h"
#include "WarningForm.h"

TExamAddForm::TExamAddForm(QWidget* parent) : TBaseForm(parent), EXM(std::make_unique<ExamType>())
{
    setObjectName(QStringLiteral("ExamAddForm"));
    setWindowTitle(QStringLiteral("SINAV EKLE"));

    fields_ = new TExamFieldsPanel(this);
    Edit1 = fields_->Edit1;
    Edit2 = fields_->Edit2;
    Edit3 = fields_->Edit3;
    SpeedButton2 = fields_->SpeedButton2;
    TUpperCaseInput::Attach(Edit2);
    TUpperCaseInput::Attach(Edit3);

    fields_->LayOutDialog(OkBtn, CancelBtn);
    SetClientSize(380, 170);

    for (QLineEdit* e : {Edit1, Edit2, Edit3}) GuardConnect(e, &QLineEdit::textChanged, this, [this] { EditChange(); });
    GuardConnect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    GuardConnect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    GuardConnect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
}

TExamAddForm::~TExamAddForm() = default;

void TExamAddForm::FormActivate()
{
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    Edit1->setFocus();
    // EditChange re-enables OK only once date, hour and description are all non-empty.
    OkBtn->setEnabled(false);
}

void TExamAddForm::EditChange() { OkBtn->setEnabled(fields_->Complete()); }

void TExamAddForm::SpeedButton2Click()
{
    TDateChoiceForm& calendar = CreateDateChoiceForm();
    // The calendar is reset to today on every opening, unlike the edit dialog, which keeps the
    // date chosen last.
    calendar.SetDate(QDate::currentDate());
    if (ShowModal(calendar) == mrOk) Edit1->setText(exam_dates::DateText(calendar.ChosenDate()));
}

void TExamAddForm::OkBtnClick()
{
    if (!fields_->Complete()) return;
    const auto date = exam_dates::ParseDateText(Edit1->text());
    if (!date) return; // filled only from the calendar
    // Full is checked before InitRec, so no record is started when the exam list has no room.
    if (ex_obj.Full()) {
        ShowWarning(exam_texts::ExamsFull());
        return;
    }
    ex_obj.InitRec(*EXM);
    // InitRec leaves No at 0 when no exam number is left; then nothing is added and the dialog
    // stays open.
    if (EXM->No == 0) {
        ShowWarning(exam_texts::NoExamNumberLeft());
        return;
    }
    EXM->ExDate = *date;
    EXM->ExHour.Set(Edit2->text().toStdString());
    EXM->ExImp.Set(Edit3->text().toStdString());
    // EXM is the same record object for every add, and Add receives it only after every field has
    // been set.
    ex_obj.Add(*EXM);
    SetModalResult(mrOk);
}

void TExamAddForm::CancelBtnClick() { SetModalResult(mrCancel); }
