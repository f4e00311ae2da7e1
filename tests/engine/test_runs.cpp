// The automatic runs: the stages of the automatic mode and the switches they
// set, the copy-back of the options, the stop request, the depth levels, the
// sweeps, the skip marks and the tick limit; the walk of the remaining
// entries and the double-click. Where a run is compared, the plain
// transcription is driven by the same host and must report the same.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "EngineFixture.h"
#include "GenObj.h"
#include "PlainRunHost.h"
#include "ReferenceSeating.h"
#include "SeatRunner.h"
#include "SeatSession.h"
#include "SeatingInvariant.h"

namespace {

// What the host saw at each locking of the workbench (one per run of the passes).
struct LockState {
    std::uint8_t frontBack, mate, across, mateDiagonal, acrossDiagonal, separate;
    bool repair;
    int tk;
    std::int64_t visits;
    bool operator==(const LockState&) const = default;
};

class RecordingHost : public TPlainRunHost {
public:
    std::vector<LockState> locks;
    int takeCalls = 0;
    const int* tk = nullptr; // the run's tick counter, when the test wants it recorded

    void LockWorkbench() override
    {
        TPlainRunHost::LockWorkbench();
        const TOptionRec& o = OptionRec;
        locks.push_back(LockState{o.AllowPairFrontBack, o.AllowPairMate, o.AllowPairAcross, o.AllowPairMateDiagonal,
                                  o.AllowPairAcrossDiagonal, o.SeparateClasses, RepairEnabled, tk != nullptr ? *tk : 0,
                                  Visits});
    }
    int TakeTicks() override
    {
        ++takeCalls;
        return TPlainRunHost::TakeTicks();
    }
};

class RunTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        AddLevel(1);
        AddLevel(2);
        for (int c = 1; c <= 4; ++c) AddClass(c, c <= 2 ? 1 : 2);
    }

    int NextStudent(int clss)
    {
        AddStudent(++students_, clss);
        return students_;
    }

    // One pair room of 2 x 1 and three entries of different groups: the third
    // never finds a seat, so every stage runs.
    void BuildOverfull()
    {
        ExamType& ex = AddExam(1);
        AddSlot(ex, 2, 1, 2);
        AddEntry(ex, NextStudent(1), 1);
        AddEntry(ex, NextStudent(3), 2);
        AddEntry(ex, NextStudent(2), 3);
    }

    template <class Runner>
    void Run(RecordingHost& host, const std::function<void(Runner&)>& action)
    {
        Runner run(host);
        run.ExamNo = 1;
        host.tk = &run.TK;
        action(run);
        host.tk = nullptr;
    }

    // The engine and then the transcription from the same start; their hosts' records must agree.
    void RunBoth(const std::function<void(RecordingHost&)>& configure,
                 const std::function<void(TSeatRunner&)>& engineAction,
                 const std::function<void(reference_seating::Runner&)>& plainAction, RecordingHost& engineHost)
    {
        const auto start = Copy(*ExamList.ByNo(1));
        const TOptionRec options = OptionRec;
        configure(engineHost);
        Run<TSeatRunner>(engineHost, engineAction);
        const auto engineRecord = Copy(*ExamList.ByNo(1));
        const TWorkCounters engineCounters = WorkCounters;
        const int engineStop = StopKey;

        *ExamList.ByNo(1) = *start;
        OptionRec = options;
        ResetEngine();
        RecordingHost plainHost;
        configure(plainHost);
        Run<reference_seating::Runner>(plainHost, plainAction);
        EXPECT_TRUE(SameBytes(*engineRecord, *ExamList.ByNo(1))) << "the two seatings differ";
        EXPECT_EQ(engineCounters, WorkCounters);
        EXPECT_EQ(engineStop, StopKey);
        EXPECT_EQ(engineHost.locks, plainHost.locks);
        EXPECT_EQ(engineHost.Depths, plainHost.Depths);
        EXPECT_EQ(engineHost.Visits, plainHost.Visits);
        EXPECT_EQ(engineHost.takeCalls, plainHost.takeCalls);
        EXPECT_EQ(engineHost.TriedEntries, plainHost.TriedEntries);
        *ExamList.ByNo(1) = *engineRecord;
        WorkCounters = engineCounters;
        StopKey = engineStop;
    }

    void RunOtomatBoth(RecordingHost& host, const std::function<void(RecordingHost&)>& configure = {})
    {
        RunBoth(
            [&](RecordingHost& h) {
                h.KeepTried = true;
                if (configure) configure(h);
            },
            [](TSeatRunner& r) { EXPECT_EQ(r.RunOtomat(), TRunResult::Ran); },
            [](reference_seating::Runner& r) { r.RunOtomat(); }, host);
    }

    int students_ = 0;
};

