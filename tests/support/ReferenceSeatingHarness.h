#pragma once
// Runs the engine or its plain transcription on the current global data from
// one clean starting state, and captures what came out: every entry's seat,
// the work counters, what the host saw, and the options record afterwards.

#include <chrono>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "DataTypes.h"
#include "Hexmoor.h"
#include "OptionRec.h"
#include "PlainRunHost.h"
#include "ReferenceSeating.h"
#include "ReferenceSeatingSchools.h"
#include "SeatRunner.h"

namespace seating_harness {

enum class Driver { Otomat, Remaining, Entry };

struct RunSetup {
    Driver driver = Driver::Otomat;
    int entry = 0;                  // for Driver::Entry
    std::int64_t visitsPerTick = 0; // headless timer
    std::int64_t stopAtVisit = 0;   // stop request
    bool repairBefore = false;      // RepairEnabled left by an earlier run
};

struct RunOutcome {
    seating_schools::Seating seats;
    TWorkCounters counters;
    std::int64_t visits = 0;
    std::int64_t tried = 0;
    std::int64_t placed = 0;
    std::vector<int> depths;
    int locks = 0;
    int unlocks = 0;
    int stopKey = 0;
    int tk = 0;
    bool optionsRestored = false;
    std::vector<std::int32_t> order;
    double seconds = 0;               // wall clock
    double cpuSeconds = 0;            // the thread's processor time
    std::unique_ptr<ExamType> record; // the whole exam record afterwards
};

// The exam record and options as they were before the first run, restored before each run.
class StartState {
public:
    explicit StartState(int examNo)
        : examNo_(examNo), exam_(std::make_unique<ExamType>(*ExamList.ByNo(examNo))), options_(OptionRec)
    {}
    void Restore() const
    {
        *ExamList.ByNo(examNo_) = *exam_;
        OptionRec = options_;
        PlacementDepth = 0;
        DepthLimit = 0;
        StopKey = 0;
        WorkCounters = TWorkCounters{};
        UndoLog.On = false;
        UndoLog.Length = 0;
        UndoLog.Overflowed = false;
        MelangeOrder = TMelangeObj{};
    }
    const ExamType& Exam() const { return *exam_; }
    const TOptionRec& Options() const { return options_; }

private:
    int examNo_;
    std::unique_ptr<ExamType> exam_;
    TOptionRec options_;
};

// Processor time of the calling thread: on a machine shared with other work
// it varies far less than the wall clock.
inline double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One run on the given host; a headless host also takes the setup's timer and
// stop request, and tells what the run reported to it.
template <class Runner, class Host>
RunOutcome RunOn(Host& host, const StartState& start, int examNo, const RunSetup& setup)
{
    start.Restore();
    RepairEnabled = setup.repairBefore;
    constexpr bool headless = std::is_same_v<Host, TPlainRunHost>;
    if constexpr (headless) {
        host.VisitsPerTick = setup.visitsPerTick;
        host.StopAtVisit = setup.stopAtVisit;
    }
    Runner run(host);
    run.ExamNo = examNo;
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = ThreadCpuSeconds();
    switch (setup.driver) {
    case Driver::Otomat: run.RunOtomat(); break;
    case Driver::Remaining: run.RunRemaining(); break;
    case Driver::Entry: run.PlaceEntry(setup.entry); break;
    }
    const auto t1 = std::chrono::steady_clock::now();
    RunOutcome out;
    out.seconds = std::chrono::duration<double>(t1 - t0).count();
    out.cpuSeconds = ThreadCpuSeconds() - c0;
    out.seats = seating_schools::SeatsOf(examNo);
    out.counters = WorkCounters;
    if constexpr (headless) {
        out.visits = host.Visits;
        out.tried = host.Tried;
        out.placed = host.Placed;
        out.depths = host.Depths;
        out.locks = host.Locks;
        out.unlocks = host.Unlocks;
    }
    out.stopKey = StopKey;
    out.tk = run.TK;
    out.optionsRestored = std::memcmp(&OptionRec, &start.Options(), sizeof(TOptionRec)) == 0;
    const ExamType& e = *ExamList.ByNo(examNo);
    out.order.assign(MelangeOrder.Order.begin() + 1, MelangeOrder.Order.begin() + 1 + e.EntryCount());
    out.record = std::make_unique<ExamType>(e);
    return out;
}

template <class Runner>
RunOutcome Run(const StartState& start, int examNo, const RunSetup& setup)
{
    TPlainRunHost host;
    return RunOn<Runner>(host, start, examNo, setup);
}

inline RunOutcome RunEngine(const StartState& start, int examNo, const RunSetup& setup)
{
    return Run<TSeatRunner>(start, examNo, setup);
}

inline RunOutcome RunReference(const StartState& start, int examNo, const RunSetup& setup)
{
    return Run<reference_seating::Runner>(start, examNo, setup);
}

inline bool SameRecord(const ExamType& a, const ExamType& b) { return std::memcmp(&a, &b, sizeof(ExamType)) == 0; }

} // namespace seating_harness
