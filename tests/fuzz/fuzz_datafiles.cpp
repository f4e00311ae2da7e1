// Fuzzing harness: a data set's files as the program loads them at start:
// "prog.plr2" in the base folder, then in the data set's folder "option.plr2",
// a commit record left by a cut-off save, and the nine "*.plr2" lists.

#include <algorithm>
#include <cstdint>

#include "DataTypes.h"
#include "FileCommit.h"
#include "FuzzDataSet.h"
#include "FuzzFolder.h"
#include "FuzzParts.h"
#include "IOError.h"
#include "IOFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TFuzzFolder folder;
    folder.Clear();
    const char* const names[] = {"prog.plr2",    "01/option.plr2", "01/kayit.commit", "01/lesson.plr2",
                                 "01/clss.plr2", "01/level.plr2",  "01/student.plr2", "01/common.plr2",
                                 "01/exam.plr2", "01/room.plr2",   "01/teacher.plr2"};
    const auto parts = SplitFuzzParts(data, size, std::size(names));
    for (std::size_t k = 0; k < parts.size(); ++k)
        if (!parts[k].empty()) folder.Write(std::string("base/") + names[k], parts[k]);

    const TFuzzDataSet dataSet(folder.Path());
    try {
        IO.LoadAll();
        // What every exam dialog walks: the entries and the seats of the rooms.
        for (const ExamType& e : ExamList) {
            ExamType& exam = const_cast<ExamType&>(e);
            for (int i = 1; i <= std::min<int>(exam.SX, MaxEntries); ++i) {
                (void)exam.SN(i);
                (void)exam.KR(i);
            }
        }
    } catch (const EIOError&) {
        // A file that cannot be read is reported by name; the lists are left empty.
    }
    return 0;
}
