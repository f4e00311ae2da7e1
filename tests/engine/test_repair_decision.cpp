// The engine decides most repairs on the seat boards without touching the map,
// and follows the nested free-seat attempts of the last depth there too. These
// schools drive it through every branch of that decision: rooms full to the
// last seat (the displaced can only go to the seats just vacated), rooms with
// free seats left on the map, desk mates of one sex, unusable seats, odd room
// widths, depths below the limit, and an undo log too small for a whole repair.
// Against the plain transcription: the same seats, record and work, also when
// the run is stopped at a random room visit.

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <random>
#include <string>

#include "ReferenceSeatingHarness.h"
#include "SeatingInvariant.h"

namespace {

using seating_harness::RunOutcome;
using seating_harness::RunSetup;
using seating_schools::School;
using seating_schools::SchoolShape;

struct DecisionCase {
    const char* name;
    SchoolShape school;
    std::function<void(TOptionRec&)> options;
    int undoLogLimit;                      // UndoLogCapacity unless the case lowers it
    std::function<void(ExamType&)> adjust; // changes to the exam before the runs, or nullptr
};

// Listed by name, so the test names stay the same from build to build.
void PrintTo(const DecisionCase& c, std::ostream* os) { *os << c.name; }

SchoolShape Unusable(SchoolShape s, int percent)
{
    s.unusablePercent = percent;
    return s;
}

SchoolShape ClassesOf(SchoolShape s, int classSize)
{
    s.classSize = classSize;
    return s;
}

const std::function<void(TOptionRec&)> Defaults = [](TOptionRec&) {};

const DecisionCase Cases[] = {
    {"full pair rooms of 10 x 4", School(120, 3, 10, 4, 2, 31), Defaults, UndoLogCapacity, nullptr},
    {"pair rooms of 10 x 4 with free seats left", School(114, 3, 10, 4, 2, 32), Defaults, UndoLogCapacity, nullptr},
    {"full pair rooms, desk mates of one sex", School(120, 3, 10, 4, 2, 33), [](TOptionRec& o) { o.SameSexMates = 1; },
     UndoLogCapacity, nullptr},
    {"full odd-width pair rooms with unusable seats", Unusable(School(100, 3, 9, 4, 2, 34), 8), Defaults,
     UndoLogCapacity, nullptr},
    {"full single rooms", School(120, 4, 6, 5, 1, 35), Defaults, UndoLogCapacity, nullptr},
    {"full pair rooms, manual mode to depth 6", School(120, 3, 10, 4, 2, 36), [](TOptionRec& o) { o.AutoSettings = 0; },
     UndoLogCapacity, nullptr},
    {"full pair rooms, undo log of 12 operations", School(120, 3, 10, 4, 2, 37), Defaults, 12, nullptr},
    // The last displaced entry looks through many rooms, most answered from the memo.
    {"eight full pair rooms of 10 x 3", School(240, 8, 10, 3, 2, 38), Defaults, UndoLogCapacity, nullptr},
    // Entries whose student No is 0 or below: no rule sees them, a repair
    // displaces them as conflicting neighbours by their class and group.
    {"full pair rooms with entries of student No 0", School(120, 3, 10, 4, 2, 39), Defaults, UndoLogCapacity,
     [](ExamType& e) {
         for (int i = 3; i <= e.SX; i += 11) e.SN(i) = i % 2 == 0 ? 0 : -i;
     }},
    {"over-full pair room, manual mode", ClassesOf(School(15, 1, 4, 3, 2, 40), 3),
     [](TOptionRec& o) { o.AutoSettings = 0; }, UndoLogCapacity, nullptr},
    {"over-full pair room, manual mode, entries of student No 0", ClassesOf(School(13, 1, 4, 3, 2, 41), 2),
     [](TOptionRec& o) { o.AutoSettings = 0; }, UndoLogCapacity, [](ExamType& e) { e.SN(4) = 0; }},
};

class RepairDecisionTest : public ::testing::TestWithParam<DecisionCase> {
protected:
    void SetUp() override
    {
        const DecisionCase& c = GetParam();
        seating_schools::Build(c.school);
        c.options(OptionRec);
        if (c.adjust) c.adjust(*ExamList.ByNo(seating_schools::ExamNo));
        UndoLogLimit = c.undoLogLimit;
    }
    void TearDown() override
    {
        UndoLogLimit = UndoLogCapacity;
        ClearDataLists();
        ProcessMessagesHook = nullptr;
    }

    static void ExpectSame(const RunOutcome& engine, const RunOutcome& plain, const std::string& what)
    {
        EXPECT_TRUE(engine.seats == plain.seats) << what << ": the seats differ";
        EXPECT_TRUE(seating_harness::SameRecord(*engine.record, *plain.record)) << what << ": the records differ";
        EXPECT_EQ(engine.counters.Attempts, plain.counters.Attempts) << what;
        EXPECT_EQ(engine.counters.RoomVisits, plain.counters.RoomVisits) << what;
        EXPECT_EQ(engine.counters.RuleChecks, plain.counters.RuleChecks) << what;
        EXPECT_EQ(engine.visits, plain.visits) << what;
        EXPECT_EQ(engine.placed, plain.placed) << what;
        EXPECT_EQ(engine.depths, plain.depths) << what;
        EXPECT_EQ(engine.stopKey, plain.stopKey) << what;
        EXPECT_TRUE(SeatingInvariantHolds(*engine.record)) << what;
    }
};

TEST_P(RepairDecisionTest, SameSeatsAndSameWork)
{
    const DecisionCase& c = GetParam();
    const seating_harness::StartState start(seating_schools::ExamNo);
    const RunOutcome engine = seating_harness::RunEngine(start, seating_schools::ExamNo, RunSetup{});
    const RunOutcome plain = seating_harness::RunReference(start, seating_schools::ExamNo, RunSetup{});
    ExpectSame(engine, plain, c.name);
    // Repairs made nested attempts.
    EXPECT_GT(engine.counters.Attempts, c.school.entries) << c.name;
}

TEST_P(RepairDecisionTest, StopAtRandomRoomVisits)
{
    const DecisionCase& c = GetParam();
    const seating_harness::StartState start(seating_schools::ExamNo);
    const RunOutcome full = seating_harness::RunEngine(start, seating_schools::ExamNo, RunSetup{});
    ASSERT_GT(full.visits, 1);
    std::mt19937 rng(c.school.seed);
    for (int k = 0; k < 3; ++k) {
        RunSetup setup;
        setup.stopAtVisit = 1 + static_cast<std::int64_t>(rng() % static_cast<unsigned>(full.visits));
        const std::string what = std::string(c.name) + ", stop at visit " + std::to_string(setup.stopAtVisit);
        const RunOutcome engine = seating_harness::RunEngine(start, seating_schools::ExamNo, setup);
        const RunOutcome plain = seating_harness::RunReference(start, seating_schools::ExamNo, setup);
        ExpectSame(engine, plain, what);
        EXPECT_EQ(engine.stopKey, StopKeyEscape) << what;
    }
}

std::string CaseName(const ::testing::TestParamInfo<DecisionCase>& info)
{
    std::string name;
    for (const char* p = info.param.name; *p != 0; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(HardSchools, RepairDecisionTest, ::testing::ValuesIn(Cases), CaseName);

} // namespace
