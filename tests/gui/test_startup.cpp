// Pieces of the start-up: the settings file's name and the visual style.

#include <gtest/gtest.h>

#include "PropIni.h"
#include "VisualStyle.h"

TEST(Startup, SettingsFileLiesBesideTheExecutableInLowerCase)
{
    // Each case keeps the folder as written, lowercases the file's name, drops its extension if it
    // has one and adds "_prop.ini": "/APP/Prog.EXE" gives "/APP/prog_prop.ini".
    const std::pair<const char*, const char*> cases[] = {
        {"/APP/Prog.EXE", "/APP/prog_prop.ini"},
        {"/opt/Pelorin/pelorin", "/opt/Pelorin/pelorin_prop.ini"},
        {"/opt/x/Pelorin.exe", "/opt/x/pelorin_prop.ini"},
    };
    // The executable path is streamed into a failure, so the message names the case that failed.
    for (const auto& [exe, ini] : cases) EXPECT_EQ(PropIniFileNameFor(exe), ini) << exe;
}

TEST(Startup, TheVisualStyleIsCarriedInTheResources)
{
    const QString sheet = VisualStyleSheet();
    // An empty sheet stops the test here, before the search below could fail for a different
    // reason.
    ASSERT_FALSE(sheet.isEmpty());
    EXPECT_TRUE(sheet.contains("Smokey Quartz Kamri"));
}
