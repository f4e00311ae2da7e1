// One placement attempt: room order, free seats, repair with nested attempts,
// rollback, the seat lock, the stop request and the undo log's limit. Each
// scenario is also run through the plain transcription, which must do the same.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>

#include "EngineFixture.h"
#include "ReferenceSeating.h"
#include "SeatPlacer.h"
#include "SeatRules.h"
#include "SeatSession.h"
#include "SeatingInvariant.h"

namespace {

class AttemptTest : public EngineTest {
protected:
    // Levels 1 and 2; classes 1, 2 (level 1), 3, 4 (level 2).
    void SetUp() override
    {
        EngineTest::SetUp();
        AddLevel(1);
        AddLevel(2);
        AddClass(1, 1);
        AddClass(2, 1);
        AddClass(3, 2);
        AddClass(4, 2);
    }

    struct Result {
        bool done = false;
        TWorkCounters counters;
        std::unique_ptr<ExamType> record;
        int logLength = 0;
    };

    // A top-level attempt as PlaceOneStudent makes it.
    Result RunEngine(int exam, int entry)
    {
        InstallStop();
        PlacementDepth = 0;
        StopKey = 0;
        WorkCounters = TWorkCounters{};
        Result r;
        {
            TSeatPlacer attempt(exam, entry, 0);
            r.done = attempt.done;
        }
        r.counters = WorkCounters;
        if (const ExamType* ex = ExamList.ByNo(exam)) r.record = Copy(*ex);
        r.logLength = UndoLog.Length;
        return r;
    }

    Result RunPlain(int exam, int entry)
    {
        InstallStop();
        PlacementDepth = 0;
        StopKey = 0;
        WorkCounters = TWorkCounters{};
        Result r;
        r.done = reference_seating::Attempt(exam, entry, 0);
        r.counters = WorkCounters;
        r.record = Copy(*ExamList.ByNo(exam));
        r.logLength = UndoLog.Length;
        return r;
    }

    // Runs the engine, then the transcription from the same start, and checks they agree.
    Result RunBoth(int exam, int entry)
    {
        const auto start = Copy(*ExamList.ByNo(exam));
        const int stopKey = StopKey;
        Result engine = RunEngine(exam, entry);
        *ExamList.ByNo(exam) = *start;
        StopKey = stopKey;
        Result plain = RunPlain(exam, entry);
        EXPECT_EQ(engine.done, plain.done);
        EXPECT_EQ(engine.counters, plain.counters);
        EXPECT_TRUE(SameBytes(*engine.record, *plain.record)) << "the two seatings differ";
        EXPECT_TRUE(SeatingInvariantHolds(*engine.record));
        EXPECT_EQ(PlacementDepth, 0);
        *ExamList.ByNo(exam) = *engine.record;
        return engine;
    }

    // Students by what they are to an entry of class 1 writing lesson 1.
    int NextStudent(int clss, const char* sex = "E")
    {
        AddStudent(++students_, clss, sex);
        return students_;
    }

    // The repair scenario: slot 1 is a full row of three single seats holding
    // A (level 2, lesson 2), B (class 2: same level and lesson as the entry)
    // and C (level 2, lesson 3); the entry E (class 1, lesson 1) has no free seat.
    // With `spare`, slot 2 has two seats: D (class 1, lesson 2) and a free seat
    // beside D, which E may not take (same class) but B may.
    struct Repair {
        int e, a, b, c, d = 0;
    };
    Repair BuildRepair(bool spare)
    {
        ExamType& ex = AddExam(1);
        Repair s;
        const int slot1 = AddSlot(ex, 3, 1, 1);
        s.e = AddEntry(ex, NextStudent(1), 1);
        s.a = AddEntry(ex, NextStudent(3), 2);
        s.b = AddEntry(ex, NextStudent(2), 1);
        s.c = AddEntry(ex, NextStudent(4), 3);
        Seat(ex, s.a, slot1, 1, 1);
        Seat(ex, s.b, slot1, 1, 2);
        Seat(ex, s.c, slot1, 1, 3);
        if (spare) {
            const int slot2 = AddSlot(ex, 2, 1, 1);
            s.d = AddEntry(ex, NextStudent(1), 2);
            Seat(ex, s.d, slot2, 1, 1);
        }
        return s;
    }

