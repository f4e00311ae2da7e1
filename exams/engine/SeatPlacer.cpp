#include "SeatPlacer.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "SeatObj.h"
#include "SeatPrimitives.h"
#include "SeatRules.h"

namespace {

// Inverts the entry's seat flag now and puts the original byte back when it
// ends, so no nested attempt takes the seat or displaces the entry meanwhile.
class TSeatLockGuard {
public:
    TSeatLockGuard(TSeatSession& session, int entry)
        : session_(session), slot_(session.Exam().KR_[entry - 1]), row_(session.Exam().KY_[entry - 1]),
          col_(session.Exam().KX_[entry - 1]), saved_(Flag())
    {
        seat_primitives::Lock(session, entry);
    }
    ~TSeatLockGuard() { Release(); }
    TSeatLockGuard(const TSeatLockGuard&) = delete;
    TSeatLockGuard& operator=(const TSeatLockGuard&) = delete;

    void Release()
    {
        if (released_) return;
        released_ = true;
        if ((Flag() != 0) != (saved_ != 0))
            session_.FlagChanged(slot_, row_, col_, session_.Exam().TB_[slot_ - 1].ST[row_ - 1][col_ - 1], saved_ != 0);
        Flag() = saved_;
    }

private:
    std::uint8_t& Flag() const { return session_.Exam().TB_[slot_ - 1].MV[row_ - 1][col_ - 1]; }

    TSeatSession& session_;
    int slot_;
    int row_;
    int col_;
    std::uint8_t saved_;
    bool released_ = false;
};

using TBoardRow = TSeatSession::TBoardRow;

// The neighbours in the order a repair displaces them in (row and column offsets).
constexpr int Around[8][2] = {{0, -1}, {-1, -1}, {-1, 1}, {1, 1}, {1, -1}, {0, 1}, {-1, 0}, {1, 0}};

// For the nine seats around and at a seat (bit 3 * (row offset + 1) + column
// offset + 1), which of the eight neighbours they hold, as bits in Around's order.
constexpr std::array<std::uint8_t, 512> NeighbourOrder = [] {
    std::array<std::uint8_t, 512> order{};
    for (unsigned window = 0; window < 512; ++window)
        for (unsigned k = 0; k < 8; ++k) {
            const unsigned bit = static_cast<unsigned>(3 * (Around[k][0] + 1) + Around[k][1] + 1);
            if ((window >> bit & 1u) != 0) order[window] = static_cast<std::uint8_t>(order[window] | 1u << k);
        }
    return order;
}();

// Seats in a row word.
inline int SeatCount(TBoardRow bits)
{
    bits = bits - ((bits >> 1) & 0x55555555u);
    bits = (bits & 0x33333333u) + ((bits >> 2) & 0x33333333u);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0Fu;
    return static_cast<int>((bits * 0x01010101u) >> 24);
}

// The first of a row's free seats that pass the neighbour rules (`passing`)
// whose desk mate passes too, when that applies; 0 when none does.
template <class MateSexAllows>
int FirstPassing(TBoardRow passing, bool sameSex, MateSexAllows mateSexAllows)
{
    for (; passing != 0; passing &= passing - 1) {
        const int c = std::countr_zero(passing) - 1;
        if (!sameSex || mateSexAllows(c)) return c;
    }
    return 0;
}

// Free seats up to seat `col` of row `row` in row-major order, from the rows'
// free seats (rows first..row): each of them has had its rule check.
template <class FreeRow>
int SeatsUpTo(int first, int row, int col, FreeRow freeRow)
{
    int n = SeatCount(freeRow(row) & (TSeatSession::ColBit(col) * 2 - 1));
    for (int rr = first; rr < row; ++rr) n += SeatCount(freeRow(rr));
    return n;
}

} // namespace

