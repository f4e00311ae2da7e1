#pragma once
// "SINAV KOMİSYONU": the commission of one exam. A double-click on a teacher
// adds him; a double-click on a lesson gives it to the selected member; "Sil"
// removes the selected member after a question. Nothing is saved here.

#include "BaseForm.h"
#include "QuietRows.h"
#include "ViewObj.h"

class QPushButton;
class QTableView;

class TComissionForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TComissionForm(QWidget* parent = nullptr);

    int exam_no = 0;    // set by the caller
    int teacher_no = 0; // selected teacher
    int co_no = 0;      // teacher of the selected member, 0 for an empty commission
    int lessonno = 0;   // selected lesson

    void InitViews();
    void FillTeachers();
    void FillLessons();
    void FillMembers();
    void TeacherGridClick();
    void CoGridClick();
    void LessonGridClick();
    void TeacherGridDblClick();
    void LessonGridDblClick();
    void DelBtnClick();

protected:
    void FormActivate() override;

private:
    TViewObj te_obj;
    TViewObj co_obj;
    TViewObj le_obj;
    TQuietRows rows_;
    QTableView* TeacherGrid = nullptr;
    QTableView* CoGrid = nullptr;
    QTableView* LessonGrid = nullptr;
    QPushButton* DelBtn = nullptr;
    QPushButton* CloseBtn = nullptr;
};