    // The stop button pressed at room visit stopAt_ of each run (0: never).
    void InstallStop()
    {
        visits_ = 0;
        if (stopAt_ == 0) {
            ProcessMessagesHook = nullptr;
            return;
        }
        ProcessMessagesHook = [this] {
            if (++visits_ == stopAt_) StopKey = StopKeyEscape;
        };
    }

    int students_ = 0;
    std::int64_t stopAt_ = 0;
    std::int64_t visits_ = 0;
};

TEST_F(AttemptTest, LeastOccupiedRoomFirstWithTheExchangeOrderOfTies)
{
    ExamType& ex = AddExam(1);
    for (int s = 1; s <= 3; ++s) AddSlot(ex, 4, 2, 1);
    const int entry = AddEntry(ex, NextStudent(1), 1);
    // Occupancies 2, 2, 1 of neutral students (level 2, lesson 2) in the back row.
    const int place[][3] = {{1, 2, 1}, {1, 2, 3}, {2, 2, 1}, {2, 2, 3}, {3, 2, 1}};
    for (const auto& p : place) Seat(ex, AddEntry(ex, NextStudent(3), 2), p[0], p[1], p[2]);

    const Result r = RunBoth(1, entry);
    ASSERT_TRUE(r.done);
    EXPECT_EQ(SeatObj.RoomOrder[1], 3);
    EXPECT_EQ(SeatObj.RoomOrder[2], 2);
    EXPECT_EQ(SeatObj.RoomOrder[3], 1);
    // Slot 3 first, row 1 column 1 first.
    EXPECT_EQ(r.record->KR(entry), 3);
    EXPECT_EQ(r.record->KY(entry), 1);
    EXPECT_EQ(r.record->KX(entry), 1);
    EXPECT_EQ(r.counters.Attempts, 1);
    EXPECT_EQ(r.counters.RoomVisits, 1);
    EXPECT_EQ(r.counters.RuleChecks, 1);
}

TEST_F(AttemptTest, FirstPassingSeatInRowMajorOrder)
{
    ExamType& ex = AddExam(1);
    const int slot = AddSlot(ex, 4, 2, 1);
    const int entry = AddEntry(ex, NextStudent(1), 1);
    // (1,1) is taken by a student of the same level and lesson: (1,2) has him on
    // the left. (1,3) has another behind it at (2,3); (1,4) has that one only
    // diagonally, which single seating allows by default.
    Seat(ex, AddEntry(ex, NextStudent(2), 1), slot, 1, 1);
    Seat(ex, AddEntry(ex, NextStudent(2), 1), slot, 2, 3);
    const Result r = RunBoth(1, entry);
    ASSERT_TRUE(r.done);
    EXPECT_EQ(r.record->KY(entry), 1);
    EXPECT_EQ(r.record->KX(entry), 4);
    // (1,2), (1,3) and (1,4) were tested.
    EXPECT_EQ(r.counters.RuleChecks, 3);
}

TEST_F(AttemptTest, WithoutRepairNobodyIsDisplaced)
{
    const Repair s = BuildRepair(true);
    RepairEnabled = false;
    DepthLimit = 3;
    const auto before = Copy(*ExamList.ByNo(1));
    const Result r = RunBoth(1, s.e);
    EXPECT_FALSE(r.done);
    EXPECT_TRUE(SameBytes(*r.record, *before));
    EXPECT_EQ(r.counters.Attempts, 1);
    EXPECT_EQ(r.logLength, 0);
}

TEST_F(AttemptTest, FailedRepairAtDepthLimitOneLeavesTheRecordByteIdentical)
{
    const Repair s = BuildRepair(false);
    RepairEnabled = true;
    DepthLimit = 1;
    const auto before = Copy(*ExamList.ByNo(1));
    const Result r = RunBoth(1, s.e);
    EXPECT_FALSE(r.done);
    EXPECT_TRUE(SameBytes(*r.record, *before)) << "seats, entries and seat flags must be as before";
    // Repairs were made and undone: A found a seat, B (the last) none.
    EXPECT_GT(r.counters.Attempts, 1);
    EXPECT_EQ(r.logLength, 0);
}

TEST_F(AttemptTest, LastDisplacedEntryMayGoToAnyRoomAtTheDepthLimit)
{
    const Repair s = BuildRepair(true);
    RepairEnabled = true;
    DepthLimit = 1;
    const Result r = RunBoth(1, s.e);
    ASSERT_TRUE(r.done);
    const ExamType& ex = *r.record;
    EXPECT_EQ(ex.KR(s.e), 1);
    EXPECT_EQ(ex.KX(s.e), 1);
    EXPECT_EQ(ex.KR(s.a), 1);
    EXPECT_EQ(ex.KX(s.a), 2);
    EXPECT_EQ(ex.KR(s.b), 2);
    EXPECT_EQ(ex.KX(s.b), 2);
    EXPECT_EQ(ex.KX(s.c), 3);
    EXPECT_EQ(ex.KX(s.d), 1);
    // The seat lock was lifted again.
    for (int c = 1; c <= 3; ++c) EXPECT_TRUE(ex.TB(1).Usable(1, c));
}

TEST_F(AttemptTest, DeeperLimitMovesTheDisplacedWithinTheRoomFirst)
{
    // At depth limit 2 the nested attempt for B may itself repair, still in slot 1 only for
    // all but the last; whatever it does, engine and transcription must agree.
    const Repair s = BuildRepair(true);
    RepairEnabled = true;
    DepthLimit = 2;
    const Result r = RunBoth(1, s.e);
    EXPECT_TRUE(r.done);
}

TEST_F(AttemptTest, ConflictingOccupantGivesUpAtOnce)
{
    ExamType& ex = AddExam(1);
    const int slot = AddSlot(ex, 1, 1, 1);
    const int entry = AddEntry(ex, NextStudent(1), 1);
    Seat(ex, AddEntry(ex, NextStudent(2), 1), slot, 1, 1); // same level and lesson
    RepairEnabled = true;
    DepthLimit = 3;
    const auto before = Copy(ex);
    const Result r = RunBoth(1, entry);
    EXPECT_FALSE(r.done);
    EXPECT_TRUE(SameBytes(*r.record, *before));
    EXPECT_EQ(r.counters.Attempts, 1);
    EXPECT_EQ(r.counters.RuleChecks, 0);
    EXPECT_EQ(r.logLength, 0);
}

TEST_F(AttemptTest, SameClassOccupantGivesUpWhateverTheSwitch)
{
    ExamType& ex = AddExam(1);
    const int slot = AddSlot(ex, 1, 1, 1);
    const int entry = AddEntry(ex, NextStudent(1), 1);
    Seat(ex, AddEntry(ex, NextStudent(1), 2), slot, 1, 1); // same class, other lesson
    OptionRec.SeparateClasses = 0;
    RepairEnabled = true;
    DepthLimit = 3;
    const Result r = RunBoth(1, entry);
    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.counters.Attempts, 1);
}

