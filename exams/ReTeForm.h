#pragma once
// "GÖZCÜ ATA": the two invigilators of each room slot of one exam. Beside every
// teacher it shows the timetable class he teaches at the exam's weekday and the
// typed period, read from the weekly timetable product's files, so that a free
// teacher can be chosen. Changes stay in the exam record; the workbench saves.

#include <functional>

#include "BaseForm.h"
#include "QuietRows.h"
#include "ViewObj.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

class TReTeForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TReTeForm(QWidget* parent = nullptr);

    int ExamNo = 0;    // set by the caller
    int RoomNo = 0;    // room of the selected slot
    int Ro = 0;        // selected row of the room grid (= slot)
    int TeacherNo = 0; // selected teacher

    // Timetable programme folder found at activation, the exam's weekday
    // (1 = Monday) and the typed period (0 when empty).
    std::string TimetableFolder;
    int InvigilatorDay = 1;
    int InvigilatorPeriod = 0;

    // Opens the commission and invigilator workbook for the exam; set at start.
    std::function<void(int examNo)> OpenWorkbook;

    void InitViews();
    void FillRoomList();
    void FillTeacherList();
    void RoomGridClick();
    void TeacherGridClick();
    void TeacherGridDblClick();
    void DelBtnClick();
    void PrintBtnClick();
    void Edit1Change();

    // Timetable class number the teacher of that name teaches at the chosen
    // day and period; 0 when free or unknown.
    int TeacherPeriodValue(const std::string& teacherName) const;
    // Neither first nor second invigilator of any slot of this exam.
    bool TeacherIsFree(int teacherNo) const;

protected:
    void FormActivate() override;

private:
    TViewObj re_obj;
    TViewObj te_obj;
    TQuietRows rows_;
    QTableView* RoomGrid = nullptr;
    QTableView* TeacherGrid = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLabel* StaticText1 = nullptr;
    QPushButton* DelBtn = nullptr;
    QPushButton* PrintBtn = nullptr;
    QPushButton* CloseBtn = nullptr;
};
