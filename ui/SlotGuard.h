#pragma once
// No exception ever crosses the event loop: every slot and event handler runs
// its body through Guarded(), which catches everything, writes the program's
// exception line and shows the message in the exception box:
//     WriteLog("TMainForm", "ApplicationEvents1Exception (<sender's class>)", message)
//
//     connect(btn, &QPushButton::clicked, this, [this] { Guarded(this, [&] { SaveBtnClick(); }); });
//     GuardConnect(btn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });   // the same
//
// The sender's class is the QObject's class name (a form's own class, e.g. "TMainForm").

#include <QObject>
#include <QString>

#include <exception>
#include <utility>

// The text of an exception for the user, in Turkish (UserErrorText): the program's own text,
// never a library's English one.
QString ExceptionMessage(const std::exception_ptr& error);

// Logs and shows an exception that reached a handler. Never throws.
void HandleException(const QObject* sender, const std::exception_ptr& error) noexcept;

// Runs body; an exception is handled as above. True when the body ended normally.
template <class F>
bool Guarded(const QObject* sender, F&& body) noexcept
{
    try {
        std::forward<F>(body)();
        return true;
    } catch (...) {
        HandleException(sender, std::current_exception());
        return false;
    }
}

// Connects a signal to a body that takes no arguments, run through Guarded with the context as sender.
template <class Sender, class Signal, class F>
QMetaObject::Connection GuardConnect(Sender* sender, Signal signal, QObject* context, F body)
{
    return QObject::connect(sender, signal, context,
                            [context, body = std::move(body)]() mutable { Guarded(context, [&] { body(); }); });
}
