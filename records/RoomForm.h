#pragma once
// "SINAV SALONLARI": the room list and the seat-table editor of the selected
// room. The seat grid shows the room's table; "+" and "-" change its rows and
// columns, the seating kind switches between single seats and desks of two,
// and F8 on a seat makes it usable or unusable. Every change of a table is
// passed on to the exams that still have unplaced entries, so the seating works
// on the room's current shape; exams that are fully seated keep their copy.

#include <functional>

#include "DataTypes.h"
#include "RecordForm.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QRadioButton;
class QToolButton;
class TRoomEditForm;
class TSeatTableGrid;

class TRoomForm : public TRecordForm {
    Q_OBJECT
public:
    explicit TRoomForm(QWidget* parent = nullptr);

    TRoomEditForm* RoomEditForm = nullptr;

    // The selected room's number, 0 for none.
    int RoomNo = 0;
    // Column and row of the seat grid's current cell; 0 until the user moves in it.
    int Xo = 0;
    int Yo = 0;

    TSeatTableGrid* Grid1 = nullptr;
    QToolButton* SpeedButton1 = nullptr; // one row less
    QToolButton* SpeedButton2 = nullptr; // one row more
    QToolButton* SpeedButton3 = nullptr; // fewer columns
    QToolButton* SpeedButton4 = nullptr; // more columns
    QLabel* StaticText1 = nullptr;       // columns
    QLabel* StaticText2 = nullptr;       // rows
    QLabel* Label3 = nullptr;            // usable seats
    QGroupBox* RadioGroup1 = nullptr;
    QRadioButton* SingleSeating = nullptr; // index 0
    QRadioButton* PairSeating = nullptr;   // index 1
    QLabel* Image1 = nullptr;              // a desk
    QLabel* Image2 = nullptr;              // the second seat of a desk in pair seating

    // Shows the selected room: its table in the seat grid, its size, seating kind and usable seats.
    void RoomGridClick();
    void Grid1Click(int row, int col);
    // F8 in the seat grid: the current seat becomes unusable or usable again.
    void Grid1KeyF8();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    // The seating kind: 0 single seats, 1 desks of two.
    void RadioGroup1Click(int index);

    // Seating kind shown by the radio buttons, -1 when none is checked.
    int RadioIndex() const;

    // A table's shape brought into its ranges before it is changed: 1..20 rows
    // and columns, 1 or 2 seats per desk.
    static void ClampShape(TableType& tb);
    // Pair seating keeps whole desks: an odd column count is made even (2..20).
    static void WholeDesks(TableType& tb);

protected:
    void FormActivate() override;
    bool FormKeyDown(QKeyEvent& event) override;
    void GridClick() override;

private:
    void BuildSeatArea();
    RoomType* SelectedRoom() const;
    // Applies the change to the selected room's table, clamped first; when the
    // table is then different it is stored and passed on.
    void ChangeTable(const std::function<void(TableType&)>& change);
    // After a change of the table: the list, the seat grid and the exams' copies follow it.
    void TableChanged();
};

extern TRoomForm* RoomForm;
