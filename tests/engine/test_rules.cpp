// The placement rules, case by case, in both seating kinds. Every case is
// asked of the engine and of the plain transcription.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "EngineFixture.h"
#include "ReferenceSeating.h"
#include "SeatPlacer.h"
#include "SeatSession.h"

namespace {

// Neighbours by what they are to the entry (a student of class 1, level 1, writing lesson 1):
//   C same class, other lesson        G same level and lesson (class 2)
//   L same level, other lesson        O other level, same lesson (class 3)
//   Q same class and lesson           K / E neutral (class 3, lesson 2) of sex "K" / "E"
//   Z an occupant whose student No is 0, writing lesson 1
struct Neighbour {
    // Row and column of the neighbour's seat, counted from 1 as the room's own seats are; a case
    // may put them past the room's last row or column to show that such seats are ignored.
    int row;
    int col;
    // One letter from the table above; any other letter makes the test fail in the switch below.
    char kind;
    // Applied with SetUsable after the neighbour is seated, so a false here gives an occupied seat
    // that is marked unusable; the case for it expects such a neighbour still to refuse the seat.
    bool usable = true;
};

using Switches = std::function<void(TOptionRec&)>;

// One question to the rules: seat the entry at row, col of a room cols wide and rows deep, after
// the neighbours are seated and the switches applied; both the engine and the transcription must
// answer expected.
struct RuleCase {
    const char* name;
    // 1 and 2 are the single and pair kinds the cases use; the cases for 0 and 3 expect every seat
    // refused.
    int seating;
    int cols;
    int rows;
    int row;
    int col;
    std::vector<Neighbour> neighbours;
    Switches switches;
    bool expected;
    // Class quota handed to both checks. The default of 9 is above the eight neighbours AllAround
    // can place, so it never refuses a seat by itself; with eight of the class around, quota 7
    // refuses and 9 passes.
    int quota = 9;
    // The entry's own sex text; the cases with "" show that empty text matches neither "K" nor
    // "E".
    const char* sex = "E";
};

// Turns every neighbour rule on by setting each Allow switch to 0, and leaves SeparateClasses as
// the fixture set it.
void AllNeighbourRulesActive(TOptionRec& o)
{
    o.AllowSingleSide = o.AllowSingleFrontBack = o.AllowSingleDiagonal = 0;
    o.AllowPairMate = o.AllowPairAcross = o.AllowPairFrontBack = 0;
    o.AllowPairMateDiagonal = o.AllowPairAcrossDiagonal = 0;
}

// Sets every Allow switch to 1 and turns SeparateClasses off, so no neighbour can refuse a seat
// and only the quota, the sex and the seating kind are left to decide.
void AllNeighboursAllowed(TOptionRec& o)
{
    o.AllowSingleSide = o.AllowSingleFrontBack = o.AllowSingleDiagonal = 1;
    o.AllowPairMate = o.AllowPairAcross = o.AllowPairFrontBack = 1;
    o.AllowPairMateDiagonal = o.AllowPairAcrossDiagonal = 1;
    o.SeparateClasses = 0;
}

// The eight seats around (r, c); the cases call it for row 2, column 3 of a room 6 wide and 3
// deep, so all eight lie inside.
std::vector<Neighbour> AllAround(int r, int c, char kind)
{
    return {{r - 1, c - 1, kind}, {r - 1, c, kind},     {r - 1, c + 1, kind}, {r, c - 1, kind},
            {r, c + 1, kind},     {r + 1, c - 1, kind}, {r + 1, c, kind},     {r + 1, c + 1, kind}};
}

// Keeps the fixture's options. Several cases rely on them: in pairs the front neighbour and the
// aisle-side diagonal are allowed, while the mate rule is active.
const Switches Defaults = [](TOptionRec&) {};

const RuleCase Cases[] = {
    // Pair seating: mate side, aisle side and the hand-on past an empty seat.
    {"pair column 1, mate conflicting", 2, 6, 3, 2, 1, {{2, 2, 'G'}}, Defaults, false},
    {"pair column 1 has no aisle seat", 2, 6, 3, 2, 1, {{2, 2, 'G'}}, [](TOptionRec& o) { o.AllowPairMate = 1; }, true},
    {"column 3, 4 empty, 5 conflicting: mate rule", 2, 6, 3, 2, 3, {{2, 5, 'G'}}, Defaults, false},
    {"column 3, 4 empty, 5 conflicting: aisle rule only",
     2,
     6,
     3,
     2,
     3,
     {{2, 5, 'G'}},
     [](TOptionRec& o) {
         // Mate allowed and aisle rule active: column 3's aisle seat is column 2, and column 5 is
         // reached only through the empty mate seat, so the seat passes.
         o.AllowPairMate = 1;
         o.AllowPairAcross = 0;
     },
     true},
    {"column 4, 3 empty, 2 conflicting: mate rule looks at 2", 2, 6, 3, 2, 4, {{2, 2, 'G'}}, Defaults, false},
    {"column 4, mate allowed, right side empty",
     2,
     6,
     3,
     2,
     4,
     {{2, 2, 'G'}},
     [](TOptionRec& o) { o.AllowPairMate = 1; },
     true},
    {"column 3, aisle neighbour conflicting",
     2,
     6,
     3,
     2,
     3,
     {{2, 2, 'G'}},
     [](TOptionRec& o) { o.AllowPairMate = 1; },
     false},
    {"column 3, aisle seat empty, far seat conflicting",
     2,
     6,
     3,
     2,
     3,
     {{2, 1, 'G'}},
     [](TOptionRec& o) { o.AllowPairMate = 1; },
     false},
    {"column 3, aisle rule allowed",
     2,
     6,
     3,
     2,
     3,
     {{2, 1, 'G'}},
     [](TOptionRec& o) {
         // With the aisle rule allowed too, the conflicting seat in column 1, reached past the
         // empty column 2, no longer refuses the seat.
         o.AllowPairMate = 1;
         o.AllowPairAcross = 1;
     },
     true},
    {"occupied near seat stops the hand-on", 2, 6, 3, 2, 3, {{2, 4, 'L'}, {2, 5, 'G'}}, Defaults, true},
    {"front neighbour allowed by default in pairs", 2, 6, 3, 2, 3, {{1, 3, 'G'}}, Defaults, true},
    {"behind neighbour, front/back rule active",
     2,
     6,
     3,
     2,
     3,
     {{3, 3, 'G'}},
     [](TOptionRec& o) { o.AllowPairFrontBack = 0; },
     false},
    {"mate-side diagonal of an odd column is on the right", 2, 6, 3, 2, 3, {{1, 4, 'G'}}, Defaults, false},
    {"aisle-side diagonal allowed by default", 2, 6, 3, 2, 3, {{1, 2, 'G'}}, Defaults, true},
    {"aisle-side diagonal rule active",
     2,
     6,
     3,
     2,
     3,
     {{3, 2, 'G'}},
     [](TOptionRec& o) { o.AllowPairAcrossDiagonal = 0; },
     false},
    {"mate-side diagonal of an even column is on the left", 2, 6, 3, 2, 4, {{3, 3, 'G'}}, Defaults, false},
    {"right diagonal of an even column is the aisle side", 2, 6, 3, 2, 4, {{1, 5, 'G'}}, Defaults, true},
    {"seating kind 3 refuses every seat", 3, 6, 3, 2, 3, {}, Defaults, false},
    {"seating kind 0 refuses every seat", 0, 6, 3, 2, 3, {}, Defaults, false},

    // Same-sex desk mates.
    {"same sex mate passes", 2, 6, 3, 2, 3, {{2, 4, 'E'}}, [](TOptionRec& o) { o.SameSexMates = 1; }, true},
    {"other sex mate fails", 2, 6, 3, 2, 3, {{2, 4, 'K'}}, [](TOptionRec& o) { o.SameSexMates = 1; }, false},
    {"empty mate seat passes", 2, 6, 3, 2, 3, {{2, 2, 'K'}}, [](TOptionRec& o) { o.SameSexMates = 1; }, true},
    {"empty sex text differs from K",
     2,
     6,
     3,
     2,
     3,
     {{2, 4, 'K'}},
     [](TOptionRec& o) { o.SameSexMates = 1; },
     false,
     9,
     ""},
    {"empty sex text differs from E",
     2,
     6,
     3,
     2,
     3,
     {{2, 4, 'E'}},
     [](TOptionRec& o) { o.SameSexMates = 1; },
     false,
     9,
     ""},
    {"single seating ignores the sex rule",
     1,
     6,
     3,
     2,
     3,
     {{2, 4, 'K'}},
     [](TOptionRec& o) { o.SameSexMates = 1; },
     true},
    {"mate of an even column is on its left",
     2,
     6,
     3,
     2,
     4,
     {{2, 3, 'K'}},
     [](TOptionRec& o) { o.SameSexMates = 1; },
     false},
    {"right of an even column is no mate",
     2,
     6,
     3,
     2,
     4,
     {{2, 5, 'K'}},
     [](TOptionRec& o) { o.SameSexMates = 1; },
     true},
    {"odd last column has no mate", 2, 5, 3, 2, 5, {{2, 4, 'K'}}, [](TOptionRec& o) { o.SameSexMates = 1; }, true},
    {"mate whose student No is 0 has no sex",
     2,
     6,
     3,
     2,
     3,
     {{2, 4, 'Z'}},
     [](TOptionRec& o) {
         // Allowing the mate keeps the neighbour rules from judging it, so only the sex rule can
         // decide; an occupant without a student passes it.
         o.SameSexMates = 1;
         o.AllowPairMate = 1;
     },
     true},

    // The same-class rule.
    {"same class, other lesson, on the left", 2, 6, 3, 2, 3, {{2, 2, 'C'}}, Defaults, false},
    {"same class behind-left", 2, 6, 3, 2, 3, {{3, 2, 'C'}}, Defaults, false},
    {"same class two seats away", 2, 6, 3, 2, 3, {{2, 5, 'C'}}, Defaults, true},
    {"same class all around, classes not separated", 2, 6, 3, 2, 3, AllAround(2, 3, 'C'),
     [](TOptionRec& o) {
         // Every neighbour rule is on, yet eight same-class neighbours of another lesson pass, so
         // with SeparateClasses off nothing else refuses them.
         AllNeighbourRulesActive(o);
         o.SeparateClasses = 0;
     },
     true},
    {"same class all around in single seating, not separated", 1, 6, 3, 2, 3, AllAround(2, 3, 'C'),
     [](TOptionRec& o) {
         // The same in single seating.
         AllNeighbourRulesActive(o);
         o.SeparateClasses = 0;
     },
     true},

    // Only same level AND same lesson conflict.
    {"same level, other lesson all around", 2, 6, 3, 2, 3, AllAround(2, 3, 'L'), AllNeighbourRulesActive, true},
    {"other level, same lesson all around", 2, 6, 3, 2, 3, AllAround(2, 3, 'O'), AllNeighbourRulesActive, true},
    {"other level, same lesson all around in single seating", 1, 6, 3, 2, 3, AllAround(2, 3, 'O'),
     AllNeighbourRulesActive, true},

    // The class quota counts the whole room, the entry not yet.
    {"quota 2, two of the class in the room", 2, 6, 3, 1, 1, {{3, 5, 'Q'}, {3, 6, 'Q'}}, Defaults, true, 2},
    {"quota 2, three of the class in the room",
     2,
     6,
     3,
     1,
     1,
     {{3, 4, 'Q'}, {3, 5, 'Q'}, {3, 6, 'Q'}},
     Defaults,
     false,
     2},
    {"quota 0, one of the class outside the room's columns", 1, 4, 3, 1, 1, {{3, 6, 'Q'}}, Defaults, true, 0},
    {"quota 0, one of the class in the room", 1, 4, 3, 1, 1, {{3, 4, 'Q'}}, Defaults, false, 0},

    // With every neighbour allowed, only the quota, the sex and the seating kind decide.
    {"everything allowed, conflicts all around", 2, 6, 3, 2, 3, AllAround(2, 3, 'G'), AllNeighboursAllowed, true},
    {"everything allowed, same class all around", 1, 6, 3, 2, 3, AllAround(2, 3, 'Q'), AllNeighboursAllowed, true, 9},
    {"everything allowed, quota exceeded", 2, 6, 3, 2, 3, AllAround(2, 3, 'Q'), AllNeighboursAllowed, false, 7},
    {"everything allowed, seating kind 3", 3, 6, 3, 2, 3, {}, AllNeighboursAllowed, false},

    // Single seating.
    {"single, conflicting in front", 1, 6, 3, 2, 3, {{1, 3, 'G'}}, Defaults, false},
    {"single, conflicting on the right", 1, 6, 3, 2, 3, {{2, 4, 'G'}}, Defaults, false},
    {"single, diagonal allowed by default", 1, 6, 3, 2, 3, {{1, 4, 'G'}}, Defaults, true},
    {"single, diagonal rule active",
     1,
     6,
     3,
     2,
     3,
     {{3, 2, 'G'}},
     [](TOptionRec& o) { o.AllowSingleDiagonal = 0; },
     false},
    {"single, side allowed", 1, 6, 3, 2, 3, {{2, 2, 'G'}}, [](TOptionRec& o) { o.AllowSingleSide = 1; }, true},
    {"single, front/back allowed",
     1,
     6,
     3,
     2,
     3,
     {{3, 3, 'G'}},
     [](TOptionRec& o) { o.AllowSingleFrontBack = 1; },
     true},
    {"single, no hand-on past an empty seat", 1, 6, 3, 2, 3, {{2, 5, 'G'}}, Defaults, true},

    // What counts as a neighbour.
    {"an unusable neighbour still counts", 1, 6, 3, 2, 3, {{1, 3, 'G', false}}, Defaults, false},
    {"an occupant whose student No is 0 counts for nothing", 2, 6, 3, 2, 3, {{2, 4, 'Z'}, {2, 5, 'G'}}, Defaults, true},
    {"a neighbour outside the room's columns is ignored", 1, 4, 3, 2, 4, {{2, 5, 'G'}}, Defaults, true},
    {"a neighbour outside the room's rows is ignored", 1, 4, 3, 3, 2, {{4, 2, 'G'}}, Defaults, true},
    {"pair: a conflicting seat beyond the room's edge is ignored", 2, 4, 3, 2, 3, {{2, 5, 'G'}}, Defaults, true},
};

// Combines the fixture that builds levels, classes, students and exams with one RuleCase per
// instance.
class RuleTest : public EngineTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(RuleTest, EngineAndTranscriptionDecideAsExpected)
{
    const RuleCase& rc = GetParam();
    // Levels 1 and 2; classes 1 and 2 are on level 1 and class 3 on level 2, as the table's G and
    // O need.
    AddLevel(1);
    AddLevel(2);
    AddClass(1, 1);
    AddClass(2, 1);
    AddClass(3, 2);
    // Student 1 of class 1 is the entry being placed, with the case's sex.
    AddStudent(1, 1, rc.sex);
    ExamType& e = AddExam(1);
    const int slot = AddSlot(e, rc.cols, rc.rows, rc.seating);
    const int entry = AddEntry(e, 1, 1);
    // Neighbour students are numbered from 2, so none shares the entry's student 1.
    int studentNo = 1;
    for (const Neighbour& n : rc.neighbours) {
        // The neutral default, class 3 on the other level and lesson 2; K and E keep it and change
        // only the sex.
        int clss = 3, lesson = 2;
        const char* sex = "E";
        switch (n.kind) {
        case 'C':
            clss = 1;
            lesson = 2;
            break;
        case 'G':
            clss = 2;
            lesson = 1;
            break;
        case 'L':
            clss = 2;
            lesson = 2;
            break;
        case 'O':
            clss = 3;
            lesson = 1;
            break;
        case 'Q':
            clss = 1;
            lesson = 1;
            break;
        case 'K': sex = "K"; break;
        case 'E': break;
        case 'Z': break;
        // FAIL ends the test body here, so an unknown letter seats nothing.
        default: FAIL() << "unknown kind " << n.kind;
        }
        int student = 0;
        // Z gets no student record, student No 0, and the entry's lesson.
        if (n.kind == 'Z') {
            lesson = 1;
        } else {
            student = ++studentNo;
            AddStudent(student, clss, sex);
        }
        const int k = AddEntry(e, student, lesson);
        Seat(e, k, slot, n.row, n.col);
        e.TB(slot).SetUsable(n.row, n.col, n.usable);
    }
    // Switches are applied after all the seating and before either check.
    rc.switches(OptionRec);

