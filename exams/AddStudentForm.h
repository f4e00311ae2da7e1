#pragma once
// The entries of one exam: pick a level and one of the lessons taken in it;
// a double-click on the lesson enters the lesson's students of every class of
// the level (or of the selected class). The group list shows the exam's
// entries by class and lesson, and "Sil" removes a whole group. "Çakışanları
// Gizle" hides the lessons some of whose students already sit the exam.
// Every change is made to the exam record at once; there is no OK.

#include "BaseForm.h"
#include "QuietRows.h"
#include "ViewObj.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;

class TAddStudentForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TAddStudentForm(QWidget* parent = nullptr);

    int exam_no = 0; // set by the caller
    int level_no = 0;
    int clss_no = 0;
    int lesson_no = 0;
    int cx_no = 0; // class of the selected group
    int cx_le = 0; // lesson of the selected group

    TViewObj lv_obj, cl_obj, le_obj, cx_obj;

    QTableView* LevelGrid;
    QTableView* ClssGrid;
    QTableView* LessonGrid;
    QTableView* CxGrid;
    QCheckBox* CheckBox1; // Aynı düzeydeki tüm sınıfları ekle
    QCheckBox* CheckBox2; // Çakışanları Gizle
    QLabel* StaticText1;  // the exam's number of entries
    QPushButton* DelBtn;
    QPushButton* CloseBtn;

    void LevelGridClick();
    void ClssGridClick();
    void LessonGridClick();
    void LessonGridDblClick();
    void CxGridClick();
    void DelBtnClick();
    void CheckBox2Click();
    void CloseBtnClick();

    // Some assignment of the lesson has a student whose class has level level_no.
    bool LessonTakenInLevel(int lessonNo) const;
    // Some assignment of the lesson in level level_no belongs to a student who
    // already has an entry in the exam, whatever its lesson.
    bool LessonClashes(int lessonNo) const;

protected:
    void FormActivate() override;

private:
    void InitViews();
    void FillLevels();
    void FillLessons();
    void FillClasses();
    void FillExamGroups();
    // Adds the lesson's assignments of the class rows; refused with a message at the exam's limit.
    void AddLessonEntries();

    TQuietRows rows_;
};
