// The engine against its plain transcription on generated schools: every
// entry on the same seat, the same work counters, the same room visits and
// reports to the window, whatever the engine does to be fast. The seating
// invariant holds after every run, also after a stop at a random room visit.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "ReferenceSeatingHarness.h"
#include "SeatingInvariant.h"

namespace {

using seating_harness::Driver;
using seating_harness::RunSetup;
using seating_schools::School;
using seating_schools::SchoolShape;

struct CompareCase {
    const char* name;
    SchoolShape school;
    std::function<void(TOptionRec&)> options;
    RunSetup setup;
    std::function<void(ExamType&)> adjust; // changes to the exam before the runs
};

const std::function<void(TOptionRec&)> Defaults = [](TOptionRec&) {};

SchoolShape With(SchoolShape s, const std::function<void(SchoolShape&)>& change)
{
    change(s);
    return s;
}

RunSetup Setup(Driver d = Driver::Otomat)
{
    RunSetup r;
    r.driver = d;
    return r;
}

const CompareCase Cases[] = {
    {"full pair rooms", School(120, 4, 6, 5, 2, 1), Defaults, Setup(), nullptr},
    {"full pair rooms, other seed", School(120, 4, 6, 5, 2, 7), Defaults, Setup(), nullptr},
    {"single rooms with unusable seats",
     With(School(100, 4, 6, 5, 1, 2), [](SchoolShape& s) { s.unusablePercent = 10; }), Defaults, Setup(), nullptr},
    {"pair rooms, three lessons a level, same-sex mates",
     With(School(150, 3, 8, 7, 2, 3), [](SchoolShape& s) { s.lessonsPerLevel = 3; }),
     [](TOptionRec& o) { o.SameSexMates = 1; }, Setup(), nullptr},
    {"odd column count", School(90, 3, 7, 5, 2, 4), Defaults, Setup(), nullptr},
    {"single and pair rooms mixed", School(110, 4, 6, 5, 2, 5), Defaults, Setup(),
     [](ExamType& e) {
         for (int s = 1; s <= e.RX; s += 2) e.TB(s).B = 1;
     }},
    {"a room of unknown seating kind", School(80, 4, 6, 5, 2, 6), Defaults, Setup(),
     [](ExamType& e) { e.TB(2).B = 3; }},
    {"classes not separated, every neighbour allowed", School(120, 4, 6, 5, 2, 8),
     [](TOptionRec& o) {
         o.SeparateClasses = 0;
         o.AllowSingleSide = o.AllowSingleFrontBack = o.AllowSingleDiagonal = 1;
         o.AllowPairMate = o.AllowPairAcross = 1;
         o.AllowPairMateDiagonal = o.AllowPairAcrossDiagonal = o.AllowPairFrontBack = 1;
     },
     Setup(), nullptr},
    {"manual mode", School(60, 3, 6, 4, 2, 9), [](TOptionRec& o) { o.AutoSettings = 0; }, Setup(), nullptr},
    {"manual mode, single rooms", School(60, 3, 6, 4, 1, 10), [](TOptionRec& o) { o.AutoSettings = 0; }, Setup(),
     nullptr},
    {"some entries seated beforehand", With(School(110, 4, 6, 5, 2, 11), [](SchoolShape& s) { s.seatedPercent = 30; }),
     Defaults, Setup(), nullptr},
    {"remaining entries without moving anyone",
     With(School(110, 4, 6, 5, 2, 12), [](SchoolShape& s) { s.seatedPercent = 40; }), Defaults,
     Setup(Driver::Remaining), nullptr},
    {"one entry by double-click", With(School(120, 4, 6, 5, 2, 13), [](SchoolShape& s) { s.seatedPercent = 95; }),
     Defaults,
     [] {
         RunSetup r = Setup(Driver::Entry);
         r.repairBefore = true;
         return r;
     }(),
     [](ExamType& e) {
         // The first seated entry loses its seat, which becomes unusable: the
         // double-click must find it another one among nearly full rooms.
         for (int i = 1; i <= e.SX; ++i)
             if (e.PT(i)) {
                 e.TB(e.KR(i)).SetSeat(e.KY(i), e.KX(i), 0);
                 e.TB(e.KR(i)).SetUsable(e.KY(i), e.KX(i), false);
                 e.KR(i) = e.KY(i) = e.KX(i) = 0;
                 e.SetPT(i, false);
                 break;
             }
     }},
    {"timer limit cuts the passes", School(120, 4, 6, 5, 2, 14), Defaults,
     [] {
         RunSetup r = Setup();
         r.visitsPerTick = 40;
         return r;
     }(),
     nullptr},
    {"timer limit, slow timer", School(120, 4, 6, 5, 2, 15), Defaults,
     [] {
         RunSetup r = Setup();
         r.visitsPerTick = 400;
         return r;
     }(),
     nullptr},
    {"students whose record is gone", School(100, 4, 6, 5, 2, 16), Defaults, Setup(),
     [](ExamType& e) {
         // Entries of absent students (class 0 for the rules) and one with student No 0.
         e.SN(3) = 40000;
         e.SN(17) = 40001;
         e.SN(29) = 0;
     }},
    // Entries of students missing from the student file fill a class 0 of
    // their own, spread over the rooms by its share like any other class.
    {"only students whose record is gone, several rooms", School(40, 3, 6, 5, 2, 19), Defaults, Setup(),
     [](ExamType& e) {
         for (int i = 1; i <= e.SX; ++i) e.SN(i) = 40000 + i;
     }},
    // Three entries with student No 0 or below in nearly full rooms: the rules
    // pass them over, a repair displaces them like anyone of their class.
    {"entries of student No 0 in full rooms", School(118, 4, 6, 5, 2, 17), Defaults, Setup(),
     [](ExamType& e) {
         e.SN(5) = 0;
         e.SN(48) = 0;
         e.SN(90) = -4;
     }},
    // More entries than seats in manual mode: repairs nest six deep, and the
    // run goes through every depth level twice.
    {"manual mode, one over-full room", With(School(13, 1, 4, 3, 2, 18), [](SchoolShape& s) { s.classSize = 2; }),
     [](TOptionRec& o) { o.AutoSettings = 0; }, Setup(), nullptr},
};

class CompareTest : public ::testing::TestWithParam<CompareCase> {
protected:
    void TearDown() override
    {
        ClearDataLists();
        ProcessMessagesHook = nullptr;
    }

