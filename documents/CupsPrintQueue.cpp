#include "CupsPrintQueue.h"

#include <cups/cups.h>

#include <QByteArray>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "LogWriter.h"
#include "PrinterStateWords.h"

namespace {

struct TIppDelete {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using TIpp = std::unique_ptr<ipp_t, TIppDelete>;

// What the printing system says of a printer, as it says it.
struct TPrinterState {
    QString Name; // the printer asked, the default one's name when none was given
    bool Known = false;
    TPrinterStateFacts Facts;
};

QString DestOption(const cups_dest_t& dest, const char* name)
{
    const char* value = cupsGetOption(name, dest.num_options, dest.options);
    return value != nullptr ? QString::fromUtf8(value) : QString();
}

QByteArray PrinterUri(const QByteArray& queue)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                     queue.constData());
    return QByteArray(uri);
}

// The text the printer's state carries ("printer-state-message"), which CUPS
// keeps with the queue but does not list among a destination's options.
QString StateMessage(const QByteArray& queue)
{
    const QByteArray uri = PrinterUri(queue);
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-state-message");
    const TIpp response(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
    if (!response) return {};
    ipp_attribute_t* a = ippFindAttribute(response.get(), "printer-state-message", IPP_TAG_TEXT);
    return a != nullptr ? QString::fromUtf8(ippGetString(a, 0, nullptr)).trimmed() : QString();
}

// A job of a queue not yet done: its number and the words it carries from the
// device ("job-printer-state-message"; a failing backend leaves its text there too).
struct TWaitingJob {
    int Id = 0;
    QString Message;
};

std::vector<TWaitingJob> WaitingJobs(const QByteArray& queue)
{
    const QByteArray uri = PrinterUri(queue);
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
    static const char* const wanted[] = {"job-id", "job-printer-state-message"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
    const TIpp response(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
    std::vector<TWaitingJob> jobs;
    if (!response) return jobs;
    // The jobs follow one another, each a group of its own.
    TWaitingJob job;
    const auto close = [&] {
        if (job.Id > 0) jobs.push_back(job);
        job = TWaitingJob();
    };
    for (ipp_attribute_t* a = ippFirstAttribute(response.get()); a != nullptr; a = ippNextAttribute(response.get())) {
        const char* name = ippGetName(a);
        if (name == nullptr || ippGetGroupTag(a) != IPP_TAG_JOB) {
            close();
            continue;
        }
        if (std::strcmp(name, "job-id") == 0 && ippGetValueTag(a) == IPP_TAG_INTEGER)
            job.Id = ippGetInteger(a, 0);
        else if (std::strcmp(name, "job-printer-state-message") == 0)
            job.Message = QString::fromUtf8(ippGetString(a, 0, nullptr));
    }
    close();
    return jobs;
}

QStringList JobMessages(const QByteArray& queue)
{
    QStringList messages;
    for (const TWaitingJob& job : WaitingJobs(queue))
        if (!job.Message.isEmpty()) messages << job.Message;
    return messages;
}

// The highest job number the printing system knows, of any queue, done or not.
int LastJobId()
{
    cups_job_t* jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    int last = 0;
    for (int i = 0; i < n; ++i) last = std::max(last, jobs[i].id);
    cupsFreeJobs(n, jobs);
    return last;
}

TPrinterState AskPrinter(const QString& printer)
{
    TPrinterState state;
    const QByteArray name = printer.toUtf8();
    // Without a name: the default printer, as a print job without a name goes to it.
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.isEmpty() ? nullptr : name.constData(), nullptr);
    if (dest == nullptr) return state;
    state.Known = true;
    state.Name = QString::fromUtf8(dest->name);
    TPrinterStateFacts& facts = state.Facts;
    facts.Accepting =
        DestOption(*dest, "printer-is-accepting-jobs").compare(QStringLiteral("false"), Qt::CaseInsensitive) != 0;
    facts.Stopped = DestOption(*dest, "printer-state") == QStringLiteral("5");
    facts.Reasons = DestOption(*dest, "printer-state-reasons").split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QByteArray queue(dest->name);
    cupsFreeDests(1, dest);
    if (!facts.Accepting || facts.Stopped) {
        facts.Message = StateMessage(queue);
        if (!facts.Message.isEmpty()) facts.JobMessages = JobMessages(queue);
    }
    return state;
}

void Log(const char* method, const QString& printer, const QString& text)
{
    WriteLog("TCupsPrintQueue", method, QStringLiteral("\"%1\": %2").arg(printer, text).toStdString());
}

} // namespace

QString TCupsPrintQueue::Refusal(const QString& printer)
{
    const TPrinterState state = AskPrinter(printer);
    const QString shown = !state.Name.isEmpty() ? state.Name : printer;
    if (!state.Known) {
        Log("Refusal", printer, QString::fromUtf8(cupsLastErrorString() != nullptr ? cupsLastErrorString() : ""));
        return QStringLiteral("\"%1\" yazıcısı bulunamadı.").arg(shown);
    }
    const TPrinterStateFacts& facts = state.Facts;
    if (facts.Accepting && !facts.Stopped) return {};
    // The printing system's own words go to the log; the message says it in Turkish.
    Log("Refusal", printer,
        QStringLiteral("printer-is-accepting-jobs=%1 printer-state=%2 printer-state-reasons=%3 "
                       "printer-state-message=%4 job-printer-state-message=%5")
            .arg(facts.Accepting ? QStringLiteral("true") : QStringLiteral("false"),
                 facts.Stopped ? QStringLiteral("stopped") : QStringLiteral("idle/processing"),
                 facts.Reasons.join(QLatin1Char(',')), facts.Message, facts.JobMessages.join(QStringLiteral(" | "))));
    return PrinterRefusalText(shown, facts);
}

QString TCupsPrintQueue::JobRefusal(const QString& printer)
{
    if (cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE) return {};
    Log("JobRefusal", printer, QString::fromUtf8(cupsLastErrorString() != nullptr ? cupsLastErrorString() : "?"));
    const QString shown = printer.isEmpty() ? QStringLiteral("varsayılan") : printer;
    // Why, as far as the printer's state tells it.
    const QString why = TCupsPrintQueue::Refusal(printer);
    return QStringLiteral("\"%1\" yazıcısı işi kabul etmedi.").arg(shown) +
           (why.isEmpty() ? QString() : QLatin1Char(' ') + why);
}

void TCupsPrintQueue::BeginRun(const QString&) { lastJobBefore_ = LastJobId(); }

QString TCupsPrintQueue::Waiting(const QString& printer)
{
    TPrinterState state = AskPrinter(printer);
    if (!state.Known) return {};
    const QByteArray queue = state.Name.toUtf8();
    int sent = 0, before = 0;
    TPrinterStateFacts& facts = state.Facts;
    facts.JobMessages.clear();
    for (const TWaitingJob& job : WaitingJobs(queue)) {
        ++(job.Id > lastJobBefore_ ? sent : before);
        if (!job.Message.isEmpty()) facts.JobMessages << job.Message;
    }
    if (sent == 0) return {};
    if (facts.Message.isEmpty()) facts.Message = StateMessage(queue);
    if (!DeviceCannotBeReached(facts)) return {};
    Log("Waiting", printer,
        QStringLiteral("%1 job(s) of the run waiting, %2 before them; printer-state-reasons=%3 "
                       "printer-state-message=%4 job-printer-state-message=%5")
            .arg(sent)
            .arg(before)
            .arg(facts.Reasons.join(QLatin1Char(',')), facts.Message, facts.JobMessages.join(QStringLiteral(" | "))));
    return WaitingJobsText(state.Name, sent, before);
}
