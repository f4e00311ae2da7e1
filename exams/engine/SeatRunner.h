#pragma once
// The automatic seating runs of the workbench: the staged run of the "Otomat"
// button, the walk of "Kalanları Programı Bozmadan Yerleştir", and seating one
// double-clicked entry. They decide which entry to try next, raise the repair
// depth level by level, skip a class for the rest of a level once one of its
// entries failed, repeat sweeps, relax the pair-seating rules in stages, and
// honour the stop request and the time limit.
//
// The window plugs in through TSeatRunHost; everything else is the engine's
// state (Hexmoor.h) and the global lists.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Hexmoor.h"
#include "SeatRunHost.h"

class TSeatSession;

// What a run did: it ran, or found nothing it could run on.
enum class TRunResult {
    Ran,
    NoExam,    // ExamNo names no exam
    NoEntries, // the exam has no entries
    NoRooms,   // the exam has entries but no room slot
};

class TSeatRunner {
public:
    // Timer ticks after which the passes of a stage give up (about five minutes).
    static constexpr int TickLimit = 300;

    explicit TSeatRunner(TSeatRunHost& host) : host_(host) {}
    TSeatRunner(const TSeatRunner&) = delete;
    TSeatRunner& operator=(const TSeatRunner&) = delete;

    int ExamNo = 0;   // the exam selected in the workbench
    int lnk_max = 0;  // last depth level of AutoPlacePasses
    int TK = 0;       // timer ticks since the last reset
    bool rep = false; // result of the last attempt of PlaceOneStudent

    // "Otomat": mixes the entry order and seats every unplaced entry; in
    // automatic mode (AutoSettings) in five stages that relax the pair rules,
    // with the switches restored afterwards; otherwise depth levels 1..6 twice.
    TRunResult RunOtomat();
    // "Kalanları Programı Bozmadan Yerleştir": the unplaced entries in entry
    // order on free seats only, nobody already seated moves.
    TRunResult RunRemaining();
    // Double-click in the entry list: one unplaced entry at depth limit 3;
    // nothing for a placed entry.
    TRunResult PlaceEntry(int entry);
    // "Durdur".
    static void Stop() { StopKey = StopKeyEscape; }

    // The steps of the runs; each may also be called on its own.
    void RelaxedAutoPlace();
    void RunLockedPasses();
    void AutoPlacePasses();
    void PlaceOneStudent(int entry);
    void LockWorkbench();
    void UnlockWorkbench();

private:
    // Installs the message hook and opens the seating session for the length
    // of the outermost call; inner calls find them in place.
    class TRunScope {
    public:
        explicit TRunScope(TSeatRunner& run);
        ~TRunScope();
        TRunScope(const TRunScope&) = delete;
        TRunScope& operator=(const TRunScope&) = delete;

    private:
        TSeatRunner& run_;
        bool outer_;
        std::function<void()> savedHook_;
        std::unique_ptr<TSeatSession> session_;
    };

    TRunResult Check() const;
    void Stage(int stage);
    void ResetTicks();
    int ClassIdOf(int entry) const;

    TSeatRunHost& host_;
    TSeatSession* session_ = nullptr; // set while a TRunScope is open
    std::vector<std::uint8_t> skip_;  // skip marks by the session's class id
};