// The slot of a repair as the repair would leave it so far, read from the
// session's boards without touching the map: the seats vacated so far (the
// displaced, all of them usable and within a row of the repaired seat) and the
// entries seated since, on a seat that was free or vacated.
class TVirtualSlot {
public:
    TVirtualSlot(const TSeatSession& session, int slot, int repairRow)
        : session_(session), slot_(slot), table_(session.Exam().TB_[slot - 1]), rows_(table_.Rows()),
          firstRow_(repairRow - 1), freeCount_(session.FreeCount(slot)), occupied_(session.OccupiedBoard(slot)),
          free_(session.FreeBoard(slot)), rules_(TSeatRules::CurrentRowRules(table_.B))
    {}

    // The rules of the room's seating kind under the switches (unchanged while the repair runs).
    const TSeatRules::TRowRules& Rules() const { return rules_; }

    int Slot() const { return slot_; }
    int Rows() const { return rows_; }
    int FreeCount() const { return freeCount_; }
    // Rows FirstRow() .. FirstRow() + 2 hold the vacated seats.
    int FirstRow() const { return firstRow_; }
    // The room had free usable seats before the repair.
    bool FreeOnMap() const { return session_.FreeCount(slot_) != 0; }

    // The occupant of a seat within a row of the repaired one leaves it.
    void Vacate(int row, int col, Int32 occupant)
    {
        vacated_[static_cast<std::size_t>(row)] |= TSeatSession::ColBit(col);
        ++freeCount_;
        const TSeatSession::TEntryInfo& inf = session_.Info(occupant);
        vacatedClass_[static_cast<std::size_t>(vacatedCount_++)] = inf.RuleClass;
    }
    // The entry takes a free or vacated seat.
    void Seat(int row, int col, Int32 entry)
    {
        const TSeatSession::TEntryInfo& inf = session_.Info(entry);
        seated_[static_cast<std::size_t>(seatedCount_++)] =
            TSeated{row, TSeatSession::ColBit(col), entry, inf.RuleClass, inf.RuleGroup};
        --freeCount_;
    }

    TBoardRow Vacated(int row) const { return vacated_[static_cast<std::size_t>(row)]; }
    TBoardRow SeatedIn(int row) const
    {
        TBoardRow bits = 0;
        for (int k = 0; k < seatedCount_; ++k)
            if (seated_[static_cast<std::size_t>(k)].row == row) bits |= seated_[static_cast<std::size_t>(k)].bit;
        return bits;
    }
    TBoardRow OccupiedRow(int row) const { return (occupied_[row] & ~Vacated(row)) | SeatedIn(row); }
    // Rows lo..hi (within 0..Rows() + 1) of the room's boards, the class and
    // group boards those of the given ids.
    struct TWindow {
        std::array<TBoardRow, MaxTableSize + 2> occupied, free, cls, grp;
    };
    void Window(int lo, int hi, const TBoardRow* classBoard, const TBoardRow* groupBoard, int classId, int groupId,
                TWindow& w) const
    {
        for (int rr = lo; rr <= hi; ++rr) {
            const auto k = static_cast<std::size_t>(rr - lo);
            const TBoardRow vacated = Vacated(rr);
            w.occupied[k] = occupied_[rr] & ~vacated;
            w.free[k] = free_[rr] | vacated;
            w.cls[k] = classBoard[rr] & ~vacated;
            w.grp[k] = groupBoard[rr] & ~vacated;
        }
        for (int k = 0; k < seatedCount_; ++k) {
            const TSeated& s = seated_[static_cast<std::size_t>(k)];
            if (s.row < lo || s.row > hi) continue;
            const auto i = static_cast<std::size_t>(s.row - lo);
            w.occupied[i] |= s.bit;
            w.free[i] &= ~s.bit;
            if (s.classId == classId) w.cls[i] |= s.bit;
            if (s.groupId == groupId) w.grp[i] |= s.bit;
        }
    }
    // Rows row - 1 .. row + 1 of the class and group boards.
    void BoardRows(int row, const TBoardRow* classBoard, const TBoardRow* groupBoard, int classId, int groupId,
                   TBoardRow* cls, TBoardRow* grp) const
    {
        for (int d = 0; d < 3; ++d) {
            const int rr = row - 1 + d;
            const TBoardRow keep = ~Vacated(rr);
            cls[d] = classBoard[rr] & keep;
            grp[d] = groupBoard[rr] & keep;
        }
        for (int k = 0; k < seatedCount_; ++k) {
            const TSeated& s = seated_[static_cast<std::size_t>(k)];
            const unsigned d = static_cast<unsigned>(s.row - row + 1);
            if (d >= 3) continue;
            if (s.classId == classId) cls[d] |= s.bit;
            if (s.groupId == groupId) grp[d] |= s.bit;
        }
    }

