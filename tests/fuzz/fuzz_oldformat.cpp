// Fuzzing harness: a data set of the previous generation (the eight ".plr"
// files, one part each) converted into an empty current data set.

#include <cstdint>

#include "DataTypes.h"
#include "FuzzDataSet.h"
#include "FuzzFolder.h"
#include "FuzzParts.h"
#include "IOError.h"
#include "IOFiles.h"
#include "OldFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TFuzzFolder folder;
    folder.Clear();
    const char* const names[] = {"lesson.plr", "level.plr",   "Clss.plr",   "student.plr",
                                 "room.plr",   "teacher.plr", "common.plr", "exam.plr"};
    const auto parts = SplitFuzzParts(data, size, std::size(names));

    const TFuzzDataSet dataSet(folder.Path());
    try {
        IO.LoadAll();
        for (std::size_t k = 0; k < parts.size(); ++k)
            if (!parts[k].empty()) folder.Write("base/01/" + std::string(names[k]), parts[k]);
        if (OldFilesExist() && DataSetEmpty()) ConvertOldDataSet();
        ReadOldTeachers();
    } catch (const EIOError&) {
        // A file that cannot be read or records that do not fit: reported, nothing changed.
    }
    return 0;
}
