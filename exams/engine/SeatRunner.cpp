/*
 * Drives the automatic seating runs over the engine's global state. Each public run checks the
 * exam, opens a TRunScope, sets depth and repair and locks the workbench. It then calls down
 * through RelaxedAutoPlace, Stage, RunLockedPasses and AutoPlacePasses to PlaceOneStudent, which
 * makes one TSeatPlacer attempt. Nested scopes share the outermost one's session and message hook,
 * so the steps may also be called alone or from each other. StopKey, TK and rep are read and reset
 * throughout, and a stop request ends the loops after the current entry.
 */
#include "SeatRunner.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "GenObj.h"
#include "OptionRec.h"
#include "SeatPlacer.h"
#include "SeatSession.h"

namespace {

// Puts the whole options record back when the staged run ends, however it ends.
class TOptionRestore {
public:
    // Copies the whole options record here and writes it back in the destructor, so the switches
    // that Stage writes are undone even when a stage throws.
    TOptionRestore() : saved_(OptionRec) {}
    ~TOptionRestore() { OptionRec = saved_; }
    TOptionRestore(const TOptionRestore&) = delete;
    TOptionRestore& operator=(const TOptionRestore&) = delete;

private:
    TOptionRec saved_;
};

// The five pair switches of each stage: front/back, mate, across, mate diagonal, across diagonal.
constexpr std::uint8_t StageSwitches[5][5] = {
    {0, 0, 0, 0, 0}, {0, 0, 0, 1, 0}, {1, 0, 0, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}};

} // namespace

// Only a scope built while no session is open is the outer one; the others do nothing in either
// constructor or destructor.
TSeatRunner::TRunScope::TRunScope(TSeatRunner& run) : run_(run), outer_(run.session_ == nullptr)
{
    if (!outer_) return;
    savedHook_ = ProcessMessagesHook;
    session_ = std::make_unique<TSeatSession>(run.ExamNo);
    run_.session_ = session_.get();
    // One clear skip mark per class, sized by the session's class count.
    run_.skip_.assign(static_cast<std::size_t>(session_->ClassCount()), 0);
    TSeatRunHost* host = &run.host_;
    // While the scope is open, messages go through the host's ProcessMessages; the previous hook
    // is kept for the destructor.
    ProcessMessagesHook = [host] { host->ProcessMessages(); };
}

TSeatRunner::TRunScope::~TRunScope()
{
    if (!outer_) return;
    // The session itself is released when the session_ member is destroyed after this body.
    ProcessMessagesHook = savedHook_;
    run_.session_ = nullptr;
}

TRunResult TSeatRunner::Check() const
{
    // The tests run in order, so an exam with neither entries nor rooms reports NoEntries.
    const ExamType* e = ExamList.ByNo(ExamNo);
    if (e == nullptr) return TRunResult::NoExam;
    if (e->EntryCount() == 0) return TRunResult::NoEntries;
    if (e->SlotCount() == 0) return TRunResult::NoRooms;
    return TRunResult::Ran;
}

int TSeatRunner::ClassIdOf(int entry) const
{
    if (entry < 1 || entry > session_->Exam().EntryCount())
        throw std::out_of_range("entry " + std::to_string(entry) + " is outside the exam");
    return session_->Info(entry).Class;
}

void TSeatRunner::ResetTicks()
{
    host_.TakeTicks(); // ticks counted so far are dropped with the reset
    TK = 0;
}

void TSeatRunner::LockWorkbench()
{
    // A stop request left from an earlier run is cleared before the controls are locked.
    StopKey = 0;
    host_.LockWorkbench();
}

void TSeatRunner::UnlockWorkbench() { host_.UnlockWorkbench(); }

TRunResult TSeatRunner::RunOtomat()
{
    const TRunResult result = Check();
    if (result != TRunResult::Ran) return result;
    TRunScope scope(*this);
    // TTicking stops the timer however this branch is left; with lnk_max 3, every pass of the
    // stages runs depth levels 1..3.
    if (SwitchOn(OptionRec.AutoSettings)) {
        struct TTicking {
            explicit TTicking(TSeatRunHost& h) : host(h) { host.StartTicks(); }
            ~TTicking() { host.StopTicks(); }
            TSeatRunHost& host;
        } ticking(host_);
        StopKey = 0;
        lnk_max = 3;
        MelangeShuffle(MelangeOrder, ExamNo, host_);
        RelaxedAutoPlace();
    } else {
        // Manual mode: ticks start from zero, levels 1..6 with repair, and TUnlock unlocks the
        // workbench however AutoPlacePasses ends.
        ResetTicks();
        lnk_max = 6;
        RepairEnabled = true;
        MelangeShuffle(MelangeOrder, ExamNo, host_);
        LockWorkbench();
        struct TUnlock {
            ~TUnlock() { run.UnlockWorkbench(); }
            TSeatRunner& run;
        } unlock{*this};
        AutoPlacePasses();
        // A second series from depth level 1, unless the first was stopped.
        if (StopKey != StopKeyEscape) AutoPlacePasses();
    }
    return TRunResult::Ran;
}

TRunResult TSeatRunner::RunRemaining()
{
    const TRunResult result = Check();
    if (result != TRunResult::Ran) return result;
    TRunScope scope(*this);
    // Without repair, each open entry gets one attempt at depth limit 1, in entry order.
    RepairEnabled = false;
    lnk_max = 2;
    LockWorkbench();
    struct TUnlock {
        ~TUnlock() { run.UnlockWorkbench(); }
        TSeatRunner& run;
    } unlock{*this};
    DepthLimit = 1;
    // The walk is skipped when every entry is seated.
    if (GenObj.OpenEntryCount(ExamNo) > 0) {
        const ExamType& ex = session_->Exam();
        const int n = ex.EntryCount();
        for (int i = 1; i <= n; ++i)
            if (!ex.PT(i)) {
                PlaceOneStudent(i);
                if (StopKey == StopKeyEscape) break;
            }
    }
    return TRunResult::Ran;
}

