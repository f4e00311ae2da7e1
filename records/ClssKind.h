#pragma once
// Classes: a unique name (A-Z case folded) and the level chosen by name,
// delete with the class's students and everything below them.

#include "ClssObj.h"
#include "RecordKind.h"

class TClssKind : public TTypedKind<ClssType, TClssObj> {
public:
    TClssKind();
    void Delete(int no) override;

protected:
    void Fill(ClssType& r, const FieldTexts& f, bool isNew) const override;
    FieldTexts Show(const ClssType& r) const override;
};
