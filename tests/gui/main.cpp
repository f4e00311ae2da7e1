// Widget tests: one application object for every test, offscreen, with the
// program's "drive" in a temporary folder so no test touches the user's data.

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

#include "GuardedApplication.h"
#include "WarningForm.h"

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QTemporaryDir drive;
    if (std::getenv("PELORIN_DRIVE") == nullptr && drive.isValid())
        setenv("PELORIN_DRIVE", drive.path().toLocal8Bit().constData(), 1);
    TGuardedApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    FreeWarningForm(); // widgets go before the application object
    return rc;
}
