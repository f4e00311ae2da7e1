/*
 * Seats an exam's entries through a chain of calls that share global state. A Runner driver sets
 * DepthLimit, RepairEnabled and the option switches, then hands entries one at a time to
 * PlaceOneStudent, which resets PlacementDepth so that Attempt and Init start each top-level try
 * at depth 1 with an empty UndoLog and freshly sorted rooms. Init walks the rooms in
 * SeatObj.RoomOrder, TryRoomSeats scans each room's cells, and TrySeat either takes a free seat
 * that passes CheckRules or, in the repair pass, lets RepairSeat clear conflicting occupants and
 * re-seat them through recursive Attempt calls. Every seat change goes through Place and Unplace,
 * which log it so that Rollback can undo a failed repair in reverse order.
 */
#pragma once
// A plain, unoptimised transcription of the automatic seating: the mixed entry
// order, the placement rules, the placement attempt with repair and rollback,
// and the runs that drive it. It recounts everything where the algorithm says
// so (quotas over the room, occupancy at every comparison of the room sort),
// counts the classes' entries once per run as the engine does, and makes one
// heap object per attempt.
//
// It exists only to check the engine: the engine must give the same seat to
// every entry with the same work counters, whatever it does to be fast. It is
// kept out of the product libraries on purpose.
//
// It shares the engine's state variables (StopKey, DepthLimit, ...) and host
// interface, so one headless host drives either of the two.

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "DataTypes.h"
#include "GenObj.h"
#include "Hexmoor.h"
#include "OptionRec.h"
#include "SeatObj.h"
#include "SeatRunHost.h"

