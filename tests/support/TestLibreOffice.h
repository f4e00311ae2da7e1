#pragma once
// LibreOffice run by a test itself, with the settings the test gives (often
// LibreOffice's own defaults, as a school opens a file): a child of the test
// program started as the program starts its own (ChildRunner.h), with an
// argument list, no shell, and "soffice.bin" run directly, so the conversion
// ends with the test program when ctest ends it or it times out, instead of
// converting on for nobody.
//     RunTestLibreOffice({"--headless", "--convert-to", "pdf", "--outdir", dir, file});

#include <string>
#include <vector>

#include "ChildRunner.h"
#include "LibreOffice.h"

// True when LibreOffice ran with the arguments and ended with success.
inline bool RunTestLibreOffice(std::vector<std::string> arguments, int timeLimitSeconds = 600)
{
    const std::string program = FindLibreOffice();
    if (program.empty()) return false;
    arguments.insert(arguments.begin(), TLibreOffice::ConvertingProgram(program));
    TChildRunner runner;
    TChildRun run = runner.Run(arguments, timeLimitSeconds);
    // "soffice.bin" asks to be started again after it has made a new profile, as "oosplash" would.
    constexpr int RestartRequested = 81;
    for (int restarts = 0; restarts < 2 && run.Result == TChildRun::Finished && run.ExitCode == RestartRequested;
         ++restarts)
        run = runner.Run(arguments, timeLimitSeconds);
    return run.Ok();
}

// LibreOffice's conversion of file into outDir as format, with a profile folder of its own
// defaults at profile; true when it ran with success.
inline bool TestLibreOfficeConvert(const std::string& file, const std::string& outDir, const std::string& format,
                                   const std::string& profile)
{
    return RunTestLibreOffice({"--headless", "--norestore", "--nolockcheck", "-env:UserInstallation=file://" + profile,
                               "--convert-to", format, "--outdir", outDir, file});
}
