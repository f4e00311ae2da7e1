#include "CommonObj.h"

void TCommonObj::InitRec(CommonType& r)
{
    InitNumbers(r, CommonNextNo >= 1 && CommonNextNo <= MaxRecordNo ? CommonNextNo : 0);
}

void TCommonObj::Reindex()
{
    list_.Reindex();
    int best = 0;
    for (const auto& x : list_)
        if (x.No > best) best = x.No;
    CommonNextNo = best + 1;
}

bool TCommonObj::Delete(int no)
{
    const bool removed = TListObj::Delete(no);
    Reindex();
    return removed;
}

bool TCommonObj::Add(const CommonType& r)
{
    if (!AppendRecord(r, true)) return false;
    Reindex();
    return true;
}
