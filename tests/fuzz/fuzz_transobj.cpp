// Fuzzing harness: the timetable product's files ("prog.cvt", "lesson.cvt",
// "clss.cvt", "teacher.cvt", "common.cvt", one part each), read by the raw
// loaders and the importers into the program's lists.

#include <cstdint>
#include <iterator>
#include <set>
#include <stdexcept>

#include "DataTypes.h"
#include "FuzzFolder.h"
#include "FuzzParts.h"
#include "StudentObj.h"
#include "TransObj.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TFuzzFolder folder;
    folder.Clear();
    const char* const names[] = {"prog.cvt", "lesson.cvt", "clss.cvt", "teacher.cvt", "common.cvt"};
    const auto parts = SplitFuzzParts(data, size, std::size(names));
    for (std::size_t k = 0; k < parts.size(); ++k) folder.Write(std::string("00/") + names[k], parts[k]);
    folder.Write("prog.cvt", parts[0]);

    ClearDataLists();
    TTransObj trans;
    trans.Path = TTransObj::FindTimetableDataFolder(folder.Path());
    if (trans.Path.empty()) trans.Path = folder.Path() + "00/";
    trans.LoadCvtClssList();
    trans.IndexCvtClssList();
    trans.LoadCvtTeacherList();
    trans.IndexCvtTeacherList();
    trans.LoadCvtCommonList();
    trans.IndexCvtCommonList();
    // The names the invigilator dialog looks up; each lookup reads its file, so
    // a few distinct numbers are looked up once each.
    std::set<int> lessons, classes;
    for (const CvtTeacherRec& t : CvtTeacherList.Items())
        for (int day = 0; day <= CvtDays + 1; ++day)
            for (int period = 0; period <= CvtPeriods + 1; ++period) lessons.insert(t.Lesson(day, period));
    for (const CvtCommonRec& c : CvtCommonList.Items()) classes.insert(c.Classes.begin(), c.Classes.end());
    lessons.insert(-1);
    classes.insert(CvtIndexSize + 1);
    for (auto it = lessons.begin(); it != lessons.end() && std::distance(lessons.begin(), it) < 20; ++it)
        (void)trans.CvtLessonName(*it);
    for (auto it = classes.begin(); it != classes.end() && std::distance(classes.begin(), it) < 20; ++it)
        (void)trans.CvtClssName(*it);
    try {
        trans.TransLessons();
        trans.TransLevels();
        trans.TransClasses();
        trans.TransTeachers();
        trans.TransRooms();
        // A student in each of the first classes, so the lesson assignments are matched.
        TStudentObj students;
        for (const ClssType& c : ClssList) {
            if (StudentList.Count() >= 3) break;
            StudentType s{};
            students.InitRec(s);
            s.Clss = c.No;
            s.Name.Set("Öğrenci");
            students.Add(s);
        }
        trans.TransCommons();
    } catch (const std::runtime_error&) {
        // A list that is full ends the import with a message; nothing else may escape.
    }
    ClearDataLists();
    CvtClssList.Assign({});
    CvtTeacherList.Assign({});
    CvtCommonList.Assign({});
    return 0;
}
