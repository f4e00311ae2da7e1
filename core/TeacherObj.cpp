#include "TeacherObj.h"

#include "Functions.h"

bool TTeacherObj::IsUnique(const TeacherType& r) const
{
    for (const auto& x : list_)
        if (x.No != r.No &&
            (SameTextAZ(x.Name.Bytes(), r.Name.Bytes()) || SameTextAZ(x.SName.Bytes(), r.SName.Bytes())))
            return false;
    return true;
}
