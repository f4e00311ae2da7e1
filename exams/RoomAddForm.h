#pragma once
// "SALON EKLE": the rooms of one exam. Every room of the data set is listed
// with a mark on those the exam uses; a double-click toggles a room, and the
// buttons choose all rooms, none, or the rooms named like the exam's classes.
// A room taken in gets the last slot with its own copy of the room's seat
// table; a room taken out leaves as a room delete does (its entries unseated,
// later slots and their seated entries move down).

#include "BaseForm.h"
#include "QuietRows.h"
#include "ViewObj.h"

class QPushButton;
class QTableView;

class TRoomAddForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TRoomAddForm(QWidget* parent = nullptr);

    int ExamNo = 0; // set by the caller
    int RoomNo = 0; // the selected room, 0 for an empty grid

    TViewObj re_obj;

    QTableView* RoomGrid;
    QPushButton* OkBtn;     // Tümü
    QPushButton* CancelBtn; // Hiçbiri
    QPushButton* OtoBtn;    // Sınıflar
    QPushButton* CloseBtn;  // Kapat

    void RoomGridClick();
    // Toggles the room of the row.
    void RoomGridDblClick(int row);
    void OkBtnClick();
    void CancelBtnClick();
    void OtoBtnClick();
    void CloseBtnClick();

    bool RoomInExam(int roomNo) const;
    // Entries of the exam whose student is in the class.
    int ExamClassEntryCount(int clssNo) const;
    // Some class with entries in the exam bears exactly the room's name.
    bool RoomMatchesExamClass(int roomNo) const;

protected:
    void FormActivate() override;
    void showEvent(QShowEvent* event) override;

private:
    // The buttons in one column right of the list, as wide as the widest caption
    // needs; the window widens when the column does not fit beside the list.
    void PlaceButtons();
    void InitView();
    void FillList();
    // Appends the room with a copy of its table; false (after a message) when the exam is full.
    bool AddRoom(int roomNo);
    void RemoveAllRooms();
    void Refill();

    TQuietRows rows_;
};
