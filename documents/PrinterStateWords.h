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
// a job of the printer also carries, or one of CUPS's own texts, is the
// printing system's, which the user is told in the program's own Turkish words
// (the text goes to the log). So is a text beside a condition of the device
// ("offline-report", "media-jam-error", ...) unless the jobs carry other words
// of the device: then it was written after the device failed. Reports and
// warnings ("media-low-report", "toner-low-warning") say the device prints. Any
// other text is an administrator's reason and is shown as written.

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

// Whether the device of a printer that takes jobs cannot be reached now: under
// CUPS's usual error policy ("retry-job") such a printer is neither stopped nor
// refusing; its backend keeps retrying, says why in the printer's and the job's
// text, and may report "offline-report" or "timed-out". A device being
// connected to ("connecting-to-device", "Connecting to printer") is not enough:
// every job begins so.
bool DeviceCannotBeReached(const TPrinterStateFacts& facts);

// The run's sent jobs waiting for the printer named shown, which cannot be
// reached, with the jobs that waited in its queue before them, in Turkish;
// empty when none of the run's jobs waits.
QString WaitingJobsText(const QString& shown, int sent, int before);
