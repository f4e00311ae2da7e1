// The main of the test programs without widgets: the locale set up as the
// program sets it, then every test.

#include <gtest/gtest.h>

#include "ProgramLocale.h"
#include "TestLocale.h"

int main(int argc, char** argv)
{
    const bool userLocale = UseProgramLocale(); // first, as the program does
    ::testing::InitGoogleTest(&argc, argv);
    if (!RequireUserLocale(userLocale)) return 1;
    return RUN_ALL_TESTS();
}
