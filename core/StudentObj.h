#pragma once
#include "ListObj.h"

class TStudentObj : public TListObj<StudentType> {
public:
    TStudentObj() : TListObj(StudentList, "student.plr2", false, MaxRecordNo) {}
    // MaxNo of the first student, or 1 for an empty list.
    int NextNo() const;
    // No := NextNo + 1; when that is beyond the index, the largest number + 1;
    // 0 when that is beyond the index too (the record must not be added).
    void InitRec(StudentType& r);
    // Appends, spreads MaxNo and re-sorts by class.
    bool Add(const StudentType& r);
    bool IsUnique(const StudentType& r) const;
    // Grouped by the display position of each student's class; a student whose
    // class is absent sorts first. Stable.
    void SortByClass();
    bool Exists(int no) const { return list_.Has(no); }
    int FindByIdName(const std::string& id, const std::string& name) const;
};
