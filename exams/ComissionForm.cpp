/*
 * Fills three grids: all teachers, the exam's commission members each with a lesson, and the
 * exam's distinct lessons. teacher_no, co_no and lessonno hold the selections and are set by the
 * row-change handlers. A double-click on a teacher adds him through GenObj. A double-click on a
 * lesson writes it to the selected member's CL. "Sil" removes the selected member through GenObj
 * after AskWarning. After each change the affected grids are rebuilt and their selections read
 * again, and FormActivate fills each list, selects row 1 and reads it in the same way.
 */
#include "ComissionForm.h"

#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <vector>

#include "DataTypes.h"
#include "DialogSeam.h"
#include "ExamViews.h"
#include "GridBuilder.h"
#include "Functions.h"
#include "GenObj.h"
#include "SlotGuard.h"
#include "WarningForm.h"

TComissionForm::TComissionForm(QWidget* parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("ComissionForm"));
    setWindowTitle(QStringLiteral("SINAV KOMİSYONU"));
    SetClientSize(820, 450);
    FillSilver();

    AddGridColumns(this, 28, 370,
                   {{te_obj, TeacherGrid, "TeacherGrid", "ÖĞRETMENLER", 5, 295, {30, 100, 140}},
                    {co_obj, CoGrid, "CoGrid", "SINAV KOMİSYONU", 305, 295, {30, 100, 140}},
                    {le_obj, LessonGrid, "LessonGrid", nullptr, 605, 210, {180}}});
    rows_.OnRowChange(this, TeacherGrid, &TComissionForm::TeacherGridClick);
    rows_.OnRowChange(this, CoGrid, &TComissionForm::CoGridClick);
    rows_.OnRowChange(this, LessonGrid, &TComissionForm::LessonGridClick);
    connect(TeacherGrid, &QAbstractItemView::doubleClicked, this,
            [this] { Guarded(this, [this] { TeacherGridDblClick(); }); });
    connect(LessonGrid, &QAbstractItemView::doubleClicked, this,
            [this] { Guarded(this, [this] { LessonGridDblClick(); }); });

    DelBtn = new QPushButton(QStringLiteral("Sil"), this);
    DelBtn->setObjectName(QStringLiteral("DelBtn"));
    DelBtn->setGeometry(620, 408, 90, 32);
    CloseBtn = new QPushButton(QStringLiteral("Kapat"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    CloseBtn->setGeometry(720, 408, 90, 32);
    // Without auto-default, Enter pressed in a grid does not press "Sil" or "Kapat".
    for (QPushButton* b : {DelBtn, CloseBtn}) b->setAutoDefault(false);
    GuardConnect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
    // Closing returns mrCancel, but changes already made to the exam record stay.
    GuardConnect(CloseBtn, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

void TComissionForm::FormActivate()
{
    InitViews();
    FillTeachers();
    // The click handler is called directly after selecting row 1, so the field is set even when
    // selecting the row signals no change.
    rows_.SelectRow(te_obj, 1);
    TeacherGridClick();
    FillLessons();
    rows_.SelectRow(le_obj, 1);
    LessonGridClick();
    FillMembers();
    rows_.SelectRow(co_obj, 1);
    CoGridClick();
}

void TComissionForm::InitViews()
{
    te_obj.SetColumns(ViewKind::Teachers, TeacherHd, {0, 3, 1});
    co_obj.SetColumns(ViewKind::Teachers, TeacherHd, {0, 1, 4});
    // Column 4 of the member grid is shown without a heading.
    co_obj.Headings[4].clear();
    le_obj.SetColumns(ViewKind::Lessons, LessonHd, {1});
    le_obj.Headings[1] = "Dersin Adı";
}

void TComissionForm::FillTeachers()
{
    int n = 0;
    for (const TeacherType& t : TeacherList) {
        if (n >= MaxViewRows) break;
        te_obj.Items[++n] = t.No;
    }
    te_obj.HasRows = n;
    rows_.RefreshKeepRow(te_obj);
}

void TComissionForm::FillLessons()
{
    // The exam's lessons, each once, in the order of its entries.
    std::vector<int> lessons;
    if (const ExamType* e = ExamList.ByNo(exam_no)) {
        // Example: entries with lessons 4, 4, 7, 4 give the list 4, 7. The linear find makes this
        // quadratic in the number of distinct lessons.
        for (int i = 1; i <= e->EntryCount(); ++i)
            if (std::find(lessons.begin(), lessons.end(), e->LN(i)) == lessons.end()) lessons.push_back(e->LN(i));
    }
    int n = 0;
    for (int no : lessons) {
        if (n >= MaxViewRows) break;
        le_obj.Items[++n] = no;
    }
    le_obj.HasRows = n;
    rows_.RefreshKeepRow(le_obj);
}

void TComissionForm::FillMembers()
{
    int n = 0;
    if (const ExamType* e = ExamList.ByNo(exam_no)) {
        // Row m is member m, and Items2 holds that member's lesson CL(m).
        for (int m = 1; m <= e->MemberCount() && n < MaxViewRows; ++m) {
            ++n;
            co_obj.Items[n] = e->CN(m);
            co_obj.Items2[n] = e->CL(m);
        }
    }
    co_obj.HasRows = n;
    rows_.RefreshKeepRow(co_obj);
    DelBtn->setEnabled(n > 0);
}

void TComissionForm::TeacherGridClick() { teacher_no = SelectedNo(te_obj); }

void TComissionForm::CoGridClick()
{
    co_no = SelectedNo(co_obj);
    DelBtn->setEnabled(co_obj.HasRows > 0);
}

void TComissionForm::LessonGridClick() { lessonno = SelectedNo(le_obj); }

void TComissionForm::TeacherGridDblClick()
{
    const ExamType* e = ExamList.ByNo(exam_no);
    if (e == nullptr || teacher_no <= 0) return;
    // The limit applies only to a teacher who is not yet a member; a teacher already in the
    // commission passes this check and is handed to AddTeacherToExam.
    if (GenObj.ExamLacksTeacher(exam_no, teacher_no) && e->MemberCount() >= MaxCommission) {
        ShowWarning("Bir sınava en fazla " + std::to_string(MaxCommission) + " komisyon üyesi eklenebilir !");
        return;
    }
    GenObj.AddTeacherToExam(exam_no, teacher_no);
    FillMembers();
    CoGridClick();
}

void TComissionForm::LessonGridDblClick()
{
    ExamType* e = ExamList.ByNo(exam_no);
    const int row = co_obj.Row();
    // The grid row is used as the member index, which matches because FillMembers puts member m in
    // row m.
    if (e == nullptr || co_no <= 0 || lessonno <= 0 || row < 1 || row > e->MemberCount()) return;
    e->CL(row) = lessonno;
    FillTeachers();
    TeacherGridClick();
    FillLessons();
    LessonGridClick();
    FillMembers();
    CoGridClick();
}

void TComissionForm::DelBtnClick()
{
    if (!AskWarning("Bu kayıt silinecek !")) return;
    const int oldRow = co_obj.Row();
    // With an empty commission co_no is 0, so nothing is removed and the list is only refilled.
    if (co_no > 0) GenObj.RemoveTeacherFromExam(exam_no, co_no);
    FillMembers();
    const int rows = GridRowCount(co_obj.HasRows);
    int row = oldRow;
    // The new row depends on the value GridRowCount returns after the removal: 2 selects row 1,
    // the old row number moves the selection up one row, and anything else keeps the old row;
    // std::max keeps it at least 1.
    if (rows == 2)
        row = 1;
    else if (rows == oldRow)
        row = oldRow - 1;
    rows_.SelectRow(co_obj, std::max(row, 1));
    co_obj.Repaint();
    CoGridClick();
}
