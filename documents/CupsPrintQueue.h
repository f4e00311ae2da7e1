#pragma once
// The print queues of CUPS, the printing system Qt prints through.

#include "PrintQueue.h"

class TCupsPrintQueue : public TPrintQueue {
public:
    QString Refusal(const QString& printer) override;
    // Qt submits the job through CUPS on this thread; the status of that last
    // request tells whether the queue accepted it.
    QString JobRefusal(const QString& printer) override;
    // The jobs of the run are those with a higher number than every job the
    // printing system knows when the run begins.
    void BeginRun(const QString& printer) override;
    QString Waiting(const QString& printer) override;

private:
    int lastJobBefore_ = 0;
};
