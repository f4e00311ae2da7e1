// Widget tests: one application object for every test, offscreen, with the
// program's "drive" in a temporary folder so no test touches the user's data,
// and Qt's own texts and formats in Turkish as in the program.

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

#include "GuardedApplication.h"
#include "ProgramLocale.h"
#include "QtTranslations.h"
#include "TestLocale.h"
#include "WarningForm.h"

int main(int argc, char** argv)
{
    // First, as the program does; the application object sets the C library again.
    const bool userLocale = UseProgramLocale();
    UseTurkishLocale();
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QTemporaryDir drive;
    if (std::getenv("PELORIN_DRIVE") == nullptr && drive.isValid())
        setenv("PELORIN_DRIVE", drive.path().toLocal8Bit().constData(), 1);
    TGuardedApplication app(argc, argv);
    LoadQtTranslations(app); // Qt's own buttons and file dialogs as users see them
    ::testing::InitGoogleTest(&argc, argv);
    if (!RequireUserLocale(userLocale)) return 1;
    const int rc = RUN_ALL_TESTS();
    FreeWarningForm(); // widgets go before the application object
    return rc;
}
