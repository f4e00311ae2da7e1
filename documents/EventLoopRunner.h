#pragma once
// The child-process runner of the windows: the program (LibreOffice, "lp")
// runs in a QProcess while a local event loop keeps the window live: its
// progress moves, it repaints, and a click on a disabled button is dropped
// instead of waiting in the queue. Cancel ("İptal") kills the child with
// everything it started at once. One run at a time: a run asked for while one
// is waiting is refused (NotStarted).

#include <sys/types.h>

#include "ChildRunner.h"

class QEventLoop;

class TEventLoopRunner : public TChildRunner {
public:
    using TChildRunner::Run;
    TChildRun Run(const std::vector<std::string>& args, int timeLimitSeconds, const TChildSetup& setup) override;
    void Cancel() override;
    bool Running() const { return pid_ > 0; }

private:
    void KillGroup();

    pid_t pid_ = 0;
    bool cancelled_ = false;
};
