#pragma once
#include "ListObj.h"

class TExamObj : public TListObj<ExamType> {
public:
    TExamObj() : TListObj(ExamList, "exam.plr2", false, MaxExamNo) {}
    // Largest Id + 1 (1 for an empty list), or 0 when the largest Id is the largest int.
    int NextId() const;
    // No and Id are 0 when no valid number is left; such a record must not be added.
    void InitRec(ExamType& r);
    // Appends; every exam keeps its own MaxNo.
    bool Add(const ExamType& r) { return AppendRecord(r, false); }
    void SortByRecNo() { TListObj::SortByRecNo(true); }
};
