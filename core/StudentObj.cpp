#include "StudentObj.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "AsciiText.h"
#include "Functions.h"

int TStudentObj::NextNo() const { return list_.Empty() ? 1 : list_.At(0).MaxNo; }

void TStudentObj::InitRec(StudentType& r)
{
    // In 64 bits: a damaged file's MaxNo may be the largest int. When MaxNo gives no
    // valid number, the one after the largest number in use still may.
    const auto valid = [](std::int64_t n) { return n >= 1 && n <= MaxRecordNo; };
    std::int64_t no = std::int64_t{NextNo()} + 1;
    if (!valid(no)) {
        std::int64_t largest = 0;
        for (const auto& x : list_) largest = std::max<std::int64_t>(largest, x.No);
        no = largest + 1;
    }
    InitNumbers(r, valid(no) ? static_cast<int>(no) : 0);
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
        if (x.No != r.No && SameTextAscii(x.Name.Bytes(), r.Name.Bytes())) return false;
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
