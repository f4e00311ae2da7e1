#include "CupsPrintQueue.h"

#include <cups/cups.h>

#include <QByteArray>

namespace {

QString Option(const cups_dest_t& dest, const char* name)
{
    const char* value = cupsGetOption(name, dest.num_options, dest.options);
    return value != nullptr ? QString::fromUtf8(value) : QString();
}

} // namespace

QString TCupsPrintQueue::Refusal(const QString& printer)
{
    const QByteArray name = printer.toUtf8();
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.isEmpty() ? nullptr : name.constData(), nullptr);
    if (dest == nullptr) return QStringLiteral("\"%1\" yazıcısı bulunamadı.").arg(printer);
    const QString accepting = Option(*dest, "printer-is-accepting-jobs");
    const QString state = Option(*dest, "printer-state");
    QString why = Option(*dest, "printer-state-message");
    cupsFreeDests(1, dest);
    why = why.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(why);
    if (accepting.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("\"%1\" yazıcısı iş kabul etmiyor%2.").arg(printer, why);
    if (state == QStringLiteral("5"))
        return QStringLiteral("\"%1\" yazıcısı durdurulmuş; gönderilen işler yazdırılmaz%2.").arg(printer, why);
    return {};
}

QString TCupsPrintQueue::JobRefusal(const QString& printer)
{
    if (cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE) return {};
    return QStringLiteral("\"%1\" yazıcısı işi kabul etmedi (%2).")
        .arg(printer, QString::fromUtf8(cupsLastErrorString() != nullptr ? cupsLastErrorString() : "?"));
}
