#pragma once
// How a printer that does not take jobs now is told to the user. CUPS keeps one
// text with a printer's state ("printer-state-message"), and two kinds of
// author write it:
// - an administrator, refusing or stopping the printer with a reason
//   ("cupsreject -r", "cupsdisable -r"); without one CUPS writes its own
//   "Rejecting Jobs" or "Paused";
// - the printing system itself, when a device fails: CUPS copies the backend's
//   last words ("The printer is not responding.") to the printer, and to the
//   job that was being sent ("job-printer-state-message"), and with the
//   "stop-printer" error policy stops the printer, exactly as "cupsdisable"
//   does (state "stopped", reason "paused").
// The state alone cannot tell them apart, so the text is weighed: a text that
// a job of the printer also carries, or one of CUPS's own texts, or one beside
// a condition of the device ("offline-report", "media-jam-error", ...) is the
// printing system's, which the user is told in the program's own Turkish words
// (the text goes to the log); any other is an administrator's reason and is
// shown as written.

#include <QString>
#include <QStringList>

// A printer's state as CUPS gives it.
struct TPrinterStateFacts {
    bool Accepting = true;   // printer-is-accepting-jobs
    bool Stopped = false;    // printer-state is "stopped"
    QStringList Reasons;     // printer-state-reasons keywords
    QString Message;         // printer-state-message
    QStringList JobMessages; // job-printer-state-message of the printer's jobs not yet done
};

// Who wrote the state, and so what the user is told of it.
enum class TPrinterStateCause {
    NoReason,      // refused or stopped without a reason
    Administrator, // a reason an administrator gave: shown as written
    Unreachable,   // the printing system cannot reach the device (switched off, cable, network)
    DeviceError,   // the printing system stopped the printer after an error of the device
};

TPrinterStateCause PrinterStateCause(const TPrinterStateFacts& facts);

// Why the printer named shown would not print a job now, in Turkish; empty when
// it accepts jobs and is not stopped.
QString PrinterRefusalText(const QString& shown, const TPrinterStateFacts& facts);
