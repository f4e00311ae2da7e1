#include "ExamObj.h"

#include <limits>

int TExamObj::NextId() const
{
    int best = 0;
    for (const auto& x : list_)
        if (x.Id > best) best = x.Id;
    return best < std::numeric_limits<int>::max() ? best + 1 : 0;
}

void TExamObj::InitRec(ExamType& r)
{
    const int id = NextId();
    InitNumbers(r, id != 0 ? FreeNo() : 0);
    r.Id = id;
}
