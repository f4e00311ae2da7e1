/*
 * Runs the main exams window. Five grids sit side by side: the exams, then the levels, classes and
 * rooms of the selected exam, and the students of the selected class in that exam. Selection flows
 * downward: ExamGridClick sets ExamNo and refills levels, classes and rooms, and ClssGridClick
 * sets ClssNo and refills the students. Each grid's click handler stores its selected number, and
 * the buttons and pop-up items act on those numbers. After a change to the data, most handlers
 * repaint the exam grid and rerun ExamGridClick so the lower lists are rebuilt. All data is saved
 * when printing and when closing.
 */
#include "ExamForm.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "AddStudentForm.h"
#include "AskForm.h"
#include "DialogSeam.h"
#include "ExamAddForm.h"
#include "ExamEditForm.h"
#include "ExamFormOwner.h"
#include "ExamTexts.h"
#include "ExamViews.h"
#include "FormButton.h"
#include "GenObj.h"
#include "GridBuilder.h"
#include "IOFiles.h"
#include "QueryObj.h"
#include "RoomAddForm.h"
#include "SeatObj.h"
#include "SlotGuard.h"
#include "WarningForm.h"

TExamForm* ExamForm = nullptr;

namespace {

TFormOwner<TExamForm>& Owner()
{
    static TFormOwner<TExamForm> form;
    return form;
}

bool AnyEntryPlaced(const ExamType& e)
{
    // Entries run from 1 to EntryCount; the first entry whose PT is set ends the scan.
    for (int i = 1; i <= e.EntryCount(); ++i)
        if (e.PT(i)) return true;
    return false;
}

} // namespace

TExamForm& CreateExamForm() { return CreateOwnedForm(Owner(), ExamForm); }
void FreeExamForm() { FreeOwnedForm(Owner(), ExamForm); }