TEST_F(AttemptTest, UnusableConflictingNeighbourIsNotDisplacedAndTheRepairRollsBack)
{
    ExamType& ex = AddExam(1);
    const int slot = AddSlot(ex, 2, 1, 1);
    const int entry = AddEntry(ex, NextStudent(1), 1);
    Seat(ex, AddEntry(ex, NextStudent(3), 2), slot, 1, 1);
    const int b = AddEntry(ex, NextStudent(2), 1);
    Seat(ex, b, slot, 1, 2);
    ex.TB(slot).SetUsable(1, 2, false);
    RepairEnabled = true;
    DepthLimit = 3;
    const auto before = Copy(ex);
    const Result r = RunBoth(1, entry);
    EXPECT_FALSE(r.done);
    EXPECT_TRUE(SameBytes(*r.record, *before));
    EXPECT_EQ(r.counters.Attempts, 1); // the rules failed before any nested attempt
    EXPECT_EQ(r.counters.RuleChecks, 1);
}

TEST_F(AttemptTest, StopAtAnyRoomVisitLeavesTheRecordByteIdentical)
{
    const Repair s = BuildRepair(true);
    RepairEnabled = true;
    DepthLimit = 2;
    const auto before = Copy(*ExamList.ByNo(1));
    const Result full = RunBoth(1, s.e);
    ASSERT_TRUE(full.done);
    const std::int64_t visits = full.counters.RoomVisits;
    ASSERT_GT(visits, 3);
    for (std::int64_t k = 1; k <= visits; ++k) {
        *ExamList.ByNo(1) = *before;
        stopAt_ = k;
        const Result r = RunBoth(1, s.e);
        EXPECT_FALSE(r.done) << "stop at visit " << k;
        EXPECT_TRUE(SameBytes(*r.record, *before)) << "stop at visit " << k;
    }
    stopAt_ = 0;
}

