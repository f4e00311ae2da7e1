#include "ExamObj.h"

int TExamObj::NextId() const
{
    int best = 0;
    for (const auto& x : list_)
        if (x.Id > best) best = x.Id;
    return best + 1;
}

void TExamObj::InitRec(ExamType& r)
{
    const int id = NextId();
    InitNumbers(r, FreeNo());
    r.Id = id;
}
