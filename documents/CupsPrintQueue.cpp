#include "CupsPrintQueue.h"

#include <cups/cups.h>

#include <QByteArray>
#include <QStringList>

#include <memory>

#include "LogWriter.h"

namespace {

struct TIppDelete {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using TIpp = std::unique_ptr<ipp_t, TIppDelete>;

// What the printing system says of a printer, as it says it.
struct TPrinterState {
    QString Name; // the printer asked, the default one's name when none was given
    bool Known = false;
    bool Accepting = true;
    bool Stopped = false;
    QString Message; // printer-state-message
    QString Reasons; // printer-state-reasons
};

QString DestOption(const cups_dest_t& dest, const char* name)
{
    const char* value = cupsGetOption(name, dest.num_options, dest.options);
    return value != nullptr ? QString::fromUtf8(value) : QString();
}

// The text the printer's state carries ("printer-state-message"), which CUPS
// keeps with the queue but does not list among a destination's options.
QString StateMessage(const QByteArray& queue)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                     queue.constData());
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-state-message");
    const TIpp response(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
    if (!response) return {};
    ipp_attribute_t* a = ippFindAttribute(response.get(), "printer-state-message", IPP_TAG_TEXT);
    return a != nullptr ? QString::fromUtf8(ippGetString(a, 0, nullptr)).trimmed() : QString();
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
    state.Accepting =
        DestOption(*dest, "printer-is-accepting-jobs").compare(QStringLiteral("false"), Qt::CaseInsensitive) != 0;
    state.Stopped = DestOption(*dest, "printer-state") == QStringLiteral("5");
    state.Reasons = DestOption(*dest, "printer-state-reasons");
    const QByteArray queue(dest->name);
    cupsFreeDests(1, dest);
    if (!state.Accepting || state.Stopped) state.Message = StateMessage(queue);
    return state;
}

// The reason a person gave when refusing or stopping the printer ("cupsreject
// -r", "cupsdisable -r"); the printing system's own words for the state are no reason.
QString AdministratorsReason(const TPrinterState& state)
{
    static const QStringList systemWords{QStringLiteral("Rejecting Jobs"), QStringLiteral("Paused"),
                                         QStringLiteral("Stopped")};
    QString message = state.Message;
    if (message.endsWith(QLatin1Char('.'))) message.chop(1);
    if (message.isEmpty() || systemWords.contains(message, Qt::CaseInsensitive)) return {};
    return QStringLiteral(" Gerekçe: \"%1\".").arg(state.Message);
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
    if (state.Accepting && !state.Stopped) return {};
    // The printing system's own words go to the log; the message says it in Turkish.
    Log("Refusal", printer,
        QStringLiteral("printer-is-accepting-jobs=%1 printer-state=%2 printer-state-reasons=%3 "
                       "printer-state-message=%4")
            .arg(state.Accepting ? QStringLiteral("true") : QStringLiteral("false"),
                 state.Stopped ? QStringLiteral("stopped") : QStringLiteral("idle/processing"), state.Reasons,
                 state.Message));
    if (!state.Accepting)
        return QStringLiteral("\"%1\" yazıcısı iş kabul etmiyor.%2").arg(shown, AdministratorsReason(state));
    return QStringLiteral("\"%1\" yazıcısı durdurulmuş; gönderilen işler yazdırılmaz.%2")
        .arg(shown, AdministratorsReason(state));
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
