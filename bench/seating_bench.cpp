// Times are the processor time of the run's thread, so that other work on
// the machine disturbs them less.
//
// A whole automatic run ("Otomat", a timer that never reaches its limit) on
// generated schools, in automatic mode unless the name says manual.
// "Engine/..." times the engine alone;
// "Workbench/..." the same run driven by the workbench's own run host (its
// message pacing and timer, on a core application); "Window/..." the real
// workbench window (offscreen) from the click on "Otomat" until the run's
// last picture is painted, which is what the user waits for, with the run's
// date and time fixed so that it mixes and seats the entries as the engine
// alone does; "EngineVsReference/..." runs the engine and then the plain
// transcription of the tests on the same input, checks that both seat every
// entry alike with the same work, and reports the speed-up of the one
// measured run.

#include <benchmark/benchmark.h>

#include <string>

#include "ProgramLocale.h"
#include "ReferenceSeatingHarness.h"

#ifdef PELORIN_BENCH_WORKBENCH
#include <QApplication>
#include <QPushButton>

#include <cstdlib>

#include "PlainRunHost.h"
#include "TableForm.h"
#include "WorkbenchRunHost.h"
#endif

namespace {

using seating_harness::RunOutcome;
using seating_harness::RunSetup;
using seating_schools::SchoolShape;

struct BenchSchool {
    const char* name;
    SchoolShape shape;
    bool manual = false;    // automatic mode off: depth levels 1..6 twice, no time limit
    int noStudentEvery = 0; // every so many entries, from the first, get student No 0
};

SchoolShape Shape(int entries, int rooms, int cols, int rows, int seating, int lessonsPerLevel)
{
    SchoolShape s = seating_schools::School(entries, rooms, cols, rows, seating, 2024);
    s.lessonsPerLevel = lessonsPerLevel;
    return s;
}

SchoolShape ClassesOf(SchoolShape s, int classSize)
{
    s.classSize = classSize;
    return s;
}

// Four levels, classes of 32 unless said otherwise.
const BenchSchool Schools[] = {
    {"1000_in_20_pair_rooms_8x7_89pct", Shape(1000, 20, 8, 7, 2, 1)},
    {"3000_in_60_pair_rooms_8x7_3_lessons", Shape(3000, 60, 8, 7, 2, 3)},
    {"1500_in_50_single_rooms_6x5_full", Shape(1500, 50, 6, 5, 1, 1)},
    {"1000_in_20_pair_rooms_10x5_full", Shape(1000, 20, 10, 5, 2, 1)},
    {"3000_in_60_pair_rooms_10x5_full", Shape(3000, 60, 10, 5, 2, 1)},
    {"1000_in_20_pair_rooms_10x5_full_20_without_student", Shape(1000, 20, 10, 5, 2, 1), false, 50},
    {"5000_in_90_pair_rooms_8x8_3_lessons", Shape(5000, 90, 8, 8, 2, 3)},
    {"manual_21_in_one_pair_room_4x5_classes_of_4", ClassesOf(Shape(21, 1, 4, 5, 2, 1), 4), true},
    {"manual_32_in_one_pair_room_6x5_classes_of_4", ClassesOf(Shape(32, 1, 6, 5, 2, 1), 4), true},
};

void Prepare(const BenchSchool& school)
{
    seating_schools::Build(school.shape);
    if (school.manual) OptionRec.AutoSettings = 0;
    if (school.noStudentEvery > 0) {
        ExamType& e = *ExamList.ByNo(seating_schools::ExamNo);
        for (int i = 1; i <= e.SX; i += school.noStudentEvery) e.SN(i) = 0;
    }
}

void Report(benchmark::State& state, const RunOutcome& run)
{
    int unplaced = 0;
    for (auto pt : run.seats.pt) unplaced += pt == 0 ? 1 : 0;
    state.counters["unplaced"] = unplaced;
    state.counters["attempts"] = static_cast<double>(run.counters.Attempts);
    state.counters["room_visits"] = static_cast<double>(run.counters.RoomVisits);
    state.counters["rule_checks"] = static_cast<double>(run.counters.RuleChecks);
}

void Engine(benchmark::State& state, const BenchSchool& school)
{
    Prepare(school);
    const seating_harness::StartState start(seating_schools::ExamNo);
    RunOutcome last;
    for (auto _ : state) {
        last = seating_harness::RunEngine(start, seating_schools::ExamNo, RunSetup{});
        state.SetIterationTime(last.cpuSeconds);
    }
    Report(state, last);
    ClearDataLists();
}

#ifdef PELORIN_BENCH_WORKBENCH
// The workbench's host with the fixed date and time of the headless runs, so
// that both mix the entries alike.
class TBenchWorkbenchHost : public TWorkbenchRunHost {
public:
    void Today(int& year, int& month, int& day) override
    {
        year = 2024;
        month = 5;
        day = 1;
    }
    std::string TimeText() override { return "10:00:00"; }
};

// One application for the whole process, with windows drawn offscreen unless a platform is chosen.
void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "pelorin_bench";
    static char* argv[] = {name, nullptr};
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(argc, argv);
    // The application object has set the C library from the environment: numbers go back to "C".
    static const bool locale = UseProgramLocale();
    (void)locale;
}

