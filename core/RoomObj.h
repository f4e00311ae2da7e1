#pragma once
#include "ListObj.h"

class TRoomObj : public TListObj<RoomType> {
public:
    TRoomObj() : TListObj(RoomList, "room.plr2", false, MaxRecordNo) {}
    // A new room: 5 rows of 6 columns in pairs, every seat usable, capacity 30.
    void InitRec(RoomType& r);
    bool Add(const RoomType& r) { return AppendRecord(r, true); }
    bool IsUnique(const RoomType& r) const;
    void SortByRecNo() { TListObj::SortByRecNo(false); }
};
