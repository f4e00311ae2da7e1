#pragma once
// Lessons: name and short name, both required and unique (A-Z case folded),
// incremental search by name, delete with the lesson's assignments and entries.

#include "LessonObj.h"
#include "RecordKind.h"

class TLessonKind : public TTypedKind<LessonType, TLessonObj> {
public:
    TLessonKind();
    void Delete(int no) override;
    int Search(const std::string& text) const override;

protected:
    void Fill(LessonType& r, const FieldTexts& f, bool isNew) const override;
    FieldTexts Show(const LessonType& r) const override;
};