    static void Prepare(const CompareCase& c)
    {
        seating_schools::Build(c.school);
        c.options(OptionRec);
        if (c.adjust) c.adjust(*ExamList.ByNo(seating_schools::ExamNo));
    }

    // The double-click goes to the first unplaced entry.
    static RunSetup SetupFor(const CompareCase& c)
    {
        RunSetup s = c.setup;
        if (s.driver == Driver::Entry) {
            const ExamType& e = *ExamList.ByNo(seating_schools::ExamNo);
            for (int i = 1; i <= e.SX; ++i)
                if (!e.PT(i)) {
                    s.entry = i;
                    break;
                }
        }
        return s;
    }

    static void ExpectSame(const seating_harness::RunOutcome& engine, const seating_harness::RunOutcome& plain,
                           const std::string& what)
    {
        EXPECT_TRUE(engine.seats == plain.seats) << what << ": the seats differ";
        EXPECT_TRUE(seating_harness::SameRecord(*engine.record, *plain.record)) << what << ": the records differ";
        EXPECT_EQ(engine.counters.Attempts, plain.counters.Attempts) << what;
        EXPECT_EQ(engine.counters.RoomVisits, plain.counters.RoomVisits) << what;
        EXPECT_EQ(engine.counters.RuleChecks, plain.counters.RuleChecks) << what;
        EXPECT_EQ(engine.visits, plain.visits) << what;
        EXPECT_EQ(engine.tried, plain.tried) << what;
        EXPECT_EQ(engine.placed, plain.placed) << what;
        EXPECT_EQ(engine.depths, plain.depths) << what;
        EXPECT_EQ(engine.locks, plain.locks) << what;
        EXPECT_EQ(engine.stopKey, plain.stopKey) << what;
        EXPECT_EQ(engine.tk, plain.tk) << what;
        EXPECT_EQ(engine.order, plain.order) << what;
        EXPECT_TRUE(engine.optionsRestored) << what;
        EXPECT_TRUE(plain.optionsRestored) << what;
        EXPECT_TRUE(SeatingInvariantHolds(*engine.record)) << what;
    }
};

TEST_P(CompareTest, SameSeatsAndSameWork)
{
    const CompareCase& c = GetParam();
    Prepare(c);
    const RunSetup setup = SetupFor(c);
    const seating_harness::StartState start(seating_schools::ExamNo);
    const auto engine = seating_harness::RunEngine(start, seating_schools::ExamNo, setup);
    const auto plain = seating_harness::RunReference(start, seating_schools::ExamNo, setup);
    ExpectSame(engine, plain, c.name);
    EXPECT_GT(engine.counters.Attempts, 0) << c.name;
}

TEST_P(CompareTest, StopAtRandomRoomVisits)
{
    const CompareCase& c = GetParam();
    Prepare(c);
    RunSetup setup = SetupFor(c);
    const seating_harness::StartState start(seating_schools::ExamNo);
    const auto full = seating_harness::RunEngine(start, seating_schools::ExamNo, setup);
    if (full.visits < 2) GTEST_SKIP() << "too few room visits to stop in";
    std::mt19937 rng(static_cast<unsigned>(c.school.seed));
    for (int k = 0; k < 3; ++k) {
        setup.stopAtVisit = 1 + static_cast<std::int64_t>(rng() % static_cast<unsigned>(full.visits));
        const std::string what = std::string(c.name) + ", stop at visit " + std::to_string(setup.stopAtVisit);
        const auto engine = seating_harness::RunEngine(start, seating_schools::ExamNo, setup);
        const auto plain = seating_harness::RunReference(start, seating_schools::ExamNo, setup);
        ExpectSame(engine, plain, what);
        EXPECT_EQ(engine.stopKey, StopKeyEscape) << what;
        EXPECT_LE(engine.placed, full.placed) << what;
    }
}

// Damaged or converted data: eight entries whose students are not in the
// student file, and one empty 6 x 5 pair room. The class share and the room's
// count of the class must both count them as class 0, else the quota of class
// 0 is met after a few of them and the rest stay unseated beside free seats.
TEST(MissingStudents, EveryEntryOfAMissingStudentFindsAFreeSeat)
{
    seating_schools::Build(School(8, 1, 6, 5, 2, 20));
    ExamType& exam = *ExamList.ByNo(seating_schools::ExamNo);
    ASSERT_EQ(exam.SX, 8);
    for (int i = 1; i <= exam.SX; ++i) exam.SN(i) = 40000 + i;
    const seating_harness::StartState start(seating_schools::ExamNo);
    const auto engine = seating_harness::RunEngine(start, seating_schools::ExamNo, RunSetup{});
    const auto plain = seating_harness::RunReference(start, seating_schools::ExamNo, RunSetup{});
    for (int i = 1; i <= 8; ++i) {
        EXPECT_TRUE(engine.record->PT(i)) << "engine, entry " << i;
        EXPECT_TRUE(plain.record->PT(i)) << "transcription, entry " << i;
    }
    EXPECT_TRUE(engine.seats == plain.seats);
    EXPECT_EQ(engine.counters, plain.counters);
    EXPECT_TRUE(SeatingInvariantHolds(*engine.record));
    ClearDataLists();
}

void PrintTo(const CompareCase& c, std::ostream* os) { *os << c.name; }

std::string CaseName(const ::testing::TestParamInfo<CompareCase>& info)
{
    std::string name;
    for (const char* p = info.param.name; *p != 0; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return std::to_string(info.index) + "_" + name;
}

INSTANTIATE_TEST_SUITE_P(GeneratedSchools, CompareTest, ::testing::ValuesIn(Cases), CaseName);

} // namespace
