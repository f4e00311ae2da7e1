#include "SlotGuard.h"

#include <stdexcept>

#include "DialogSeam.h"
#include "LogWriter.h"

QString ExceptionMessage(const std::exception_ptr& error)
{
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {}
    return QStringLiteral("Beklenmeyen bir hata oluştu.");
}

void HandleException(const QObject* sender, const std::exception_ptr& error) noexcept
{
    try {
        const QString className =
            sender != nullptr ? QString::fromLatin1(sender->metaObject()->className()) : QStringLiteral("TApplication");
        const QString message = ExceptionMessage(error);
        WriteLog("TMainForm", "ApplicationEvents1Exception (" + className.toStdString() + ")", message.toStdString());
        ShowErrorBox(message);
    } catch (...) {
        // Reporting must not fail the handler it reports for.
    }
}
