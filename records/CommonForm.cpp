/*
 * Assigns lessons to students through five grids side by side: levels, the classes of the selected
 * level, the students of the selected class, the selected student's assignments from CommonList,
 * and every lesson. Each click handler stores the picked No, refills the next grid and selects in
 * it, so choosing a level cascades down to the assignment row; GoTo only moves a row, and the
 * Select methods call the handler themselves. Classes carry a mark in Items2. Double-clicking a
 * lesson adds it to the students of the marked classes and to the selected student, and deleting
 * can clear the same lesson from the marked classes after a second question.
 */
#include "CommonForm.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "CommonObj.h"
#include "DataTypes.h"
#include "DelObj.h"
#include "DialogSeam.h"
#include "GridBuilder.h"
#include "QueryObj.h"
#include "SlotGuard.h"
#include "WarningForm.h"

namespace {

// Auto-default is off so a focused button does not take the Enter key, and the width leaves 24
// pixels around the caption.
QPushButton* MakeButton(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setMinimumHeight(28);
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(caption) + 24);
    return b;
}

// The selected data row of a view, or 0.
int RowOf(const TViewObj& view) { return view.HasRows > 0 ? view.Row() : 0; }

// Items is indexed from 1; a row outside 1..HasRows gives 0, which the fill methods take as
// nothing selected, so a LevelNo of 0 leaves the class grid empty.
int NoAt(const TViewObj& view, int row)
{
    return (view.HasRows >= 1 && row >= 1 && row <= view.HasRows) ? view.Items[row] : 0;
}

} // namespace

TCommonForm* CommonForm = nullptr;

TCommonForm::TCommonForm(QWidget* parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("CommonForm"));
    setWindowTitle(QStringLiteral("ÖĞRENCİLERE DERS ATANMASI"));
    SetClientSize(1010, 600);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(8);
    root->addLayout(columns, 1);

    auto* levelColumn = new QVBoxLayout;
    LevelGrid = MakeGrid(lv_obj, "LevelGrid", "DÜZEYLER", {100}, levelColumn);
    columns->addLayout(levelColumn);

    auto* clssColumn = new QVBoxLayout;
    ClssGrid = MakeGrid(cl_obj, "ClssGrid", "SINIFLAR", {25, 75}, clssColumn);
    OkBtn = MakeButton(QStringLiteral("Tümü"), "OkBtn", this);
    CancelBtn = MakeButton(QStringLiteral("Hiçbiri"), "CancelBtn", this);
    OkBtn->setToolTip(QStringLiteral("Bütün sınıfları işaretle"));
    CancelBtn->setToolTip(QStringLiteral("Sınıfların işaretini kaldır"));
    auto* marks = new QHBoxLayout;
    marks->addWidget(OkBtn);
    marks->addWidget(CancelBtn);
    clssColumn->addLayout(marks);
    columns->addLayout(clssColumn);

    auto* studentColumn = new QVBoxLayout;
    StudentGrid = MakeGrid(st_obj, "StudentGrid", "ÖĞRENCİLER", {25, 50, 125}, studentColumn);
    columns->addLayout(studentColumn);

    auto* commonColumn = new QVBoxLayout;
    CommonGrid = MakeGrid(cm_obj, "CommonGrid", "ÖĞRENCİNİN ALDIĞI DERSLER", {25, 200}, commonColumn);
    DelBtn = MakeButton(QStringLiteral("Sil"), "DelBtn", this);
    DelBtn->setEnabled(false);
    commonColumn->addWidget(DelBtn);
    columns->addLayout(commonColumn);

    auto* lessonColumn = new QVBoxLayout;
    LessonGrid = MakeGrid(le_obj, "LessonGrid", "DERSLER", {25, 200}, lessonColumn);
    auto* hint = new QLabel(
        QStringLiteral("Çift tıklanan ders, işaretli sınıfların\nöğrencilerine ve seçili öğrenciye atanır."), this);
    hint->setWordWrap(true);
    lessonColumn->addWidget(hint);
    columns->addLayout(lessonColumn);
    columns->addStretch(1);

    auto* bottom = new QHBoxLayout;
    DataBtn = MakeButton(QStringLiteral("Corvantis'ten Al"), "DataBtn", this);
    DataBtn->setEnabled(false);
    CloseBtn = MakeButton(QStringLiteral("Kapat"), "CloseBtn", this);
    CloseBtn->setMinimumWidth(90);
    bottom->addWidget(DataBtn);
    bottom->addStretch(1);
    bottom->addWidget(CloseBtn);
    root->addLayout(bottom);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    BirncekirenciileAynDersleriAta1 =
        PopupMenu1->addAction(QStringLiteral("Bir Önceki Ööğrenci ile Aynı Dersleri Ata"));
    BirncekirenciileAynDersleriAta1->setObjectName(QStringLiteral("BirncekirenciileAynDersleriAta1"));
    StudentGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(StudentGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(StudentGrid->viewport()->mapToGlobal(pos)); });
    GuardConnect(BirncekirenciileAynDersleriAta1, &QAction::triggered, this, [this] { CopyPreviousStudentLessons(); });

    // Pairs each view with its click handler; the loop below wires all five the same way.
    const std::pair<TViewObj*, void (TCommonForm::*)()> clicks[] = {{&lv_obj, &TCommonForm::LevelClick},
                                                                    {&cl_obj, &TCommonForm::ClssClick},
                                                                    {&st_obj, &TCommonForm::StudentClick},
                                                                    {&cm_obj, &TCommonForm::CommonGridClick},
                                                                    {&le_obj, &TCommonForm::LessonClick}};
    for (const auto& [view, click] : clicks) {
        // The member pointer is copied so each lambda captures its own handler.
        auto handler = click;
        connect(view->Grid()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this, handler](const QModelIndex& current) {
                    // Ignored while rows_.Quiet() is true or the index is invalid; the Select
                    // methods then call the handler directly.
                    if (rows_.Quiet() || !current.isValid()) return;
                    Guarded(this, [&] { (this->*handler)(); });
                });
    }
    connect(ClssGrid, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { Guarded(this, [&] { ToggleMark(index.row() + 1); }); });
    connect(LessonGrid, &QTableView::doubleClicked, this,
            [this] { Guarded(this, [this] { AddLessonToSelection(); }); });
    GuardConnect(OkBtn, &QPushButton::clicked, this, [this] { MarkAll(true); });
    GuardConnect(CancelBtn, &QPushButton::clicked, this, [this] { MarkAll(false); });
    GuardConnect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
    GuardConnect(CloseBtn, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    GuardConnect(DataBtn, &QPushButton::clicked, this, [this] {
        if (dataAction_) {
            dataAction_();
            // After the data action, every list is refilled and reselected from the first level
            // and lesson.
            FormActivate(); // the whole activation again
        }
    });
}