    // More students of the class in the room than the quota.
    bool ClassOver(int classId, int quota) const
    {
        // The seats vacated can only lower the count and those taken raise it:
        // most questions are answered by the bounds.
        const int before = session_.SlotClassCount(slot_, classId);
        if (before + seatedCount_ <= quota) return false;
        if (before - vacatedCount_ > quota) return true;
        return ClassCount(classId) > quota;
    }
    // Students of the class in the room.
    int ClassCount(int classId) const
    {
        int n = session_.SlotClassCount(slot_, classId);
        for (int k = 0; k < vacatedCount_; ++k) n -= vacatedClass_[static_cast<std::size_t>(k)] == classId;
        for (int k = 0; k < seatedCount_; ++k) n += seated_[static_cast<std::size_t>(k)].classId == classId;
        return n;
    }

    // The desk mate of the empty seat (row, col) is empty or of this sex.
    bool MateSexAllows(Int32 sex, int row, int col) const
    {
        const int mate = TSeatRules::DeskMateColumn(col, table_.Cols());
        if (mate == 0) return true;
        const Int32 other = session_.Info(Occupant(row, mate)).RuleSex;
        return other < 0 || other == sex;
    }

private:
    struct TSeated {
        int row;
        TBoardRow bit;
        Int32 entry;
        int classId;
        int groupId;
    };

    Int32 Occupant(int row, int col) const
    {
        const TBoardRow bit = TSeatSession::ColBit(col);
        for (int k = seatedCount_ - 1; k >= 0; --k) {
            const TSeated& s = seated_[static_cast<std::size_t>(k)];
            if (s.row == row && s.bit == bit) return s.entry;
        }
        if ((Vacated(row) & bit) != 0) return 0;
        return table_.ST[row - 1][col - 1];
    }

    const TSeatSession& session_;
    int slot_;
    const TableType& table_;
    int rows_;
    int firstRow_;
    int freeCount_;
    const TBoardRow* occupied_;
    const TBoardRow* free_;
    const TSeatRules::TRowRules& rules_;
    std::array<TBoardRow, MaxTableSize + 2> vacated_{}; // every row: read without a test of the row
    int vacatedCount_ = 0;
    int seatedCount_ = 0;
    std::array<int, 21> vacatedClass_;
    std::array<TSeated, 21> seated_;
};

TSeatPlacer::TSeatPlacer(int examNo, int entryNo, int filter) { Init(examNo, entryNo, filter); }

void TSeatPlacer::Init(int examNo, int entryNo, int filter)
{
    ++WorkCounters.Attempts;
    done = false;
    exam = examNo;
    entry = entryNo;
    roomFilter = filter;

    if (PlacementDepth == 1) {
        UndoLog.On = true;
        UndoLog.Length = 0;
        UndoLog.Overflowed = false;
        if (ExamList.ByNo(exam) == nullptr) return;
        session = TSeatSession::Active();
        if (session == nullptr || session->ExamNo() != exam) {
            ownSession_ = std::make_unique<TSeatSession>(exam);
            session = ownSession_.get();
        }
        session->SortRooms();
    } else {
        session = TSeatSession::Active();
        if (session == nullptr || session->ExamNo() != exam) return;
    }
    record = &session->Exam();
    ExamType& ex = *record;
    const int slots = session->Slots();
    if (slots < 1 || entry < 1 || entry > ex.EntryCount() || ex.PT_[entry - 1] != 0) return;

    student = ex.SN_[entry - 1];
    lesson = ex.LN_[entry - 1];
    clss = session->ClassNoOf(entry);
    classId = session->Info(entry).Class;
    level = session->LevelNoOfId(classId);
    sex = session->EntrySex(entry);
    groupId = session->Info(entry).Group;
    quota = std::max(session->ClassShare(classId), DepthLimit + 1);

    for (pass = 0; pass <= 1; ++pass) {
        if (pass == 1 && (PlacementDepth > DepthLimit || !RepairEnabled)) return;
        if (roomFilter > 0) {
            // The order is a permutation of the slots: only the filter's slot is visited.
            if (roomFilter <= slots) {
                slot = roomFilter;
                TryRoomSeats();
            }
        } else {
            for (int i = 1; i <= slots; ++i) {
                slot = SeatObj.RoomOrder[static_cast<std::size_t>(i)];
                TryRoomSeats();
                if (done || UndoLog.Overflowed) return;
            }
        }
        if (done || UndoLog.Overflowed) return;
    }
}

