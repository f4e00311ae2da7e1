#include "StudentObj.h"

#include <climits>

#include "Functions.h"

int TStudentObj::NextNo() const { return list_.Empty() ? 1 : list_.At(0).MaxNo; }

void TStudentObj::InitRec(StudentType& r)
{
    const int no = NextNo() + 1;
    InitNumbers(r, no >= 1 && no <= MaxRecordNo ? no : 0);
    r.Sex.Set("E");
    r.Boo = 1;
}

bool TStudentObj::Add(const StudentType& r)
{
    if (!AppendRecord(r, true)) return false;
    SortByClass();
    return true;
}

bool TStudentObj::IsUnique(const StudentType& r) const
{
    for (const auto& x : list_)
        if (x.No != r.No && SameTextAZ(x.Name.Bytes(), r.Name.Bytes())) return false;
    return true;
}

void TStudentObj::SortByClass()
{
    if (list_.Empty()) return;
    const auto key = [](const StudentType& s) {
        const ClssType* c = ClssList.ByNo(s.Clss);
        return c != nullptr ? c->RecNo : INT_MIN;
    };
    list_.StableSort([&](const StudentType& a, const StudentType& b) { return key(a) < key(b); });
    list_.Reindex();
    list_.RenumberRecNo();
    list_.Reindex();
}

int TStudentObj::FindByIdName(const std::string& id, const std::string& name) const
{
    for (const auto& x : list_)
        if (x.Id.Get() == id && x.Name.Get() == name) return x.No;
    return 0;
}