QTableView* TCommonForm::MakeGrid(TViewObj& view, const char* name, const char* caption, const std::vector<int>& widths,
                                  QVBoxLayout* column)
{
    column->addWidget(BoldCaption(this, QString::fromUtf8(caption)));
    QTableView* grid = ::MakeGrid(this, view, {name, QRect(), widths});
    FitGridToColumns(grid, widths);
    column->addWidget(grid, 1);
    return grid;
}

void TCommonForm::SetDataAction(std::function<void()> action)
{
    dataAction_ = std::move(action);
    // An empty action disables the button.
    DataBtn->setEnabled(static_cast<bool>(dataAction_));
}

// ---- Views and fills ---------------------------------------------------------

void TCommonForm::InitView()
{
    lv_obj.SetColumns(ViewKind::Levels, LevelHd, {1});
    cl_obj.SetColumns(ViewKind::Classes, ClssHd, {9, 1});
    st_obj.SetColumns(ViewKind::Students, StudentHd, {0, 1, 2});
    cm_obj.SetColumns(ViewKind::Assignments, CommonHd, {0, 1});
    le_obj.SetColumns(ViewKind::Lessons, LessonHd, {0, 1});
}

void TCommonForm::FillLevelList()
{
    // Rows beyond MaxViewRows are not listed; the same limit holds in every fill below.
    lv_obj.HasRows = 0;
    for (const LevelType& l : LevelList)
        if (lv_obj.HasRows < MaxViewRows) lv_obj.Items[++lv_obj.HasRows] = l.No;
    lv_obj.Refresh();
}

void TCommonForm::FillClssList()
{
    cl_obj.HasRows = 0;
    // With no level selected, the class grid stays empty.
    if (LevelNo > 0)
        for (const ClssType& c : ClssList)
            if (c.level == LevelNo && cl_obj.HasRows < MaxViewRows) {
                ++cl_obj.HasRows;
                cl_obj.Items[cl_obj.HasRows] = c.No;
                cl_obj.Items2[cl_obj.HasRows] = 1; // every class of a chosen level is marked
            }
    cl_obj.Refresh();
}

void TCommonForm::FillStudentList()
{
    st_obj.HasRows = 0;
    if (ClssNo > 0)
        for (const StudentType& s : StudentList)
            if (s.Clss == ClssNo && st_obj.HasRows < MaxViewRows) st_obj.Items[++st_obj.HasRows] = s.No;
    st_obj.Refresh();
}

