/*
 * Builds the edit dialog on the shared fields panel plus a fourth "Sınav No" edit. FormActivate
 * loads the record named by ExamNo into the four edits, leaving them blank when no such exam
 * exists, and sets OK from Complete. OkBtnClick finds the record again, parses the date and the
 * number, and writes all four fields only after both have been read.
 */
#include "ExamEditForm.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <stdexcept>

#include "DataTypes.h"
#include "DateChoiceForm.h"
#include "DialogSeam.h"
#include "ExamDates.h"
#include "ExamFieldsPanel.h"
#include "ExamTexts.h"
#include "Functions.h"
#include "SlotGuard.h"
#include "UpperCaseInput.h"
#include "WarningForm.h"

TExamEditForm::TExamEditForm(QWidget* parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("ExamEditForm"));
    setWindowTitle(QStringLiteral("SINAV - DÜZELT"));

    fields_ = new TExamFieldsPanel(this);
    Edit1 = fields_->Edit1;
    Edit2 = fields_->Edit2;
    Edit3 = fields_->Edit3;
    // AddEdit places the number as the fourth row, under the description.
    Edit4 = fields_->AddEdit(QStringLiteral("Sınav No"), "Edit4", 12);
    SpeedButton2 = fields_->SpeedButton2;
    TUpperCaseInput::Attach(Edit3); // the hour and the number are taken as typed

    fields_->LayOutDialog(OkBtn, CancelBtn);
    SetClientSize(380, 205);

    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4})
        GuardConnect(e, &QLineEdit::textChanged, this, [this] { EditChange(); });
    GuardConnect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    GuardConnect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    GuardConnect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
}

void TExamEditForm::FormActivate()
{
    const ExamType* e = ExamList.ByNo(ExamNo);
    // A stored text longer than what may be typed is shown whole, so OK never cuts it.
    const auto show = [](QLineEdit* edit, const QString& text, int maxLength) {
        // The limit is raised only for a longer stored text. A 60-character description under a
        // limit of 50 gets a limit of 60, so it shows whole and is written back whole; a shorter
        // text keeps the limit of 50.
        edit->setMaxLength(std::max(maxLength, static_cast<int>(text.size())));
        edit->setText(text);
    };
    show(Edit1, e != nullptr ? exam_dates::DateText(e->ExDate) : QString(), 30);
    show(Edit2, e != nullptr ? QString::fromStdString(e->ExHour.Get()) : QString(), 12);
    show(Edit3, e != nullptr ? QString::fromStdString(e->ExImp.Get()) : QString(), 50);
    show(Edit4, e != nullptr ? QString::fromStdString(IntToStrBlank(e->Id)) : QString(), 12);
    Edit1->setFocus();
    // Called directly, so OK's state matches the loaded text even when setText emitted no change.
    EditChange();
}

void TExamEditForm::EditChange() { OkBtn->setEnabled(fields_->Complete()); }

void TExamEditForm::SpeedButton2Click()
{
    // The calendar shows the date chosen there last.
    TDateChoiceForm& calendar = CreateDateChoiceForm();
    // ChosenDate is read only after OK, so a cancelled calendar leaves Edit1 as it was.
    if (ShowModal(calendar) == mrOk) Edit1->setText(exam_dates::DateText(calendar.ChosenDate()));
}

void TExamEditForm::OkBtnClick()
{
    ExamType* e = ExamList.ByNo(ExamNo);
    // The record is looked up again here; if the exam is gone or a field is empty, nothing is
    // written and the dialog stays open.
    if (e == nullptr || !fields_->Complete()) return;
    const auto date = exam_dates::ParseDateText(Edit1->text());
    if (!date) return; // filled only from the calendar
    int id = 0;
    try {
        // Only std::invalid_argument is caught here; any other exception from the conversion
        // leaves this method.
        id = StrToIntZero(Edit4->text().toStdString());
    } catch (const std::invalid_argument&) {
        // Checked before anything is stored, so the record is never half edited.
        ShowWarning(exam_texts::ExamNumberInvalid());
        Edit4->setFocus();
        return;
    }
    e->ExDate = *date;
    e->ExHour.Set(Edit2->text().toStdString());
    e->ExImp.Set(Edit3->text().toStdString());
    e->Id = id;
    SetModalResult(mrOk);
}

void TExamEditForm::CancelBtnClick() { SetModalResult(mrCancel); }
