// The main of the benchmarks without a window: the program's locale set-up
// first, as in every program of the project, then the benchmarks.

#include <benchmark/benchmark.h>

#include "ProgramLocale.h"

int main(int argc, char** argv)
{
    UseProgramLocale(); // first, as the program does
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