LockState Stage(std::uint8_t fb, std::uint8_t m, std::uint8_t a, std::uint8_t md, std::uint8_t ad, std::uint8_t sep,
                bool repair)
{
    return LockState{fb, m, a, md, ad, sep, repair, 0, 0};
}

std::vector<LockState> Switches(const std::vector<LockState>& locks)
{
    std::vector<LockState> out;
    for (LockState s : locks) {
        s.tk = 0;
        s.visits = 0;
        out.push_back(s);
    }
    return out;
}

TEST_F(RunTest, StagesSetTheirSwitchesAndRestoreTheOptionsAfterwards)
{
    for (const std::uint8_t separate : {std::uint8_t{1}, std::uint8_t{0}}) {
        ClearDataLists();
        SetUp();
        students_ = 0;
        BuildOverfull();
        // The user's own choices, which every stage but the table's columns keeps.
        OptionRec.SeparateClasses = separate;
        OptionRec.AllowPairMate = 1;
        OptionRec.AllowPairAcrossDiagonal = 0;
        OptionRec.SameSexMates = 1;
        OptionRec.AllowSingleSide = 1;
        const TOptionRec before = OptionRec;
        RecordingHost host;
        RunOtomatBoth(host);
        const std::vector<LockState> expected = {
            Stage(0, 0, 0, 0, 0, separate, true), Stage(0, 0, 0, 1, 0, separate, false),
            Stage(0, 0, 0, 1, 0, separate, true), Stage(1, 0, 0, 1, 1, separate, false),
            Stage(1, 0, 0, 1, 1, separate, true), Stage(1, 1, 1, 1, 1, separate, false),
            Stage(1, 1, 1, 1, 1, separate, true), Stage(1, 1, 1, 1, 1, 0, false),
            Stage(1, 1, 1, 1, 1, 0, true),
        };
        EXPECT_EQ(Switches(host.locks), expected) << "SeparateClasses " << int(separate);
        EXPECT_EQ(std::memcmp(&OptionRec, &before, sizeof(TOptionRec)), 0) << "the switches must read as before";
        EXPECT_EQ(host.Unlocks, host.Locks);
        EXPECT_FALSE(host.Ticking);
        EXPECT_EQ(host.Depths.size(), 9u * 3u); // levels 1..3 in each of the nine runs
        EXPECT_TRUE(SeatingInvariantHolds(1));
        EXPECT_EQ(GenObj.OpenEntryCount(1), 1);
    }
}

