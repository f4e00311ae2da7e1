#pragma once
#include "ListObj.h"

class TClssObj : public TListObj<ClssType> {
public:
    TClssObj() : TListObj(ClssList, "clss.plr2", false, MaxRecordNo) {}
    void InitRec(ClssType& r) { InitNumbers(r, FreeNo()); }
    bool Add(const ClssType& r) { return AppendRecord(r, true); }
    bool IsUnique(const ClssType& r) const;
    // By the stored bytes of the name; RecNo renumbered.
    void SortByName();
    void SortByRecNo() { TListObj::SortByRecNo(true); }
    int FindByName(const std::string& name) const;
};
