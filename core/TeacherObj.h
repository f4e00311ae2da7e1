#pragma once
#include "ListObj.h"

class TTeacherObj : public TListObj<TeacherType> {
public:
    TTeacherObj() : TListObj(TeacherList, "teacher.plr2", false, MaxRecordNo) {}
    void InitRec(TeacherType& r) { InitNumbers(r, FreeNo()); }
    bool Add(const TeacherType& r) { return AppendRecord(r, true); }
    bool IsUnique(const TeacherType& r) const;
};
