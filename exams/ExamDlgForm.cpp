/*
 * Lays out a read-only date field, a grid of all exams and OK/Cancel buttons. FormActivate fills
 * ex_obj with each exam's number, up to MaxViewRows, selects row 1 and stores that row's exam in
 * ExamNo. Every later change of the current row updates ExamNo again. OK and Cancel only set the
 * modal result, and the caller reads ExamNo afterwards.
 */
#include "ExamDlgForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "DialogSeam.h"
#include "ExamViews.h"
#include "GridBuilder.h"
#include "GridSetup.h"
#include "OkCancelRow.h"
#include "SlotGuard.h"
#include "WinColor.h"

TExamDlgForm* ExamDlgForm = nullptr;

TExamDlgForm::TExamDlgForm(QWidget* parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("ExamDlgForm"));
    setWindowTitle(QStringLiteral("ExamDlgForm"));
    SetClientSize(451, 462);

    auto* label = new QLabel(QStringLiteral("Sınav Tarihi"), this);
    label->setGeometry(6, 12, 80, 20);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(88, 10, 110, 24);
    // Edit1 is read-only and nothing in this file writes to it.
    Edit1->setReadOnly(true);
    Edit1->setMaxLength(30);
    QPalette ep = Edit1->palette();
    ep.setColor(QPalette::Base, WinColor(clMoneyGreen));
    Edit1->setPalette(ep);
    auto* after = new QLabel(QStringLiteral("( Bu Tarihten Sonraki Sınavlar )"), this);
    after->setGeometry(206, 12, 240, 20);

    // Only the kind is set before the grid is built; the columns are set at each activation.
    ex_obj.Kind = ViewKind::Exams;
    ExamGrid = MakeGrid(this, ex_obj, {"ExamGrid", QRect(6, 42, 439, 363), {25, 65, 35, 125, 30}});

    MakeOkCancelButtons(this, OkBtn, CancelBtn);
    OkBtn->setGeometry(246, 420, 92, 32);
    CancelBtn->setGeometry(350, 420, 92, 32);
    GuardConnect(OkBtn, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    GuardConnect(CancelBtn, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    // The grid's selection model is wired directly to ExamGridClick. FormActivate also calls
    // ExamGridClick explicitly, so ExamNo is set even when no row change is signalled.
    connect(ExamGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { Guarded(this, [this] { ExamGridClick(); }); });
}

void TExamDlgForm::FormActivate()
{
    // Row number, date, hour, description, entries.
    ex_obj.SetColumns(ViewKind::Exams, ExamHd, {0, 1, 2, 3, 4});
    ClearViewItems(ex_obj);
    int n = 0;
    for (const ExamType& e : ExamList) {
        if (n >= MaxViewRows) break;
        // Items is 1-based; the pre-increment writes the first exam to row 1.
        ex_obj.Items[++n] = e.No;
    }
    ex_obj.HasRows = n;
    ex_obj.Refresh();
    ex_obj.SetRow(1);
    ExamGridClick();
}

void TExamDlgForm::ExamGridClick() { ExamNo = SelectedNo(ex_obj); }
