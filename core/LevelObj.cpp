/*
 * Level list operations: a new-record setup that keeps the caller's texts, a bytewise name sort
 * that renumbers positions, and a lookup by exact name.
 */
#include "LevelObj.h"

void TLevelObj::InitRec(LevelType& r)
{
    // Saved first because InitNumbers zeroes the whole record.
    const auto level = r.Level;
    const auto slevel = r.SLevel;
    const auto id = r.Id;
    InitNumbers(r, FreeNo());
    r.Level = level;
    r.SLevel = slevel;
    r.Id = id;
    r.Color = 1;
}

void TLevelObj::SortByName()
{
    if (list_.Empty()) return;
    list_.StableSort([](const LevelType& a, const LevelType& b) { return a.Level.Bytes() < b.Level.Bytes(); });
    list_.Reindex();
    list_.RenumberRecNo();
    list_.Reindex();
}

int TLevelObj::FindByName(const std::string& name) const
{
    for (const auto& x : list_)
        if (x.Level.Get() == name) return x.No;
    return 0;
}
