#include "RoomObj.h"

#include "AsciiText.h"
#include "Functions.h"

void TRoomObj::InitRec(RoomType& r)
{
    InitNumbers(r, FreeNo());
    r.Cp = 30;
    r.TB.X = 6;
    r.TB.Y = 5;
    r.TB.B = 2;
    r.TB.D = 1;
    for (auto& row : r.TB.MV)
        for (auto& cell : row) cell = 1;
}

bool TRoomObj::IsUnique(const RoomType& r) const
{
    for (const auto& x : list_)
        if (x.No != r.No &&
            (SameTextAscii(x.Room.Bytes(), r.Room.Bytes()) || SameTextAscii(x.SRoom.Bytes(), r.SRoom.Bytes())))
            return false;
    return true;
}