TEST_F(AttemptTest, QuotaFloorFollowsTheDepthLimit)
{
    struct Case {
        int depthLimit;
        int classmates; // of the entry's class already in the room
        bool placed;
    };
    const Case cases[] = {{1, 2, true}, {1, 3, false}, {3, 4, true}, {3, 5, false}};
    for (const Case& c : cases) {
        ClearDataLists();
        SetUp();
        students_ = 0;
        ExamType& ex = AddExam(1);
        const int slot = AddSlot(ex, 10, 1, 1);
        AddSlot(ex, 1, 1, 1);
        ex.TB(2).SetUsable(1, 1, false);
        const int entry = AddEntry(ex, NextStudent(1), 1);
        for (int k = 0; k < c.classmates; ++k) Seat(ex, AddEntry(ex, NextStudent(1), 1), slot, 1, 10 - k);
        // Every neighbour allowed: only the quota decides.
        OptionRec.SeparateClasses = 0;
        OptionRec.AllowSingleSide = OptionRec.AllowSingleFrontBack = OptionRec.AllowSingleDiagonal = 1;
        DepthLimit = c.depthLimit;
        const Result r = RunBoth(1, entry);
        EXPECT_EQ(r.done, c.placed) << "depth limit " << c.depthLimit << ", " << c.classmates << " in the room";
    }
}

TEST_F(AttemptTest, AnAttemptThatWouldOverflowTheUndoLogFailsAndRollsBack)
{
    // The successful repair above logs five operations.
    const Repair s = BuildRepair(true);
    RepairEnabled = true;
    DepthLimit = 1;
    const auto before = Copy(*ExamList.ByNo(1));
    UndoLogLimit = 5;
    const Result fits = RunBoth(1, s.e);
    EXPECT_TRUE(fits.done);
    EXPECT_EQ(fits.logLength, 5);
    EXPECT_FALSE(UndoLog.Overflowed);

    *ExamList.ByNo(1) = *before;
    UndoLogLimit = 4;
    const Result over = RunBoth(1, s.e);
    EXPECT_FALSE(over.done);
    EXPECT_TRUE(UndoLog.Overflowed);
    EXPECT_TRUE(SameBytes(*over.record, *before));
    EXPECT_EQ(over.logLength, 0);
}