void Workbench(benchmark::State& state, const BenchSchool& school)
{
    // The host processes the application's events, as in the window.
    EnsureApplication();
    Prepare(school);
    const seating_harness::StartState start(seating_schools::ExamNo);
    RunOutcome last;
    TBenchWorkbenchHost host;
    for (auto _ : state) {
        host.NewRun();
        last = seating_harness::RunOn<TSeatRunner>(host, start, seating_schools::ExamNo, RunSetup{});
        state.SetIterationTime(last.cpuSeconds);
    }
    Report(state, last);
    state.counters["message_rounds"] = host.MessageRounds();
    state.counters["clock_reads"] = static_cast<double>(host.ClockReads());
    ClearDataLists();
}

void Window(benchmark::State& state, const BenchSchool& school)
{
    EnsureApplication();
    Prepare(school);
    const seating_harness::StartState start(seating_schools::ExamNo);
    // What the engine alone does on the same data, to compare with.
    const RunOutcome engine = seating_harness::RunEngine(start, seating_schools::ExamNo, RunSetup{});
    TPlainRunHost fixedClock; // 2024-05-01 10:00:00, as the headless runs
    bool same = true;
    {
        TTableForm form;
        form.RunHost().SetRunClock(&fixedClock);
        form.show();
        QApplication::processEvents();
        auto* oto = form.findChild<QPushButton*>(QStringLiteral("OtoBtn"));
        const int roundsBefore = form.RunHost().MessageRounds();
        const int updatesBefore = form.RunViewUpdates();
        for (auto _ : state) {
            start.Restore();
            RepairEnabled = false;
            form.ExamGridClick();
            QApplication::processEvents();
            const double c0 = seating_harness::ThreadCpuSeconds();
            oto->click();
            QApplication::processEvents(); // the last picture
            state.SetIterationTime(seating_harness::ThreadCpuSeconds() - c0);
            same = same && seating_schools::SeatsOf(seating_schools::ExamNo) == engine.seats &&
                   WorkCounters == engine.counters;
        }
        const double runs = static_cast<double>(state.iterations());
        state.counters["message_rounds"] = (form.RunHost().MessageRounds() - roundsBefore) / runs;
        state.counters["view_updates"] = (form.RunViewUpdates() - updatesBefore) / runs;
        form.hide();
    }
    Report(state, engine);
    state.counters["engine_ms"] = engine.cpuSeconds * 1000.0;
    state.counters["same_as_engine"] = same ? 1 : 0;
    if (!same) state.SkipWithError("the window seats differently from the engine alone");
    ClearDataLists();
}
#endif

void EngineVsReference(benchmark::State& state, const BenchSchool& school)
{
    Prepare(school);
    const seating_harness::StartState start(seating_schools::ExamNo);
    for (auto _ : state) {
        const RunOutcome engine = seating_harness::RunEngine(start, seating_schools::ExamNo, RunSetup{});
        const RunOutcome plain = seating_harness::RunReference(start, seating_schools::ExamNo, RunSetup{});
        state.SetIterationTime(engine.cpuSeconds);
        Report(state, engine);
        state.counters["reference_s"] = plain.cpuSeconds;
        state.counters["speedup"] = plain.cpuSeconds / engine.cpuSeconds;
        const bool identical = engine.seats == plain.seats && engine.counters == plain.counters &&
                               seating_harness::SameRecord(*engine.record, *plain.record);
        state.counters["identical"] = identical ? 1 : 0;
        if (!identical) state.SkipWithError("the engine and the transcription seat differently");
    }
    ClearDataLists();
}

const bool Registered = [] {
    for (const BenchSchool& s : Schools) {
        benchmark::RegisterBenchmark((std::string("Engine/") + s.name).c_str(), Engine, s)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
#ifdef PELORIN_BENCH_WORKBENCH
    for (const BenchSchool& s : Schools) {
        benchmark::RegisterBenchmark((std::string("Workbench/") + s.name).c_str(), Workbench, s)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    for (const BenchSchool& s : Schools) {
        benchmark::RegisterBenchmark((std::string("Window/") + s.name).c_str(), Window, s)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
#endif
    for (const BenchSchool& s : Schools) {
        benchmark::RegisterBenchmark((std::string("EngineVsReference/") + s.name).c_str(), EngineVsReference, s)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    return true;
}();

} // namespace