TExamForm::TExamForm(QWidget* parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("ExamForm"));
    setWindowTitle(QStringLiteral("SINAVLAR"));
    SetClientSize(992, 600);
    FillSilver();

    AddGridColumns(this, 26, 524,
                   {{ex_obj, ExamGrid, "ExamGrid", "SINAVLAR", 5, 318, {20, 60, 40, 105, 35, 35}},
                    {lv_obj, LevelGrid, "LevelGrid", "DÜZEYLER", 328, 105, {55, 30}},
                    {cl_obj, ClssGrid, "ClssGrid", "SINIFLAR", 438, 182, {55, 80, 25}},
                    {st_obj, StudentGrid, "StudentGrid", "SINAV GİRECEK ÖĞRENCİLER", 625, 222, {25, 35, 140}},
                    {re_obj, RoomGrid, "RoomGrid", "SALONLAR", 852, 135, {65, 25}}});
    InitViews();

    rows_.OnRowChange(this, ExamGrid, &TExamForm::ExamGridClick);
    rows_.OnRowChange(this, LevelGrid, &TExamForm::LevelGridClick);
    rows_.OnRowChange(this, ClssGrid, &TExamForm::ClssGridClick);
    rows_.OnRowChange(this, StudentGrid, &TExamForm::StudentGridClick);
    rows_.OnRowChange(this, RoomGrid, &TExamForm::RoomGridClick);

    const auto makeMenu = [this](QTableView* grid, QMenu*& menu, QAction*& item, const char* name, const char* text,
                                 void (TExamForm::*handler)()) {
        menu = new QMenu(this);
        item = menu->addAction(QString::fromUtf8(text));
        item->setObjectName(QString::fromLatin1(name));
        // The handler is a member pointer, so one lambda serves all four menus.
        GuardConnect(item, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid, &QWidget::customContextMenuRequested, this,
                [grid, menu](const QPoint& pos) { menu->popup(grid->viewport()->mapToGlobal(pos)); });
    };
    makeMenu(ExamGrid, ExamMenu, SINAVSORULARI1, "SINAVSORULARI1", "SINAV SORULARI", &TExamForm::SINAVSORULARI1Click);
    makeMenu(LevelGrid, LevelMenu, BUDZEYDEKRENCLERSL1, "BUDZEYDEKRENCLERSL1", "BU DÜZEYDEKİ ÖĞRENCİLERİ SİL",
             &TExamForm::BUDZEYDEKRENCLERSL1Click);
    makeMenu(ClssGrid, ClssMenu, BUSINIFTAKRENCLERSL1, "BUSINIFTAKRENCLERSL1", "BU SINIFTAKİ ÖĞRENCİLERİ SİL",
             &TExamForm::BUSINIFTAKRENCLERSL1Click);
    makeMenu(StudentGrid, StudentMenu, RENCSL1, "RENCSL1", "ÖĞRENCİ SİL", &TExamForm::RENCSL1Click);

    const int by = 562, bh = 30;
    const auto makeButton = [this, by, bh](const char* name, const QString& text, int x, int w) {
        return MakeFormButton(this, name, text, QRect(x, by, w, bh));
    };
    const auto makeArrow = [this, by, bh](const char* name, QStyle::StandardPixmap glyph, int x) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(style()->standardIcon(glyph));
        b->setGeometry(x, by, 32, bh);
        // NoFocus keeps the keyboard focus where it was when an arrow is clicked.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    SaveBtn = makeButton("SaveBtn", QStringLiteral("Sınav Ekle"), 5, 90);
    EditBtn = makeButton("EditBtn", QStringLiteral("Düzelt"), 100, 70);
    DownBtn = makeArrow("DownBtn", QStyle::SP_ArrowDown, 175);
    UpBtn = makeArrow("UpBtn", QStyle::SP_ArrowUp, 212);
    PrintBtn = makeButton("PrintBtn", QStringLiteral("Yazdır"), 249, 70);
    DelBtn = makeButton("DelBtn", QStringLiteral("Sınav Sil"), 324, 85);
    StAddBtn = makeButton("StAddBtn", QStringLiteral("Öğrenci Ekle"), 414, 100);
    StClrBtn = makeButton("StClrBtn", QStringLiteral("Öğrencileri Temizle"), 519, 140);
    RoomAddBtn = makeButton("RoomAddBtn", QStringLiteral("Salon Ekle"), 664, 90);
    RoomDelBtn = makeButton("RoomDelBtn", QStringLiteral("Salon Sil"), 759, 80);
    CloseBtn = makeButton("CloseBtn", QStringLiteral("Kapat"), 897, 90);

    GuardConnect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    GuardConnect(EditBtn, &QPushButton::clicked, this, [this] { EditBtnClick(); });
    GuardConnect(DownBtn, &QToolButton::clicked, this, [this] { DownBtnClick(); });
    GuardConnect(UpBtn, &QToolButton::clicked, this, [this] { UpBtnClick(); });
    GuardConnect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
    GuardConnect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
    GuardConnect(StAddBtn, &QPushButton::clicked, this, [this] { StAddBtnClick(); });
    GuardConnect(StClrBtn, &QPushButton::clicked, this, [this] { StClrBtnClick(); });
    GuardConnect(RoomAddBtn, &QPushButton::clicked, this, [this] { RoomAddBtnClick(); });
    GuardConnect(RoomDelBtn, &QPushButton::clicked, this, [this] { RoomDelBtnClick(); });
    GuardConnect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(); });

    // The dialogs are children of the form, so they are destroyed with it; the form shows them
    // through these members.
    ExamAddForm = new TExamAddForm(this);
    ExamEditForm = new TExamEditForm(this);
    AddStudentForm = new TAddStudentForm(this);
    RoomAddForm = new TRoomAddForm(this);
    AskForm = new TAskForm(this);
}

TExamForm::~TExamForm() = default;

// ---- Lists -----------------------------------------------------------------

void TExamForm::InitViews()
{
    // The headings are filled by every load of all data, which may follow the form's creation.
    ex_obj.SetColumns(ViewKind::Exams, ExamHd, {5, 1, 2, 3, 4, 6});
    lv_obj.SetColumns(ViewKind::Levels, LevelHd, {1, 4});
    cl_obj.SetColumns(ViewKind::Classes, ClssHd, {1, 3, 4}); // the lesson and count columns have no heading
    st_obj.SetColumns(ViewKind::Students, StudentHd, {0, 1, 2});
    re_obj.SetColumns(ViewKind::Rooms, RoomHd, {1, 3});
}

