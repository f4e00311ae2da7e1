#pragma once
#include "ListObj.h"

class TLevelObj : public TListObj<LevelType> {
public:
    TLevelObj() : TListObj(LevelList, "level.plr2", false, MaxLevelNo) {}
    // Texts are the caller's: they are kept as the caller set them.
    void InitRec(LevelType& r);
    bool Add(const LevelType& r) { return AppendRecord(r, true); }
    void SortByName();
    void SortByRecNo() { TListObj::SortByRecNo(true); }
    int FindByName(const std::string& name) const;
};
