#pragma once
#include "ListObj.h"

class TCommonObj : public TListObj<CommonType> {
public:
    TCommonObj() : TListObj(CommonList, "common.plr2", false, MaxRecordNo) {}
    // No := CommonNextNo, or 0 when that is beyond the index.
    void InitRec(CommonType& r);
    bool Add(const CommonType& r);
    // Also sets CommonNextNo to the largest number + 1 (at most MaxRecordNo + 1).
    void Reindex();
    bool Delete(int no);
};
