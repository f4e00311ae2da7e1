#include "GuardedApplication.h"

#include "ProgramLocale.h"
#include "SlotGuard.h"
#include "TextFit.h"

TGuardedApplication::TGuardedApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // Qt has just set the C library from the environment (LC_ALL); numbers go
    // back to the decimal point before any other work of the program starts.
    UseProgramLocale();
    TTextFit::InstallFontSubstitutes();
}

bool TGuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleException(receiver, std::current_exception());
        return false;
    }
}
