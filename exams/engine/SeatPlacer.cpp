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
        SeatLock(entry);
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

// The first free seat of a room, in row-major order, that passes the rules:
// the rows' free seats are tested a whole row at a time. A rule check counts
// for every free seat up to the one found, or for all when none passes.
// mateSexAllows(row, col) answers the desk mate test of one seat.
template <class MateSexAllows>
bool FirstPassingSeat(const TSeatRules::TRowRules& rules, const TBoardRow* cls, const TBoardRow* grp,
                      const TBoardRow* occupied, const TBoardRow* free, int rows, MateSexAllows mateSexAllows,
                      int& row, int& col)
{
    for (int r = 1; r <= rows; ++r) {
        const TBoardRow freeRow = free[r];
        if (freeRow == 0) continue;
        for (TBoardRow passing = freeRow & TSeatRules::RowPasses(rules.masks, cls + r, grp + r, occupied[r]);
             passing != 0; passing &= passing - 1) {
            const int c = std::countr_zero(passing) - 1;
            if (rules.sameSex && !mateSexAllows(r, c)) continue;
            // The seats before it in the row were tested and failed.
            const TBoardRow upTo = passing ^ (passing - 1);
            WorkCounters.RuleChecks += std::popcount(freeRow & upTo);
            row = r;
            col = c;
            return true;
        }
        WorkCounters.RuleChecks += std::popcount(freeRow);
    }
    return false;
}

} // namespace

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
    quota = std::max(session->ExamClassCount(classId) / slots, DepthLimit + 1);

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
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c) {
            row = r;
            column = c;
            TrySeat();
            if (done || UndoLog.Overflowed) return;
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
    const TSeatRules rules(*session, inSlot, cls, grp, entrySex, entryQuota);
    if (rules.NoSeatPasses()) {
        WorkCounters.RuleChecks += freeSeats; // every seat is tested and fails
        return false;
    }
    return FirstPassingSeat(rules.RowRules(), rules.ClassBoard(), rules.GroupBoard(), rules.OccupiedBoard(),
                            session->FreeBoard(inSlot), record->TB_[inSlot - 1].Rows(),
                            [&rules](int rr, int cc) { return rules.MateSexAllows(rr, cc); }, r, c);
}

void TSeatPlacer::TrySeat()
{
    const TableType& tb = record->TB_[slot - 1];
    if (tb.MV[row - 1][column - 1] == 0) return;
    if (tb.ST[row - 1][column - 1] == 0 && CheckSeatRules(*this)) {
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
    const int rows = tb.Rows();
    const int cols = tb.Cols();
    displacedCount = 0;
    // The neighbours in the order they are displaced in.
    static constexpr int around[8][2] = {{0, -1}, {-1, -1}, {-1, 1}, {1, 1}, {1, -1}, {0, 1}, {-1, 0}, {1, 0}};
    auto record_ = [&](int rr, int cc) {
        ++displacedCount;
        const auto k = static_cast<std::size_t>(displacedCount);
        displacedSlot[k] = slot;
        displacedEntry[k] = tb.ST[rr - 1][cc - 1];
        displacedRow[k] = rr;
        displacedCol[k] = cc;
    };
    if (session->MuteCount() == 0) {
        // Every occupant is on the class and group boards: the seat and its
        // neighbours are read from them at once.
        const TSeatSession::TBoardRow* cls = session->ClassBoard(slot, classId) + r;
        const TSeatSession::TBoardRow* grp = session->GroupBoard(slot, groupId) + r;
        const TSeatSession::TBoardRow conflicting[3] = {cls[-1] | grp[-1], cls[0] | grp[0], cls[1] | grp[1]};
        if ((session->OccupiedBoard(slot)[r] & TSeatSession::ColBit(c)) != 0) {
            record_(r, c);
            if ((conflicting[1] & TSeatSession::ColBit(c)) != 0) return;
        }
        if ((conflicting[0] | conflicting[1] | conflicting[2]) != 0)
            for (const auto& d : around) {
                const int rr = r + d[0];
                const int cc = c + d[1];
                if ((conflicting[1 + d[0]] & TSeatSession::ColBit(cc)) != 0 && tb.MV[rr - 1][cc - 1] != 0)
                    record_(rr, cc);
            }
    } else {
        if (tb.ST[r - 1][c - 1] != 0) {
            record_(r, c);
            if (EntriesConflict(r, c)) return;
        }
        for (const auto& d : around) {
            const int rr = r + d[0];
            const int cc = c + d[1];
            if (rr < 1 || rr > rows || cc < 1 || cc > cols) continue;
            if (tb.ST[rr - 1][cc - 1] != 0 && tb.MV[rr - 1][cc - 1] != 0 && EntriesConflict(rr, cc)) record_(rr, cc);
        }
    }

    try {
        for (int k = 1; k <= displacedCount; ++k)
            if (!seat_primitives::Unplace(*session, slot, displacedRow[static_cast<std::size_t>(k)],
                                          displacedCol[static_cast<std::size_t>(k)])) {
                RollbackPlacements(saved);
                return;
            }
        if (!CheckSeatRules(*this) || !seat_primitives::Place(*session, slot, entry, r, c)) {
            RollbackPlacements(saved);
            return;
        }
        TSeatLockGuard lock(*session, entry);
        done = false;
        for (int k = 1; k <= displacedCount; ++k) {
            const int filter = (k == displacedCount && PlacementDepth == DepthLimit) ? 0 : slot;
            Attempt(exam, displacedEntry[static_cast<std::size_t>(k)], filter);
            if (!done) {
                lock.Release();
                RollbackPlacements(saved);
                return;
            }
        }
    } catch (...) {
        // Whatever broke off the repair, the map goes back to how it was.
        RollbackPlacements(saved);
        throw;
    }
    done = true;
}