TEST_F(RunTest, StagesAfterEveryoneIsSeatedDoNothing)
{
    ExamType& ex = AddExam(1);
    AddSlot(ex, 6, 2, 2);
    AddEntry(ex, NextStudent(1), 1);
    AddEntry(ex, NextStudent(3), 2);
    AddEntry(ex, NextStudent(2), 3);
    RecordingHost host;
    RunOtomatBoth(host);
    EXPECT_EQ(host.locks.size(), 1u);
    EXPECT_EQ(host.Depths, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(host.Placed, 3);
    EXPECT_EQ(host.Tried, 3); // everyone at depth level 1, at the first try
    EXPECT_EQ(GenObj.OpenEntryCount(1), 0);
    EXPECT_TRUE(SeatingInvariantHolds(1));
}

TEST_F(RunTest, StopInStageTwoLeavesTheLaterStagesOut)
{
    BuildOverfull();
    RecordingHost probe;
    RunOtomatBoth(probe);
    ASSERT_EQ(probe.locks.size(), 9u);
    // Press "Durdur" at the first room visit of stage 2's first run.
    const std::int64_t stopAt = probe.locks[1].visits + 1;
    ClearDataLists();
    SetUp();
    students_ = 0;
    BuildOverfull();
    const TOptionRec before = OptionRec;
    RecordingHost host;
    RunOtomatBoth(host, [stopAt](RecordingHost& h) { h.StopAtVisit = stopAt; });
    EXPECT_EQ(host.locks.size(), 2u) << "stage 2's second run and stages 3 to 5 are left out";
    EXPECT_EQ(StopKey, StopKeyEscape);
    EXPECT_EQ(std::memcmp(&OptionRec, &before, sizeof(TOptionRec)), 0);
    EXPECT_EQ(host.Unlocks, host.Locks);
    EXPECT_TRUE(SeatingInvariantHolds(1));
}

TEST_F(RunTest, ManualModeRunsTwelveDepthLevelsAndOneStopEndsIt)
{
    BuildOverfull();
    OptionRec.AutoSettings = 0;
    RecordingHost host;
    RunOtomatBoth(host, [](RecordingHost& h) { h.VisitsPerTick = 1; });
    EXPECT_EQ(host.Depths, (std::vector<int>{1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(RepairEnabled);
    EXPECT_EQ(host.TicksGiven, 0) << "the timer stays off";
    EXPECT_EQ(host.locks.size(), 1u);
    EXPECT_EQ(host.Unlocks, 1);

    ClearDataLists();
    SetUp();
    students_ = 0;
    BuildOverfull();
    OptionRec.AutoSettings = 0;
    RecordingHost stopped;
    RunOtomatBoth(stopped, [](RecordingHost& h) { h.StopAtVisit = 1; });
    EXPECT_EQ(stopped.Depths, (std::vector<int>{1}));
    EXPECT_EQ(StopKey, StopKeyEscape);
    EXPECT_EQ(stopped.Unlocks, 1);
}

class SweepTest : public RunTest {
protected:
    // A room of two single seats; a student of the entries' level and lesson
    // sits on the left, so an entry of that group (class 1, lesson 1) never
    // finds a seat, while a neutral entry (class 3, lesson 2) takes the right seat.
    void BuildSweep()
    {
        ExamType& ex = AddExam(1);
        const int slot = AddSlot(ex, 2, 1, 1);
        failing_ = AddEntry(ex, NextStudent(1), 1);
        placing_ = AddEntry(ex, NextStudent(3), 2);
        Seat(ex, AddEntry(ex, NextStudent(2), 1), slot, 1, 1);
        start_ = Copy(ex);
    }

    // AutoPlacePasses over one depth level in the given order, repair off.
    int TicksAskedFor(std::vector<int> order)
    {
        order.push_back(3); // the seated one, last
        int asked[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            *ExamList.ByNo(1) = *start_;
            ResetEngine();
            MelangeOrder.Exam = 1;
            for (std::size_t i = 0; i < order.size(); ++i) MelangeOrder.Order[i + 1] = order[i];
            RepairEnabled = false;
            RecordingHost host;
            if (k == 0) {
                TSeatRunner run(host);
                run.ExamNo = 1;
                run.lnk_max = 1;
                run.AutoPlacePasses();
            } else {
                reference_seating::Runner run(host);
                run.ExamNo = 1;
                run.lnk_max = 1;
                run.AutoPlacePasses();
            }
            asked[k] = host.takeCalls;
        }
        EXPECT_EQ(asked[0], asked[1]);
        return asked[0];
    }

    int failing_ = 0;
    int placing_ = 0;
    std::unique_ptr<ExamType> start_;
};

TEST_F(SweepTest, RepeatedOnlyWhenTheLastAttemptSucceeded)
{
    BuildSweep();
    // Each entry not skipped is followed by a look at the tick counter.
    // Success then failure: one sweep over the three entries, the failing class skipped in none.
    EXPECT_EQ(TicksAskedFor({placing_, failing_}), 3);
    // Failure then success: the sweep is repeated; the failing class is skipped in it.
    EXPECT_EQ(TicksAskedFor({failing_, placing_}), 3 + 2);
}

TEST_F(RunTest, SkipMarksHoldAClassBackForTheRestOfTheDepthLevel)
{
    // Classes 7, 0 (a student without a class) and 250 all keep their marks.
    for (const int cls : {7, 0, 250}) {
        ClearDataLists();
        SetUp();
        students_ = 0;
        if (cls != 0) AddClass(cls, 1);
        ExamType& ex = AddExam(1);
        const int slot = AddSlot(ex, 10, 1, 1);
        // Four more slots without a usable seat keep the class's share of a room low.
        for (int s = 0; s < 4; ++s) ex.TB(AddSlot(ex, 1, 1, 1)).SetUsable(1, 1, false);
        // Three of the class already in the room: the quota of depth level 1 (2)
        // refuses a fourth, that of level 2 (3) takes it.
        for (int c : {4, 6, 8}) Seat(ex, AddEntry(ex, NextStudent(cls), 2), slot, 1, c);
        const int first = AddEntry(ex, NextStudent(cls), 1);
        const int second = AddEntry(ex, NextStudent(cls), 1);
        OptionRec.SeparateClasses = 0;
        OptionRec.AllowSingleSide = 1;
        RecordingHost host;
        // The same passes for the engine and the plain transcription.
        auto passes = [&](auto& r) {
            MelangeOrder.Exam = 1;
            MelangeOrder.Order[1] = first;
            MelangeOrder.Order[2] = second;
            for (int i = 3; i <= 5; ++i) MelangeOrder.Order[static_cast<std::size_t>(i)] = i - 2;
            RepairEnabled = false;
            r.lnk_max = 2;
            r.AutoPlacePasses();
        };
        RunBoth([&](RecordingHost& h) { h.KeepTried = true; }, [&](TSeatRunner& r) { passes(r); },
                [&](reference_seating::Runner& r) { passes(r); }, host);
        // Level 1: the first fails and the second waits; level 2: the first is
        // seated, the second is tried (and refused, the room now holding four).
        EXPECT_EQ(host.TriedEntries, (std::vector<int>{first, first, second})) << "class " << cls;
        EXPECT_EQ(host.Depths, (std::vector<int>{1, 2}));
        EXPECT_TRUE(ExamList.ByNo(1)->PT(first)) << "class " << cls;
        EXPECT_FALSE(ExamList.ByNo(1)->PT(second)) << "class " << cls;
    }
}

TEST_F(RunTest, TickLimitEndsThePassesAndStageTwoCountsOnFromStageOne)
{
    // A school big enough that the passes take some hundred room visits.
    ExamType& ex = AddExam(1);
    for (int s = 1; s <= 3; ++s) AddSlot(ex, 6, 3, 2);
    for (int k = 0; k < 60; ++k) AddEntry(ex, NextStudent(1 + k % 4), 1 + k % 2);
    // Count the visits of each run without a timer.
    RecordingHost probe;
    RunOtomatBoth(probe);
    ASSERT_GE(probe.locks.size(), 3u) << "stage 2 must run";
    const std::int64_t stage1Visits = probe.locks[1].visits;
    ASSERT_GT(stage1Visits, 0);

    // One tick per visit, a timer slow enough that stage 1 stays within the
    // limit: stage 2 starts with what stage 1 counted.
    const auto start = Copy(ex);
    *ExamList.ByNo(1) = *start;
    ResetEngine();
    const std::int64_t perTick = stage1Visits / 100 + 1;
    RecordingHost slow;
    RunOtomatBoth(slow, [perTick](RecordingHost& h) { h.VisitsPerTick = perTick; });
    ASSERT_GE(slow.locks.size(), 2u);
    EXPECT_EQ(slow.locks[0].tk, 0);
    EXPECT_GT(slow.locks[1].tk, 0) << "no reset between stages 1 and 2";
    for (std::size_t k = 3; k < slow.locks.size(); k += 2)
        EXPECT_EQ(slow.locks[k].tk, 0) << "stages 3 to 5 start from 0";

    // A fast timer: the limit ends the passes of stage 1 early, the stages go on.
    *ExamList.ByNo(1) = *start;
    ResetEngine();
    RecordingHost fast;
    RunOtomatBoth(fast, [](RecordingHost& h) { h.VisitsPerTick = 1; });
    EXPECT_GT(fast.TicksGiven, 300);
    EXPECT_LT(fast.locks[1].visits, stage1Visits) << "the limit cut stage 1 short";
    EXPECT_EQ(fast.locks[1].tk, 0) << "the limit resets the count";
    EXPECT_TRUE(SeatingInvariantHolds(1));
}

TEST_F(RunTest, RemainingEntriesInEntryOrderWithoutRepair)
{
    ExamType& ex = AddExam(1);
    const int slot = AddSlot(ex, 4, 2, 1);
    const int a = AddEntry(ex, NextStudent(1), 1);
    const int b = AddEntry(ex, NextStudent(3), 2);
    const int c = AddEntry(ex, NextStudent(2), 1);
    const int d = AddEntry(ex, NextStudent(4), 3);
    Seat(ex, b, slot, 1, 2);
    Seat(ex, d, slot, 2, 2);
    RepairEnabled = true;
    RecordingHost host;
    RunBoth([](RecordingHost& h) { h.KeepTried = true; },
            [](TSeatRunner& r) { EXPECT_EQ(r.RunRemaining(), TRunResult::Ran); },
            [](reference_seating::Runner& r) { r.RunRemaining(); }, host);
    EXPECT_EQ(host.TriedEntries, (std::vector<int>{a, c}));
    EXPECT_FALSE(RepairEnabled);
    EXPECT_EQ(DepthLimit, 1);
    const ExamType& after = *ExamList.ByNo(1);
    EXPECT_EQ(after.KY(b), 1);
    EXPECT_EQ(after.KX(b), 2);
    EXPECT_EQ(after.KY(d), 2);
    EXPECT_EQ(after.KX(d), 2);
    EXPECT_EQ(host.Locks, 1);
    EXPECT_EQ(host.Unlocks, 1);
    EXPECT_TRUE(SeatingInvariantHolds(1));
}

TEST_F(RunTest, RemainingWalkEndsAtAStop)
{
    ExamType& ex = AddExam(1);
    AddSlot(ex, 4, 2, 1);
    for (int k = 0; k < 4; ++k) AddEntry(ex, NextStudent(3 + k % 2), 2 + k);
    RecordingHost host;
    RunBoth(
        [](RecordingHost& h) {
            h.KeepTried = true;
            h.StopAtVisit = 1;
        },
        [](TSeatRunner& r) { r.RunRemaining(); }, [](reference_seating::Runner& r) { r.RunRemaining(); }, host);
    EXPECT_EQ(host.TriedEntries, (std::vector<int>{1}));
    EXPECT_EQ(GenObj.OpenEntryCount(1), 4);
}

TEST_F(RunTest, DoubleClickSeatsOneUnplacedEntryOnly)
{
    ExamType& ex = AddExam(1);
    const int slot = AddSlot(ex, 4, 1, 1);
    const int a = AddEntry(ex, NextStudent(1), 1);
    const int b = AddEntry(ex, NextStudent(3), 2);
    Seat(ex, b, slot, 1, 4);
    const auto before = Copy(ex);
    RecordingHost host;
    TSeatRunner run(host);
    run.ExamNo = 1;
    EXPECT_EQ(run.PlaceEntry(b), TRunResult::Ran);
    EXPECT_EQ(host.Locks, 0);
    EXPECT_TRUE(SameBytes(ex, *before));
    EXPECT_EQ(run.PlaceEntry(a), TRunResult::Ran);
    EXPECT_EQ(DepthLimit, 3);
    EXPECT_FALSE(RepairEnabled) << "the double-click keeps the last run's repair switch";
    EXPECT_EQ(host.Locks, 1);
    EXPECT_EQ(host.Unlocks, 1);
    EXPECT_TRUE(ex.PT(a));
    EXPECT_TRUE(SeatingInvariantHolds(1));
}

TEST_F(RunTest, NothingToRunOnIsSaid)
{
    RecordingHost host;
    TSeatRunner run(host);
    run.ExamNo = 1;
    EXPECT_EQ(run.RunOtomat(), TRunResult::NoExam);
    ExamType& ex = AddExam(1);
    EXPECT_EQ(run.RunOtomat(), TRunResult::NoEntries);
    EXPECT_EQ(run.RunRemaining(), TRunResult::NoEntries);
    AddEntry(ex, NextStudent(1), 1);
    EXPECT_EQ(run.RunOtomat(), TRunResult::NoRooms);
    EXPECT_EQ(run.RunRemaining(), TRunResult::NoRooms);
    EXPECT_EQ(run.PlaceEntry(1), TRunResult::NoRooms);
    EXPECT_EQ(host.Locks, 0);
    EXPECT_EQ(host.Visits, 0);
    EXPECT_EQ(MelangeOrder.Exam, 0) << "not even the order is mixed";
}

TEST_F(RunTest, AnErrorInARunRestoresOptionsMapAndWorkbench)
{
    BuildOverfull();
    OptionRec.AllowPairMate = 1;
    const TOptionRec before = OptionRec;
    RecordingHost host;
    host.OnVisit = [](std::int64_t visit) {
        if (visit == 5) throw std::runtime_error("window gone");
    };
    TSeatRunner run(host);
    run.ExamNo = 1;
    EXPECT_THROW(run.RunOtomat(), std::runtime_error);
    EXPECT_EQ(std::memcmp(&OptionRec, &before, sizeof(TOptionRec)), 0);
    EXPECT_EQ(host.Unlocks, host.Locks);
    EXPECT_FALSE(host.Ticking);
    EXPECT_EQ(TSeatSession::Active(), nullptr);
    EXPECT_FALSE(static_cast<bool>(ProcessMessagesHook));
    EXPECT_EQ(PlacementDepth, 0);
    EXPECT_TRUE(SeatingInvariantHolds(1));
}

TEST_F(RunTest, DamagedSeatMapEndsTheRunByAnError)
{
    BuildOverfull();
    ExamList.ByNo(1)->TB(1).SetSeat(1, 1, 9);
    RecordingHost host;
    TSeatRunner run(host);
    run.ExamNo = 1;
    EXPECT_THROW(run.RunOtomat(), std::out_of_range);
    EXPECT_EQ(host.Unlocks, host.Locks);
    EXPECT_EQ(TSeatSession::Active(), nullptr);
}

} // namespace