void TExamForm::FillExamList()
{
    int n = 0;
    ClearViewItems(ex_obj);
    for (ExamType& e : ExamList) {
        if (n >= MaxViewRows) break;
        if (e.RX < 0) e.RX = 0;
        ex_obj.Items[++n] = e.No;
    }
    ex_obj.HasRows = n;
    rows_.RefreshKeepRow(ex_obj);
    // Editing and deleting need at least one listed exam.
    EditBtn->setEnabled(n > 0);
    DelBtn->setEnabled(n > 0);
}

void TExamForm::FillLevelList()
{
    int n = 0;
    ClearViewItems(lv_obj);
    for (const LevelType& l : LevelList) {
        if (n >= MaxViewRows) break;
        // Only levels with at least one entry in the selected exam are listed.
        if (QueryObj.CountExamLevel(ExamNo, l.No) <= 0) continue;
        ++n;
        lv_obj.Items[n] = l.No;
        lv_obj.Items2[n] = ExamNo; // the count column counts this exam's entries
    }
    lv_obj.HasRows = n;
    rows_.RefreshKeepRow(lv_obj);
}

void TExamForm::FillClassList()
{
    struct Tally {
        int count = 0;
        int lesson = 0; // lesson of the class's last entry
    };
    // Tallies the exam's entries per class. Entries of class 7 with lessons 3, 3, 5 give count 3
    // and lesson 5, the lesson of the last one.
    std::unordered_map<int, Tally> tally;
    if (const ExamType* e = ExamList.ByNo(ExamNo))
        for (int i = 1; i <= e->EntryCount(); ++i) {
            // Entries whose student is not in StudentList are left out of every list built here.
            if (!StudentList.Has(e->SN(i))) continue;
            Tally& t = tally[ClassOfStudent(e->SN(i))];
            ++t.count;
            t.lesson = e->LN(i);
        }
    int n = 0;
    ClearViewItems(cl_obj);
    // The loop runs over ClssList rather than the tally, so classes appear in ClssList order.
    for (const ClssType& c : ClssList) {
        if (n >= MaxViewRows) break;
        const auto it = tally.find(c.No);
        if (it == tally.end()) continue;
        ++n;
        cl_obj.Items[n] = c.No;
        // The count and lesson are stored under the same row number as the class in Items.
        RowVal2[n] = it->second.count;
        RowVal4[n] = it->second.lesson;
    }
    cl_obj.HasRows = n;
    rows_.RefreshKeepRow(cl_obj);
}

void TExamForm::FillStudentList()
{
    int n = 0;
    // Students are listed only when both an exam and a class are selected; otherwise HasRows
    // becomes 0.
    if (const ExamType* e = ExamList.ByNo(ExamNo); e != nullptr && ClssNo > 0)
        for (int i = 1; i <= e->EntryCount() && n < MaxViewRows; ++i)
            if (StudentList.Has(e->SN(i)) && ClassOfStudent(e->SN(i)) == ClssNo) st_obj.Items[++n] = e->SN(i);
    st_obj.HasRows = n;
    rows_.RefreshKeepRow(st_obj);
}

void TExamForm::FillRoomList()
{
    int n = 0;
    if (const ExamType* e = ExamList.ByNo(ExamNo)) {
        // Each room slot of the exam gives one row, in slot order.
        for (int s = 1; s <= e->SlotCount() && n < MaxViewRows; ++s) re_obj.Items[++n] = e->RN(s);
        // An exam with nothing seated always shows its rooms' present tables.
        CopyRoomTables();
    }
    re_obj.HasRows = n;
    rows_.RefreshKeepRow(re_obj);
}

void TExamForm::CopyRoomTables()
{
    const ExamType* e = ExamList.ByNo(ExamNo);
    // Tables are copied only while no entry of the exam has PT set.
    if (e == nullptr || AnyEntryPlaced(*e)) return;
    // The room numbers are gathered before any refresh runs, so the loop does not read the exam's
    // slots while RefreshExamRoomTable works on the exam.
    std::vector<int> rooms;
    for (int s = 1; s <= e->SlotCount(); ++s) rooms.push_back(e->RN(s));
    for (const int room : rooms) GenObj.RefreshExamRoomTable(ExamNo, room);
}