void TSeatPlacer::Attempt(int examNo, int entryNo, int filter)
{
    TSeatPlacer nested(examNo, entryNo, filter);
    done = nested.done;
}

void TSeatPlacer::TryRoomSeats()
{
    ++WorkCounters.RoomVisits;
    if (ProcessMessagesHook) ProcessMessagesHook();
    if (StopKey > 0 || UndoLog.Overflowed) return;
    if (pass == 0) {
        int r = 0;
        int c = 0;
        if (FindFreeSeat(slot, classId, groupId, sex, quota, r, c)) {
            row = r;
            column = c;
            if (seat_primitives::Place(*session, slot, entry, r, c)) done = true;
        }
        return;
    }
    const TableType& tb = record->TB_[slot - 1];
    const int rows = tb.Rows();
    const int cols = tb.Cols();
    // On the boards, a seat whose occupant is of the entry's class or group
    // is seen at once: its repair gives up before it counts or changes anything.
    const TBoardRow* cls = session->ClassBoard(slot, classId);
    const TBoardRow* grp = session->GroupBoard(slot, groupId);
    const TBoardRow* occupied = session->OccupiedBoard(slot);
    for (int r = 1; r <= rows; ++r) {
        // A repair that fails leaves the room as it found it, so the row's boards hold for the whole row.
        const TBoardRow givesUp = occupied[r] & (cls[r] | grp[r]);
        for (int c = 1; c <= cols; ++c) {
            if ((givesUp & TSeatSession::ColBit(c)) != 0) continue;
            row = r;
            column = c;
            TrySeat();
            if (done || UndoLog.Overflowed) return;
        }
    }
}

bool TSeatPlacer::FindFreeSeat(int inSlot, int cls, int grp, Int32 entrySex, int entryQuota, int& r, int& c) const
{
    // Only a free usable seat can take the entry, and only there are rules
    // tested, so the free seats alone are looked at, a row at a time.
    const int freeSeats = session->FreeCount(inSlot);
    if (freeSeats == 0) return false;
    // Nothing else runs until this visit ends, so the switches and the
    // quota read once hold for every seat of it.
    const TSeatRules::TRowRules& rowRules = TSeatRules::CurrentRowRules(record->TB_[inSlot - 1].B);
    // The entry itself is not counted yet, so a room may end at quota + 1.
    if (!rowRules.seatable || session->SlotClassCount(inSlot, cls) > entryQuota) {
        WorkCounters.RuleChecks += freeSeats; // every seat is tested and fails
        return false;
    }
    const TSeatRules rules(*session, inSlot, cls, grp, entrySex, entryQuota);
    const TBoardRow* classBoard = rules.ClassBoard();
    const TBoardRow* groupBoard = rules.GroupBoard();
    const TBoardRow* occupied = rules.OccupiedBoard();
    const TBoardRow* free = session->FreeBoard(inSlot);
    const int rows = record->TB_[inSlot - 1].Rows();
    for (int rr = 1; rr <= rows; ++rr) {
        const TBoardRow freeRow = free[rr];
        if (freeRow == 0) continue;
        const int cc = FirstPassing(
            freeRow & TSeatRules::RowPasses(rowRules.masks, classBoard + rr, groupBoard + rr, occupied[rr]),
            rowRules.sameSex, [&](int col) { return rules.MateSexAllows(rr, col); });
        if (cc != 0) {
            WorkCounters.RuleChecks += SeatsUpTo(1, rr, cc, [free](int row) { return free[row]; });
            r = rr;
            c = cc;
            return true;
        }
    }
    WorkCounters.RuleChecks += freeSeats; // every free seat was tested and failed
    return false;
}

