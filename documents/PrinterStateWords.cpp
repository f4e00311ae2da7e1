#include "PrinterStateWords.h"

namespace {

enum class TDeviceWord { None, Unreachable, Error };

// The text without its blanks and closing full stops, as CUPS's texts are compared.
QString Core(const QString& text)
{
    QString t = text.trimmed();
    while (t.endsWith(QLatin1Char('.'))) t.chop(1);
    return t.trimmed();
}

// What CUPS writes itself when an administrator gives no reason.
bool CupsDefaultWord(const QString& core)
{
    static const QStringList words{QStringLiteral("Rejecting Jobs"), QStringLiteral("Paused"),
                                   QStringLiteral("Stopped")};
    return words.contains(core, Qt::CaseInsensitive);
}

// What CUPS's backends write when a connection to the device failed.
bool FailedConnectionText(const QString& core)
{
    static const QStringList failed{
        QStringLiteral("The printer is not responding"),
        QStringLiteral("The printer is unreachable at this time"),
        QStringLiteral("The printer may not exist or is unavailable at this time"),
        QStringLiteral("The printer is in use"),
        QStringLiteral("The printer is offline"),
        QStringLiteral("Unable to connect to printer"),
        QStringLiteral("Unable to contact printer"),
        QStringLiteral("Unable to locate printer"),
        QStringLiteral("is busy, down, or unreachable"),
        QStringLiteral("Printer not connected"),
    };
    for (const QString& t : failed)
        if (core.contains(t, Qt::CaseInsensitive)) return true;
    return false;
}

// The texts of CUPS's scheduler and backends for a device that fails, as they
// stand in its message catalogue: no administrator types these.
TDeviceWord CupsOwnText(const QString& core)
{
    // Written at the start of every job too; beside a refusal they mean the device is not there.
    static const QStringList underway{
        QStringLiteral("Waiting for printer to become available"),
        QStringLiteral("Connecting to printer"),
        QStringLiteral("Looking for printer"),
    };
    if (FailedConnectionText(core)) return TDeviceWord::Unreachable;
    for (const QString& t : underway)
        if (core.contains(t, Qt::CaseInsensitive)) return TDeviceWord::Unreachable;
    // "Printer stopped due to backend errors; ...", and "/usr/lib/cups/backend/hp failed"
    // when a backend or filter ends abnormally.
    if (core.startsWith(QStringLiteral("Printer stopped due to"), Qt::CaseInsensitive) ||
        (core.startsWith(QLatin1Char('/')) && core.endsWith(QStringLiteral(" failed"))))
        return TDeviceWord::Error;
    return TDeviceWord::None;
}

// A condition of the device among the printer's state reasons. A reason ends in
// "-report", "-warning" or "-error"; one without a suffix counts as an error.
// Warnings and reports say the device still prints, except "offline-report".
TDeviceWord DeviceCondition(const QStringList& reasons)
{
    static const QStringList notOfTheDevice{QStringLiteral("none"), QStringLiteral("paused"),
                                            QStringLiteral("moving-to-paused"), QStringLiteral("stopping"),
                                            QStringLiteral("stopped-partly")};
    static const QStringList cannotReach{QStringLiteral("connecting-to-device"), QStringLiteral("offline"),
                                         QStringLiteral("timed-out"), QStringLiteral("shutdown")};
    TDeviceWord found = TDeviceWord::None;
    for (const QString& raw : reasons) {
        const QString reason = raw.trimmed().toLower();
        if (reason.isEmpty() || notOfTheDevice.contains(reason) || reason.startsWith(QStringLiteral("cups-"))) continue;
        QString base = reason;
        bool error = true;
        for (const QString& suffix : {QStringLiteral("-report"), QStringLiteral("-warning"), QStringLiteral("-error")})
            if (reason.endsWith(suffix)) {
                base = reason.left(reason.size() - suffix.size());
                error = suffix == QStringLiteral("-error");
            }
        if (cannotReach.contains(base)) return TDeviceWord::Unreachable;
        if (error) found = TDeviceWord::Error;
    }
    return found;
}

} // namespace

