/*
 * Builds the exam-entry form's four grids and keeps them in step: the selected level limits the
 * lessons to those its students take, the selected lesson limits the classes to that level's
 * classes having it, and the group grid lists the exam's entries by class and lesson. Control runs
 * down a chain: LevelGridClick refills the lessons and calls LessonGridClick, which refills the
 * levels and classes and calls ClssGridClick. The fields level_no, lesson_no and clss_no carry
 * each selection into the next fill. A double-click on a lesson adds entries through GenObj; "Sil"
 * removes a group through SeatObj; both refresh the group grid.
 */
#include "AddStudentForm.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include <set>
#include <unordered_set>
#include <utility>

#include "DialogSeam.h"
#include "ExamTexts.h"
#include "ExamViews.h"
#include "FormButton.h"
#include "Functions.h"
#include "GenObj.h"
#include "GridBuilder.h"
#include "SeatObj.h"
#include "SlotGuard.h"
#include "WarningForm.h"

namespace {

// Returns 0 when ClssList has no class with the student's class number, so such a student matches
// no level that is not 0.
int LevelOfStudent(int studentNo)
{
    const ClssType* c = ClssList.ByNo(ClassOfStudent(studentNo));
    return c != nullptr ? c->level : 0;
}

// Reads the student numbers of entry slots 1 to EntryCount into a set, so a student entered twice
// appears once and each later lookup is a hash test; an unknown exam number gives an empty set.
std::unordered_set<int> StudentsOfExam(int examNo)
{
    std::unordered_set<int> students;
    if (const ExamType* e = ExamList.ByNo(examNo))
        for (int i = 1; i <= e->EntryCount(); ++i) students.insert(e->SN(i));
    return students;
}

} // namespace

