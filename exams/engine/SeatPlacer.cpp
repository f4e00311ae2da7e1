#include "SeatPlacer.h"

#include <algorithm>
#include <exception>

#include "SeatObj.h"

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
            session_.FlagChanged(slot_, session_.Exam().TB_[slot_ - 1].ST[row_ - 1][col_ - 1], saved_ != 0);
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

// Undoes a repair's operations when an exception leaves it half done.
class TRollbackOnThrow {
public:
    explicit TRollbackOnThrow(int saved) : saved_(saved), exceptions_(std::uncaught_exceptions()) {}
    ~TRollbackOnThrow()
    {
        if (std::uncaught_exceptions() > exceptions_) RollbackPlacements(saved_);
    }
    TRollbackOnThrow(const TRollbackOnThrow&) = delete;
    TRollbackOnThrow& operator=(const TRollbackOnThrow&) = delete;

private:
    int saved_;
    int exceptions_;
};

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
    const ClssType* cl = ClssList.ByNo(clss);
    level = cl != nullptr ? cl->level : 0;
    sex = session->EntrySex(entry);
    classId = session->Info(entry).Class;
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
    // Without a free usable seat the free pass cannot seat anyone here, and it
    // tests no rule on an occupied or unusable seat.
    if (pass == 0 && session->FreeUsable(slot) == 0) return;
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

void TSeatPlacer::TrySeat()
{
    const TableType& tb = record->TB_[slot - 1];
    if (tb.MV[row - 1][column - 1] == 0) return;
    if (tb.ST[row - 1][column - 1] == 0 && CheckSeatRules(*this)) {
        if (PlaceStudent(slot, entry, row, column)) done = true;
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
    auto record_ = [&](int rr, int cc) {
        ++displacedCount;
        const auto k = static_cast<std::size_t>(displacedCount);
        displacedSlot[k] = slot;
        displacedEntry[k] = tb.ST[rr - 1][cc - 1];
        displacedRow[k] = rr;
        displacedCol[k] = cc;
    };
    if (tb.ST[r - 1][c - 1] != 0) {
        record_(r, c);
        if (EntriesConflict(r, c)) return;
    }
    static constexpr int around[8][2] = {{0, -1}, {-1, -1}, {-1, 1}, {1, 1}, {1, -1}, {0, 1}, {-1, 0}, {1, 0}};
    for (const auto& d : around) {
        const int rr = r + d[0];
        const int cc = c + d[1];
        if (rr < 1 || rr > rows || cc < 1 || cc > cols) continue;
        if (tb.ST[rr - 1][cc - 1] != 0 && tb.MV[rr - 1][cc - 1] != 0 && EntriesConflict(rr, cc)) record_(rr, cc);
    }

    TRollbackOnThrow rollbackOnThrow(saved);
    for (int k = 1; k <= displacedCount; ++k)
        if (!UnplaceSeat(slot, displacedRow[static_cast<std::size_t>(k)], displacedCol[static_cast<std::size_t>(k)])) {
            RollbackPlacements(saved);
            return;
        }
    if (!CheckSeatRules(*this) || !PlaceStudent(slot, entry, r, c)) {
        RollbackPlacements(saved);
        return;
    }
    {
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
    }
    done = true;
}
