// Start and end of the program.

#include <exception>

#include "AWS3ClientNetBackup.h"
#include "AWS3ClientUpdateProgram.h"
#include "AppForms.h"
#include "ApplicationEvents.h"
#include "GuardedApplication.h"
#include "LogWriter.h"
#include "MainForm.h"
#include "PropIni.h"
#include "QtTranslations.h"
#include "SingleInstance.h"
#include "SlotGuard.h"
#include "VisualStyle.h"

namespace {

int RunApplication(int& argc, char** argv)
{
    TGuardedApplication app(argc, argv);
    app.setApplicationName("Pelorin");
    LoadQtTranslations(app);
    TApplicationEvents events;
    app.installEventFilter(&events);
    ApplyVisualStyle(app);
    int rc = 0;
    try {
        CreateAllForms();
        MainForm->show();
        rc = QApplication::exec();
    } catch (...) {
        HandleException(nullptr, std::current_exception());
        rc = 1;
    }
    FreeAllForms();
    return rc;
}

} // namespace

int main(int argc, char** argv)
{
    // The start-up work of the program's own units, in their order: the log
    // with its start lines, the settings file, the two object-store clients.
    StartLogging();
    PropIniPath = GetPropIniFileName();
    CreateUpdateProgramClient();
    CreateNetBackupClient();

    int rc = 0;
    {
        // A second copy ends here, with its start and stop lines in the log.
        TSingleInstance instance;
        if (instance.TryAcquire()) rc = RunApplication(argc, argv);
    }

    // Their end, in the reverse order.
    FreeNetBackupClient();
    FreeUpdateProgramClient();
    StopLogging();
    return rc;
}
