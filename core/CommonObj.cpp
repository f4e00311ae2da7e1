#include "CommonObj.h"

#include <algorithm>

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
    // A damaged file may hold numbers up to the largest int: no overflow, and a next
    // number beyond the index makes InitRec refuse.
    CommonNextNo = std::min(best, MaxRecordNo) + 1;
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
