#pragma once
// "SINAVLAR": the exams of the data set with, for the selected exam, its
// levels, its classes, the students of the selected class and its rooms.
// Exams are added, edited, reordered and deleted here, and an exam's entries
// and rooms are maintained through the dialogs it opens. Every change is made
// in memory; closing the dialog saves all data.

#include <functional>

#include "BaseForm.h"
#include "ExamObj.h"
#include "QuietRows.h"
#include "ViewObj.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;
class QToolButton;
class TAddStudentForm;
class TAskForm;
class TExamAddForm;
class TExamEditForm;
class TRoomAddForm;

class TExamForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TExamForm(QWidget* parent = nullptr);
    ~TExamForm() override;

    // Shows the exam timetable workbook dialog, which lives in the documents
    // layer; handed in at start.
    inline static std::function<void()> OpenExamTimetable;

    // Selection: record Nos of the selected rows, 0 when a grid is empty.
    int ExamNo = 0;
    int RoomNo = 0;
    int StudentNo = 0;
    int ClssNo = 0;
    int LevelNo = 0;

    TViewObj ex_obj, st_obj, re_obj, cl_obj, lv_obj;

    QTableView* ExamGrid;
    QTableView* LevelGrid;
    QTableView* ClssGrid;
    QTableView* StudentGrid;
    QTableView* RoomGrid;
    QPushButton* SaveBtn; // Sınav Ekle
    QPushButton* EditBtn; // Düzelt
    QToolButton* DownBtn;
    QToolButton* UpBtn;
    QPushButton* PrintBtn;   // Yazdır
    QPushButton* DelBtn;     // Sınav Sil
    QPushButton* StAddBtn;   // Öğrenci Ekle
    QPushButton* StClrBtn;   // Öğrencileri Temizle
    QPushButton* RoomAddBtn; // Salon Ekle
    QPushButton* RoomDelBtn; // Salon Sil
    QPushButton* CloseBtn;   // Kapat
    QMenu* ExamMenu;
    QAction* SINAVSORULARI1; // SINAV SORULARI
    QMenu* LevelMenu;
    QAction* BUDZEYDEKRENCLERSL1; // BU DÜZEYDEKİ ÖĞRENCİLERİ SİL
    QMenu* ClssMenu;
    QAction* BUSINIFTAKRENCLERSL1; // BU SINIFTAKİ ÖĞRENCİLERİ SİL
    QMenu* StudentMenu;
    QAction* RENCSL1; // ÖĞRENCİ SİL

    // The dialogs opened from here.
    TExamAddForm* ExamAddForm;
    TExamEditForm* ExamEditForm;
    TAddStudentForm* AddStudentForm;
    TRoomAddForm* RoomAddForm;
    TAskForm* AskForm;

    // Selection chain.
    void ExamGridClick();
    void LevelGridClick();
    void ClssGridClick();
    void StudentGridClick();
    void RoomGridClick();

    // Buttons and pop-up items.
    void SaveBtnClick();
    void EditBtnClick();
    void UpBtnClick();
    void DownBtnClick();
    void PrintBtnClick();
    void DelBtnClick();
    void StAddBtnClick();
    void StClrBtnClick();
    void RoomAddBtnClick();
    void RoomDelBtnClick();
    void CloseBtnClick();
    void SINAVSORULARI1Click();
    void BUDZEYDEKRENCLERSL1Click();
    void BUSINIFTAKRENCLERSL1Click();
    void RENCSL1Click();

    // The row selected after a row's record was deleted from a grid of oldRow
    // selected: the same row while rows follow it, else the new last row.
    static int RowAfterDelete(int oldRow, int newRowCount);

protected:
    void FormActivate() override;
    int FormClose(int result) override;

private:
    void InitViews();
    void FillExamList();
    void FillLevelList();
    void FillClassList();
    void FillStudentList();
    void FillRoomList();
    // Every slot's table renewed from its room, when no entry of the exam is seated.
    void CopyRoomTables();

    TExamObj examObj_;
    TQuietRows rows_;
};

// Created once (at start or first use) and kept until FreeExamForm.
extern TExamForm* ExamForm;
TExamForm& CreateExamForm();
void FreeExamForm();
