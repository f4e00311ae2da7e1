#pragma once
// The application object: an exception that escapes an event handler that has
// no guard of its own is caught at delivery, logged and shown like every other,
// and the program goes on.

#include <QApplication>

class TGuardedApplication : public QApplication {
    Q_OBJECT
public:
    TGuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