TEST_F(AttemptTest, AttemptsThatCannotRunFailAtOnce)
{
    ExamType& ex = AddExam(1);
    const int entry = AddEntry(ex, NextStudent(1), 1);
    // No room slot.
    Result r = RunBoth(1, entry);
    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.counters.RoomVisits, 0);
    const int slot = AddSlot(ex, 2, 1, 1);
    // An entry outside the exam, and an absent exam.
    r = RunBoth(1, 2);
    EXPECT_FALSE(r.done);
    EXPECT_FALSE(RunEngine(7, 1).done);
    // A placed entry is not seated twice.
    Seat(ex, entry, slot, 1, 1);
    const auto before = Copy(ex);
    r = RunBoth(1, entry);
    EXPECT_FALSE(r.done);
    EXPECT_TRUE(SameBytes(*r.record, *before));
}

TEST_F(AttemptTest, SeatPrimitivesLogAndRollBack)
{
    ExamType& ex = AddExam(1);
    const int slot = AddSlot(ex, 3, 1, 1);
    const int a = AddEntry(ex, NextStudent(1), 1);
    const int b = AddEntry(ex, NextStudent(2), 1);
    Seat(ex, b, slot, 1, 3);
    const auto before = Copy(ex);
    EXPECT_THROW(PlaceStudent(slot, a, 1, 1), std::logic_error); // no session open

    TSeatSession session(1);
    UndoLog.On = true;
    UndoLog.Length = 0;
    EXPECT_TRUE(PlaceStudent(slot, a, 1, 1));
    EXPECT_TRUE(UnplaceSeat(slot, 1, 3));
    EXPECT_TRUE(UnplaceSeat(slot, 1, 2)); // empty: nothing, not logged
    ASSERT_EQ(UndoLog.Length, 2);
    EXPECT_EQ(UndoLog.Ops[1].Op, 1);
    EXPECT_EQ(UndoLog.Ops[1].Entry, a);
    EXPECT_EQ(UndoLog.Ops[2].Op, -1);
    EXPECT_EQ(UndoLog.Ops[2].Entry, b);
    EXPECT_TRUE(SeatingInvariantHolds(ex));
    EXPECT_TRUE(session.Consistent());

    SeatLock(a);
    EXPECT_FALSE(ex.TB(slot).Usable(1, 1));
    SeatLock(a);
    EXPECT_TRUE(ex.TB(slot).Usable(1, 1));

    RollbackPlacements(0);
    EXPECT_EQ(UndoLog.Length, 0);
    EXPECT_TRUE(UndoLog.On);
    EXPECT_TRUE(SameBytes(ex, *before));
    EXPECT_TRUE(session.Consistent());

    // A full log takes nothing and changes nothing.
    UndoLogLimit = 0;
    EXPECT_FALSE(PlaceStudent(slot, a, 1, 1));
    EXPECT_TRUE(UndoLog.Overflowed);
    EXPECT_TRUE(SameBytes(ex, *before));
    EXPECT_THROW(PlaceStudent(slot + 1, a, 1, 1), std::out_of_range);
    EXPECT_THROW(PlaceStudent(slot, 9, 1, 1), std::out_of_range);
}

TEST_F(AttemptTest, DamagedSeatMapIsRefused)
{
    ExamType& ex = AddExam(1);
    const int slot = AddSlot(ex, 2, 1, 1);
    const int entry = AddEntry(ex, NextStudent(1), 1);
    ex.TB(slot).SetSeat(1, 2, 7); // names no entry of the exam
    PlacementDepth = 0;
    EXPECT_THROW(TSeatPlacer(1, entry, 0), std::out_of_range);
    EXPECT_EQ(PlacementDepth, 0);
}

} // namespace

