/*
 * Builds, for one exam, the per-entry lookups, per-room counts and one-bit-per-seat boards that
 * the seating engine reads, and holds them in a stack of active sessions. The constructor checks
 * that every seat names an entry. It then gives dense ids to classes, (level, lesson) groups and
 * (class, group, sex) kinds, counts the rooms through CountRooms and sizes the free-pass memo by
 * kinds and slots. CountRooms is the one full recount: Consistent reruns it and compares it with
 * the kept values, which the header's CellChanged and FlagChanged update cell by cell. The
 * destructor makes the session that was active before current again, so sessions must close in the
 * reverse order of opening.
 */
#include "SeatSession.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "SeatObj.h"

// Null until a session opens; each constructor pushes onto this chain through previous_ and each
// destructor pops.
TSeatSession* TSeatSession::active_ = nullptr;

// 256 lies outside the byte range 0..255, so a missing student or an empty sex text never equals a
// real sex byte; the byte goes through unsigned char, so a byte 0xC3 gives 195, not -61.
Int32 TSeatSession::SexKey(const StudentType* student)
{
    if (student == nullptr) return 256;
    const auto text = student->Sex.Bytes();
    return text.empty() ? 256 : static_cast<Int32>(static_cast<unsigned char>(text[0]));
}

// previous_ captures the session active before this one, which becomes active only at the end of
// the constructor.
TSeatSession::TSeatSession(int examNo) : previous_(active_), examNo_(examNo), exam_(ExamList.ByNo(examNo))
{
    // Checked before any use of exam_, which every later step dereferences.
    if (exam_ == nullptr) throw std::invalid_argument("exam " + std::to_string(examNo) + " is not in the list");
    ExamType& ex = *exam_;
    entries_ = ex.EntryCount();
    slots_ = ex.SlotCount();

    // A seat must name an entry of the exam before any count may rely on it.
    for (int s = 1; s <= slots_; ++s) {
        const TableType& tb = ex.TB_[s - 1];
        // Only 0 (an empty seat) through entries_ pass, the range info_ covers with its entries_ +
        // 1 elements; CountRooms indexes info_ by the seat's value.
        for (int r = 0; r < tb.Rows(); ++r)
            for (int c = 0; c < tb.Cols(); ++c)
                if (tb.ST[r][c] < 0 || tb.ST[r][c] > entries_)
                    throw std::out_of_range("exam " + std::to_string(examNo) + ": seat " + std::to_string(r + 1) + "," +
                                            std::to_string(c + 1) + " of room slot " + std::to_string(s) +
                                            " names no entry of the exam");
    }

    // Class No to dense class id, in the order the entries first meet each class.
    std::unordered_map<Int32, Int32> classIds;
    std::map<std::pair<Int32, Int32>, Int32> groupIds;
    std::vector<Int32> examClassByNo;
    std::map<std::tuple<Int32, Int32, Int32>, Int32> kindIds;
    // Index 0 stands for an empty seat and keeps every field at -1; entries without a student No
    // keep their Rule fields at -1 too.
    info_.assign(static_cast<std::size_t>(entries_) + 1, TEntryInfo{-1, -1, -1, -1, -1, -1});
    // Ids are 16-bit: at most 5000 entries give at most 5000 classes and groups.
    static_assert(MaxEntries <= 32767);
    // 256, the no-sex key, until an entry's student is looked up.
    sex_.assign(static_cast<std::size_t>(entries_) + 1, 256);
    for (int i = 1; i <= entries_; ++i) {
        // SN_ and LN_ are indexed from 0, entries from 1.
        const Int32 studentNo = ex.SN_[i - 1];
        const StudentType* st = StudentList.ByNo(studentNo);
        // A student missing from the list counts as class 0, and a missing class as level 0.
        const Int32 clssNo = st != nullptr ? st->Clss : 0;
        const ClssType* cl = ClssList.ByNo(clssNo);
        const Int32 levelNo = cl != nullptr ? cl->level : 0;
        // The next id is the count of classes so far, used only when the class is new: classes met
        // in the order 7, 3, 7 get ids 0, 1, 0, and classNo_, classLevel_ and examClass_ grow
        // together so one id indexes all three.
        auto [cit, newClass] = classIds.try_emplace(clssNo, static_cast<Int32>(classNo_.size()));
        if (newClass) {
            classNo_.push_back(clssNo);
            classLevel_.push_back(levelNo);
            examClass_.push_back(0);
        }
        // The class share counts the entries the room's count of the class
        // counts: every entry with a student No, one whose student is missing
        // from the student list as class 0. Counted otherwise, such entries
        // would meet a quota of class 0 already full in every room.
        if (studentNo > 0) ++examClass_[static_cast<std::size_t>(cit->second)];
        // The candidate id is groupIds.size() taken before the insert, so groups are numbered 0,
        // 1, 2 in the order they are first met.
        auto [git, newGroup] =
            groupIds.try_emplace(std::make_pair(levelNo, ex.LN_[i - 1]), static_cast<Int32>(groupIds.size()));
        TEntryInfo& inf = info_[static_cast<std::size_t>(i)];
        inf.Class = static_cast<std::int16_t>(cit->second);
        inf.Group = static_cast<std::int16_t>(git->second);
        sex_[static_cast<std::size_t>(i)] = SexKey(st);
        if (studentNo <= 0) ++mute_;
        // Only a student No above 0 gives the rule ids; with -1 left there, CountRooms and
        // CellChanged put the entry on the mute board instead of a class or group board.
        if (studentNo > 0) {
            inf.RuleClass = inf.Class;
            inf.RuleGroup = inf.Group;
            inf.RuleSex = static_cast<std::int16_t>(sex_[static_cast<std::size_t>(i)]);
        }
        // The free pass of an entry reads its class, group and sex whatever its student No.
        const Int32 kind = kindIds
                               .try_emplace(std::make_tuple(inf.Class, inf.Group, sex_[static_cast<std::size_t>(i)]),
                                            static_cast<Int32>(kindIds.size()))
                               .first->second;
        // Two entries of the same class, group and sex share a kind, even when only one of them
        // has a student No.
        inf.Kind = static_cast<std::int16_t>(kind);
    }
    groups_ = static_cast<int>(groupIds.size());
    // Integer division rounds down: 23 entries over 4 slots give a share of 5 each; with no slots
    // the share is 0 and nothing is divided.
    for (const Int32 n : examClass_) classShare_.push_back(slots_ > 0 ? n / slots_ : 0);
    int rows = 0;
    for (int s = 1; s <= slots_; ++s) rows = std::max(rows, ex.TB_[s - 1].Rows());
    // Room rows 1..rows plus a clear row 0 and row rows+1: a deepest room of 8 rows gives boards
    // of 10 words per slot.
    boardRows_ = rows + 2;
    kindStride_ = static_cast<std::size_t>(slots_) * static_cast<std::size_t>(boardRows_);
    // Group boards follow the class boards: with 4 classes, group 0 is kind 3 + 4 = 7.
    groupKind0_ = ClassKind0 + ClassCount();
    // Must follow the setting of info_, boardRows_, kindStride_ and groupKind0_, all of which the
    // recount reads.
    TCounts counts = CountRooms();
    occupied_ = counts.occupied;
    freeCount_ = counts.freeCount;
    slotClass_ = std::move(counts.slotClass);
    boards_ = std::move(counts.boards);
    // One memo row per kind of entry and one column per slot, sized from the kinds found above.
    memo_.Reset(static_cast<int>(kindIds.size()), slots_);
    // Set last, so a constructor that throws leaves the active session unchanged.
    active_ = this;
}