void TCommonForm::FillCommonList()
{
    cm_obj.HasRows = 0;
    if (StudentNo > 0)
        for (const CommonType& c : CommonList)
            if (c.st == StudentNo && cm_obj.HasRows < MaxViewRows) cm_obj.Items[++cm_obj.HasRows] = c.No;
    cm_obj.Refresh();
    // With no assignment rows there is nothing to delete.
    DelBtn->setEnabled(cm_obj.HasRows > 0);
}

void TCommonForm::FillLessonList()
{
    le_obj.HasRows = 0;
    for (const LessonType& l : LessonList)
        if (le_obj.HasRows < MaxViewRows) le_obj.Items[++le_obj.HasRows] = l.No;
    le_obj.Refresh();
}

// The row is kept within 1..RowCount() - 1: with a RowCount() of 5, row 9 becomes 4.
void TCommonForm::GoTo(TViewObj& view, int row) { rows_.SelectRow(view, std::clamp(row, 1, view.RowCount() - 1)); }

// ---- Selection ---------------------------------------------------------------

void TCommonForm::SelectLevel(int row)
{
    // Selecting moves the row, and the click then fills the grids below it.
    GoTo(lv_obj, row);
    LevelClick();
}

void TCommonForm::SelectClss(int row)
{
    GoTo(cl_obj, row);
    ClssClick();
}

void TCommonForm::SelectStudent(int row)
{
    GoTo(st_obj, row);
    StudentClick();
}

void TCommonForm::SelectCommon(int row)
{
    GoTo(cm_obj, row);
    CommonGridClick();
}

void TCommonForm::SelectLesson(int row)
{
    GoTo(le_obj, row);
    LessonClick();
}

void TCommonForm::LevelClick()
{
    // 0 when the level grid has no rows.
    LevelNo = NoAt(lv_obj, RowOf(lv_obj));
    FillClssList();
    SelectClss(1);
}

void TCommonForm::ClssClick()
{
    const int clss = NoAt(cl_obj, RowOf(cl_obj));
    // The student row stays where it was when the same class is shown again.
    const int row = clss == ClssNo ? st_obj.Row() : 1;
    ClssNo = clss;
    FillStudentList();
    SelectStudent(row);
}

void TCommonForm::StudentClick()
{
    const int previous = StudentNo;
    StudentNo = NoAt(st_obj, RowOf(st_obj));
    // When the same student is shown again, the assignment row stays where it was.
    const int row = StudentNo == previous ? cm_obj.Row() : 1;
    FillCommonList();
    SelectCommon(row);
}

void TCommonForm::CommonGridClick()
{
    // Always the assignment of the row selected now, of the student selected now.
    CommonNo = NoAt(cm_obj, RowOf(cm_obj));
    DelBtn->setEnabled(CommonNo > 0);
}

void TCommonForm::LessonClick() { LessonNo = NoAt(le_obj, RowOf(le_obj)); }

void TCommonForm::FormActivate()
{
    // Lets the list-full warning show again.
    fullShown_ = false;
    InitView();
    FillLevelList();
    SelectLevel(1);
    FillLessonList();
    SelectLesson(1);
}

// ---- Marks -------------------------------------------------------------------

void TCommonForm::ToggleMark(int row)
{
    // A double-click outside the class rows does nothing.
    if (cl_obj.HasRows < 1 || row < 1 || row > cl_obj.HasRows) return;
    cl_obj.Items2[row] = cl_obj.Items2[row] != 0 ? 0 : 1;
    cl_obj.Repaint();
}

void TCommonForm::MarkAll(bool on)
{
    for (int i = 1; i <= cl_obj.HasRows; ++i) cl_obj.Items2[i] = on ? 1 : 0;
    cl_obj.Repaint();
}

std::vector<int> TCommonForm::MarkedClasses() const
{
    std::vector<int> out;
    for (int i = 1; i <= cl_obj.HasRows; ++i)
        if (cl_obj.Items2[i] != 0) out.push_back(cl_obj.Items[i]);
    return out;
}

// ---- Giving lessons ----------------------------------------------------------

bool TCommonForm::CommonMissing(int st, int le)
{
    // A linear scan of the whole assignment list, so an assignment is never added twice.
    for (const CommonType& c : CommonList)
        if (c.st == st && c.le == le) return false;
    return true;
}

void TCommonForm::ListFull()
{
    // The warning shows at most once per operation, since each adding operation clears fullShown_
    // first.
    if (fullShown_) return;
    fullShown_ = true;
    ShowWarning("Ders atama listesinde yer kalmadığından dersler atanamadı!");
}

