#pragma once
// Runs a program in a child process and waits for it: an argument list (never
// through a shell), input and output on /dev/null, a process group of its own
// so that a run over its time limit, or a cancelled one, ends with everything
// it started, and a death signal, so that the child ends with the program
// however the program ends (killed included) instead of working on for nobody.
// A child that has no business on the network (LibreOffice converting a
// document) is started without any (TChildSetup). This class waits on the
// calling thread; window code hands the Qt-free code a runner that keeps its
// event loop going while it waits (EventLoopRunner.h), so the window stays
// live and "İptal" can act.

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

// What a child is started with beyond its arguments.
struct TChildSetup {
    // No network at all: the child runs in a network namespace of its own
    // (loopback only, not even brought up), where the system allows one.
    bool WithoutNetwork = false;
    // "NAME=value" set for the child over the program's own environment.
    std::vector<std::string> Environment;
};

class TChildRunner {
public:
    TChildRunner() = default;
    virtual ~TChildRunner() = default;
    TChildRunner(const TChildRunner&) = delete;
    TChildRunner& operator=(const TChildRunner&) = delete;

    // Runs args[0] with the arguments and waits until it ends, the time limit
    // passes (the group is killed: TimedOut) or Cancel is called (Cancelled).
    TChildRun Run(const std::vector<std::string>& args, int timeLimitSeconds)
    {
        return Run(args, timeLimitSeconds, {});
    }
    virtual TChildRun Run(const std::vector<std::string>& args, int timeLimitSeconds, const TChildSetup& setup);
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

// What a child needs to leave the network (TChildSetup::WithoutNetwork),
// written before the fork: the maps of its user and group in the new namespace.
struct TNoNetwork {
    TNoNetwork();
    std::string UserMap;
    std::string GroupMap;
};

// For a child process between fork and exec (system calls only): moves it into
// a user and a network namespace of its own, its user and group mapped to
// themselves; the network namespace has only its loopback device, down. False
// when the system refuses (user namespaces switched off or restricted).
bool LeaveNetwork(const TNoNetwork& prepared) noexcept;

// Whether this system lets a child leave the network: tried once in a child of
// its own, and when it cannot, that is logged once and children then run with
// the network as before (the conversions' profile still follows no link).
bool CanLeaveNetwork();

// The environment of a child: the program's own with setup's variables set over it.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& variables);

// A program found on the PATH, or the empty text.
std::string FindProgram(const std::string& name);
