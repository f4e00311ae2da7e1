#pragma once
// Exam rooms: a required name and a short name (the name's first twelve
// characters when left empty), both unique (A-Z case folded). A new room gets
// the default seat table of five rows of three desks. The delete takes the room
// out of every exam first.

#include "RecordKind.h"
#include "RoomObj.h"

class TRoomKind : public TTypedKind<RoomType, TRoomObj> {
public:
    TRoomKind();
    void Delete(int no) override;
    // The capacity of the new room is its number of usable seats.
    void AfterAdd(int no) override;

protected:
    void Fill(RoomType& r, const FieldTexts& f, bool isNew) const override;
    FieldTexts Show(const RoomType& r) const override;
};
