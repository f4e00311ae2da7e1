#pragma once
// Teachers: name (required), short name (made from the name when left empty)
// and branch; name and short name unique (A-Z case folded). The delete takes
// the record alone.

#include "RecordKind.h"
#include "TeacherObj.h"

class TTeacherKind : public TTypedKind<TeacherType, TTeacherObj> {
public:
    TTeacherKind();
    void Delete(int no) override;

protected:
    void Fill(TeacherType& r, const FieldTexts& f, bool isNew) const override;
    FieldTexts Show(const TeacherType& r) const override;
    void Reorder() override { obj_.SortByRecNo(true); }
};