// ---- Selection chain -------------------------------------------------------

void TExamForm::FormActivate()
{
    InitViews();
    FillExamList();
    ex_obj.Repaint();
    ExamGridClick();
}

void TExamForm::ExamGridClick()
{
    ExamNo = SelectedNo(ex_obj);
    // The four entry and room buttons follow SeatObj.HasUnseated for the selected exam, and this
    // also runs when ExamNo is 0.
    const bool open = SeatObj.HasUnseated(ExamNo);
    for (QPushButton* b : {StAddBtn, StClrBtn, RoomAddBtn, RoomDelBtn}) b->setEnabled(open);
    // With no exam selected, the lower lists are emptied rather than refilled.
    if (ExamNo == 0) {
        for (TViewObj* v : {&lv_obj, &cl_obj, &st_obj, &re_obj}) {
            v->HasRows = 0;
            rows_.RefreshKeepRow(*v);
        }
    } else {
        FillLevelList();
        FillClassList();
        FillRoomList();
    }
    // These run after the refills, so the stored numbers match the new lists; ClssGridClick also
    // rebuilds the student list.
    LevelGridClick();
    ClssGridClick();
    RoomGridClick();
}

void TExamForm::LevelGridClick() { LevelNo = SelectedNo(lv_obj); }

void TExamForm::ClssGridClick()
{
    ClssNo = SelectedNo(cl_obj);
    FillStudentList();
    StudentGridClick();
}

void TExamForm::StudentGridClick() { StudentNo = SelectedNo(st_obj); }

void TExamForm::RoomGridClick() { RoomNo = SelectedNo(re_obj); }

int TExamForm::RowAfterDelete(int oldRow, int newRowCount)
{
    // Traced: oldRow 3 with 5 rows left gives 3; oldRow 4 with 4 rows left gives 3; 2 rows or
    // fewer give 1.
    if (newRowCount <= 2) return 1;
    if (newRowCount > oldRow) return oldRow;
    return std::max(1, newRowCount - 1);
}

// ---- Exams -----------------------------------------------------------------

void TExamForm::SaveBtnClick()
{
    ShowModal(*ExamAddForm);
    FillExamList();
    rows_.SelectRow(ex_obj, ex_obj.RowCount() - 1);
    ExamGridClick();
}

void TExamForm::EditBtnClick()
{
    if (ExamNo == 0) return;
    ExamEditForm->ExamNo = ExamNo;
    ShowModal(*ExamEditForm);
    ex_obj.Repaint();
}

void TExamForm::UpBtnClick()
{
    const int row = ex_obj.Row();
    if (ex_obj.HasRows == 0 || row <= 1 || row > ex_obj.HasRows) return;
    ExamType* a = ExamList.ByNo(ex_obj.Items[row]);
    ExamType* b = ExamList.ByNo(ex_obj.Items[row - 1]);
    if (a == nullptr || b == nullptr) return;
    // Swapping RecNo and sorting moves the exam one place up in ExamList. The selection then
    // follows it to row - 1.
    std::swap(a->RecNo, b->RecNo);
    examObj_.SortByRecNo();
    FillExamList();
    rows_.SelectRow(ex_obj, row - 1);
    ExamGridClick();
}

void TExamForm::DownBtnClick()
{
    const int row = ex_obj.Row();
    // The last row cannot move down.
    if (ex_obj.HasRows == 0 || row < 1 || row >= ex_obj.HasRows) return;
    ExamType* a = ExamList.ByNo(ex_obj.Items[row]);
    ExamType* b = ExamList.ByNo(ex_obj.Items[row + 1]);
    if (a == nullptr || b == nullptr) return;
    std::swap(a->RecNo, b->RecNo);
    examObj_.SortByRecNo();
    FillExamList();
    rows_.SelectRow(ex_obj, row + 1);
    ExamGridClick();
}

void TExamForm::PrintBtnClick()
{
    IO.SaveAll();
    // OpenExamTimetable is a function object; when it is empty, a message is shown instead.
    if (OpenExamTimetable)
        OpenExamTimetable();
    else
        ShowMessageBox(QStringLiteral("Sınav çarşafı penceresi yüklenmedi."), windowTitle());
}

