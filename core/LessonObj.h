#pragma once
#include "ListObj.h"

class TLessonObj : public TListObj<LessonType> {
public:
    TLessonObj() : TListObj(LessonList, "lesson.plr2", false, MaxRecordNo) {}
    void InitRec(LessonType& r) { InitNumbers(r, FreeNo()); }
    bool Add(const LessonType& r) { return AppendRecord(r, true); }
    // False when another lesson has the same name or short name (A-Z case folded).
    bool IsUnique(const LessonType& r) const;
    // By the Turkish collation key of the name; RecNo renumbered.
    void SortByName();
    void SortByRecNo() { TListObj::SortByRecNo(false); }
    int FindByName(const std::string& name) const;
};