TRunResult TSeatRunner::PlaceEntry(int entry)
{
    const TRunResult result = Check();
    if (result != TRunResult::Ran) return result;
    const ExamType& ex = *ExamList.ByNo(ExamNo);
    // A bad or already placed entry is still reported as Ran, before any session is opened.
    if (entry < 1 || entry > ex.EntryCount() || ex.PT(entry)) return TRunResult::Ran;
    TRunScope scope(*this);
    DepthLimit = 3;
    LockWorkbench();
    struct TUnlock {
        ~TUnlock() { run.UnlockWorkbench(); }
        TSeatRunner& run;
    } unlock{*this};
    PlaceOneStudent(entry);
    return TRunResult::Ran;
}

void TSeatRunner::RelaxedAutoPlace()
{
    if (Check() != TRunResult::Ran) return;
    TRunScope scope(*this);
    // Declared after the scope, so the options are restored before the session closes.
    TOptionRestore restore;
    ResetTicks();
    Stage(1);
    // The tick count runs on from stage 1 into stage 2.
    if (StopKey == 0) Stage(2);
    // From stage 3 on, each stage gets a fresh tick count; any stop request ends the remaining
    // stages.
    ResetTicks();
    if (StopKey == 0) Stage(3);
    ResetTicks();
    if (StopKey == 0) Stage(4);
    ResetTicks();
    if (StopKey == 0) Stage(5);
}

void TSeatRunner::Stage(int stage)
{
    // Once every entry is seated nothing happens, and the switches are left as they are.
    if (GenObj.OpenEntryCount(ExamNo) <= 0) return;
    // stage is 1..5; rows 4 and 5 are equal, and stage 5 differs only by also clearing
    // SeparateClasses.
    const auto& sw = StageSwitches[stage - 1];
    OptionRec.AllowPairFrontBack = sw[0];
    OptionRec.AllowPairMate = sw[1];
    OptionRec.AllowPairAcross = sw[2];
    OptionRec.AllowPairMateDiagonal = sw[3];
    OptionRec.AllowPairAcrossDiagonal = sw[4];
    if (stage == 5) OptionRec.SeparateClasses = 0;
    if (stage == 1) {
        RepairEnabled = true;
        RunLockedPasses();
        return;
    }
    // Later stages try first without repair, then, unless stopped, with it.
    RepairEnabled = false;
    RunLockedPasses();
    if (StopKey < 1) {
        RepairEnabled = true;
        RunLockedPasses();
    }
}

void TSeatRunner::RunLockedPasses()
{
    LockWorkbench();
    struct TUnlock {
        ~TUnlock() { run.UnlockWorkbench(); }
        TSeatRunner& run;
    } unlock{*this};
    AutoPlacePasses();
}

void TSeatRunner::AutoPlacePasses()
{
    if (Check() != TRunResult::Ran) return;
    TRunScope scope(*this);
    const ExamType& ex = session_->Exam();
    // Levels run 1..lnk_max; e.g. lnk_max 3 gives three levels, each starting with clear skip
    // marks.
    DepthLimit = 0;
    do {
        std::fill(skip_.begin(), skip_.end(), 0);
        ++DepthLimit;
        host_.DepthLevel(DepthLimit);
        do {
            // rep is set only by PlaceOneStudent, so a sweep that attempts nothing ends the level.
            rep = false;
            const int n = ex.EntryCount();
            for (int i = 1; i <= n; ++i) {
                const int e = MelangeOrder.Order[static_cast<std::size_t>(i)];
                if (e < 1 || e > n) continue; // an order left from another exam
                // A class that failed at this level is passed over until the next level clears the
                // marks.
                if (skip_[static_cast<std::size_t>(ClassIdOf(e))] != 0) continue;
                if (!ex.PT(e)) PlaceOneStudent(e);
                if (StopKey == StopKeyEscape) return;
                // Ticks are added after every entry, attempted or not; passing TickLimit resets TK
                // and ends all remaining levels.
                TK += host_.TakeTicks();
                if (TK > TickLimit) {
                    TK = 0;
                    return;
                }
            }
            // Again while the last attempt of the sweep succeeded.
        } while (rep);
    } while (DepthLimit < lnk_max);
}

void TSeatRunner::PlaceOneStudent(int entry)
{
    TRunScope scope(*this);
    // A stop request from before this attempt is dropped; only one made during it ends the
    // caller's loops.
    StopKey = 0;
    PlacementDepth = 0;
    rep = false;
    // The class counts as failing until this attempt succeeds.
    const auto c = static_cast<std::size_t>(ClassIdOf(entry));
    // Marked before trying, so a failure or a throw leaves the class skipped.
    skip_[c] = 1;
    host_.EntryTried(entry);
    bool done = false;
    {
        // Only the placer's construction happens here; its done member is read before the placer
        // is destroyed at the end of the block.
        TSeatPlacer attempt(ExamNo, entry, 0);
        done = attempt.done;
    }
    if (done) {
        // Success lets the sweep repeat and lifts the class's skip mark.
        rep = true;
        skip_[c] = 0;
        host_.EntryPlaced(entry);
    }
}