TPrinterStateCause PrinterStateCause(const TPrinterStateFacts& facts)
{
    const QString core = Core(facts.Message);
    const TDeviceWord condition = DeviceCondition(facts.Reasons);
    const auto fromDevice = [](TDeviceWord a, TDeviceWord b) {
        return a == TDeviceWord::Unreachable || b == TDeviceWord::Unreachable ? TPrinterStateCause::Unreachable
                                                                              : TPrinterStateCause::DeviceError;
    };
    if (core.isEmpty() || CupsDefaultWord(core))
        return condition == TDeviceWord::None ? TPrinterStateCause::NoReason : fromDevice(condition, TDeviceWord::None);
    const TDeviceWord own = CupsOwnText(core);
    // CUPS copies a backend's words to the job it was sending and to the printer alike.
    bool fromJob = false, jobsHaveWords = false;
    for (const QString& m : facts.JobMessages) {
        fromJob = fromJob || Core(m) == core;
        jobsHaveWords = jobsHaveWords || !Core(m).isEmpty();
    }
    if (own != TDeviceWord::None || fromJob) return fromDevice(own, condition);
    // The jobs keep the backend's last words and the printer has others: someone wrote
    // those after the device failed, whatever the device still reports.
    if (jobsHaveWords) return TPrinterStateCause::Administrator;
    if (condition != TDeviceWord::None) return fromDevice(own, condition);
    return TPrinterStateCause::Administrator;
}

bool DeviceCannotBeReached(const TPrinterStateFacts& facts)
{
    // "connecting-to-device" alone is every job's start, not a failure.
    QStringList reasons = facts.Reasons;
    reasons.removeIf([](const QString& r) {
        return r.trimmed().compare(QStringLiteral("connecting-to-device"), Qt::CaseInsensitive) == 0;
    });
    if (DeviceCondition(reasons) == TDeviceWord::Unreachable) return true;
    if (FailedConnectionText(Core(facts.Message))) return true;
    for (const QString& m : facts.JobMessages)
        if (FailedConnectionText(Core(m))) return true;
    return false;
}

QString WaitingJobsText(const QString& shown, int sent, int before)
{
    if (sent <= 0) return {};
    const QString jobs =
        before > 0
            ? QStringLiteral("gönderilen %1 iş, kuyrukta önceden bekleyen %2 işle birlikte").arg(sent).arg(before)
            : QStringLiteral("gönderilen %1 iş").arg(sent);
    return QStringLiteral("\"%1\" yazıcısına ulaşılamıyor: %2 yazıcıyı bekliyor; yazıcıyı açın ya da bağlantısını "
                          "denetleyin. İşler yazıcıya ulaşılınca yazdırılır.")
        .arg(shown, jobs);
}

QString PrinterRefusalText(const QString& shown, const TPrinterStateFacts& facts)
{
    if (facts.Accepting && !facts.Stopped) return {};
    QString text = !facts.Accepting
                       ? QStringLiteral("\"%1\" yazıcısı iş kabul etmiyor.").arg(shown)
                       : QStringLiteral("\"%1\" yazıcısı durdurulmuş; gönderilen işler yazdırılmaz.").arg(shown);
    switch (PrinterStateCause(facts)) {
    case TPrinterStateCause::NoReason: break;
    case TPrinterStateCause::Administrator:
        text += QStringLiteral(" Gerekçe: \"%1\".").arg(facts.Message.trimmed());
        break;
    case TPrinterStateCause::Unreachable:
        text += QStringLiteral(" Yazıcıya ulaşılamıyor: kapalı ya da bağlantısı kopmuş olabilir.");
        break;
    case TPrinterStateCause::DeviceError:
        text += facts.Stopped ? QStringLiteral(" Yazıcı bir hatadan sonra durdu.")
                              : QStringLiteral(" Yazıcı bir hata bildiriyor.");
        break;
    }
    return text;
}
