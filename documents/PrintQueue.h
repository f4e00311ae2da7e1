#pragma once
// Whether a print queue takes the jobs sent to it. Qt hands a finished job to
// the printing system without saying whether it was accepted, so a print run
// asks the printing system itself: before each job whether the printer takes
// jobs at all, and after it whether the job was accepted. Tests put a stand-in
// in place of the printing system.

#include <QString>

class TPrintQueue {
public:
    virtual ~TPrintQueue() = default;
    // Why the printer would not print a job now (unknown, stopped, not accepting
    // jobs), in Turkish; empty when it takes jobs.
    virtual QString Refusal(const QString& printer) = 0;
    // Why the job just handed to the printer was not accepted, in Turkish; empty
    // when it was.
    virtual QString JobRefusal(const QString& printer) = 0;
    // Notes where the jobs of a run begin, before its first job is handed over.
    virtual void BeginRun(const QString& printer) { (void)printer; }
    // After the run's jobs were handed over: when the printer's device cannot be
    // reached and jobs of the run wait for it (a printing system that keeps
    // retrying neither stops nor refuses), says so in Turkish; empty otherwise.
    virtual QString Waiting(const QString& printer)
    {
        (void)printer;
        return {};
    }
};
