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

bool TCommonObj::TAppender::Add(const CommonType& r)
{
    if (first_) {
        if (!obj_.Add(r)) return false;
        first_ = false;
        best_ = 0;
        for (const auto& x : obj_.list_) best_ = std::max(best_, x.No);
        return true;
    }
    if (obj_.Full()) return false;
    obj_.list_.AppendIndexed(r);
    maxNo_ = r.MaxNo;
    spread_ = true;
    best_ = std::max(best_, r.No);
    CommonNextNo = std::min(best_, MaxRecordNo) + 1;
    return true;
}

TCommonObj::TAppender::~TAppender()
{
    if (!spread_) return;
    for (auto& x : obj_.list_) x.MaxNo = maxNo_;
}
