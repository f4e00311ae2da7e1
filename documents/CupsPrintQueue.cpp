#include "CupsPrintQueue.h"

#include <cups/cups.h>

#include <QByteArray>
#include <QStringList>

#include <memory>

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

// The words that the jobs of the queue not yet done carry from its device
// ("job-printer-state-message"): a failing backend leaves its text there too.
QStringList JobMessages(const QByteArray& queue)
{
    const QByteArray uri = PrinterUri(queue);
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "job-printer-state-message");
    const TIpp response(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
    QStringList messages;
    if (!response) return messages;
    for (ipp_attribute_t* a = ippFindAttribute(response.get(), "job-printer-state-message", IPP_TAG_TEXT); a != nullptr;
         a = ippFindNextAttribute(response.get(), "job-printer-state-message", IPP_TAG_TEXT))
        messages << QString::fromUtf8(ippGetString(a, 0, nullptr));
    return messages;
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
