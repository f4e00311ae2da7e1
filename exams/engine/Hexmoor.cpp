#include "Hexmoor.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "OptionRec.h"
#include "RunClock.h"
#include "SeatPlacer.h"
#include "SeatSession.h"
#include "SystemClock.h"

int PlacementDepth = 0;
int DepthLimit = 0;
int StopKey = 0;
bool RepairEnabled = false;
TUndoLog UndoLog;
TMelangeObj MelangeOrder;
TWorkCounters WorkCounters;
std::function<void()> ProcessMessagesHook;

// ---- Entry order shuffle ---------------------------------------------------

namespace {

int EntriesOf(int exam)
{
    const ExamType* e = ExamList.ByNo(exam);
    return e != nullptr ? e->EntryCount() : 0;
}

void SwapPass(TMelangeObj& obj, int n, std::int64_t step)
{
    const int half = n / 2;
    if (step == 0) return;
    for (int i = 1; i <= half; ++i) {
        const std::int64_t partner = i + step;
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
        for (char ch : clock.TimeText())
            if (ch >= '0' && ch <= '9') SwapPass(obj, n, ch - '0');
        SwapPass(obj, n, year);
        SwapPass(obj, n, month);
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

bool CheckSeatRules(const TSeatPlacer& a)
{
    ++WorkCounters.RuleChecks;
    const TSeatSession& s = *a.session;
    const TableType& tb = a.record->TB_[a.slot - 1];
    const int rows = tb.Rows();
    const int cols = tb.Cols();
    const int r = a.row;
    const int c = a.column;
    // The cell's occupant, 0 outside the room; entry 0 matches nothing.
    auto at = [&](int rr, int cc) -> Int32 {
        return (rr >= 1 && rr <= rows && cc >= 1 && cc <= cols) ? tb.ST[rr - 1][cc - 1] : 0;
    };
    auto conflicts = [&](int rr, int cc) { return s.Info(at(rr, cc)).RuleGroup == a.groupId; };

    // 1. No student of the same class on any of the eight neighbouring seats.
    if (SwitchOn(OptionRec.SeparateClasses)) {
        static constexpr int around[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        for (const auto& d : around)
            if (s.Info(at(r + d[0], c + d[1])).RuleClass == a.classId) return false;
    }

    // 2. Class quota: the entry itself is not counted yet, so a room may end at quota + 1.
    if (s.SlotClassCount(a.slot, a.classId) > a.quota) return false;

    // 3. Desk mates of the same sex.
    if (SwitchOn(OptionRec.SameSexMates) && tb.B != 1) {
        int mate = 0;
        if (c % 2 == 1) {
            if (c < cols) mate = c + 1;
        } else if (c > 1) {
            mate = c - 1;
        }
        if (mate != 0) {
            const Int32 other = s.Info(at(r, mate)).RuleSex;
            if (other >= 0 && other != a.sex) return false;
        }
    }

    // 4. Neighbours of the same level writing the same lesson, as the switches say.
    if (tb.B == 1) {
        if (!SwitchOn(OptionRec.AllowSingleFrontBack) && (conflicts(r - 1, c) || conflicts(r + 1, c))) return false;
        if (!SwitchOn(OptionRec.AllowSingleSide) && (conflicts(r, c - 1) || conflicts(r, c + 1))) return false;
        if (!SwitchOn(OptionRec.AllowSingleDiagonal) &&
            (conflicts(r - 1, c - 1) || conflicts(r - 1, c + 1) || conflicts(r + 1, c + 1) || conflicts(r + 1, c - 1)))
            return false;
        return true;
    }
    if (tb.B == 2) {
        // An empty seat beside hands the test on to the seat beyond it.
        auto sideConflicts = [&](int dir) -> bool {
            const int c1 = c + dir;
            if (c1 < 1 || c1 > cols) return false;
            const Int32 near = tb.ST[r - 1][c1 - 1];
            if (near != 0) return s.Info(near).RuleGroup == a.groupId;
            const int c2 = c1 + dir;
            if (c2 < 1 || c2 > cols) return false;
            return s.Info(tb.ST[r - 1][c2 - 1]).RuleGroup == a.groupId;
        };
        const int mateDir = (c % 2 == 1) ? 1 : -1;
        const int aisleDir = -mateDir;
        if (!SwitchOn(OptionRec.AllowPairFrontBack) && (conflicts(r + 1, c) || conflicts(r - 1, c))) return false;
        if (!SwitchOn(OptionRec.AllowPairMate) && sideConflicts(mateDir)) return false;
        if (!SwitchOn(OptionRec.AllowPairAcross) && sideConflicts(aisleDir)) return false;
        if (!SwitchOn(OptionRec.AllowPairMateDiagonal) &&
            (conflicts(r - 1, c + mateDir) || conflicts(r + 1, c + mateDir)))
            return false;
        if (!SwitchOn(OptionRec.AllowPairAcrossDiagonal) &&
            (conflicts(r - 1, c + aisleDir) || conflicts(r + 1, c + aisleDir)))
            return false;
        return true;
    }
    return false;
}

// ---- Seat primitives -------------------------------------------------------

namespace {

TSeatSession& Session()
{
    TSeatSession* s = TSeatSession::Active();
    if (s == nullptr) throw std::logic_error("no seating session is open");
    return *s;
}

TableType& CheckedTable(TSeatSession& s, int slot, int row, int col)
{
    if (slot < 1 || slot > s.Slots() || !TableType::InRange(row, col))
        throw std::out_of_range("seat " + std::to_string(row) + "," + std::to_string(col) + " of room slot " +
                                std::to_string(slot) + " is outside the exam");
    return s.Exam().TB_[slot - 1];
}

int CheckedEntry(const TSeatSession& s, int entry)
{
    if (entry < 1 || entry > s.Exam().EntryCount())
        throw std::out_of_range("entry " + std::to_string(entry) + " is outside the exam");
    return entry - 1;
}

bool LogFull()
{
    if (UndoLog.On && UndoLog.Length >= UndoLogCapacity) {
        UndoLog.Overflowed = true;
        return true;
    }
    return false;
}

} // namespace

bool LogPlacement(int op, int slot, int entry, int row, int col)
{
    if (!UndoLog.On) return true;
    if (LogFull()) return false;
    ++UndoLog.Length;
    UndoLog.Ops[static_cast<std::size_t>(UndoLog.Length)] = TUndoOp{op, slot, entry, row, col};
    return true;
}

bool PlaceStudent(int slot, int entry, int row, int col)
{
    TSeatSession& s = Session();
    TableType& tb = CheckedTable(s, slot, row, col);
    const int i = CheckedEntry(s, entry);
    if (LogFull()) return false;
    Int32& cell = tb.ST[row - 1][col - 1];
    if (row <= tb.Rows() && col <= tb.Cols()) s.CellChanged(slot, cell, entry, tb.MV[row - 1][col - 1] != 0);
    cell = entry;
    ExamType& ex = s.Exam();
    ex.KR_[i] = slot;
    ex.KY_[i] = row;
    ex.KX_[i] = col;
    ex.PT_[i] = 1;
    LogPlacement(1, slot, entry, row, col);
    return true;
}

bool UnplaceSeat(int slot, int row, int col)
{
    TSeatSession& s = Session();
    TableType& tb = CheckedTable(s, slot, row, col);
    Int32& cell = tb.ST[row - 1][col - 1];
    const Int32 e = cell;
    if (e == 0) return true;
    const int i = CheckedEntry(s, e);
    if (LogFull()) return false;
    if (row <= tb.Rows() && col <= tb.Cols()) s.CellChanged(slot, e, 0, tb.MV[row - 1][col - 1] != 0);
    cell = 0;
    ExamType& ex = s.Exam();
    ex.KR_[i] = 0;
    ex.KY_[i] = 0;
    ex.KX_[i] = 0;
    ex.PT_[i] = 0;
    LogPlacement(-1, slot, e, row, col);
    return true;
}

void RollbackPlacements(int saved)
{
    if (saved < 0) saved = 0;
    if (saved >= UndoLog.Length) return;
    UndoLog.On = false;
    for (int k = UndoLog.Length; k > saved; --k) {
        const TUndoOp& op = UndoLog.Ops[static_cast<std::size_t>(k)];
        if (op.Op == 1)
            UnplaceSeat(op.Slot, op.Row, op.Col);
        else
            PlaceStudent(op.Slot, op.Entry, op.Row, op.Col);
    }
    UndoLog.On = true;
    UndoLog.Length = saved;
}

void SeatLock(int entry)
{
    TSeatSession& s = Session();
    ExamType& ex = s.Exam();
    const int i = CheckedEntry(s, entry);
    if (ex.PT_[i] == 0) return;
    TableType& tb = CheckedTable(s, ex.KR_[i], ex.KY_[i], ex.KX_[i]);
    std::uint8_t& flag = tb.MV[ex.KY_[i] - 1][ex.KX_[i] - 1];
    flag = flag != 0 ? 0 : 1;
    if (ex.KY_[i] <= tb.Rows() && ex.KX_[i] <= tb.Cols())
        s.FlagChanged(ex.KR_[i], tb.ST[ex.KY_[i] - 1][ex.KX_[i] - 1], flag != 0);
}
