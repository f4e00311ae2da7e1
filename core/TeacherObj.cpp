#include "TeacherObj.h"

#include "AsciiText.h"
#include "Functions.h"

bool TTeacherObj::IsUnique(const TeacherType& r) const
{
    for (const auto& x : list_)
        if (x.No != r.No &&
            (SameTextAscii(x.Name.Bytes(), r.Name.Bytes()) || SameTextAscii(x.SName.Bytes(), r.SName.Bytes())))
            return false;
    return true;
}