bool TSeatPlacer::FindVirtualSeat(const TVirtualSlot& v, int cls, int grp, Int32 entrySex, int entryQuota, int& r,
                                  int& c) const
{
    const int freeSeats = v.FreeCount();
    if (freeSeats == 0) return false;
    const TSeatRules::TRowRules& rules = v.Rules();
    // The entry itself is not counted yet, so a room may end at quota + 1.
    if (!rules.seatable || v.ClassOver(cls, entryQuota)) {
        WorkCounters.RuleChecks += freeSeats;
        return false;
    }
    // Without free seats on the map, only the rows around the repaired seat have any.
    const int first = v.FreeOnMap() ? 1 : std::max(1, v.FirstRow());
    const int last = v.FreeOnMap() ? v.Rows() : std::min(v.Rows(), v.FirstRow() + 2);
    TVirtualSlot::TWindow w;
    v.Window(first - 1, last + 1, session->ClassBoard(v.Slot(), cls), session->GroupBoard(v.Slot(), grp), cls, grp, w);
    for (int rr = first; rr <= last; ++rr) {
        const auto k = static_cast<std::size_t>(rr - first + 1);
        const TBoardRow freeRow = w.free[k];
        if (freeRow == 0) continue;
        const int cc = FirstPassing(freeRow & TSeatRules::RowPasses(rules.masks, &w.cls[k], &w.grp[k], w.occupied[k]),
                                    rules.sameSex, [&](int col) { return v.MateSexAllows(entrySex, rr, col); });
        if (cc != 0) {
            WorkCounters.RuleChecks += SeatsUpTo(
                first, rr, cc, [&w, first](int row) { return w.free[static_cast<std::size_t>(row - first + 1)]; });
            r = rr;
            c = cc;
            return true;
        }
    }
    WorkCounters.RuleChecks += freeSeats; // every free seat was tested and failed
    return false;
}

bool TSeatPlacer::VirtualSeatAllows(const TVirtualSlot& v, int r, int c) const
{
    const TSeatRules::TRowRules& rules = v.Rules();
    if (!rules.seatable || v.ClassOver(classId, quota)) return false;
    TBoardRow clsRows[3];
    TBoardRow grpRows[3];
    v.BoardRows(r, session->ClassBoard(v.Slot(), classId), session->GroupBoard(v.Slot(), groupId), classId, groupId,
                clsRows, grpRows);
    const TBoardRow passing = TSeatRules::RowPasses(rules.masks, clsRows + 1, grpRows + 1, v.OccupiedRow(r));
    return (passing & TSeatSession::ColBit(c)) != 0 && (!rules.sameSex || v.MateSexAllows(sex, r, c));
}

bool TSeatPlacer::FreeAttemptFinds(const TVirtualSlot& v, int displaced, int filter, int& toSlot, int& r, int& c) const
{
    ++WorkCounters.Attempts;
    const TSeatSession::TEntryInfo& inf = session->Info(displaced);
    const Int32 entrySex = session->EntrySex(displaced);
    const int slots = session->Slots();
    const int entryQuota = std::max(session->ClassShare(inf.Class), DepthLimit + 1);
    if (filter > slots) return false;
    if (filter == v.Slot()) {
        ++WorkCounters.RoomVisits;
        if (ProcessMessagesHook) ProcessMessagesHook();
        if (StopKey > 0 || UndoLog.Overflowed) return false;
        toSlot = filter;
        return FindVirtualSeat(v, inf.Class, inf.Group, entrySex, entryQuota, r, c);
    }
    // Only the repaired room differs from the map: the others answer from the
    // memo when they have not changed since they last answered for this kind.
    session->Memo().Context(TSeatRules::Generation(), DepthLimit);
    if (filter == 0) return FreeAttemptFindsInOrder(v, inf, entrySex, entryQuota, toSlot, r, c);
    ++WorkCounters.RoomVisits;
    if (ProcessMessagesHook) ProcessMessagesHook();
    if (StopKey > 0 || UndoLog.Overflowed) return false;
    toSlot = filter;
    return OtherRoomFinds(filter, inf, entrySex, entryQuota, r, c);
}

