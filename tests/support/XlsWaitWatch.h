#pragma once
// Watches the pointer while a window makes an ".xls" through the stand-in
// LibreOffice (FakeLibreOffice, held at its gate). A zero timer ticks each time
// the export lets events through (while it writes the sheets, and while it waits
// for the conversion); each tick notes whether the export runs, whether the
// stand-in has started and whether the busy cursor is up. Once the stand-in has
// been seen waiting for a few ticks it is let go. Nothing depends on time: the
// test counts ticks.

#include <QApplication>
#include <QCursor>
#include <QTimer>

#include <functional>

#include "FakeLibreOffice.h"

class TXlsWaitWatch {
public:
    TXlsWaitWatch(FakeLibreOffice& office, std::function<bool()> exporting)
        : office_(office), exporting_(std::move(exporting))
    {
        poll_.setInterval(0);
        QObject::connect(&poll_, &QTimer::timeout, &poll_, [this] { Tick(); });
        poll_.start();
    }

    int TicksExporting = 0;  // ticks while the export ran
    int BusyExporting = 0;   // of those, with the busy cursor up
    int TicksConverting = 0; // ticks while the stand-in LibreOffice was held
    int BusyConverting = 0;  // of those, with the busy cursor up

    static bool BusyCursorUp()
    {
        const QCursor* c = QApplication::overrideCursor();
        return c != nullptr && c->shape() == Qt::WaitCursor;
    }

private:
    void Tick()
    {
        if (!exporting_()) return;
        ++TicksExporting;
        BusyExporting += BusyCursorUp() ? 1 : 0;
        if (office_.Starts().empty()) return;
        ++TicksConverting;
        BusyConverting += BusyCursorUp() ? 1 : 0;
        if (TicksConverting == 3) {
            poll_.stop();
            office_.OpenGateWaiting();
        }
    }

    FakeLibreOffice& office_;
    std::function<bool()> exporting_;
    QTimer poll_;
};
