#pragma once

// A child process ended with the test, and an X server of the test's own on a
// display that no other server holds.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// Ends a child process when the test ends, whatever happened.
struct TTestChild {
    QProcess p;
    ~TTestChild()
    {
        if (p.state() == QProcess::NotRunning) return;
        p.terminate(); // lets an X server remove its lock file
        if (!p.waitForFinished(3000)) {
            p.kill();
            p.waitForFinished(3000);
        }
    }
};

// Starts Xvfb in server: it picks a display number that no other server holds
// and writes it once it takes connections, so a test run beside another one
// cannot take its display and nothing is started before the server is there.
// Gives ":<number>", or an empty string with why in failure.
inline QString StartTestXServer(TTestChild& server, const QString& xvfb, const QStringList& options, QString& failure)
{
    server.p.start(xvfb, QStringList{"-displayfd", "1"} + options);
    if (!server.p.waitForStarted(-1)) {
        failure = "Xvfb did not start";
        return {};
    }
    QByteArray written;
    // The count only ends a start that never comes up; a busy machine just takes more looks.
    for (int look = 0; look < 600 && !written.contains('\n') && server.p.state() == QProcess::Running; ++look)
        if (server.p.waitForReadyRead(200)) written += server.p.readAllStandardOutput();
    bool numbered = false;
    const int number = written.trimmed().toInt(&numbered);
    if (!written.contains('\n') || !numbered) {
        failure = "Xvfb did not say its display: " + QString::fromLocal8Bit(server.p.readAllStandardError());
        return {};
    }
    return QString(":%1").arg(number);
}