bool TCommonForm::AddCommon(int st, int le)
{
    TCommonObj obj;
    CommonType cmm{};
    obj.InitRec(cmm);
    // InitRec gives the No for the new record; a No of 0, or one already in CommonList, counts as
    // no room and returns false without adding.
    if (cmm.No == 0 || CommonList.Has(cmm.No)) return false;
    cmm.st = st;
    cmm.le = le;
    return obj.Add(cmm);
}

bool TCommonForm::AddLessonToClass(int clssNo)
{
    std::vector<int> students;
    for (const StudentType& s : StudentList)
        if (s.Clss == clssNo) students.push_back(s.No);
    for (int st : students)
        if (CommonMissing(st, LessonNo) && !AddCommon(st, LessonNo)) return false;
    return true;
}

void TCommonForm::AddLessonToSelection()
{
    // No lesson selected, nothing to assign.
    if (LessonNo <= 0) return;
    fullShown_ = false;
    bool ok = true;
    for (int c : MarkedClasses())
        if (ok) ok = AddLessonToClass(c);
    // The selected student too, whose class may be unmarked.
    if (ok && StudentNo > 0 && CommonMissing(StudentNo, LessonNo)) ok = AddCommon(StudentNo, LessonNo);
    if (!ok) ListFull();
    // Refills students and assignments, keeping the rows when the class is unchanged.
    ClssClick();
}

void TCommonForm::CopyPreviousStudentLessons()
{
    const int row = RowOf(st_obj);
    // The student must be selected and have a row above him.
    if (StudentNo <= 0 || row <= 1) return; // the first student has no one before him
    // The previous student is the row above in list order, not the next lower No.
    const int previous = NoAt(st_obj, row - 1);
    std::vector<int> lessons;
    for (const CommonType& c : CommonList)
        if (c.st == previous) lessons.push_back(c.le);
    fullShown_ = false;
    // Lessons the selected student already has are skipped; the first failed add warns and stops.
    for (int le : lessons)
        if (CommonMissing(StudentNo, le) && !AddCommon(StudentNo, le)) {
            ListFull();
            break;
        }
    StudentClick();
}

// ---- Deleting ----------------------------------------------------------------

void TCommonForm::DelBtnClick()
{
    const CommonType* common = CommonList.ByNo(CommonNo);
    // The assignment must belong to the selected student; otherwise the grids are only refreshed.
    if (common == nullptr || StudentNo <= 0 || common->st != StudentNo) {
        StudentClick();
        return;
    }
    const int lesson = common->le;
    const std::string lessonName = QueryObj.LessonName(lesson);
    const StudentType* student = StudentList.ByNo(StudentNo);
    const std::string studentName = student != nullptr ? student->Name.Get() : std::string();
    // The question names what goes: the selected student's lesson.
    if (AskWarning("Bu kayıt silinecek !\n\n" + studentName + " - " + lessonName)) {
        // The row is taken before the deletion, to choose the row that follows it.
        const int r = std::max(1, cm_obj.Row());
        DelObj.DelCommon(StudentNo, lesson);

        // The same lesson of the other students of the marked classes only after its own question.
        const std::vector<int> marked = MarkedClasses();
        int others = 0;
        // Counts what remains of the lesson in the marked classes after the selected student's
        // assignment went, so that student is not counted.
        for (const CommonType& c : CommonList) {
            const StudentType* s = StudentList.ByNo(c.st);
            if (c.le == lesson && s != nullptr && std::find(marked.begin(), marked.end(), s->Clss) != marked.end())
                ++others;
        }
        // The first count in the question is the number of marked classes, the second the number
        // of assignments that will go.
        if (others > 0 && AskWarning("İşaretli " + std::to_string(marked.size()) + " sınıftaki " +
                                     std::to_string(others) + " öğrenciden de " + lessonName + " dersi silinecek !"))
            for (int c : marked) DelObj.DelClassCommons(c, lesson);

        FillCommonList();
        // The assignment that followed the deleted one; the new last one when the last went.
        const int rows = cm_obj.RowCount();
        int sel = r;
        // When the last row went, the row above it is chosen: of 4 assignments, deleting the 4th
        // leaves a RowCount() of 4 and selects row 3.
        if (rows == r) sel = r - 1;
        // A single row left is always selected.
        if (rows == 2) sel = 1;
        GoTo(cm_obj, sel);
    }
    st_obj.Repaint();
    // Refills the assignments; the row stays when the same student is shown.
    StudentClick();
}