// Restores the session that was active when this one opened.
TSeatSession::~TSeatSession() { active_ = previous_; }

// Recounts occupancy, free usable seats, students per class and slot, and every board from the
// exam's seat tables alone, without the kept values.
TSeatSession::TCounts TSeatSession::CountRooms() const
{
    TCounts k;
    k.slotClass.assign(static_cast<std::size_t>(slots_) * classNo_.size(), 0);
    // The free, occupied and mute kinds, then one kind per class and one per group; the boards
    // start all zero, so row 0, the last row and the unused columns stay clear.
    const std::size_t kinds = ClassKind0 + classNo_.size() + static_cast<std::size_t>(groups_);
    k.boards.assign(kinds * static_cast<std::size_t>(slots_) * static_cast<std::size_t>(boardRows_), 0);
    // Sets column col's bit (col + 1) in word row of the slot's board of that kind.
    auto set = [&](int slot, int kind, int row, int col) { k.boards[BoardAt(slot, kind) + row] |= ColBit(col); };
    for (int s = 1; s <= slots_; ++s) {
        const TableType& tb = exam_->TB_[s - 1];
        // Rows and columns run from 1, so board row r matches room row r and row 0 is never set.
        for (int r = 1; r <= tb.Rows(); ++r)
            for (int c = 1; c <= tb.Cols(); ++c) {
                const Int32 o = tb.ST[r - 1][c - 1];
                // An empty seat counts as free only when its usable flag in MV is nonzero.
                if (o == 0) {
                    if (tb.MV[r - 1][c - 1] != 0) {
                        set(s, 0, r, c);
                        ++k.freeCount[static_cast<std::size_t>(s)];
                    }
                    continue;
                }
                // Every entry counts as occupied, whether or not it has a student No.
                ++k.occupied[static_cast<std::size_t>(s)];
                set(s, 1, r, c);
                const TEntryInfo& inf = info_[static_cast<std::size_t>(o)];
                if (inf.RuleClass >= 0) {
                    // slotClass is laid out by class, then slot: class id 2 in slot 3 of 5 slots
                    // is element 2 * 5 + 2 = 12.
                    ++k.slotClass[static_cast<std::size_t>(inf.RuleClass * slots_ + s - 1)];
                    set(s, ClassKind0 + inf.RuleClass, r, c);
                    set(s, groupKind0_ + inf.RuleGroup, r, c);
                } else {
                    set(s, 2, r, c); // mute
                }
            }
    }
    return k;
}

// Sorts from the kept occupied_ counts into SeatObj.RoomOrder, and tells the memo only when Sort
// returns true.
void TSeatSession::SortRooms() const
{
    // The exact exchange order: which of two equally full rooms comes first
    // decides every seat that follows.
    if (roomSort_.Sort(occupied_.data(), slots_, SeatObj.RoomOrder.data())) memo_.OrderChanged();
}

bool TSeatSession::Consistent() const
{
    // The same exam record with the same entry and slot counts is checked first, since the kept
    // arrays are sized by those counts.
    if (exam_ != ExamList.ByNo(examNo_) || exam_->EntryCount() != entries_ || exam_->SlotCount() != slots_)
        return false;
    const TCounts k = CountRooms();
    // Equal only when every kept count and every board word matches the fresh recount.
    return k.occupied == occupied_ && k.freeCount == freeCount_ && k.slotClass == slotClass_ && k.boards == boards_;
}
