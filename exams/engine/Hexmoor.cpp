/*
 * Implements the entry-order shuffle and the logged seat primitives. The shuffle is a fixed series
 * of swap passes whose widths come from the exam number and its wrapped products, the clock's
 * digits, year, month and fractions of the entry count, so the same inputs give the same order.
 * Each seat primitive first finds the active seating session, throwing std::logic_error when none
 * is open. It then passes its arguments through seat_primitives::CheckedTable or CheckedEntry
 * before handing the work to seat_primitives.
 */
#include "Hexmoor.h"

#include <stdexcept>
#include <utility>

#include "OptionRec.h"
#include "RunClock.h"
#include "SeatPlacer.h"
#include "SeatPrimitives.h"
#include "SeatSession.h"
#include "SystemClock.h"

// ---- Entry order shuffle ---------------------------------------------------

namespace {

int EntriesOf(int exam)
{
    // An unknown exam counts as having no entries, so the shuffle fills nothing and the swap
    // passes do nothing.
    const ExamType* e = ExamList.ByNo(exam);
    return e != nullptr ? e->EntryCount() : 0;
}

void SwapPass(TMelangeObj& obj, int n, std::int64_t step)
{
    const int half = n / 2;
    if (step == 0) return;
    for (int i = 1; i <= half; ++i) {
        const std::int64_t partner = i + step;
        // Example: with n = 7 and step 3, positions 1↔4, 2↔5 and 3↔6 swap. With step -2, positions
        // 1 and 2 are skipped and 3↔1 swap. A partner at n is always skipped, so entry n stays
        // last.
        if (partner < n && partner >= 1)
            std::swap(obj.Order[static_cast<std::size_t>(i)], obj.Order[static_cast<std::size_t>(partner)]);
    }
}

// Products are taken modulo 2^32 and read back as signed, as the exam numbers
// from 214 on need.
std::int32_t MulWrap(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

std::int32_t AddWrap(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

} // namespace

void MelangeSwapPass(TMelangeObj& obj, int step) { SwapPass(obj, EntriesOf(obj.Exam), step); }

void MelangeShuffle(TMelangeObj& obj, int exam, TRunClock& clock)
{
    obj.Exam = exam;
    const int n = EntriesOf(exam);
    // The order starts as the identity and every later step is a swap, so the result is a
    // permutation of 1..n.
    for (int i = 1; i <= n; ++i) obj.Order[static_cast<std::size_t>(i)] = i;
    int year = 0, month = 0, day = 0;
    clock.Today(year, month, day);

    const std::int32_t e = obj.Exam;
    const std::int32_t p2 = MulWrap(e, AddWrap(e, 1));
    const std::int32_t p3 = MulWrap(p2, AddWrap(e, 2));
    const std::int32_t p4 = MulWrap(p3, AddWrap(e, 3));
    for (int cycle = 1; cycle <= 20; ++cycle) {
        // Truncating remainders: a wrapped product gives a negative step.
        SwapPass(obj, n, e % 10);
        SwapPass(obj, n, p2 % 10);
        SwapPass(obj, n, p3 % 10);
        SwapPass(obj, n, p4 % 10);
        // Only the digit characters of the time text give widths, and the separators are passed
        // over.
        for (char ch : clock.TimeText())
            if (ch >= '0' && ch <= '9') SwapPass(obj, n, ch - '0');
        // A width of year or month swaps anything only in an exam with more than width + 1
        // entries.
        SwapPass(obj, n, year);
        SwapPass(obj, n, month);
        // The widths are fractions of the entry count. For example, n = 40 gives 8, 4 and 2 for d
        // = 5, 10 and 20, and 0 (no pass) once d exceeds 40.
        for (int d = 5; d <= 50; d += 5) SwapPass(obj, n, n / d);
        for (int d = 4; d <= 40; d += 4) SwapPass(obj, n, n / d);
        for (int d = 3; d <= 19; d += 2) SwapPass(obj, n, n / d);
        for (int d = 2; d <= 18; d += 2) SwapPass(obj, n, n / d);
    }
}

void MelangeShuffle(TMelangeObj& obj, int exam)
{
    TSystemClock clock;
    MelangeShuffle(obj, exam, clock);
}

// ---- Placement rules -------------------------------------------------------

bool CheckSeatRules(const TSeatPlacer& a) { return a.RulesAllow(); }

// ---- Seat primitives -------------------------------------------------------

namespace {

TSeatSession& Session()
{
    TSeatSession* s = TSeatSession::Active();
    if (s == nullptr) throw std::logic_error("no seating session is open");
    return *s;
}

} // namespace

bool LogPlacement(int op, int slot, int entry, int row, int col)
{
    // With the log off, the operation is allowed and nothing is recorded.
    if (!UndoLog.On) return true;
    if (seat_primitives::LogFull()) return false;
    seat_primitives::Log(op, slot, entry, row, col);
    return true;
}

bool PlaceStudent(int slot, int entry, int row, int col)
{
    TSeatSession& s = Session();
    seat_primitives::CheckedTable(s, slot, row, col);
    seat_primitives::CheckedEntry(s, entry);
    return seat_primitives::Place(s, slot, entry, row, col);
}

bool UnplaceSeat(int slot, int row, int col)
{
    TSeatSession& s = Session();
    const TableType& tb = seat_primitives::CheckedTable(s, slot, row, col);
    // The occupant is read before unseating, and its entry is checked only when the seat is not
    // empty.
    const Int32 e = tb.ST[row - 1][col - 1];
    if (e != 0) seat_primitives::CheckedEntry(s, e);
    return seat_primitives::Unplace(s, slot, row, col);
}

void RollbackPlacements(int saved)
{
    // A negative mark rolls back the whole log. A mark at or past the log's length returns before
    // any session is needed.
    if (saved < 0) saved = 0;
    if (saved >= UndoLog.Length) return;
    seat_primitives::Rollback(Session(), saved);
}

void SeatLock(int entry) { seat_primitives::Lock(Session(), entry); }

bool SeatMapSettled()
{
    // Every change an attempt makes is logged from its start, and a rollback
    // shortens the log again.
    return PlacementDepth == 0 || UndoLog.Length == 0;
}
