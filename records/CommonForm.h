#pragma once
// "ÖĞRENCİLERE DERS ATANMASI": which student takes which lesson. The user walks
// from a level to its classes (all marked when the level is chosen), a class's
// students and one student's lessons. A double-click on a lesson gives it to
// every student of the marked classes who lacks it, and to the selected
// student. "Sil" takes the selected lesson from the selected student; taking
// it from the marked classes as well is asked separately, with their number
// and the number of students concerned. Nothing is saved here.

#include <QString>

#include <functional>
#include <vector>

#include "BaseForm.h"
#include "QuietRows.h"
#include "ViewObj.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;
class QVBoxLayout;

class TCommonForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TCommonForm(QWidget* parent = nullptr);

    // Numbers of the selected rows; 0 while a grid holds no record.
    int LevelNo = 0;
    int ClssNo = 0;
    int StudentNo = 0;
    int LessonNo = 0;
    int CommonNo = 0;

    QTableView* LevelGrid = nullptr;
    QTableView* ClssGrid = nullptr;
    QTableView* StudentGrid = nullptr;
    QTableView* CommonGrid = nullptr;
    QTableView* LessonGrid = nullptr;
    TViewObj lv_obj; // levels
    TViewObj cl_obj; // classes of the level; Items2 is the mark (1 = marked)
    TViewObj st_obj; // students of the class
    TViewObj cm_obj; // the student's lesson assignments
    TViewObj le_obj; // lessons

    QPushButton* DelBtn = nullptr;    // "Sil"
    QPushButton* CloseBtn = nullptr;  // "Kapat"
    QPushButton* DataBtn = nullptr;   // "Corvantis'ten Al": acts once an import is given to it
    QPushButton* OkBtn = nullptr;     // "Tümü"
    QPushButton* CancelBtn = nullptr; // "Hiçbiri"
    QMenu* PopupMenu1 = nullptr;
    QAction* BirncekirenciileAynDersleriAta1 = nullptr;

    void SetDataAction(std::function<void()> action);

    void InitView();
    void FillLevelList();
    void FillClssList();
    void FillStudentList();
    void FillCommonList();
    void FillLessonList();

    // Selecting a row of a grid, as a click does; each refills the grids below it.
    void SelectLevel(int row);
    void SelectClss(int row);
    void SelectStudent(int row);
    void SelectCommon(int row);
    void SelectLesson(int row);

    void LevelClick();
    void ClssClick();
    void StudentClick();
    void CommonGridClick();
    void LessonClick();

    // True when no assignment (student, lesson) exists.
    static bool CommonMissing(int st, int le);
    // Gives LessonNo to every student of the class who lacks it; false when the list is full.
    bool AddLessonToClass(int clssNo);
    // The lesson double-click: the marked classes, then the selected student.
    void AddLessonToSelection();
    // The pop-up item: the lessons of the student in the row above.
    void CopyPreviousStudentLessons();
    // "Sil".
    void DelBtnClick();
    // The class row's mark.
    void ToggleMark(int row);
    void MarkAll(bool on);
    // Numbers of the marked classes, in grid order.
    std::vector<int> MarkedClasses() const;

protected:
    void FormActivate() override;

private:
    QTableView* MakeGrid(TViewObj& view, const char* name, const char* caption, const std::vector<int>& widths,
                         QVBoxLayout* column);
    bool AddCommon(int st, int le);
    void GoTo(TViewObj& view, int row);
    void ListFull();

    TQuietRows rows_;
    bool fullShown_ = false;
    std::function<void()> dataAction_;
};

// Created once at start (AppForms).
extern TCommonForm* CommonForm;
