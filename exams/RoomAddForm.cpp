#include "RoomAddForm.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <vector>

#include "DialogSeam.h"
#include "ExamTexts.h"
#include "FormButton.h"
#include "GenObj.h"
#include "GridBuilder.h"
#include "SeatObj.h"
#include "SlotGuard.h"
#include "WarningForm.h"

TRoomAddForm::TRoomAddForm(QWidget* parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("RoomAddForm"));
    setWindowTitle(QStringLiteral("SALON EKLE"));
    SetClientSize(324, 358);
    FillSilver();

    RoomGrid = MakeGrid(this, re_obj, {"RoomGrid", QRect(5, 5, 256, 348), {25, 90, 50, 30, 40}});
    InitView();

    rows_.OnRowChange(this, RoomGrid, &TRoomAddForm::RoomGridClick);
    connect(RoomGrid, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { Guarded(this, [&] { RoomGridDblClick(index.row() + 1); }); });

    const auto makeButton = [this](const char* name, const QString& text, int y) {
        return MakeFormButton(this, name, text, QRect(265, y, 55, 30));
    };
    OkBtn = makeButton("OkBtn", QStringLiteral("Tümü"), 5);
    CancelBtn = makeButton("CancelBtn", QStringLiteral("Hiçbiri"), 40);
    OtoBtn = makeButton("OtoBtn", QStringLiteral("Sınıflar"), 75);
    CloseBtn = makeButton("CloseBtn", QStringLiteral("Kapat"), 323);
    GuardConnect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    GuardConnect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    GuardConnect(OtoBtn, &QPushButton::clicked, this, [this] { OtoBtnClick(); });
    GuardConnect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(); });
}

void TRoomAddForm::showEvent(QShowEvent* event)
{
    TBaseForm::showEvent(event); // fits the captions: a wider button grows to the left
    PlaceButtons();
}

void TRoomAddForm::PlaceButtons()
{
    constexpr int gap = 4;
    QPushButton* const buttons[] = {OkBtn, CancelBtn, OtoBtn, CloseBtn};
    int width = 0;
    for (const QPushButton* b : buttons) width = std::max(width, b->width());
    const int x = RoomGrid->geometry().right() + 1 + gap;
    for (QPushButton* b : buttons) b->setGeometry(x, b->y(), width, b->height());
    if (x + width + gap > this->width()) setFixedSize(x + width + gap, height());
}

void TRoomAddForm::InitView() { re_obj.SetColumns(ViewKind::Rooms, RoomHd, {0, 1, 2, 3, 7}); }

bool TRoomAddForm::RoomInExam(int roomNo) const
{
    const ExamType* e = ExamList.ByNo(ExamNo);
    if (e == nullptr) return false;
    for (int s = 1; s <= e->SlotCount(); ++s)
        if (e->RN(s) == roomNo) return true;
    return false;
}

int TRoomAddForm::ExamClassEntryCount(int clssNo) const { return SeatObj.CountExamClass(ExamNo, clssNo); }

bool TRoomAddForm::RoomMatchesExamClass(int roomNo) const
{
    const RoomType* room = RoomList.ByNo(roomNo);
    if (room == nullptr) return false;
    const std::string name = room->Room.Get();
    for (const ClssType& c : ClssList)
        if (c.Clss.Get() == name && ExamClassEntryCount(c.No) > 0) return true;
    return false;
}

void TRoomAddForm::FillList()
{
    int n = 0;
    ClearViewItems(re_obj);
    for (const RoomType& r : RoomList) {
        if (n >= MaxViewRows) break;
        ++n;
        re_obj.Items[n] = r.No;
        re_obj.Items2[n] = RoomInExam(r.No) ? 1 : 0;
    }
    re_obj.HasRows = n;
}

void TRoomAddForm::Refill()
{
    FillList();
    rows_.RefreshKeepRow(re_obj);
    RoomGridClick();
}

void TRoomAddForm::FormActivate()
{
    InitView();
    Refill();
}

void TRoomAddForm::RoomGridClick()
{
    const int row = re_obj.Row();
    RoomNo = (re_obj.HasRows > 0 && row >= 1 && row <= re_obj.HasRows) ? re_obj.Items[row] : 0;
}

bool TRoomAddForm::AddRoom(int roomNo)
{
    if (!GenObj.ExamLacksRoom(ExamNo, roomNo)) return true;
    const ExamType* e = ExamList.ByNo(ExamNo);
    if (e == nullptr) return false;
    if (e->SlotCount() >= MaxRoomSlots) {
        ShowWarning(exam_texts::RoomsFull());
        return false;
    }
    if (GenObj.AddRoomToExam(ExamNo, roomNo))
        GenObj.RefreshExamRoomTable(ExamNo, roomNo); // the new slot's own copy of the room's table
    return true;
}

void TRoomAddForm::RoomGridDblClick(int row)
{
    if (re_obj.HasRows == 0 || row < 1 || row > re_obj.HasRows) return;
    const int room = re_obj.Items[row];
    if (room == 0 || ExamList.ByNo(ExamNo) == nullptr) return;
    if (RoomInExam(room))
        GenObj.RemoveRoomFromList(ExamNo, room);
    else
        AddRoom(room);
    Refill();
}

void TRoomAddForm::OkBtnClick()
{
    if (ExamList.ByNo(ExamNo) == nullptr) return;
    for (const RoomType& r : RoomList)
        if (!AddRoom(r.No)) break;
    Refill();
}

void TRoomAddForm::RemoveAllRooms()
{
    std::vector<int> rooms;
    for (const RoomType& r : RoomList)
        if (RoomInExam(r.No)) rooms.push_back(r.No);
    for (const int room : rooms) GenObj.RemoveRoomFromList(ExamNo, room);
}

void TRoomAddForm::CancelBtnClick()
{
    if (ExamList.ByNo(ExamNo) == nullptr) return;
    RemoveAllRooms();
    Refill();
}

void TRoomAddForm::OtoBtnClick()
{
    if (ExamList.ByNo(ExamNo) == nullptr) return;
    RemoveAllRooms();
    for (const RoomType& r : RoomList)
        if (RoomMatchesExamClass(r.No) && !AddRoom(r.No)) break;
    Refill();
}

void TRoomAddForm::CloseBtnClick() { close(); }
