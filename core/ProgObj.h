#pragma once
#include <string>

#include "ListObj.h"

// The data sets ("prog.plr2" in the base folder).
class TProgObj : public TListObj<ProgType> {
public:
    TProgObj() : TListObj(ProgList, "prog.plr2", true, MaxRecordNo, TInPlace::DefaultDataSets) {}
    // 0 in No when every number is taken.
    void InitRec(ProgType& r);
    bool Add(const ProgType& r) { return AppendRecord(r, false); }
    // The first data set "ORTAK SINAV-1", current, saved and read back.
    void CreateDefault();

    // The folder of data set no in the base folder ("03/"), as it exists on disk.
    static std::string FolderOf(int no);
    // Renames the folder of data set no to "03_silindi_<stamp>" (with "_2", "_3" ... when
    // taken), so a data set that later gets the number starts empty and the old files
    // stay on disk. Returns the new path, or "" when there was no folder. Throws
    // EIOError when the folder exists but cannot be renamed.
    static std::string MoveFolderAside(int no, const std::string& stamp);
};