void TExamForm::DelBtnClick()
{
    // The exam is deleted only after the warning is confirmed.
    if (ExamNo > 0 && AskWarning(exam_texts::DeleteRecord())) {
        const int oldRow = ex_obj.Row();
        GenObj.DelExam(ExamNo);
        FillExamList();
        rows_.SelectRow(ex_obj, RowAfterDelete(oldRow, ex_obj.RowCount()));
    }
    // This runs even when nothing was deleted, so the lower lists are rebuilt either way.
    ExamGridClick();
}

// ---- Entries and rooms -----------------------------------------------------

void TExamForm::StAddBtnClick()
{
    if (ExamNo == 0) return;
    AddStudentForm->exam_no = ExamNo;
    ShowModal(*AddStudentForm);
    ex_obj.Repaint();
    ExamGridClick();
}

void TExamForm::StClrBtnClick()
{
    if (ExamNo == 0) return;
    // The exam grid is repainted and the lists rebuilt after either answer.
    if (AskWarning(exam_texts::DeleteStudentList())) SeatObj.ClearExamStudents(ExamNo);
    ex_obj.Repaint();
    ExamGridClick();
}

void TExamForm::RoomAddBtnClick()
{
    if (ExamNo == 0) return;
    RoomAddForm->ExamNo = ExamNo;
    ShowModal(*RoomAddForm);
    CopyRoomTables();
    FillRoomList();
    re_obj.Repaint();
    RoomGridClick();
    ex_obj.Repaint();
}

void TExamForm::RoomDelBtnClick()
{
    if (ExamNo > 0 && RoomNo > 0 && AskWarning(exam_texts::DeleteRecord())) {
        const int oldRow = re_obj.Row();
        SeatObj.RemoveExamRoom(ExamNo, RoomNo);
        CopyRoomTables();
        FillRoomList();
        // Once the room is removed and the room list rebuilt, the exam's seating is reset.
        SeatObj.ResetExamSeating(ExamNo);
        rows_.SelectRow(re_obj, RowAfterDelete(oldRow, re_obj.RowCount()));
        ex_obj.Repaint();
    }
    RoomGridClick();
}

void TExamForm::CloseBtnClick() { close(); }

int TExamForm::FormClose(int result)
{
    // All data is saved on every close, and the close result is passed back unchanged.
    IO.SaveAll();
    return result;
}

// ---- Pop-up items ----------------------------------------------------------

void TExamForm::SINAVSORULARI1Click()
{
    if (ExamNo == 0) return;
    AskForm->exam_no = ExamNo;
    ShowModal(*AskForm);
}

void TExamForm::RENCSL1Click()
{
    if (StudentNo <= 0) return;
    // Only the selected student's entries in this exam are removed; the seating is not reset here,
    // unlike the level and class deletions.
    SeatObj.RemoveExamStudent(ExamNo, StudentNo);
    ex_obj.Repaint();
    ExamGridClick();
}

void TExamForm::BUDZEYDEKRENCLERSL1Click()
{
    if (StudentNo <= 0) return;
    // Removes every entry of the selected level from the exam, then resets its seating.
    SeatObj.RemoveExamLevel(ExamNo, LevelNo);
    SeatObj.ResetExamSeating(ExamNo);
    ex_obj.Repaint();
    ExamGridClick();
}

void TExamForm::BUSINIFTAKRENCLERSL1Click()
{
    if (ClssNo <= 0) return;
    // Every entry of the class, whatever its lesson; collected first, as the entries move down.
    std::vector<int> students;
    if (const ExamType* e = ExamList.ByNo(ExamNo))
        for (int i = 1; i <= e->EntryCount(); ++i)
            if (StudentList.Has(e->SN(i)) && ClassOfStudent(e->SN(i)) == ClssNo) students.push_back(e->SN(i));
    // Each gathered student number is removed from the exam in turn, and the seating is reset once
    // afterwards.
    for (const int st : students) SeatObj.RemoveExamStudent(ExamNo, st);
    SeatObj.ResetExamSeating(ExamNo);
    ex_obj.Repaint();
    ExamGridClick();
}
