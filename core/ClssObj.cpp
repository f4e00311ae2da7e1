#include "ClssObj.h"

#include "AsciiText.h"
#include "Functions.h"

bool TClssObj::IsUnique(const ClssType& r) const
{
    for (const auto& x : list_)
        if (x.No != r.No && SameTextAscii(x.Clss.Bytes(), r.Clss.Bytes())) return false;
    return true;
}

void TClssObj::SortByName()
{
    if (list_.Empty()) return;
    // char_traits<char> compares as unsigned bytes; a prefix sorts first.
    list_.StableSort([](const ClssType& a, const ClssType& b) { return a.Clss.Bytes() < b.Clss.Bytes(); });
    list_.Reindex();
    list_.RenumberRecNo();
    list_.Reindex();
}

int TClssObj::FindByName(const std::string& name) const
{
    for (const auto& x : list_)
        if (x.Clss.Get() == name) return x.No;
    return 0;
}
