// Start and end of the program.

#include <exception>

#include "AWS3ClientNetBackup.h"
#include "AWS3ClientUpdateProgram.h"
#include "AppForms.h"
#include "ApplicationEvents.h"
#include "GuardedApplication.h"
#include "LogWriter.h"
#include "MainForm.h"
#include "PrivateFolder.h"
#include "ProgramLocale.h"
#include "PropIni.h"
#include "QtTranslations.h"
#include "SingleInstance.h"
#include "SlotGuard.h"
#include "VisualStyle.h"

namespace {

// Work folders that a copy of the program stopped part-way (killed, power cut)
// left in the temporary folder; those of a copy still running are kept. Half-written
// archives in the data folder go when the main window loads the data set.
void RemoveLeftovers()
{
    if (const int removed = TPrivateFolder::RemoveAbandoned(); removed > 0)
        WriteLog("main", "RemoveLeftovers", std::to_string(removed) + " artık geçici klasör silindi.");
}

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
    // Before anything reads the locale, and while no other thread runs: the C
    // library's (again when the application object is made), then Qt's.
    UseProgramLocale();
    UseTurkishLocale();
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
        if (instance.TryAcquire()) {
            RemoveLeftovers();
            rc = RunApplication(argc, argv);
        }
    }

    // Their end, in the reverse order.
    FreeNetBackupClient();
    FreeUpdateProgramClient();
    StopLogging();
    return rc;
}