    // The engine: an attempt that visits no room (its filter names no slot)
    // gives an attempt in hand to ask the rules with.
    bool engine = false;
    {
        TSeatSession session(1);
        TSeatPlacer probe(1, entry, e.RX + 1);
        // The attempt must still be open, or setting its seat by hand below would judge nothing.
        ASSERT_FALSE(probe.done);
        // Overwrites slot, seat and quota, so CheckSeatRules judges exactly the case's seat.
        probe.slot = slot;
        probe.row = rc.row;
        probe.column = rc.col;
        probe.quota = rc.quota;
        engine = CheckSeatRules(probe);
    }

    // The transcription is given the entry's data directly, matching what was built above: student
    // 1, lesson 1, class 1, level 1.
    reference_seating::Placer a;
    a.exam = 1;
    a.entry = entry;
    a.slot = slot;
    a.row = rc.row;
    a.column = rc.col;
    a.student = 1;
    a.lesson = 1;
    a.clss = 1;
    a.level = 1;
    a.sex = rc.sex;
    a.quota = rc.quota;
    const bool plain = reference_seating::CheckRules(a);

    // Checked one by one, so a failure names which side answered wrong.
    EXPECT_EQ(engine, rc.expected) << rc.name;
    EXPECT_EQ(plain, rc.expected) << rc.name;
}

// Makes gtest print the case name rather than the struct's bytes.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

// Every character that is not a letter or digit becomes an underscore; the index in front keeps
// names distinct should two case names map to the same text.
std::string CaseName(const ::testing::TestParamInfo<RuleCase>& info)
{
    std::string name;
    for (const char* p = info.param.name; *p != 0; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return std::to_string(info.index) + "_" + name;
}

INSTANTIATE_TEST_SUITE_P(Placement, RuleTest, ::testing::ValuesIn(Cases), CaseName);

// Asks the same attempt three times while toggling one switch, to show that the rules take the
// switch's value at each call.
TEST_F(EngineTest, RulesReadTheSwitchesAtEveryCall)
{
    AddLevel(1);
    AddClass(1, 1);
    AddClass(2, 1);
    AddStudent(1, 1);
    AddStudent(2, 2);
    ExamType& e = AddExam(1);
    // A pair room 4 wide and 2 deep, so column 2 is column 1's desk mate.
    const int slot = AddSlot(e, 4, 2, 2);
    const int entry = AddEntry(e, 1, 1);
    // Student 2 of class 2 is on the same level and writes the same lesson, so sitting in the mate
    // seat conflicts under the mate rule.
    Seat(e, AddEntry(e, 2, 1), slot, 1, 2);
    TSeatSession session(1);
    TSeatPlacer probe(1, entry, e.RX + 1);
    probe.slot = slot;
    probe.row = 1;
    probe.column = 1;
    probe.quota = 9;
    // With the mate rule active by default, the seat is refused.
    EXPECT_FALSE(CheckSeatRules(probe));
    OptionRec.AllowPairMate = 1;
    EXPECT_TRUE(CheckSeatRules(probe));
    OptionRec.AllowPairMate = 0;
    EXPECT_FALSE(CheckSeatRules(probe));
    // A switch byte read from an old file as 2 allows like 1.
    OptionRec.AllowPairMate = 2;
    EXPECT_TRUE(CheckSeatRules(probe));
}

} // namespace