TAddStudentForm::TAddStudentForm(QWidget* parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("AddStudentForm"));
    setWindowTitle(QStringLiteral("AddStudentForm"));
    SetClientSize(930, 525);
    FillSilver();

    AddGridColumns(this, 26, 420,
                   {{lv_obj, LevelGrid, "LevelGrid", "DÜZEYLER", 5, 135, {80, 30}},
                    {cl_obj, ClssGrid, "ClssGrid", "SINIFLAR", 145, 135, {80, 30}},
                    {le_obj, LessonGrid, "LessonGrid", "DERSLER", 285, 280, {25, 225}, 9},
                    {cx_obj, CxGrid, "CxGrid", "SINAVA KATILACAKLAR", 570, 355, {70, 225, 35}}});
    InitViews();

    // Each grid's row change runs its click handler, so moving the current row with the keyboard
    // updates the selection just as a mouse click does.
    rows_.OnRowChange(this, LevelGrid, &TAddStudentForm::LevelGridClick);
    rows_.OnRowChange(this, ClssGrid, &TAddStudentForm::ClssGridClick);
    rows_.OnRowChange(this, LessonGrid, &TAddStudentForm::LessonGridClick);
    rows_.OnRowChange(this, CxGrid, &TAddStudentForm::CxGridClick);
    GuardConnect(LessonGrid, &QAbstractItemView::doubleClicked, this, [this] { LessonGridDblClick(); });

    CheckBox1 = new QCheckBox(QStringLiteral("Aynı düzeydeki tüm sınıfları ekle"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(5, 456, 275, 22);
    // Checked by default, so a double-click enters the lesson's students of every listed class and
    // not only the selected one.
    CheckBox1->setChecked(true);
    CheckBox2 = new QCheckBox(QStringLiteral("Çakışanları Gizle"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->setGeometry(285, 456, 200, 22);
    CheckBox2->setChecked(false);
    GuardConnect(CheckBox2, &QCheckBox::clicked, this, [this] { CheckBox2Click(); });

    auto* total = new QLabel(QStringLiteral("Toplam"), this);
    total->setGeometry(570, 456, 55, 22);
    StaticText1 = new QLabel(this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setGeometry(630, 455, 70, 24);
    StaticText1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    StaticText1->setAlignment(Qt::AlignCenter);

    DelBtn = MakeFormButton(this, "DelBtn", QStringLiteral("Sil"), QRect(845, 452, 80, 30));
    CloseBtn = MakeFormButton(this, "CloseBtn", QStringLiteral("Kapat"), QRect(845, 489, 80, 30));
    GuardConnect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
    GuardConnect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(); });
}

void TAddStudentForm::InitViews()
{
    lv_obj.SetColumns(ViewKind::Levels, LevelHd, {1, 3});
    cl_obj.SetColumns(ViewKind::Classes, ClssHd, {1, 6});
    le_obj.SetColumns(ViewKind::Lessons, LessonHd, {0, 1});
    cx_obj.SetColumns(ViewKind::Classes, ClssHd, {1, 7, 8});
}

// ---- Lists -----------------------------------------------------------------

void TAddStudentForm::FormActivate()
{
    // Order matters: the levels must be filled before LevelGridClick reads the selected level.
    // That call refills lessons, levels and classes. The groups come last, which also sets the
    // total label and the state of DelBtn.
    InitViews();
    FillLevels();
    LevelGridClick();
    FillExamGroups();
}

void TAddStudentForm::FillLevels()
{
    int n = 0;
    ClearViewItems(lv_obj);
    for (const LevelType& l : LevelList) {
        // Rows are 1-based; anything past MaxViewRows is dropped, and HasRows ends as the number
        // of rows filled.
        if (n >= MaxViewRows) break;
        ++n;
        lv_obj.Items[n] = l.No;
        lv_obj.Items2[n] = lesson_no; // the count column counts this lesson's assignments
    }
    lv_obj.HasRows = n;
    rows_.RefreshKeepRow(lv_obj);
}

bool TAddStudentForm::LessonTakenInLevel(int lessonNo) const
{
    // Assignments whose student is not in StudentList are ignored, so they never make a lesson
    // count as taken.
    for (const CommonType& c : CommonList)
        if (c.le == lessonNo && StudentList.Has(c.st) && LevelOfStudent(c.st) == level_no) return true;
    return false;
}

bool TAddStudentForm::LessonClashes(int lessonNo) const
{
    // Builds the exam's student set anew on every call, so testing many lessons this way repeats
    // the work that FillLessons does once.
    const std::unordered_set<int> sitting = StudentsOfExam(exam_no);
    for (const CommonType& c : CommonList)
        if (c.le == lessonNo && StudentList.Has(c.st) && LevelOfStudent(c.st) == level_no && sitting.count(c.st) > 0)
            return true;
    return false;
}

void TAddStudentForm::FillLessons()
{
    // One pass over the assignments of the level answers both questions for every lesson.
    const std::unordered_set<int> sitting = StudentsOfExam(exam_no);
    std::unordered_set<int> taken, clashing;
    for (const CommonType& c : CommonList) {
        // Example: if student 7 of level 2 is assigned lessons 3 and 5 and already has an entry,
        // both 3 and 5 go into taken and into clashing; with "Çakışanları Gizle" checked, neither
        // is listed.
        if (!StudentList.Has(c.st) || LevelOfStudent(c.st) != level_no) continue;
        taken.insert(c.le);
        if (sitting.count(c.st) > 0) clashing.insert(c.le);
    }
    const bool hide = CheckBox2->isChecked();
    int n = 0;
    ClearViewItems(le_obj);
    // Lessons appear in LessonList order, not in the order of the assignments.
    for (const LessonType& l : LessonList) {
        if (n >= MaxViewRows) break;
        if (taken.count(l.No) == 0) continue;
        if (hide && clashing.count(l.No) > 0) continue;
        le_obj.Items[++n] = l.No;
    }
    le_obj.HasRows = n;
    rows_.RefreshKeepRow(le_obj);
}

void TAddStudentForm::FillClasses()
{
    std::unordered_set<int> withLesson;
    // Collects the classes having at least one listed student with the selected lesson; the loop
    // below keeps only those of the selected level.
    for (const CommonType& c : CommonList)
        if (c.le == lesson_no && StudentList.Has(c.st)) withLesson.insert(ClassOfStudent(c.st));
    int n = 0;
    ClearViewItems(cl_obj);
    for (const ClssType& c : ClssList) {
        if (n >= MaxViewRows) break;
        if (c.level != level_no || withLesson.count(c.No) == 0) continue;
        ++n;
        cl_obj.Items[n] = c.No;
        cl_obj.Items2[n] = lesson_no;
    }
    cl_obj.HasRows = n;
    rows_.RefreshKeepRow(cl_obj);
}

void TAddStudentForm::FillExamGroups()
{
    const ExamType* e = ExamList.ByNo(exam_no);
    // The label shows the exam's number of entries, not the number of group rows below.
    StaticText1->setText(QString::fromStdString(IntToStrBlank(e != nullptr ? e->EntryCount() : 0)));
    // A group is a distinct (class, lesson) pair, kept in the order of its first entry. Example:
    // entries (class 4, lesson 9), (4, 9), (5, 9) give two rows, 4/9 and 5/9.
    std::set<std::pair<int, int>> seen;
    int n = 0;
    ClearViewItems(cx_obj);
    if (e != nullptr)
        for (int i = 1; i <= e->EntryCount() && n < MaxViewRows; ++i) {
            const std::pair<int, int> group{ClassOfStudent(e->SN(i)), e->LN(i)};
            if (!seen.insert(group).second) continue;
            ++n;
            cx_obj.Items[n] = group.first;
            cx_obj.Items2[n] = group.second;
            cx_obj.Items3[n] = exam_no;
        }
    cx_obj.HasRows = n;
    rows_.RefreshKeepRow(cx_obj);
    // Re-reads the selected group so cx_no, cx_le and DelBtn match the rebuilt list.
    CxGridClick();
}

// ---- Clicks ----------------------------------------------------------------

void TAddStudentForm::LevelGridClick()
{
    level_no = SelectedNo(lv_obj);
    // The lessons are refilled before LessonGridClick reads the lesson row, so lesson_no comes
    // from the list for the new level.
    FillLessons();
    LessonGridClick();
}

void TAddStudentForm::LessonGridClick()
{
    lesson_no = SelectedNo(le_obj);
    FillLevels(); // the level counts now refer to this lesson
    FillClasses();
    // Runs after FillClasses, so clss_no refers to a row of the rebuilt class list.
    ClssGridClick();
}

void TAddStudentForm::ClssGridClick() { clss_no = SelectedNo(cl_obj); }

void TAddStudentForm::LessonGridDblClick()
{
    AddLessonEntries();
    FillExamGroups();
    LevelGridClick(); // with the filter on, the lesson just added is no longer offered
}

void TAddStudentForm::AddLessonEntries()
{
    ExamType* e = ExamList.ByNo(exam_no);
    // Without an exam record or a selected lesson nothing is added.
    if (e == nullptr || lesson_no == 0) return;
    // A working copy that grows as students are added, so a student listed twice for the lesson,
    // or already entered for another lesson, gets no second entry.
    std::unordered_set<int> sitting = StudentsOfExam(exam_no);
    const bool wholeLevel = CheckBox1->isChecked();
    for (int row = 1; row <= cl_obj.HasRows; ++row) {
        const int clss = cl_obj.Items[row];
        // With CheckBox1 off only the selected class is used. In both cases the classes come from
        // the class grid, so they are those of the selected level that have the lesson.
        if (!wholeLevel && clss != clss_no) continue;
        for (const CommonType& c : CommonList) {
            if (c.le != lesson_no || ClassOfStudent(c.st) != clss || !StudentList.Has(c.st)) continue;
            if (sitting.count(c.st) > 0) continue; // one entry per student and exam
            // The limit is tested before each add: entries made before it is reached stay, and a
            // single warning ends the whole loop.
            if (e->EntryCount() >= MaxEntries) {
                ShowWarning(exam_texts::EntriesFull());
                return;
            }
            // The set grows only when GenObj reports that the entry was added.
            if (GenObj.AddStudentToExam(exam_no, c.st, lesson_no)) sitting.insert(c.st);
        }
    }
}

void TAddStudentForm::CxGridClick()
{
    const int row = cx_obj.Row();
    // A row outside 1 to HasRows leaves both group fields at 0.
    const bool any = cx_obj.HasRows > 0 && row >= 1 && row <= cx_obj.HasRows;
    cx_no = any ? cx_obj.Items[row] : 0;
    cx_le = any ? cx_obj.Items2[row] : 0;
    DelBtn->setEnabled(cx_obj.HasRows > 0);
}

void TAddStudentForm::DelBtnClick()
{
    if (cx_obj.HasRows == 0 || ExamList.ByNo(exam_no) == nullptr) return;
    // Removes the selected class and lesson group from the exam, then calls ResetExamSeating for
    // the exam before the group grid is rebuilt.
    SeatObj.RemoveExamClassLesson(exam_no, cx_no, cx_le);
    SeatObj.ResetExamSeating(exam_no);
    FillExamGroups();
}

// Reruns the level chain so the lesson list is filtered again with the box's new state.
void TAddStudentForm::CheckBox2Click() { LevelGridClick(); }

void TAddStudentForm::CloseBtnClick() { close(); }
