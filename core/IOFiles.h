#pragma once
// Loading and saving a whole data set: the list of data sets, the options
// record and the eight lists of the current data set.

#include <set>
#include <string>
#include <vector>

#include "ClssObj.h"
#include "CommonObj.h"
#include "ExamObj.h"
#include "LessonObj.h"
#include "LevelObj.h"
#include "OptionRec.h"
#include "ProgObj.h"
#include "RoomObj.h"
#include "StudentObj.h"
#include "TeacherObj.h"

class TIOObj {
public:
    TProgObj ProgObj;
    TLessonObj LessonObj;
    TClssObj ClssObj;
    TLevelObj LevelObj;
    TStudentObj StudentObj;
    TCommonObj CommonObj;
    TExamObj ExamObj;
    TRoomObj RoomObj;
    TTeacherObj TeacherObj;

    // Reloads the data sets, chooses the current one, makes its folders and reads
    // its options and lists. A load that fails part-way empties the lists and
    // throws; saving is refused until a load has succeeded.
    void LoadAll();
    // Writes the options record and all nine data files: the data set's files as one
    // synced, all-or-nothing set, then "prog.plr2". Throws EIOError when no data set
    // has been loaded or a file cannot be written; the data set is then as before.
    void SaveAll();
    // Folder of the current data set; sets CurrentProgNo. With no data set marked
    // current, the one used (number 1, else the first) is marked current.
    std::string DataFolderName();

    void LoadOption();
    void SaveOption();
    void DefaultOption();
    void DefaultPrintOptions();

    bool Loaded() const { return loaded_; }
    // Messages of the last LoadAll about damaged files (whose whole records were
    // loaded and whose copies were kept), for the main window to show.
    const std::vector<std::string>& LoadWarnings() const { return loadWarnings_; }
    // Whether a load of this run found a file of the data set in folder damaged (set aside
    // unread, or read without its last partial record). Its data may then hold less than an
    // archive taken earlier, which the day's archive of a close must not replace. Kept for the
    // whole run, whichever data set is open later.
    bool FoundDamaged(const std::string& folder) const { return damagedFolders_.count(folder) != 0; }
    // For tests: forget that anything was loaded or found damaged.
    void Reset()
    {
        loaded_ = false;
        damagedFolders_.clear();
    }

private:
    // "option.plr2" as it is to be written: the record, then any bytes that followed it.
    std::string OptionFileBytes() const;

    bool loaded_ = false;
    std::vector<std::string> loadWarnings_;
    std::set<std::string> damagedFolders_;
};

extern TIOObj IO;