TEST_F(AttemptTest, RememberedFreeSeatAnswersLastUntilTheirRoomOrTheRulesChange)
{
    ExamType& ex = AddExam(1);
    const int slot1 = AddSlot(ex, 3, 1, 1);
    const int slot2 = AddSlot(ex, 3, 1, 1);
    const int a = AddEntry(ex, NextStudent(1), 1);
    const int b = AddEntry(ex, NextStudent(2), 1);
    Seat(ex, b, slot2, 1, 3);

    TSeatSession session(1);
    TFreeSeatMemo& memo = session.Memo();
    const int kind = session.Info(a).Kind;
    auto keepBoth = [&] {
        memo.Context(7, 2);
        memo.Keep(slot1, kind, TFreeSeatMemo::TResult{3, 1, 2});
        memo.Keep(slot2, kind, TFreeSeatMemo::TResult{2, 0, 0});
    };
    keepBoth();
    ASSERT_NE(memo.Find(slot1, kind), nullptr);
    EXPECT_EQ(memo.Find(slot1, kind)->ruleChecks, 3);
    EXPECT_EQ(memo.Find(slot1, kind)->col, 2);
    EXPECT_EQ(memo.Find(slot2, kind)->row, 0);
    EXPECT_EQ(memo.Find(slot1, session.Info(b).Kind), nullptr); // another class: never asked

    // A seat taken or left forgets that room only.
    ASSERT_TRUE(PlaceStudent(slot1, a, 1, 1));
    EXPECT_EQ(memo.Find(slot1, kind), nullptr);
    EXPECT_NE(memo.Find(slot2, kind), nullptr);
    keepBoth();
    ASSERT_TRUE(UnplaceSeat(slot2, 1, 3));
    EXPECT_NE(memo.Find(slot1, kind), nullptr);
    EXPECT_EQ(memo.Find(slot2, kind), nullptr);

    // So does a seat locked or unlocked.
    keepBoth();
    SeatLock(a);
    EXPECT_EQ(memo.Find(slot1, kind), nullptr);
    keepBoth();
    SeatLock(a);
    EXPECT_EQ(memo.Find(slot1, kind), nullptr);

    // The same switches and depth limit keep everything; others forget everything.
    keepBoth();
    memo.Context(7, 2);
    EXPECT_NE(memo.Find(slot1, kind), nullptr);
    memo.Context(8, 2);
    EXPECT_EQ(memo.Find(slot1, kind), nullptr);
    EXPECT_EQ(memo.Find(slot2, kind), nullptr);
    keepBoth();
    memo.Context(7, 3);
    EXPECT_EQ(memo.Find(slot1, kind), nullptr);

    // The answer of the room order leaving out the repaired room holds while
    // only that room changes.
    memo.Context(7, 2);
    memo.MakeOrderAnswer(kind, slot1).foundPos = 2;
    ASSERT_NE(memo.FindOrderAnswer(kind, slot1), nullptr);
    EXPECT_EQ(memo.FindOrderAnswer(kind, slot1)->foundPos, 2);
    EXPECT_EQ(memo.FindOrderAnswer(kind, slot2), nullptr); // made leaving out another room
    SeatLock(a);
    EXPECT_NE(memo.FindOrderAnswer(kind, slot1), nullptr);
    ASSERT_TRUE(PlaceStudent(slot2, b, 1, 3));
    EXPECT_EQ(memo.FindOrderAnswer(kind, slot1), nullptr);
    memo.MakeOrderAnswer(kind, slot1);
    memo.OrderChanged();
    EXPECT_EQ(memo.FindOrderAnswer(kind, slot1), nullptr);
    memo.MakeOrderAnswer(kind, slot1);
    memo.Context(8, 2);
    EXPECT_EQ(memo.FindOrderAnswer(kind, slot1), nullptr);

    // The generation given for the switches moves when a switch does.
    const std::uint64_t generation = TSeatRules::Generation();
    EXPECT_EQ(TSeatRules::Generation(), generation);
    OptionRec.AllowPairMate = OptionRec.AllowPairMate != 0 ? 0 : 1;
    EXPECT_GT(TSeatRules::Generation(), generation);
}
