#include "ProgObj.h"

void TProgObj::InitRec(ProgType& r) { InitNumbers(r, FreeNo()); }

void TProgObj::CreateDefault()
{
    ProgType r{};
    InitRec(r);
    r.Name.Set("ORTAK SINAV-1");
    r.Current = 1;
    Add(r);
    Save();
    Load();
}
