/*
 * Builds the unseated-entries dialog: one student grid over st_obj and two buttons that only set
 * the modal result. Each activation refills the grid from the exam named by ExamNo, and StudentNo
 * follows the selected row so the caller can read it after "Git".
 */
#include "NoPutForm.h"

#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>

#include "DialogSeam.h"
#include "GridBuilder.h"
#include "GridRows.h"
#include "SlotGuard.h"

TNoPutForm::TNoPutForm(QWidget* parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("NoPutForm"));
    setWindowTitle(QStringLiteral("YERLEŞMEYEN ÖĞRENCİLER"));
    SetClientSize(432, 385);

    st_obj.SetColumns(ViewKind::Students, StudentHd, {0, 1, 2, 3, 4});
    // The five widths match the five heading columns 0 to 4 chosen for st_obj.
    StudentGrid = MakeGrid(this, st_obj, {"StudentGrid", QRect(5, 5, 422, 320), {25, 35, 130, 60, 110}});
    connect(StudentGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { Guarded(this, [this] { StudentGridClick(); }); });

    DelBtn = new QPushButton(QStringLiteral("Git"), this);
    DelBtn->setObjectName(QStringLiteral("DelBtn"));
    DelBtn->setGeometry(230, 340, 90, 32);
    CloseBtn = new QPushButton(QStringLiteral("Kapat"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    CloseBtn->setGeometry(330, 340, 90, 32);
    // Neither button becomes the default when it takes focus.
    for (QPushButton* b : {DelBtn, CloseBtn}) b->setAutoDefault(false);
    GuardConnect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
    GuardConnect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(); });
}

void TNoPutForm::FormActivate()
{
    // The heading array may have been filled after this form was created.
    st_obj.Headings = StudentHd;
    int n = 0;
    // An ExamNo of 0 or one not in ExamList leaves n at 0, so the grid is empty.
    if (const ExamType* e = ExamNo >= 1 ? ExamList.ByNo(ExamNo) : nullptr) {
        // Stopping at MaxViewRows keeps the 1-based rows of Items, RowVal1 and RowMark in range;
        // entries beyond it are not listed.
        for (int i = 1; i <= e->EntryCount() && n < MaxViewRows; ++i) {
            // Entries whose PT is set are skipped, so only the rest appear.
            if (e->PT(i)) continue;
            ++n;
            st_obj.Items[n] = e->SN(i);
            RowVal1[n] = e->LN(i);
            RowMark[n] = false;
        }
    }
    st_obj.HasRows = n;
    st_obj.Refresh();
    st_obj.SetRow(1);
    // Called directly so StudentNo matches the new list, which gives 0 when the list is empty.
    StudentGridClick();
}

void TNoPutForm::StudentGridClick()
{
    const int row = st_obj.Row();
    StudentNo = (st_obj.HasRows > 0 && row >= 1 && row <= st_obj.HasRows) ? st_obj.Items[row] : 0;
}

// "Git" answers mrOk; the caller then reads StudentNo.
void TNoPutForm::DelBtnClick() { SetModalResult(mrOk); }

void TNoPutForm::CloseBtnClick() { SetModalResult(mrCancel); }
