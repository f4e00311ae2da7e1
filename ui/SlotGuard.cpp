#include "SlotGuard.h"

#include <stdexcept>

#include "DialogSeam.h"
#include "ErrorText.h"
#include "LogWriter.h"

QString ExceptionMessage(const std::exception_ptr& error)
{
    if (!error) return QStringLiteral("Beklenmeyen bir hata oluştu.");
    return QString::fromStdString(UserErrorText(error));
}

void HandleException(const QObject* sender, const std::exception_ptr& error) noexcept
{
    try {
        const QString className =
            sender != nullptr ? QString::fromLatin1(sender->metaObject()->className()) : QStringLiteral("TApplication");
        const QString message = ExceptionMessage(error);
        // The log keeps a library's own words beside the user's text.
        std::string logged = message.toStdString();
        try {
            if (error) std::rethrow_exception(error);
        } catch (const std::exception& e) {
            if (logged != e.what()) logged += " [" + LibraryErrorText(e) + "]";
        } catch (...) {}
        WriteLog("TMainForm", "ApplicationEvents1Exception (" + className.toStdString() + ")", logged);
        ShowErrorBox(message);
    } catch (...) {
        // Reporting must not fail the handler it reports for.
    }
}
