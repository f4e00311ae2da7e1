#pragma once
// "ÖĞRENCİ EKLE", the older entry dialog (no command opens it): levels, the
// classes and the lessons of the selected level, and the lesson assignments
// of the selected class and lesson, where a double-click marks a row. OK
// enters every assignment of the selected lesson in the selected level (or
// only in the selected class) into exam ExamNo, one entry per student.

#include "BaseForm.h"
#include "QuietRows.h"
#include "ViewObj.h"

class QCheckBox;
class QPushButton;
class QTableView;

class TStudentAddForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TStudentAddForm(QWidget* parent = nullptr);

    int ExamNo = 0; // set by the caller
    int LevelNo = 0;
    int ClssNo = 0;
    int LessonNo = 0;

    TViewObj lv_obj, cl_obj, le_obj, cm_obj;

    QTableView* LevelGrid;
    QTableView* ClssGrid;
    QTableView* LessonGrid;
    QTableView* CommonGrid;
    QCheckBox* CheckBox1; // Aynı düzeydeki tüm sınıfları ekle
    QCheckBox* CheckBox2; // Sadece Öğrenci Ekle (hidden)
    QPushButton* OkBtn;
    QPushButton* CancelBtn;

    void LevelGridClick();
    void ClssGridClick();
    void LessonGridClick();
    // Toggles the mark of the assignment of the row.
    void CommonGridDblClick(int row);
    void OkBtnClick();
    void CancelBtnClick();

protected:
    void FormActivate() override;

private:
    void InitViews();
    void FillLevels();
    void FillClasses();
    void FillLessons();
    void FillCommons();

    TQuietRows rows_;
};

// Created once (at start or first use) and kept until FreeStudentAddForm.
extern TStudentAddForm* StudentAddForm;
TStudentAddForm& CreateStudentAddForm();
void FreeStudentAddForm();