namespace reference_seating {

// ---- Lookups ---------------------------------------------------------------

inline int StudentClass(int studentNo)
{
    // A student number absent from StudentList gives class 0, so such students count together as
    // one class in every class comparison below.
    const StudentType* s = StudentList.ByNo(studentNo);
    return s != nullptr ? s->Clss : 0;
}

inline int ClassLevel(int clssNo)
{
    const ClssType* c = ClssList.ByNo(clssNo);
    return c != nullptr ? c->level : 0;
}

// Entries of the exam whose student is in the class, read as the quota test
// reads the occupants of a room: an entry without a student No is no one's,
// one whose student is missing from the list is in class 0.
inline int ExamClassEntries(const ExamType& ex, int clssNo)
{
    int count = 0;
    for (int i = 1; i <= ex.EntryCount(); ++i)
        if (ex.SN(i) > 0 && StudentClass(ex.SN(i)) == clssNo) ++count;
    return count;
}

// The entries of every class in the exam of a run, counted once when the run
// starts (as the engine does): a run changes seats, never an entry's student or
// a student's class. Null outside a run: each attempt then counts for itself.
struct RunClassEntries {
    int Exam = 0;
    std::map<int, int> Count;
};
// Points at the counts owned by the outermost ClassEntriesScope while it lives; ClassEntriesOf
// uses them only when their Exam matches.
inline RunClassEntries* CurrentClassEntries = nullptr;

// Counts the exam's class entries for the scope, unless an outer run has already.
class ClassEntriesScope {
public:
    explicit ClassEntriesScope(int examNo)
    {
        // A nested scope (each driver opens one, and so do the pass routines it calls) leaves the
        // outer counts in place and takes no ownership, so its destructor leaves the pointer
        // alone.
        if (CurrentClassEntries != nullptr) return;
        counts_.Exam = examNo;
        if (const ExamType* ex = ExamList.ByNo(examNo))
            for (int i = 1; i <= ex->EntryCount(); ++i)
                if (ex->SN(i) > 0) ++counts_.Count[StudentClass(ex->SN(i))];
        // Published only once the counts are complete; a missing exam leaves Count empty, so every
        // class then reads 0.
        CurrentClassEntries = &counts_;
        owner_ = true;
    }
    ~ClassEntriesScope()
    {
        if (owner_) CurrentClassEntries = nullptr;
    }
    ClassEntriesScope(const ClassEntriesScope&) = delete;
    ClassEntriesScope& operator=(const ClassEntriesScope&) = delete;

private:
    RunClassEntries counts_;
    bool owner_ = false;
};

// The class's entries in the exam: the run's count, or counted now outside a run.
inline int ClassEntriesOf(const ExamType& ex, int examNo, int clssNo)
{
    // Outside a run, or inside a run for another exam, the count is recomputed from the entries on
    // each call; inside a matching run a class with no counted entries reads 0.
    if (CurrentClassEntries == nullptr || CurrentClassEntries->Exam != examNo) return ExamClassEntries(ex, clssNo);
    const auto it = CurrentClassEntries->Count.find(clssNo);
    return it != CurrentClassEntries->Count.end() ? it->second : 0;
}

inline std::string StudentSex(int studentNo)
{
    const StudentType* s = StudentList.ByNo(studentNo);
    return s != nullptr ? std::string(s->Sex.Bytes()) : std::string();
}

// ---- Entry order shuffle ---------------------------------------------------

inline void SwapPass(TMelangeObj& obj, int k)
{
    const ExamType* e = ExamList.ByNo(obj.Exam);
    const int n = e != nullptr ? e->EntryCount() : 0;
    // Only the first half of the positions start a swap. For n = 6 and k = 2, h is 3 and the pairs
    // swapped in turn are 1-3, 2-4 and 3-5.
    const int h = n / 2;
    // A zero shift is skipped, and so is any pair whose partner index i + k would fall below 1 or
    // reach n; the 64-bit sum keeps a large k from overflowing. A negative k swaps only once i + k
    // reaches 1.
    for (int i = 1; i <= h; ++i)
        if (k != 0 && static_cast<std::int64_t>(i) + k < n && static_cast<std::int64_t>(i) + k >= 1)
            std::swap(obj.Order[static_cast<std::size_t>(i)], obj.Order[static_cast<std::size_t>(i + k)]);
}

inline std::int32_t Wrap32(std::int32_t a, std::int32_t b)
{
    // Multiplies in unsigned arithmetic, which wraps modulo 2^32 instead of overflowing, then
    // converts back to signed, so the result can be negative.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

inline void Shuffle(TMelangeObj& obj, int exam, TRunClock& clock)
{
    obj.Exam = exam;
    const ExamType* e = ExamList.ByNo(exam);
    const int n = e != nullptr ? e->EntryCount() : 0;
    // Starts from the identity order, positions 1 to n holding entries 1 to n; index 0 is not
    // used.
    for (int i = 1; i <= n; ++i) obj.Order[static_cast<std::size_t>(i)] = i;
    int y = 0, m = 0, d = 0;
    clock.Today(y, m, d);
    // Each of the 20 cycles applies the same sequence of shift passes: four from the exam number,
    // one per digit of the clock's time text, the year and month, then shifts of n over a series
    // of divisors. The result depends on the date and time read, so the same exam can be ordered
    // differently from one run to another.
    for (int cycle = 1; cycle <= 20; ++cycle) {
        const std::int32_t E = obj.Exam;
        // The wrapped products E(E+1), E(E+1)(E+2) and E(E+1)(E+2)(E+3) can be negative, and so
        // can their remainders by 10; SwapPass accepts such shifts.
        const std::int32_t p2 = Wrap32(E, E + 1);
        const std::int32_t p3 = Wrap32(p2, E + 2);
        const std::int32_t p4 = Wrap32(p3, E + 3);
        SwapPass(obj, E % 10);
        SwapPass(obj, p2 % 10);
        SwapPass(obj, p3 % 10);
        SwapPass(obj, p4 % 10);
        const std::string t = clock.TimeText();
        for (char ch : t)
            if (ch >= '0' && ch <= '9') SwapPass(obj, ch - '0');
        SwapPass(obj, y);
        SwapPass(obj, m);
        // Integer division gives shifts that shrink as the divisor grows: for n = 40 this loop
        // shifts by 8, 4, 2, 2, 1, 1, 1, 1, 0 and 0, and zero shifts do nothing.
        for (int div = 5; div <= 50; div += 5) SwapPass(obj, n / div);
        for (int div = 4; div <= 40; div += 4) SwapPass(obj, n / div);
        for (int div = 3; div <= 19; div += 2) SwapPass(obj, n / div);
        for (int div = 2; div <= 18; div += 2) SwapPass(obj, n / div);
    }
}

// ---- The attempt -----------------------------------------------------------

struct Placer {
    int exam = 0;
    int entry = 0;
    int column = 0;
    int row = 0;
    int slot = 0;
    bool done = false;
    int student = 0;
    int lesson = 0;
    int level = 0;
    int clss = 0;
    // Occupants RepairSeat has recorded for displacement; the disp arrays are read from index 1 up
    // to this count, at most nine per repair (the target seat and its eight neighbours).
    int dispCount = 0;
    int dispSlot[21] = {};
    int dispEntry[21] = {};
    int dispRow[21] = {};
    int dispCol[21] = {};
    // 0 tries only free seats; 1 also lets TrySeat call RepairSeat on a seat that is taken or
    // fails the rules.
    int pass = 0;
    // 0 or below lets every room be tried; a positive value restricts the attempt to that room
    // slot.
    int filter = 0;
    // CheckRules refuses a room only when the occupants of the entry's class already in it exceed
    // this number.
    int quota = 0;
    std::string sex;
};

inline ExamType& ExamOf(const Placer& a)
{
    ExamType* e = ExamList.ByNo(a.exam);
    // Every rule and repair step reaches the exam through here, so a placer whose exam is gone
    // fails with an exception instead of reading a null record.
    if (e == nullptr) throw std::logic_error("no exam");
    return *e;
}

// Rows and columns count from 1, so row 0 and column 0 lie outside the room.
inline bool Inside(const TableType& tb, int r, int c) { return r >= 1 && r <= tb.Rows() && c >= 1 && c <= tb.Cols(); }

// ---- Placement rules -------------------------------------------------------

inline bool CheckRules(const Placer& a)
{
    // Counted on every call, including each check made inside a repair, so the counter matches the
    // engine only if both check at the same moments.
    ++WorkCounters.RuleChecks;
    const ExamType& ex = ExamOf(a);
    const TableType& tb = ex.TB(a.slot);
    const int r = a.row;
    const int c = a.column;

    // The occupant's entry when the cell is inside the room and holds a student, else 0.
    auto occupant = [&](int rr, int cc) -> int {
        if (!Inside(tb, rr, cc)) return 0;
        const int o = tb.Seat(rr, cc);
        if (o <= 0) return 0;
        // A seat holding an entry with no student counts as empty for every rule.
        if (ex.SN(o) <= 0) return 0;
        return o;
    };
    auto conflicts = [&](int o) -> bool {
        // A conflict needs both the same class level and the same lesson; an empty cell (0) never
        // conflicts.
        return o != 0 && ClassLevel(StudentClass(ex.SN(o))) == a.level && ex.LN(o) == a.lesson;
    };
    auto neighbourConflicts = [&](int rr, int cc) { return conflicts(occupant(rr, cc)); };

    // 1. Same class on any of the eight neighbouring seats.
    if (SwitchOn(OptionRec.SeparateClasses)) {
        const int around[8][2] = {{r - 1, c},     {r + 1, c},     {r, c - 1},     {r, c + 1},
                                  {r - 1, c - 1}, {r - 1, c + 1}, {r + 1, c + 1}, {r + 1, c - 1}};
        for (const auto& p : around) {
            const int o = occupant(p[0], p[1]);
            if (o != 0 && StudentClass(ex.SN(o)) == a.clss) return false;
        }
    }

    // 2. Class quota over the whole room.
    int count = 0;
    for (int rr = 1; rr <= tb.Rows(); ++rr)
        for (int cc = 1; cc <= tb.Cols(); ++cc) {
            const int o = occupant(rr, cc);
            if (o != 0 && StudentClass(ex.SN(o)) == a.clss) ++count;
        }
    // The entry itself is not seated yet, so with a quota of 7 a room holding 7 of the class still
    // accepts it and ends with 8, while one holding 8 refuses it.
    if (count > a.quota) return false;

    // 3. Same-sex desk mates.
    if (SwitchOn(OptionRec.SameSexMates) && tb.B != 1) {
        // Desk mates pair an odd column with the next one and an even column with the previous
        // one: column 3 pairs with 4, column 4 with 3. An odd last column has no mate.
        int mate = 0;
        if (c % 2 == 1) {
            if (c < tb.Cols()) mate = c + 1;
        } else if (c > 1) {
            mate = c - 1;
        }
        if (mate != 0) {
            const int o = occupant(r, mate);
            if (o != 0 && StudentSex(ex.SN(o)) != a.sex) return false;
        }
    }

    // 4. Neighbours of the same level writing the same lesson.
    if (tb.B == 1) {
        if (!SwitchOn(OptionRec.AllowSingleFrontBack))
            if (neighbourConflicts(r - 1, c) || neighbourConflicts(r + 1, c)) return false;
        if (!SwitchOn(OptionRec.AllowSingleSide))
            if (neighbourConflicts(r, c - 1) || neighbourConflicts(r, c + 1)) return false;
        if (!SwitchOn(OptionRec.AllowSingleDiagonal))
            if (neighbourConflicts(r - 1, c - 1) || neighbourConflicts(r - 1, c + 1) ||
                neighbourConflicts(r + 1, c + 1) || neighbourConflicts(r + 1, c - 1))
                return false;
        return true;
    }
    // Pair desks: the mate side is the other column of the same desk, the across side the column
    // beyond it.
    if (tb.B == 2) {
        // An empty seat beside hands the test on to the seat beyond it.
        auto sideConflicts = [&](int dir) -> bool {
            const int c1 = c + dir;
            const int c2 = c + 2 * dir;
            // Seat is compared with 0 here, so an entry without a student still blocks the look
            // past it, while occupant makes it raise no conflict.
            if (Inside(tb, r, c1) && tb.Seat(r, c1) != 0) return conflicts(occupant(r, c1));
            if (Inside(tb, r, c2) && tb.Seat(r, c1) == 0 && tb.Seat(r, c2) != 0) return conflicts(occupant(r, c2));
            return false;
        };
        // Column 5 gives mateDir +1 (its mate is column 6) and aisleDir -1; column 6 gives the
        // reverse.
        const int mateDir = (c % 2 == 1) ? 1 : -1;
        const int aisleDir = -mateDir;
        if (!SwitchOn(OptionRec.AllowPairFrontBack))
            if (neighbourConflicts(r + 1, c) || neighbourConflicts(r - 1, c)) return false;
        if (!SwitchOn(OptionRec.AllowPairMate))
            if (sideConflicts(mateDir)) return false;
        if (!SwitchOn(OptionRec.AllowPairAcross))
            if (sideConflicts(aisleDir)) return false;
        if (!SwitchOn(OptionRec.AllowPairMateDiagonal))
            if (neighbourConflicts(r - 1, c + mateDir) || neighbourConflicts(r + 1, c + mateDir)) return false;
        if (!SwitchOn(OptionRec.AllowPairAcrossDiagonal))
            if (neighbourConflicts(r - 1, c + aisleDir) || neighbourConflicts(r + 1, c + aisleDir)) return false;
        return true;
    }
    // A desk type other than 1 or 2 accepts no seat.
    return false;
}

// ---- Seat primitives -------------------------------------------------------

inline int LogLimit() { return std::min(UndoLogLimit, UndoLogCapacity); }

inline bool LogOp(int op, int slot, int entry, int row, int col)
{
    // With the log off, as during Rollback, changes are not recorded and never fail.
    if (!UndoLog.On) return true;
    // The usable length is the smaller of the configured limit and the array capacity; reaching it
    // marks the log overflowed, which ends every scan in progress.
    if (UndoLog.Length >= LogLimit()) {
        UndoLog.Overflowed = true;
        return false;
    }
    // Entries are stored from index 1, so Length is also the index of the latest entry.
    ++UndoLog.Length;
    UndoLog.Ops[static_cast<std::size_t>(UndoLog.Length)] = TUndoOp{op, slot, entry, row, col};
    return true;
}

inline bool LogFull()
{
    if (UndoLog.On && UndoLog.Length >= LogLimit()) {
        UndoLog.Overflowed = true;
        return true;
    }
    return false;
}

inline bool Place(ExamType& ex, int slot, int entry, int row, int col)
{
    // Checks for room first, so no change is made that the log could not record and Rollback could
    // not undo.
    if (LogFull()) return false;
    ex.TB(slot).SetSeat(row, col, entry);
    ex.KR(entry) = slot;
    ex.KY(entry) = row;
    ex.KX(entry) = col;
    ex.SetPT(entry, true);
    LogOp(1, slot, entry, row, col);
    return true;
}

inline bool Unplace(ExamType& ex, int slot, int row, int col)
{
    const int e = ex.TB(slot).Seat(row, col);
    // Clearing an empty seat succeeds without touching the log.
    if (e == 0) return true;
    if (LogFull()) return false;
    ex.TB(slot).SetSeat(row, col, 0);
    ex.KR(e) = 0;
    ex.KY(e) = 0;
    ex.KX(e) = 0;
    ex.SetPT(e, false);
    LogOp(-1, slot, e, row, col);
    return true;
}

inline void Rollback(ExamType& ex, int saved)
{
    if (UndoLog.Length == saved) return;
    // Replays inverse operations with the log off so they are not appended to the log being read,
    // newest first, so every seat returns to its state at the save point.
    UndoLog.On = false;
    for (int k = UndoLog.Length; k >= saved + 1; --k) {
        const TUndoOp op = UndoLog.Ops[static_cast<std::size_t>(k)];
        if (op.Op == 1)
            Unplace(ex, op.Slot, op.Row, op.Col);
        else
            Place(ex, op.Slot, op.Entry, op.Row, op.Col);
    }
    UndoLog.On = true;
    UndoLog.Length = saved;
}

inline void Lock(ExamType& ex, int entry)
{
    // Toggles rather than sets the usable flag of the entry's seat, so calls must come in pairs to
    // leave the seat as it was.
    TableType& tb = ex.TB(ex.KR(entry));
    tb.SetUsable(ex.KY(entry), ex.KX(entry), !tb.Usable(ex.KY(entry), ex.KX(entry)));
}

// ---- Attempt ---------------------------------------------------------------

inline bool Attempt(int exam, int entry, int filter);

inline bool EntriesConflict(const Placer& a, int r, int c)
{
    const ExamType& ex = ExamOf(a);
    const int o = ex.TB(a.slot).Seat(r, c);
    // Called only on occupied seats. An occupant conflicts when it shares the entry's class, or
    // shares both its class level and its lesson.
    const int cls = StudentClass(ex.SN(o));
    return cls == a.clss || (ClassLevel(cls) == a.level && ex.LN(o) == a.lesson);
}

inline void RepairSeat(Placer& a)
{
    ExamType& ex = ExamOf(a);
    TableType& tb = ex.TB(a.slot);
    // Save point for undoing everything this repair and its recursive attempts change.
    const int saved = UndoLog.Length;
    const int r = a.row;
    const int c = a.column;
    a.dispCount = 0;
    auto record = [&](int rr, int cc) {
        ++a.dispCount;
        a.dispSlot[a.dispCount] = a.slot;
        a.dispEntry[a.dispCount] = tb.Seat(rr, cc);
        a.dispRow[a.dispCount] = rr;
        a.dispCol[a.dispCount] = cc;
    };
    // The seat's own occupant is always recorded for displacement; if it clashes with the entry,
    // the repair gives up before changing anything, leaving done false.
    if (tb.Seat(r, c) != 0) {
        record(r, c);
        if (EntriesConflict(a, r, c)) return;
    }
    // Only neighbours that are occupied, usable and in conflict are displaced; an unusable
    // neighbour, such as a seat locked by an outer repair, stays put.
    const int around[8][2] = {{r, c - 1},     {r - 1, c - 1}, {r - 1, c + 1}, {r + 1, c + 1},
                              {r + 1, c - 1}, {r, c + 1},     {r - 1, c},     {r + 1, c}};
    for (const auto& p : around)
        if (Inside(tb, p[0], p[1]) && tb.Seat(p[0], p[1]) != 0 && tb.Usable(p[0], p[1]) &&
            EntriesConflict(a, p[0], p[1]))
            record(p[0], p[1]);
    // A failed unplace means the log is full; Rollback restores the occupants already cleared.
    for (int k = 1; k <= a.dispCount; ++k)
        if (!Unplace(ex, a.dispSlot[k], a.dispRow[k], a.dispCol[k])) {
            Rollback(ex, saved);
            return;
        }
    // Rules are checked with the displaced occupants gone, so the quota and neighbour tests see
    // the room as it will be.
    if (!CheckRules(a)) {
        Rollback(ex, saved);
        return;
    }
    if (!Place(ex, a.slot, a.entry, r, c)) {
        Rollback(ex, saved);
        return;
    }
    // Makes the new seat unusable while the displaced entries are re-seated, so neither TrySeat
    // nor a deeper repair can take or clear it.
    Lock(ex, a.entry);
    a.done = false;
    for (int k = 1; k <= a.dispCount; ++k) {
        // Each displaced entry is retried in this room only, except that the last one may go to
        // any room when this attempt sits at the depth limit.
        const int f = (k == a.dispCount && PlacementDepth == DepthLimit) ? 0 : a.slot;
        a.done = Attempt(a.exam, a.dispEntry[k], f);
        // One displaced entry that cannot be re-seated undoes the whole repair: the lock is
        // released first, then Rollback removes the entry, the recursive placements and the
        // displacements.
        if (!a.done) {
            Lock(ex, a.entry);
            Rollback(ex, saved);
            return;
        }
    }
    // Releases the lock once every displaced entry has a seat again.
    Lock(ex, a.entry);
    a.done = true;
}

inline void TrySeat(Placer& a)
{
    ExamType& ex = ExamOf(a);
    const TableType& tb = ex.TB(a.slot);
    // An unusable seat is never taken or repaired.
    if (!tb.Usable(a.row, a.column)) return;
    // A free seat that breaks a rule falls through to the repair pass just like a taken seat.
    if (tb.Seat(a.row, a.column) == 0 && CheckRules(a)) {
        if (Place(ex, a.slot, a.entry, a.row, a.column)) a.done = true;
        return;
    }
    if (a.pass == 1 && RepairEnabled) RepairSeat(a);
}

inline void TryRoomSeats(Placer& a)
{
    ++WorkCounters.RoomVisits;
    // Lets the host handle its messages once per room visit; a stop request it leaves in StopKey
    // ends the scan before any seat is tried.
    if (ProcessMessagesHook) ProcessMessagesHook();
    if (StopKey > 0) return;
    if (UndoLog.Overflowed) return;
    const TableType& tb = ExamOf(a).TB(a.slot);
    // Cells are tried row by row from row 1, column 1, so the first acceptable seat in this order
    // wins.
    for (int r = 1; r <= tb.Rows(); ++r)
        for (int c = 1; c <= tb.Cols(); ++c) {
            a.row = r;
            a.column = c;
            TrySeat(a);
            if (a.done || UndoLog.Overflowed) return;
        }
}

inline void Init(Placer& a, int exam, int entry, int filter)
{
    // Raised before any check, so Attempt's decrement balances every call, including the early
    // returns.
    ++PlacementDepth;
    ++WorkCounters.Attempts;
    // Only a top-level attempt clears the undo log and sorts the rooms; nested attempts from a
    // repair share both.
    if (PlacementDepth == 1) {
        UndoLog.On = true;
        UndoLog.Length = 0;
        UndoLog.Overflowed = false;
        SeatObj.SortExamRooms(exam);
    }
    a.done = false;
    a.exam = exam;
    a.entry = entry;
    a.filter = filter;
    ExamType* ex = ExamList.ByNo(exam);
    // A missing exam, an exam without rooms, an out-of-range entry or one already placed ends the
    // attempt with done false.
    if (ex == nullptr || ex->SlotCount() < 1 || entry < 1 || entry > ex->EntryCount() || ex->PT(entry)) return;
    a.student = ex->SN(entry);
    a.lesson = ex->LN(entry);
    a.clss = StudentClass(a.student);
    a.level = ClassLevel(a.clss);
    a.sex = StudentSex(a.student);
    // The per-room quota is the class's entries divided by the rooms, but never below DepthLimit +
    // 1: 30 entries over 4 rooms give 7, while 3 entries over 4 rooms at DepthLimit 2 give 3.
    a.quota = std::max(ClassEntriesOf(*ex, exam, a.clss) / ex->SlotCount(), DepthLimit + 1);

    for (a.pass = 0; a.pass <= 1; ++a.pass) {
        // The repair pass is skipped beyond the depth limit, which bounds how deep chains of
        // displacement recurse.
        if (a.pass == 1 && (PlacementDepth > DepthLimit || !RepairEnabled)) return;
        for (int i = 1; i <= ex->SlotCount(); ++i) {
            a.slot = SeatObj.RoomOrder.at(static_cast<std::size_t>(i));
            // Rooms come in the order SortExamRooms left in RoomOrder at the top-level attempt.
            if (a.filter <= 0 || a.filter == a.slot) TryRoomSeats(a);
            if (a.done || UndoLog.Overflowed) return;
        }
    }
}

inline bool Attempt(int exam, int entry, int filter)
{
    auto p = std::make_unique<Placer>();
    Init(*p, exam, entry, filter);
    const bool done = p->done;
    --PlacementDepth;
    return done;
}

// ---- Runs ------------------------------------------------------------------

enum class Result { Ran, NoExam, NoEntries, NoRooms };

class Runner {
public:
    explicit Runner(TSeatRunHost& host) : host_(host) {}

    int ExamNo = 0;
    int lnk_max = 0;
    int TK = 0;
    bool rep = false;
    std::set<int> RCN; // classes skipped for the rest of the depth level

    Result Check() const
    {
        const ExamType* e = ExamList.ByNo(ExamNo);
        // The checks run in this order, so an exam with neither entries nor rooms reports
        // NoEntries.
        if (e == nullptr) return Result::NoExam;
        if (e->EntryCount() == 0) return Result::NoEntries;
        if (e->SlotCount() == 0) return Result::NoRooms;
        return Result::Ran;
    }

    Result RunOtomat()
    {
        const Result r = Check();
        if (r != Result::Ran) return r;
        Hook hook(host_);
        ClassEntriesScope counts(ExamNo);
        // With automatic settings the run goes through the staged relaxation with depth levels up
        // to 3; otherwise it runs the full passes with repair on and depth levels up to 6, a
        // second time unless the first ended with an escape.
        if (SwitchOn(OptionRec.AutoSettings)) {
            host_.StartTicks();
            StopKey = 0;
            lnk_max = 3;
            // Both branches shuffle the entry order before placing anything; AutoPlacePasses walks
            // entries in this order.
            Shuffle(MelangeOrder, ExamNo, host_);
            try {
                RelaxedAutoPlace();
            } catch (...) {
                host_.StopTicks();
                throw;
            }
            host_.StopTicks();
        } else {
            ResetTicks();
            lnk_max = 6;
            RepairEnabled = true;
            Shuffle(MelangeOrder, ExamNo, host_);
            LockWorkbench();
            try {
                AutoPlacePasses();
                if (StopKey != StopKeyEscape) AutoPlacePasses();
            } catch (...) {
                host_.UnlockWorkbench();
                throw;
            }
            host_.UnlockWorkbench();
        }
        return Result::Ran;
    }

    Result RunRemaining()
    {
        const Result r = Check();
        if (r != Result::Ran) return r;
        Hook hook(host_);
        ClassEntriesScope counts(ExamNo);
        // Fills the remaining open entries in entry-number order rather than the shuffled one,
        // without repair, at depth limit 1.
        RepairEnabled = false;
        lnk_max = 2;
        LockWorkbench();
        DepthLimit = 1;
        try {
            if (GenObj.OpenEntryCount(ExamNo) > 0) {
                const int n = ExamList.ByNo(ExamNo)->EntryCount();
                for (int i = 1; i <= n; ++i)
                    if (!ExamList.ByNo(ExamNo)->PT(i)) {
                        PlaceOneStudent(i);
                        if (StopKey == StopKeyEscape) break;
                    }
            }
        } catch (...) {
            host_.UnlockWorkbench();
            throw;
        }
        host_.UnlockWorkbench();
        return Result::Ran;
    }

    Result PlaceEntry(int entry)
    {
        const Result r = Check();
        if (r != Result::Ran) return r;
        const ExamType* e = ExamList.ByNo(ExamNo);
        // An invalid or already placed entry returns Ran without touching the host or the state.
        if (entry < 1 || entry > e->EntryCount() || e->PT(entry)) return Result::Ran;
        Hook hook(host_);
        ClassEntriesScope counts(ExamNo);
        // RepairEnabled is not set here; the value left by earlier code decides whether repair is
        // used.
        DepthLimit = 3;
        LockWorkbench();
        try {
            PlaceOneStudent(entry);
        } catch (...) {
            host_.UnlockWorkbench();
            throw;
        }
        host_.UnlockWorkbench();
        return Result::Ran;
    }

    void AutoPlacePasses()
    {
        Hook hook(host_);
        ClassEntriesScope counts(ExamNo);
        // DepthLimit rises from 1 to lnk_max, and each level starts with no skipped classes.
        DepthLimit = 0;
        do {
            RCN.clear();
            ++DepthLimit;
            host_.DepthLevel(DepthLimit);
            do {
                // Each PlaceOneStudent call sets rep, so a sweep repeats only when the last
                // attempt made in it placed its entry; a sweep that attempts nothing ends the
                // level.
                rep = false;
                const int n = ExamList.ByNo(ExamNo)->EntryCount();
                for (int i = 1; i <= n; ++i) {
                    const int e = MelangeOrder.Order.at(static_cast<std::size_t>(i));
                    // Order slots holding no valid entry number are skipped.
                    if (e < 1 || e > n) continue;
                    const int c = StudentClass(ExamList.ByNo(ExamNo)->SN(e));
                    // A class whose entry failed at this depth level is passed over until the
                    // level ends.
                    if (RCN.count(c) != 0) continue;
                    if (!ExamList.ByNo(ExamNo)->PT(e)) PlaceOneStudent(e);
                    if (StopKey == StopKeyEscape) return;
                    TK += host_.TakeTicks();
                    // Host ticks accumulate across sweeps and levels; past 300 the tally is
                    // cleared and the whole call ends, leaving later levels unrun.
                    if (TK > 300) {
                        TK = 0;
                        return;
                    }
                }
            } while (rep);
        } while (DepthLimit < lnk_max);
    }

    void PlaceOneStudent(int e)
    {
        // Each top-level attempt starts with no stop request and depth 0, so Init sees depth 1 and
        // resets the undo log.
        StopKey = 0;
        PlacementDepth = 0;
        rep = false;
        const int c = StudentClass(ExamList.ByNo(ExamNo)->SN(e));
        // The class is marked skipped before the attempt and cleared only on success, so a failure
        // keeps it in RCN.
        RCN.insert(c);
        host_.EntryTried(e);
        const bool done = Attempt(ExamNo, e, 0);
        if (done) {
            rep = true;
            RCN.erase(c);
            host_.EntryPlaced(e);
        } else {
            rep = false;
        }
    }

    void RunLockedPasses()
    {
        LockWorkbench();
        try {
            AutoPlacePasses();
        } catch (...) {
            host_.UnlockWorkbench();
            throw;
        }
        host_.UnlockWorkbench();
    }

    void Stage(int s)
    {
        if (GenObj.OpenEntryCount(ExamNo) <= 0) return;
        // Row s-1 holds the five pair-desk allowances for stage s in the order they are assigned
        // below; each row allows at least what the row before it allows.
        static const std::uint8_t table[5][5] = {
            {0, 0, 0, 0, 0}, {0, 0, 0, 1, 0}, {1, 0, 0, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}};
        const auto& row = table[s - 1];
        OptionRec.AllowPairFrontBack = row[0];
        OptionRec.AllowPairMate = row[1];
        OptionRec.AllowPairAcross = row[2];
        OptionRec.AllowPairMateDiagonal = row[3];
        OptionRec.AllowPairAcrossDiagonal = row[4];
        // The last stage also stops keeping classes apart; RelaxedAutoPlace restores the options
        // afterwards.
        if (s == 5) OptionRec.SeparateClasses = 0;
        if (s == 1) {
            RepairEnabled = true;
            RunLockedPasses();
            return;
        }
        // Stages after the first sweep without repair, then again with repair unless a stop
        // request arrived.
        RepairEnabled = false;
        RunLockedPasses();
        if (StopKey < 1) {
            RepairEnabled = true;
            RunLockedPasses();
        }
    }

    void RelaxedAutoPlace()
    {
        ClassEntriesScope counts(ExamNo);
        // Restored on both normal and exceptional exit, so the stage relaxations never outlast the
        // run.
        const TOptionRec saved = OptionRec;
        try {
            // Ticks are discarded before stage 1 and before stages 3, 4 and 5, so stages 1 and 2
            // draw on one TK tally.
            ResetTicks();
            Stage(1);
            if (StopKey == 0) Stage(2);
            ResetTicks();
            if (StopKey == 0) Stage(3);
            ResetTicks();
            if (StopKey == 0) Stage(4);
            ResetTicks();
            if (StopKey == 0) Stage(5);
        } catch (...) {
            OptionRec = saved;
            throw;
        }
        OptionRec = saved;
    }

private:
    struct Hook {
        // Installs the host's message pump as the global hook for the hook's lifetime and puts
        // back whatever was installed before, so nested drivers restore their outer hook.
        explicit Hook(TSeatRunHost& h) : saved(ProcessMessagesHook)
        {
            ProcessMessagesHook = [&h] { h.ProcessMessages(); };
        }
        ~Hook() { ProcessMessagesHook = saved; }
        std::function<void()> saved;
    };

    void ResetTicks()
    {
        // Discards the ticks the host has gathered so far, so only later ticks count toward TK.
        host_.TakeTicks();
        TK = 0;
    }

    void LockWorkbench()
    {
        // Clears any earlier stop request before the host locks the workbench.
        StopKey = 0;
        host_.LockWorkbench();
    }

    TSeatRunHost& host_;
};

} // namespace reference_seating
