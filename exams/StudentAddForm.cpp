#include "StudentAddForm.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTableView>

#include <unordered_set>

#include "DialogSeam.h"
#include "ExamFormOwner.h"
#include "ExamTexts.h"
#include "ExamViews.h"
#include "GenObj.h"
#include "GridBuilder.h"
#include "OkCancelRow.h"
#include "SlotGuard.h"
#include "WarningForm.h"

TStudentAddForm* StudentAddForm = nullptr;

namespace {

TFormOwner<TStudentAddForm>& Owner()
{
    static TFormOwner<TStudentAddForm> form;
    return form;
}

int LevelOfClass(int clssNo)
{
    const ClssType* c = ClssList.ByNo(clssNo);
    return c != nullptr ? c->level : 0;
}

} // namespace

TStudentAddForm& CreateStudentAddForm() { return CreateOwnedForm(Owner(), StudentAddForm); }
void FreeStudentAddForm() { FreeOwnedForm(Owner(), StudentAddForm); }

TStudentAddForm::TStudentAddForm(QWidget* parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("StudentAddForm"));
    setWindowTitle(QStringLiteral("ÖĞRENCİ EKLE"));
    SetClientSize(810, 480);
    FillSilver();

    AddGridColumns(this, 5, 420,
                   {{lv_obj, LevelGrid, "LevelGrid", nullptr, 5, 120, {95}},
                    {cl_obj, ClssGrid, "ClssGrid", nullptr, 130, 120, {95}},
                    {le_obj, LessonGrid, "LessonGrid", nullptr, 255, 245, {25, 195}},
                    {cm_obj, CommonGrid, "CommonGrid", nullptr, 505, 300, {55, 185, 30}}});
    InitViews();

    rows_.OnRowChange(this, LevelGrid, &TStudentAddForm::LevelGridClick);
    rows_.OnRowChange(this, ClssGrid, &TStudentAddForm::ClssGridClick);
    rows_.OnRowChange(this, LessonGrid, &TStudentAddForm::LessonGridClick);
    connect(CommonGrid, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { Guarded(this, [&] { CommonGridDblClick(index.row() + 1); }); });

    CheckBox1 = new QCheckBox(QStringLiteral("Aynı düzeydeki tüm sınıfları ekle"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(5, 440, 270, 22);
    CheckBox1->setChecked(true);
    CheckBox2 = new QCheckBox(QStringLiteral("Sadece Öğrenci Ekle"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->setGeometry(280, 440, 200, 22);
    CheckBox2->setChecked(false);
    CheckBox2->hide();

    MakeOkCancelButtons(this, OkBtn, CancelBtn, QRect(635, 440, 80, 30), QRect(725, 440, 80, 30));
    GuardConnect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    GuardConnect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
}

void TStudentAddForm::InitViews()
{
    lv_obj.SetColumns(ViewKind::Levels, LevelHd, {1});
    cl_obj.SetColumns(ViewKind::Classes, ClssHd, {1});
    le_obj.SetColumns(ViewKind::Lessons, LessonHd, {0, 1});
    cm_obj.SetColumns(ViewKind::Assignments, CommonHd, {2, 3, 4});
}

void TStudentAddForm::FormActivate()
{
    InitViews();
    for (const CommonType& c : CommonList)
        if (c.No >= 1 && c.No <= MaxRecordNo) RowMark[c.No] = false;
    FillLevels();
    LevelGridClick();
}

void TStudentAddForm::FillLevels()
{
    int n = 0;
    for (const LevelType& l : LevelList) {
        if (n >= MaxViewRows) break;
        lv_obj.Items[++n] = l.No;
    }
    lv_obj.HasRows = n;
    rows_.RefreshKeepRow(lv_obj);
}

void TStudentAddForm::FillClasses()
{
    int n = 0;
    for (const ClssType& c : ClssList) {
        if (n >= MaxViewRows) break;
        if (c.level == LevelNo) cl_obj.Items[++n] = c.No;
    }
    cl_obj.HasRows = n;
    rows_.RefreshKeepRow(cl_obj);
}

void TStudentAddForm::FillLessons()
{
    std::unordered_set<int> taken;
    for (const CommonType& c : CommonList)
        if (StudentList.Has(c.st) && LevelOfClass(ClassOfStudent(c.st)) == LevelNo) taken.insert(c.le);
    int n = 0;
    for (const LessonType& l : LessonList) {
        if (n >= MaxViewRows) break;
        if (taken.count(l.No) > 0) le_obj.Items[++n] = l.No;
    }
    le_obj.HasRows = n;
    rows_.RefreshKeepRow(le_obj);
}

void TStudentAddForm::FillCommons()
{
    int n = 0;
    for (const CommonType& c : CommonList) {
        if (n >= MaxViewRows) break;
        if (c.le == LessonNo && StudentList.Has(c.st) && ClassOfStudent(c.st) == ClssNo) cm_obj.Items[++n] = c.No;
    }
    cm_obj.HasRows = n;
    rows_.RefreshKeepRow(cm_obj);
}

void TStudentAddForm::LevelGridClick()
{
    LevelNo = SelectedNo(lv_obj);
    FillClasses();
    FillLessons();
    ClssNo = SelectedNo(cl_obj);
    LessonNo = SelectedNo(le_obj);
    FillCommons();
}

void TStudentAddForm::ClssGridClick()
{
    ClssNo = SelectedNo(cl_obj);
    FillCommons();
}

void TStudentAddForm::LessonGridClick()
{
    LessonNo = SelectedNo(le_obj);
    FillCommons();
}

void TStudentAddForm::CommonGridDblClick(int row)
{
    if (cm_obj.HasRows == 0 || row < 1 || row > cm_obj.HasRows) return;
    const int no = cm_obj.Items[row];
    if (no < 1 || no > MaxRecordNo) return;
    RowMark[no] = !RowMark[no];
    cm_obj.Repaint();
}

void TStudentAddForm::OkBtnClick()
{
    ExamType* e = ExamList.ByNo(ExamNo);
    if (e != nullptr && LessonNo > 0) {
        const bool wholeLevel = CheckBox1->isChecked();
        for (const CommonType& c : CommonList) {
            if (c.le != LessonNo || !StudentList.Has(c.st)) continue;
            const int clss = ClassOfStudent(c.st);
            if (wholeLevel ? LevelOfClass(clss) != LevelNo : clss != ClssNo) continue;
            if (!GenObj.ExamLacksStudent(ExamNo, c.st, c.le)) continue;
            if (e->EntryCount() >= MaxEntries) {
                ShowWarning(exam_texts::EntriesFull());
                break;
            }
            // A new entry always starts unseated.
            GenObj.AddStudentToExam(ExamNo, c.st, LessonNo);
        }
    }
    SetModalResult(mrOk);
}

void TStudentAddForm::CancelBtnClick() { SetModalResult(mrCancel); }
