// With libFuzzer, whose main runs the harness: the program's locale set-up first,
// as the replay driver and every program of the project do.

#include "ProgramLocale.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    UseProgramLocale();
    return 0;
}
