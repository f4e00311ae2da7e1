// The timetable assignment import (TTransObj::TransCommons) on schools of
// 800, 1,600 and 3,200 students: classes of 32, each with twelve assignment
// records in the timetable, a quarter of them shared with the next class. The
// time is the processor time of the thread; "per_student_us" should stay flat
// as the school grows.

#include <benchmark/benchmark.h>

#include <ctime>
#include <string>
#include <vector>

#include "CvtFiles.h"
#include "DataTypes.h"
#include "IOFiles.h"
#include "TempFolder.h"
#include "TransObj.h"

namespace {

constexpr int ClassSize = 32;
constexpr int LessonsPerClass = 12;

double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The timetable's files in the folder, the school's lessons, levels, classes and students in the lists.
void BuildSchool(const std::string& folder, int students)
{
    const int classes = (students + ClassSize - 1) / ClassSize;
    std::vector<CvtRecord> clss, lessons, commons;
    for (int c = 1; c <= classes; ++c)
        clss.push_back(CvtClss(c, std::to_string(9 + (c - 1) % 4) + "/" + std::to_string(c)));
    for (int l = 1; l <= 2 * LessonsPerClass; ++l)
        lessons.push_back(CvtLesson(l, "DERS " + std::to_string(l), "D" + std::to_string(l)));
    int no = 0;
    for (int c = 1; c <= classes; ++c)
        for (int l = 1; l <= LessonsPerClass; ++l) {
            std::vector<int> named{c};
            if (l % 4 == 0 && c < classes) named.push_back(c + 1);
            commons.push_back(CvtCommon(++no, l + (c % 2) * LessonsPerClass, named));
        }
    WriteCvtFile(folder + "clss.cvt", clss);
    WriteCvtFile(folder + "lesson.cvt", lessons);
    WriteCvtFile(folder + "common.cvt", commons);

    ClearDataLists();
    IO.DefaultOption();
    TransObj.Path = folder;
    TransObj.ProcessMessages = nullptr;
    TransObj.TransLessons();
    TransObj.TransLevels();
    TransObj.TransClasses();
    // The students straight into the list: their own import is not measured here.
    std::vector<int> classNos;
    for (const ClssType& c : ClssList) classNos.push_back(c.No);
    for (int s = 1; s <= students; ++s) {
        StudentType st{};
        st.No = s;
        st.RecNo = s;
        st.MaxNo = students;
        st.Name.Set("ÖĞRENCİ " + std::to_string(s));
        st.Clss = classNos.at(static_cast<std::size_t>((s - 1) / ClassSize));
        StudentList.Append(st);
    }
    StudentList.Reindex();
}

void TimetableAssignments(benchmark::State& state)
{
    const int students = static_cast<int>(state.range(0));
    TempFolder folder;
    BuildSchool(folder.Str(), students);
    for (auto _ : state) {
        const double c0 = ThreadCpuSeconds();
        TransObj.TransCommons();
        state.SetIterationTime(ThreadCpuSeconds() - c0);
    }
    state.counters["assignments"] = CommonList.Count();
    state.counters["per_student_us"] = benchmark::Counter(
        static_cast<double>(students), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    TransObj.Path.clear();
    ClearDataLists();
}

const bool Registered = [] {
    benchmark::RegisterBenchmark("TimetableImport/students", TimetableAssignments)
        ->Arg(800)
        ->Arg(1600)
        ->Arg(3200)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    return true;
}();

} // namespace
