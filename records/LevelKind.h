#pragma once
// Class levels: a name, no uniqueness test (two levels may share a name),
// a colour chosen from the list's pop-up menu, delete with everything below.

#include "LevelObj.h"
#include "RecordKind.h"

class TLevelKind : public TTypedKind<LevelType, TLevelObj> {
public:
    TLevelKind();
    void Delete(int no) override;

protected:
    void Fill(LevelType& r, const FieldTexts& f, bool isNew) const override;
    FieldTexts Show(const LevelType& r) const override;
    bool Unique(const LevelType&) const override { return true; }
};