bool TSeatPlacer::OtherRoomFinds(int inSlot, const TSeatSession::TEntryInfo& inf, Int32 entrySex, int entryQuota,
                                 int& r, int& c) const
{
    TFreeSeatMemo& memo = session->Memo();
    if (const TFreeSeatMemo::TResult* kept = memo.Find(inSlot, inf.Kind)) {
        WorkCounters.RuleChecks += kept->ruleChecks;
        r = kept->row;
        c = kept->col;
        return kept->row != 0;
    }
    const std::int64_t checksBefore = WorkCounters.RuleChecks;
    const bool found = FindFreeSeat(inSlot, inf.Class, inf.Group, entrySex, entryQuota, r, c);
    memo.Keep(inSlot, inf.Kind,
              TFreeSeatMemo::TResult{static_cast<std::int32_t>(WorkCounters.RuleChecks - checksBefore),
                                     static_cast<std::int16_t>(found ? r : 0), static_cast<std::int16_t>(c)});
    return found;
}

const TFreeSeatMemo::TOrderAnswer& TSeatPlacer::OtherRoomsAnswer(int excluded, const TSeatSession::TEntryInfo& inf,
                                                                 Int32 entrySex, int entryQuota) const
{
    TFreeSeatMemo& memo = session->Memo();
    if (const TFreeSeatMemo::TOrderAnswer* kept = memo.FindOrderAnswer(inf.Kind, excluded)) return *kept;
    // Searching rooms here counts nothing: the attempt counts what it visits.
    const std::int64_t counted = WorkCounters.RuleChecks;
    TFreeSeatMemo::TOrderAnswer& a = memo.MakeOrderAnswer(inf.Kind, excluded);
    const int slots = session->Slots();
    a.excludedPos = slots + 1;
    a.foundPos = slots + 1;
    a.checksBefore.assign(static_cast<std::size_t>(slots) + 2, 0);
    std::int64_t checks = 0;
    for (int i = 1; i <= slots; ++i) {
        a.checksBefore[static_cast<std::size_t>(i)] = checks;
        const int s = SeatObj.RoomOrder[static_cast<std::size_t>(i)];
        if (s == excluded) {
            a.excludedPos = i;
            continue;
        }
        int r = 0;
        int c = 0;
        WorkCounters.RuleChecks = 0;
        const bool found = OtherRoomFinds(s, inf, entrySex, entryQuota, r, c);
        if (found) {
            a.foundPos = i;
            a.foundSlot = s;
            a.found = TFreeSeatMemo::TResult{static_cast<std::int32_t>(WorkCounters.RuleChecks),
                                             static_cast<std::int16_t>(r), static_cast<std::int16_t>(c)};
            break;
        }
        checks += WorkCounters.RuleChecks;
    }
    a.checksBefore[static_cast<std::size_t>(slots) + 1] = checks;
    WorkCounters.RuleChecks = counted;
    return a;
}

