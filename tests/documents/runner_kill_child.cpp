// Child process of the tests of children that end with the program: starts a
// program as the program starts its children, and waits for it, so the test can
// kill this process (SIGKILL) while its child runs.
//   runner_kill_child run <program> [arguments...]   through the child runner
//   runner_kill_child window <program> [arguments...] through the windows' runner (an event loop)
//   runner_kill_child run-offline|window-offline <program> [arguments...]   the same without the
//                                                     network, KIND_SETUP=verildi in its environment
//   runner_kill_child convert <outdir> <file>...     through a LibreOffice conversion
//   runner_kill_child test-convert <outdir> <profile> <file>   as a test converts with LibreOffice
//   runner_kill_child convert-each <logdir> <outdir> <file>...  one conversion per file, logged
//                                                                into <logdir>/kindtest.txt

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "ChildRunner.h"
#include "EventLoopRunner.h"
#include "LibreOffice.h"
#include "LogWriter.h"
#include "ProgramLocale.h"
#include "TestLibreOffice.h"

int main(int argc, char** argv)
{
    UseProgramLocale(); // as the program
    try {
        const bool offline = argc >= 3 && std::strstr(argv[1], "-offline") != nullptr;
        TChildSetup setup;
        if (offline) {
            setup.WithoutNetwork = true;
            setup.Environment = {"KIND_SETUP=verildi"};
        }
        if (argc >= 3 && (std::strcmp(argv[1], "run") == 0 || std::strcmp(argv[1], "run-offline") == 0)) {
            TChildRunner runner;
            const TChildRun run = runner.Run(std::vector<std::string>(argv + 2, argv + argc), 3600, setup);
            return run.Ok() ? 0 : 1;
        }
        if (argc >= 3 && (std::strcmp(argv[1], "window") == 0 || std::strcmp(argv[1], "window-offline") == 0)) {
            QCoreApplication app(argc, argv);
            UseProgramLocale(); // again: the application object has set the C library from the environment
            TEventLoopRunner runner;
            const TChildRun run = runner.Run(std::vector<std::string>(argv + 2, argv + argc), 3600, setup);
            return run.Ok() ? 0 : 1;
        }
        if (argc >= 4 && std::strcmp(argv[1], "convert") == 0) {
            TLibreOffice office;
            office.TimeLimitSeconds = 3600;
            const auto r = office.Convert(std::vector<std::string>(argv + 3, argv + argc), argv[2], "pdf");
            return r.Ok() ? 0 : 1;
        }
        if (argc >= 5 && std::strcmp(argv[1], "convert-each") == 0) {
            LogSettings settings;
            settings.Name = "kindtest";
            settings.Version = "1.0.0.1";
            settings.LogFolder = argv[2];
            settings.SenderErrorFolder = argv[2];
            StartLogging(settings);
            bool ok = true;
            for (int i = 4; i < argc; ++i) {
                TLibreOffice office;
                office.TimeLimitSeconds = 3600;
                ok = office.Convert({argv[i]}, argv[3], "pdf").Ok() && ok;
            }
            StopLogging();
            return ok ? 0 : 1;
        }
        if (argc == 5 && std::strcmp(argv[1], "test-convert") == 0)
            return TestLibreOfficeConvert(argv[4], argv[2], "pdf", argv[3]) ? 0 : 1;
        std::fprintf(stderr,
                     "usage: %s run|window program [arguments] | convert outdir file... | "
                     "test-convert outdir profile file | convert-each logdir outdir file...\n",
                     argv[0]);
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
