/*
 * Runs the dialog that adds missing students to exams. FormActivate lists every exam, up to
 * MaxViewRows, in ex_obj: Items holds the exam number and Items2 its tick flag. It then ticks rows
 * by date through SpeedButton3Click. The tick buttons and the double click only rewrite Items2 and
 * repaint. OkBtnClick walks the ticked rows, asks GenObj to add the fitting assignments to each
 * exam, and shows one warning if a full exam still left a fitting assignment out. The single
 * instance lives in a function-local owner and is reached through CreateExStUpForm or the
 * ExStUpForm pointer.
 */
#include "ExStUpForm.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>

#include <cmath>
#include <vector>

#include "DialogSeam.h"
#include "ExamDates.h"
#include "ExamFormOwner.h"
#include "ExamTexts.h"
#include "FormButton.h"
#include "GenObj.h"
#include "GridBuilder.h"
#include "OkCancelRow.h"
#include "SlotGuard.h"
#include "WarningForm.h"

TExStUpForm* ExStUpForm = nullptr;

namespace {

TFormOwner<TExStUpForm>& Owner()
{
    // Being a function-local static, the owner is built on the first call rather than at program
    // start.
    static TFormOwner<TExStUpForm> form;
    return form;
}

// Some assignment that fits the exam still has no entry there (the exam is full).
bool FittingLeftOut(int examNo)
{
    // Scans the whole CommonList for this exam, so OkBtnClick calls it only for exams that have
    // reached MaxEntries.
    for (const CommonType& c : CommonList)
        if (GenObj.CommonFitsExam(examNo, c.No) && GenObj.ExamLacksStudent(examNo, c.st, c.le)) return true;
    return false;
}

} // namespace

TExStUpForm& CreateExStUpForm() { return CreateOwnedForm(Owner(), ExStUpForm); }
void FreeExStUpForm() { FreeOwnedForm(Owner(), ExStUpForm); }

int ShowExStUpForm() { return ShowModal(CreateExStUpForm()); }

TExStUpForm::TExStUpForm(QWidget* parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("ExStUpForm"));
    setWindowTitle(QStringLiteral("EKSİK ÖĞRENCİLERİ EKLE"));
    SetClientSize(420, 420);
    FillSilver();

    ExamGrid = MakeGrid(this, ex_obj, {"ExamGrid", QRect(5, 5, 410, 330), {30, 70, 40, 150, 40, 40}});
    // Row changes in the grid run ExamGridClick, so exam_no follows the selected row.
    rows_.OnRowChange(this, ExamGrid, &TExStUpForm::ExamGridClick);
    // The model index row is zero-based while ex_obj rows start at 1, hence the +1 in the handler.
    connect(ExamGrid, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { Guarded(this, [&] { ExamGridDblClick(index.row() + 1); }); });

    const auto makeButton = [this](const char* name, const QString& text, int x, int y, int w) {
        return MakeFormButton(this, name, text, QRect(x, y, w, 30));
    };
    SpeedButton1 = makeButton("SpeedButton1", QStringLiteral("Tümü"), 5, 343, 80);
    SpeedButton2 = makeButton("SpeedButton2", QStringLiteral("Hiçbiri"), 90, 343, 80);
    SpeedButton3 = makeButton("SpeedButton3", QStringLiteral("Bugünden Sonraki Sınavlar"), 175, 343, 240);
    MakeOkCancelButtons(this, OkBtn, CancelBtn, QRect(245, 383, 80, 30), QRect(335, 383, 80, 30));
    GuardConnect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    GuardConnect(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    GuardConnect(SpeedButton3, &QPushButton::clicked, this, [this] { SpeedButton3Click(); });
    GuardConnect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    GuardConnect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
}

void TExStUpForm::FormActivate()
{
    ex_obj.SetColumns(ViewKind::Exams, ExamHd, {5, 1, 2, 3, 4, 8});
    int n = 0;
    ClearViewItems(ex_obj);
    for (const ExamType& e : ExamList) {
        // Exams beyond MaxViewRows are not listed, so they can never be ticked and OkBtnClick
        // never adds to them.
        if (n >= MaxViewRows) break;
        ++n;
        ex_obj.Items[n] = e.No;
        // Every exam starts ticked here, but SpeedButton3Click at the end of activation rewrites
        // every tick by date.
        ex_obj.Items2[n] = 1;
    }
    ex_obj.HasRows = n;
    // After the refresh and row 1 run inside Quietly, ExamGridClick is called explicitly so
    // exam_no matches row 1.
    rows_.Quietly([this] {
        ex_obj.Refresh();
        ex_obj.SetRow(1);
    });
    ExamGridClick();
    SpeedButton3Click();
}

void TExStUpForm::Repaint() { ex_obj.Repaint(); }

void TExStUpForm::ExamGridClick()
{
    const int row = ex_obj.Row();
    // exam_no is 0 when the list is empty or the current row lies outside 1..HasRows.
    exam_no = (ex_obj.HasRows > 0 && row >= 1 && row <= ex_obj.HasRows) ? ex_obj.Items[row] : 0;
}

void TExStUpForm::ExamGridDblClick(int row)
{
    if (ex_obj.HasRows == 0 || row < 1 || row > ex_obj.HasRows) return;
    // Any nonzero tick becomes 0 and 0 becomes 1.
    ex_obj.Items2[row] = ex_obj.Items2[row] != 0 ? 0 : 1;
    Repaint();
}

void TExStUpForm::SetTicks(int tick)
{
    for (int row = 1; row <= ex_obj.HasRows; ++row) ex_obj.Items2[row] = tick;
    Repaint();
}

void TExStUpForm::SpeedButton1Click() { SetTicks(1); }

void TExStUpForm::SpeedButton2Click() { SetTicks(0); }

void TExStUpForm::SpeedButton3Click()
{
    const TDate today = exam_dates::Today();
    for (int row = 1; row <= ex_obj.HasRows; ++row) {
        const ExamType* e = ExamList.ByNo(ex_obj.Items[row]);
        // std::floor drops the time of day, so an exam later today still counts: ExDate = today +
        // 0.75 floors to today, which is >= today, so the row is ticked. A row whose exam is no
        // longer found is unticked.
        ex_obj.Items2[row] = (e != nullptr && std::floor(e->ExDate) >= today) ? 1 : 0;
    }
    Repaint();
}

bool TExStUpForm::Ticked(int examNo) const
{
    for (int row = 1; row <= ex_obj.HasRows; ++row)
        if (ex_obj.Items[row] == examNo) return ex_obj.Items2[row] != 0;
    return false;
}

void TExStUpForm::OkBtnClick()
{
    bool leftOut = false;
    for (int row = 1; row <= ex_obj.HasRows; ++row) {
        const int examNo = ex_obj.Items[row];
        // Unticked rows and exams deleted since activation are skipped; this check is what keeps
        // the dereference of e below from meeting null.
        if (ex_obj.Items2[row] == 0 || ExamList.ByNo(examNo) == nullptr) continue;
        GenObj.AddFittingCommonsToExam(examNo);
        const ExamType* e = ExamList.ByNo(examNo);
        // The count is read after the adding, so the CommonList scan runs only for exams that are
        // now full. leftOut gathers over all exams, so at most one warning is shown.
        if (e->EntryCount() >= MaxEntries && FittingLeftOut(examNo)) leftOut = true;
    }
    if (leftOut) ShowWarning(exam_texts::SomeEntriesNotAdded());
    // OK is answered even after the warning; the entries already added stay.
    SetModalResult(mrOk);
}

void TExStUpForm::CancelBtnClick() { SetModalResult(mrCancel); }