bool TSeatPlacer::FreeAttemptFindsInOrder(const TVirtualSlot& v, const TSeatSession::TEntryInfo& inf, Int32 entrySex,
                                          int entryQuota, int& toSlot, int& r, int& c) const
{
    const TFreeSeatMemo::TOrderAnswer& a = OtherRoomsAnswer(v.Slot(), inf, entrySex, entryQuota);
    const int slots = session->Slots();
    // checksBefore holds up to the found position, and the repaired room lies before it or was never reached.
    auto checksBefore = [&a](int pos) { return a.checksBefore[static_cast<std::size_t>(pos)]; };
    for (int i = 1; i <= slots; ++i) {
        ++WorkCounters.RoomVisits;
        if (ProcessMessagesHook) ProcessMessagesHook();
        if (StopKey > 0 || UndoLog.Overflowed) {
            // A stop is never taken back within an attempt: the rooms left are
            // visited without a search, as the room-by-room loop would.
            WorkCounters.RuleChecks += checksBefore(i);
            while (++i <= slots) {
                ++WorkCounters.RoomVisits;
                if (ProcessMessagesHook) ProcessMessagesHook();
            }
            return false;
        }
        if (i == a.excludedPos) {
            toSlot = v.Slot();
            if (FindVirtualSeat(v, inf.Class, inf.Group, entrySex, entryQuota, r, c)) {
                WorkCounters.RuleChecks += checksBefore(i);
                return true;
            }
        } else if (i == a.foundPos) {
            WorkCounters.RuleChecks += checksBefore(i) + a.found.ruleChecks;
            toSlot = a.foundSlot;
            r = a.found.row;
            c = a.found.col;
            return true;
        }
    }
    WorkCounters.RuleChecks += checksBefore(slots + 1);
    return false;
}

bool TSeatPlacer::RulesAllow() const
{
    ++WorkCounters.RuleChecks;
    const TSeatRules rules(*session, slot, classId, groupId, sex, quota);
    return rules.Passes(row, column);
}

void TSeatPlacer::TrySeat()
{
    const TableType& tb = record->TB_[slot - 1];
    if (tb.MV[row - 1][column - 1] == 0) return;
    if (tb.ST[row - 1][column - 1] == 0 && RulesAllow()) {
        if (seat_primitives::Place(*session, slot, entry, row, column)) done = true;
        return;
    }
    if (pass == 1 && RepairEnabled) RepairSeat();
}

bool TSeatPlacer::EntriesConflict(int r, int c) const
{
    const Int32 o = record->TB_[slot - 1].ST[r - 1][c - 1];
    const TSeatSession::TEntryInfo& inf = session->Info(o);
    return inf.Class == classId || inf.Group == groupId;
}

