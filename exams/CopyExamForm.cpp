/*
 * Lists every exam except copy_exam. exam_no follows the selected row and is 0 when the list is
 * empty. "Tamam" calls CopySeatsFromExam with copy_exam as the target and exam_no as the source,
 * then closes with mrOk; "İptal" closes with mrCancel and copies nothing.
 */
#include "CopyExamForm.h"

#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>

#include "DialogSeam.h"
#include "GridBuilder.h"
#include "OkCancelRow.h"
#include "SeatCopy.h"
#include "SlotGuard.h"

TCopyExamForm::TCopyExamForm(QWidget* parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("CopyExamForm"));
    setWindowTitle(QStringLiteral("CopyExamForm"));
    SetClientSize(314, 305);

    ex_obj.SetColumns(ViewKind::Exams, ExamHd, {5, 1, 2, 3, 4});
    ExamGrid = MakeGrid(this, ex_obj, {"ExamGrid", QRect(7, 7, 300, 214), {25, 65, 35, 120, 30}});
    connect(ExamGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { Guarded(this, [this] { ExamGridClick(); }); });

    MakeOkCancelButtons(this, OkBtn, CancelBtn);
    OkBtn->setGeometry(110, 250, 90, 32);
    CancelBtn->setGeometry(210, 250, 90, 32);
    for (QPushButton* b : {OkBtn, CancelBtn}) b->setAutoDefault(false);
    GuardConnect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    GuardConnect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
}

void TCopyExamForm::FormActivate()
{
    ex_obj.Headings = ExamHd;
    ClearViewItems(ex_obj);
    int n = 0;
    for (const ExamType& e : ExamList) {
        // Uses continue rather than break, so once MaxViewRows is reached the remaining exams are
        // skipped without being added.
        if (e.No == copy_exam || n >= MaxViewRows) continue;
        ex_obj.Items[++n] = e.No;
    }
    ex_obj.HasRows = n;
    ex_obj.Refresh();
    // ExamGridClick is called directly after SetRow, so exam_no is set even when no row change is
    // signalled.
    ex_obj.SetRow(1);
    ExamGridClick();
}

void TCopyExamForm::ExamGridClick()
{
    const int row = ex_obj.Row();
    exam_no = (ex_obj.HasRows > 0 && row >= 1 && row <= ex_obj.HasRows) ? ex_obj.Items[row] : 0;
}

void TCopyExamForm::OkBtnClick()
{
    // exam_no is passed as it stands, 0 when no other exam exists.
    CopySeatsFromExam(copy_exam, exam_no);
    SetModalResult(mrOk);
}

void TCopyExamForm::CancelBtnClick() { SetModalResult(mrCancel); }
