#pragma once
// What the free pass found in one room for one kind of entry (its class, its
// (level, lesson) group and its sex), kept until that room changes. During a
// repair at the last depth the displaced entry of the last place looks through
// every room for a free seat, hundreds of millions of times in a hard run,
// while only the repaired room differs from one look to the next: the other
// rooms answer from here, counting the rule checks they counted the first time.
//
// The answer also depends on the placement switches and the depth limit (the
// class quota): the memo is told them before every use and forgets everything
// when they change.

#include <cstdint>
#include <vector>

class TFreeSeatMemo {
public:
    // What one search found: the seat (row 0 when none) and the rule checks it counted.
    struct TResult {
        std::int32_t ruleChecks;
        std::int16_t row;
        std::int16_t col;
    };

    // What the rooms other than one answer for a kind, visited in the room
    // order: the first position whose room has a seat, and the rule checks the
    // rooms before each position count.
    struct TOrderAnswer {
        std::uint64_t madeAt = 0;    // the clock when it was made
        std::uint64_t orderMade = 0; // the room order it was made for
        int excluded = 0;            // the room left out (the repaired one) and its position
        int excludedPos = 0;
        int foundPos = 0; // the room's position, or the room count + 1 when none has a seat
        int foundSlot = 0;
        TResult found{};
        std::vector<std::int64_t> checksBefore; // [1..foundPos]: the rooms before, the excluded one aside
    };

    // Room slots 1..slots, kinds 0..kinds - 1; forgets everything.
    void Reset(int kinds, int slots)
    {
        slots_ = slots;
        entries_.assign(static_cast<std::size_t>(kinds) * static_cast<std::size_t>(slots), TEntry{});
        stamps_.assign(static_cast<std::size_t>(slots) + 1, 0);
        orderAnswers_.assign(static_cast<std::size_t>(kinds), TOrderAnswer{});
        Forget();
    }

    // The room's seats, flags or counts changed.
    void SlotChanged(int slot)
    {
        stamps_[static_cast<std::size_t>(slot)] = ++clock_;
        if (slot != lastSlot_) {
            othersStamp_ = lastStamp_;
            lastSlot_ = slot;
        }
        lastStamp_ = clock_;
    }
    // The room order was sorted differently.
    void OrderChanged() { ++order_; }

    // Before a use: the switches (as a generation of the rule masks) and the depth limit.
    void Context(std::uint64_t rulesGeneration, int depthLimit)
    {
        if (rulesGeneration == rulesGeneration_ && depthLimit == depthLimit_) return;
        rulesGeneration_ = rulesGeneration;
        depthLimit_ = depthLimit;
        Forget();
    }

    // The kept answer for the kind in the room, or nullptr.
    const TResult* Find(int slot, int kind) const
    {
        const TEntry& e = entries_[Index(slot, kind)];
        return e.stamp == stamps_[static_cast<std::size_t>(slot)] ? &e.result : nullptr;
    }
    void Keep(int slot, int kind, const TResult& result)
    {
        entries_[Index(slot, kind)] = TEntry{stamps_[static_cast<std::size_t>(slot)], result};
    }

    // The kind's order answer leaving out `excluded`, when no other room has
    // changed since it was made; else nullptr.
    const TOrderAnswer* FindOrderAnswer(int kind, int excluded) const
    {
        const TOrderAnswer& a = orderAnswers_[static_cast<std::size_t>(kind)];
        const std::uint64_t othersChanged = excluded == lastSlot_ ? othersStamp_ : lastStamp_;
        if (a.madeAt == 0 || a.excluded != excluded || a.orderMade != order_ || othersChanged > a.madeAt)
            return nullptr;
        return &a;
    }
    // The kind's order answer to fill; it holds from now on.
    TOrderAnswer& MakeOrderAnswer(int kind, int excluded)
    {
        TOrderAnswer& a = orderAnswers_[static_cast<std::size_t>(kind)];
        a.madeAt = clock_;
        a.orderMade = order_;
        a.excluded = excluded;
        return a;
    }

private:
    struct TEntry {
        std::uint64_t stamp = 0; // the room's stamp when the answer was found; 0 never matches
        TResult result{};
    };

    std::size_t Index(int slot, int kind) const
    {
        return static_cast<std::size_t>(kind) * static_cast<std::size_t>(slots_) + static_cast<std::size_t>(slot - 1);
    }
    // New stamps for every room: no kept answer matches any more.
    void Forget()
    {
        for (auto& s : stamps_) s = ++clock_;
        lastSlot_ = 0;
        lastStamp_ = clock_;
        othersStamp_ = clock_;
    }

    int slots_ = 0;
    std::uint64_t clock_ = 0;
    std::uint64_t rulesGeneration_ = 0;
    int depthLimit_ = -1;
    std::vector<TEntry> entries_;
    std::vector<std::uint64_t> stamps_; // [1..slots]
    // The room changed last and its stamp, and the latest stamp of any other room.
    int lastSlot_ = 0;
    std::uint64_t lastStamp_ = 0;
    std::uint64_t othersStamp_ = 0;
    std::uint64_t order_ = 1;
    std::vector<TOrderAnswer> orderAnswers_; // per kind
};
