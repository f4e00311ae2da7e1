#pragma once
// Runs a program in a child process and waits for it: an argument list (never
// through a shell), input and output on /dev/null, a process group of its own
// so that a run over its time limit, or a cancelled one, ends with everything
// it started, and a death signal, so that the child ends with the program
// however the program ends (killed included) instead of working on for nobody. This class waits on the calling thread; window code hands the
// Qt-free code a runner that keeps its event loop going while it waits
// (EventLoopRunner.h), so the window stays live and "İptal" can act.

#include <sys/types.h>

#include <atomic>
#include <string>
#include <vector>

// How a child program ended.
struct TChildRun {
    enum Outcome { Finished, NotStarted, TimedOut, Lost, Cancelled } Result = NotStarted;
    int ExitCode = -1; // when Finished: the exit status, -1 when ended by a signal
    bool Ok() const { return Result == Finished && ExitCode == 0; }
};

class TChildRunner {
public:
    TChildRunner() = default;
    virtual ~TChildRunner() = default;
    TChildRunner(const TChildRunner&) = delete;
    TChildRunner& operator=(const TChildRunner&) = delete;

    // Runs args[0] with the arguments and waits until it ends, the time limit
    // passes (the group is killed: TimedOut) or Cancel is called (Cancelled).
    virtual TChildRun Run(const std::vector<std::string>& args, int timeLimitSeconds);
    // Ends the child that Run is waiting for, with its group; safe from another thread.
    virtual void Cancel();

private:
    std::atomic<bool> cancel_{false};
};

// For a child process between fork and exec (system calls only): the child is
// killed (SIGKILL) when the thread that started it ends, the program's end
// included, however it ends. parent is getpid() of the starting process, taken
// before the fork: when it is gone already (the death signal came too late to
// be set), the child ends at once. The signal reaches only this child, so a
// program that leaves work to children of its own is run directly where it can
// be (see LibreOffice.h).
void EndWithParent(pid_t parent) noexcept;

// For a child process between fork and exec: a process group of its own (so its
// whole group can be stopped), ended with its parent (EndWithParent), and no
// signal blocked that the parent had blocked.
void BeginOwnChild(pid_t parent) noexcept;

// A program found on the PATH, or the empty text.
std::string FindProgram(const std::string& name);