void TSeatPlacer::RepairSeat()
{
    const int saved = UndoLog.Length;
    const TableType& tb = record->TB_[slot - 1];
    const int r = row;
    const int c = column;
    displacedCount = 0;
    auto record_ = [&](int rr, int cc) {
        ++displacedCount;
        const auto k = static_cast<std::size_t>(displacedCount);
        displacedSlot[k] = slot;
        displacedEntry[k] = tb.ST[rr - 1][cc - 1];
        displacedRow[k] = rr;
        displacedCol[k] = cc;
    };
    // The seat and its neighbours are read from the boards at once: the
    // class and group boards hold the occupants whose student No is above 0,
    // the mute board the few others, which conflict by their class and group too.
    const TSeatSession::TBoardRow* cls = session->ClassBoard(slot, classId) + r;
    const TSeatSession::TBoardRow* grp = session->GroupBoard(slot, groupId) + r;
    TSeatSession::TBoardRow conflicting[3] = {cls[-1] | grp[-1], cls[0] | grp[0], cls[1] | grp[1]};
    if (session->MuteCount() > 0) {
        const TSeatSession::TBoardRow* mute = session->MuteBoard(slot) + r;
        for (int d = 0; d < 3; ++d)
            for (TBoardRow seats = mute[d - 1] & (TBoardRow{7} << c); seats != 0; seats &= seats - 1) {
                const int cc = std::countr_zero(seats) - 1;
                const TSeatSession::TEntryInfo& inf = session->Info(tb.ST[r + d - 2][cc - 1]);
                if (inf.Class == classId || inf.Group == groupId) conflicting[d] |= TSeatSession::ColBit(cc);
            }
    }
    if ((session->OccupiedBoard(slot)[r] & TSeatSession::ColBit(c)) != 0) {
        record_(r, c);
        if ((conflicting[1] & TSeatSession::ColBit(c)) != 0) return;
    }
    // The conflicting neighbours as bits 0..7 in the order of Around:
    // the three seats around the column in each of the three rows, looked up at once.
    const auto window = static_cast<std::size_t>(((conflicting[0] >> c) & 7u) | ((conflicting[1] >> c) & 7u) << 3 |
                                                 ((conflicting[2] >> c) & 7u) << 6);
    for (unsigned neighbours = NeighbourOrder[window]; neighbours != 0; neighbours &= neighbours - 1) {
        const auto& d = Around[std::countr_zero(neighbours)];
        const int rr = r + d[0];
        const int cc = c + d[1];
        if (tb.MV[rr - 1][cc - 1] != 0) record_(rr, cc);
    }

    // On the boards, with room in the log for the whole repair, the rule check
    // after unseating is answered without unseating anyone; and at the last
    // depth, where the nested attempts only look for free seats, so are they.
    // The map is then changed only for a repair that succeeds; the work is
    // counted as if every step had been made.
    bool rulesChecked = false;
    const int logRoom = std::min(UndoLogLimit, UndoLogCapacity) - saved;
    if (logRoom >= 2 * displacedCount + 1) {
        TVirtualSlot v(*session, slot, r);
        for (int k = 1; k <= displacedCount; ++k) {
            const auto i = static_cast<std::size_t>(k);
            v.Vacate(displacedRow[i], displacedCol[i], displacedEntry[i]);
        }
        ++WorkCounters.RuleChecks;
        if (!VirtualSeatAllows(v, r, c)) return;
        rulesChecked = true;
        if (PlacementDepth == DepthLimit) {
            v.Seat(r, c, entry);
            std::array<int, 21> toSlot;
            std::array<int, 21> toRow;
            std::array<int, 21> toCol;
            for (int k = 1; k <= displacedCount; ++k) {
                const auto i = static_cast<std::size_t>(k);
                const int filter = k == displacedCount ? 0 : slot;
                if (!FreeAttemptFinds(v, displacedEntry[i], filter, toSlot[i], toRow[i], toCol[i])) return;
                if (toSlot[i] == slot) v.Seat(toRow[i], toCol[i], displacedEntry[i]);
            }
            // The same operations, in the same order, as the nested attempts
            // would have logged.
            for (int k = 1; k <= displacedCount; ++k) {
                const auto i = static_cast<std::size_t>(k);
                seat_primitives::Unplace(*session, slot, displacedRow[i], displacedCol[i]);
            }
            seat_primitives::Place(*session, slot, entry, r, c);
            for (int k = 1; k <= displacedCount; ++k) {
                const auto i = static_cast<std::size_t>(k);
                seat_primitives::Place(*session, toSlot[i], displacedEntry[i], toRow[i], toCol[i]);
            }
            done = true;
            return;
        }
    }

    try {
        for (int k = 1; k <= displacedCount; ++k)
            if (!seat_primitives::Unplace(*session, slot, displacedRow[static_cast<std::size_t>(k)],
                                          displacedCol[static_cast<std::size_t>(k)])) {
                seat_primitives::Rollback(*session, saved);
                return;
            }
        if ((!rulesChecked && !RulesAllow()) || !seat_primitives::Place(*session, slot, entry, r, c)) {
            seat_primitives::Rollback(*session, saved);
            return;
        }
        TSeatLockGuard lock(*session, entry);
        done = false;
        for (int k = 1; k <= displacedCount; ++k) {
            const int filter = (k == displacedCount && PlacementDepth == DepthLimit) ? 0 : slot;
            Attempt(exam, displacedEntry[static_cast<std::size_t>(k)], filter);
            if (!done) {
                lock.Release();
                seat_primitives::Rollback(*session, saved);
                return;
            }
        }
    } catch (...) {
        // Whatever broke off the repair, the map goes back to how it was.
        seat_primitives::Rollback(*session, saved);
        throw;
    }
    done = true;
}
