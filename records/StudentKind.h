#pragma once
// Students: school number, a unique name (A-Z case folded; equal numbers are
// allowed), the class chosen by name and, in the edit dialog, the sex. A new
// student takes over the lessons of a classmate.

#include "RecordKind.h"
#include "StudentObj.h"

class TStudentKind : public TTypedKind<StudentType, TStudentObj> {
public:
    TStudentKind();
    void Delete(int no) override;
    int Search(const std::string& text) const override;
    void AfterAdd(int no) override;
    // The list stays grouped by class, so only classmates exchange places.
    bool CanSwap(int noA, int noB) const override;

    // The sex stored for a typed text: its first letter upper-cased by the
    // Turkish rules when that is "E" or "K", otherwise the old value.
    static std::string SexOf(const std::string& typed, const std::string& old);

protected:
    void Fill(StudentType& r, const FieldTexts& f, bool isNew) const override;
    FieldTexts Show(const StudentType& r) const override;
    void Reorder() override { obj_.SortByRecNo(true); }
};
