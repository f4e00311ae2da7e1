#pragma once
#include "ListObj.h"

// The data sets ("prog.plr2" in the base folder).
class TProgObj : public TListObj<ProgType> {
public:
    TProgObj() : TListObj(ProgList, "prog.plr2", true, MaxRecordNo) {}
    // 0 in No when every number is taken.
    void InitRec(ProgType& r);
    bool Add(const ProgType& r) { return AppendRecord(r, false); }
    // The first data set "ORTAK SINAV-1", current, saved and read back.
    void CreateDefault();
};
