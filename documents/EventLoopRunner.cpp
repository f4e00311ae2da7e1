#include "EventLoopRunner.h"

#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTimer>

#include <chrono>

#include <signal.h>
#include <unistd.h>

TChildRun TEventLoopRunner::Run(const std::vector<std::string>& args, int timeLimitSeconds, const TChildSetup& setup)
{
    TChildRun run;
    if (args.empty() || Running()) return run;
    QProcess process;
    process.setProgram(QString::fromStdString(args.front()));
    QStringList rest;
    for (std::size_t i = 1; i < args.size(); ++i) rest << QString::fromStdString(args[i]);
    process.setArguments(rest);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (!setup.Environment.empty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const std::string& v : setup.Environment) {
            const std::size_t is = v.find('=');
            environment.insert(QString::fromStdString(v.substr(0, is)),
                               QString::fromStdString(is == std::string::npos ? std::string() : v.substr(is + 1)));
        }
        process.setProcessEnvironment(environment);
    }
    // A group of its own, so a kill ends every process the program starts; and it
    // ends with this program, however this program ends. Without the network when
    // asked: a child that cannot leave it, though the system allowed it, is not run.
    const pid_t parent = getpid();
    const bool offline = setup.WithoutNetwork && CanLeaveNetwork();
    const TNoNetwork prepared;
    process.setChildProcessModifier([parent, offline, prepared] {
        if (offline && !LeaveNetwork(prepared)) _exit(127);
        BeginOwnChild(parent);
    });

    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) loop.quit();
    });
    QObject::connect(&limit, &QTimer::timeout, &loop, [this, &timedOut] {
        timedOut = true;
        KillGroup();
    });

    cancelled_ = false;
    process.start();
    if (!process.waitForStarted(-1)) return run;
    pid_ = static_cast<pid_t>(process.processId());
    limit.start(std::chrono::seconds(timeLimitSeconds));
    if (process.state() != QProcess::NotRunning) loop.exec();
    if (process.state() != QProcess::NotRunning) {
        // Left by a nested quit of the loop: the run is over all the same.
        KillGroup();
        process.waitForFinished(-1);
    }
    pid_ = 0;
    if (cancelled_) {
        run.Result = TChildRun::Cancelled;
        return run;
    }
    if (timedOut) {
        run.Result = TChildRun::TimedOut;
        return run;
    }
    run.Result = TChildRun::Finished;
    run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

void TEventLoopRunner::KillGroup()
{
    if (pid_ > 0) kill(-pid_, SIGKILL);
}

void TEventLoopRunner::Cancel()
{
    if (!Running()) return;
    cancelled_ = true;
    KillGroup();
}
