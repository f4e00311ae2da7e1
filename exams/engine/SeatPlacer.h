#pragma once
// One attempt to seat one unplaced entry of an exam: first on a free seat that
// passes the placement rules, trying the rooms from the least to the most
// occupied and each room row by row; then, when repair is allowed at this depth,
// by displacing the occupant of a seat and the neighbours that conflict, seating
// the entry there and seating every displaced entry again by a nested attempt.
// Whatever a failed repair changed is undone from the undo log.
//
// The whole attempt runs in the constructor; read `done` afterwards. Nested
// attempts live on the stack; the depth and the seat lock of a repair are held
// by scope guards, so they are restored on every path out.

#include <array>
#include <memory>

#include "DataTypes.h"
#include "EngineState.h"
#include "SeatSession.h"

class TVirtualSlot;

class TSeatPlacer {
public:
    // Runs the attempt. A top-level attempt (PlacementDepth 0 before) starts
    // the undo log afresh, opens a seating session when none is open for the
    // exam, and sorts the rooms by occupancy. An attempt for an absent exam, an
    // exam without room slots, an entry outside the exam or a placed entry
    // fails at once.
    TSeatPlacer(int exam, int entry, int roomFilter);
    ~TSeatPlacer() = default;
    TSeatPlacer(const TSeatPlacer&) = delete;
    TSeatPlacer& operator=(const TSeatPlacer&) = delete;

    // A nested attempt for another entry; its result goes into `done`.
    void Attempt(int exam, int entry, int roomFilter);
    // The seats of the current slot, row by row.
    void TryRoomSeats();
    // The placement rules for the entry at the current seat of the current
    // slot, counted as one rule check (CheckSeatRules, Hexmoor.h).
    bool RulesAllow() const;
    // The current seat: take it when free and allowed, else repair (repair pass).
    void TrySeat();
    // Displace the seat's occupant and the conflicting neighbours, seat the
    // entry, seat the displaced again; roll back when any of them fails.
    void RepairSeat();
    // The occupant of (row, col) of the current slot is in the entry's class, or
    // in a class of the entry's level writing the entry's lesson.
    bool EntriesConflict(int row, int col) const;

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
    int displacedCount = 0;
    // Meaningful at 1..displacedCount only; left unset, as attempts are many.
    std::array<int, 21> displacedSlot;
    std::array<int, 21> displacedEntry;
    std::array<int, 21> displacedRow;
    std::array<int, 21> displacedCol;
    int pass = 0;       // 0 free seats only, 1 repair pass
    int roomFilter = 0; // 0 any slot, else the only slot to try
    int quota = 0;
    Int32 sex = 0;      // sex key of the student (TSeatSession::SexKey)
    Int32 classId = -1; // the entry's class and (level, lesson) group in the session
    Int32 groupId = -1;

    // The exam record and its session while the attempt runs.
    ExamType* record = nullptr;
    TSeatSession* session = nullptr;

private:
    // The first free seat of a slot that passes the rules for an entry of
    // this class, group, sex and quota, counting the rule checks; on the map,
    // or on a slot as a repair would leave it.
    bool FindFreeSeat(int inSlot, int cls, int grp, Int32 entrySex, int entryQuota, int& r, int& c) const;
    bool FindVirtualSeat(const TVirtualSlot& v, int cls, int grp, Int32 entrySex, int entryQuota, int& r, int& c) const;
    // The rules for this attempt's entry at (r, c) of the slot as a repair would leave it.
    bool VirtualSeatAllows(const TVirtualSlot& v, int r, int c) const;
    // What a nested free-seat-only attempt for a displaced entry would do,
    // counted as it would count, without seating it: true with the seat found.
    bool FreeAttemptFinds(const TVirtualSlot& v, int displaced, int filter, int& toSlot, int& r, int& c) const;
    // The same through every room in the room order, the rooms other than the
    // repaired one answered as a whole from the memo.
    bool FreeAttemptFindsInOrder(const TVirtualSlot& v, const TSeatSession::TEntryInfo& inf, Int32 entrySex,
                                 int entryQuota, int& toSlot, int& r, int& c) const;
    // A room other than the repaired one, from the memo or searched and kept there.
    bool OtherRoomFinds(int inSlot, const TSeatSession::TEntryInfo& inf, Int32 entrySex, int entryQuota, int& r,
                        int& c) const;
    // The order answer of the kind leaving out the repaired room, made when none holds.
    const TFreeSeatMemo::TOrderAnswer& OtherRoomsAnswer(int excluded, const TSeatSession::TEntryInfo& inf,
                                                        Int32 entrySex, int entryQuota) const;

    // PlacementDepth + 1 for the lifetime of the attempt.
    struct TDepthGuard {
        TDepthGuard() { ++PlacementDepth; }
        ~TDepthGuard() { --PlacementDepth; }
        TDepthGuard(const TDepthGuard&) = delete;
        TDepthGuard& operator=(const TDepthGuard&) = delete;
    };

    void Init(int exam, int entry, int roomFilter);

    TDepthGuard depth_;
    std::unique_ptr<TSeatSession> ownSession_;
};
