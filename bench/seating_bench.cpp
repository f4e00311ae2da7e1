// A whole automatic run ("Otomat", automatic mode, a timer that never reaches
// its limit) on five generated schools. "Engine/..." times the engine alone;
// "EngineVsReference/..." runs the engine and then the plain transcription of
// the tests on the same input, checks that both seat every entry alike with
// the same work, and reports the speed-up of the one measured run.

#include <benchmark/benchmark.h>

#include <string>

#include "ReferenceSeatingHarness.h"

namespace {

using seating_harness::RunOutcome;
using seating_harness::RunSetup;
using seating_schools::SchoolShape;

struct BenchSchool {
    const char* name;
    SchoolShape shape;
};

SchoolShape Shape(int entries, int rooms, int cols, int rows, int seating, int lessonsPerLevel)
{
    SchoolShape s = seating_schools::School(entries, rooms, cols, rows, seating, 2024);
    s.lessonsPerLevel = lessonsPerLevel;
    return s;
}

// Four levels, classes of 32.
const BenchSchool Schools[] = {
    {"1000_in_20_pair_rooms_8x7_89pct", Shape(1000, 20, 8, 7, 2, 1)},
    {"3000_in_60_pair_rooms_8x7_3_lessons", Shape(3000, 60, 8, 7, 2, 3)},
    {"1500_in_50_single_rooms_6x5_full", Shape(1500, 50, 6, 5, 1, 1)},
    {"1000_in_20_pair_rooms_10x5_full", Shape(1000, 20, 10, 5, 2, 1)},
    {"3000_in_60_pair_rooms_10x5_full", Shape(3000, 60, 10, 5, 2, 1)},
};

void Report(benchmark::State& state, const RunOutcome& run)
{
    int unplaced = 0;
    for (auto pt : run.seats.pt) unplaced += pt == 0 ? 1 : 0;
    state.counters["unplaced"] = unplaced;
    state.counters["attempts"] = static_cast<double>(run.counters.Attempts);
    state.counters["room_visits"] = static_cast<double>(run.counters.RoomVisits);
    state.counters["rule_checks"] = static_cast<double>(run.counters.RuleChecks);
}

void Engine(benchmark::State& state, const SchoolShape& shape)
{
    seating_schools::Build(shape);
    const seating_harness::StartState start(seating_schools::ExamNo);
    RunOutcome last;
    for (auto _ : state) {
        last = seating_harness::RunEngine(start, seating_schools::ExamNo, RunSetup{});
        state.SetIterationTime(last.seconds);
    }
    Report(state, last);
    ClearDataLists();
}

void EngineVsReference(benchmark::State& state, const SchoolShape& shape)
{
    seating_schools::Build(shape);
    const seating_harness::StartState start(seating_schools::ExamNo);
    for (auto _ : state) {
        const RunOutcome engine = seating_harness::RunEngine(start, seating_schools::ExamNo, RunSetup{});
        const RunOutcome plain = seating_harness::RunReference(start, seating_schools::ExamNo, RunSetup{});
        state.SetIterationTime(engine.seconds);
        Report(state, engine);
        state.counters["reference_s"] = plain.seconds;
        state.counters["speedup"] = plain.seconds / engine.seconds;
        const bool identical = engine.seats == plain.seats && engine.counters == plain.counters &&
                               seating_harness::SameRecord(*engine.record, *plain.record);
        state.counters["identical"] = identical ? 1 : 0;
        if (!identical) state.SkipWithError("the engine and the transcription seat differently");
    }
    ClearDataLists();
}

const bool Registered = [] {
    for (const BenchSchool& s : Schools) {
        benchmark::RegisterBenchmark((std::string("Engine/") + s.name).c_str(), Engine, s.shape)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    for (const BenchSchool& s : Schools) {
        benchmark::RegisterBenchmark((std::string("EngineVsReference/") + s.name).c_str(), EngineVsReference, s.shape)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    return true;
}();

} // namespace

BENCHMARK_MAIN();
