// The real program on an X server: its main window asks the window manager for
// minimise and close only (no resize, no maximise).

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include "XServer.h"

TEST(MainWindowX11, AsksForMinimiseAndCloseOnly)
{
    const QString exe = QCoreApplication::applicationDirPath() + "/../shell/pelorin";
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    const QString xprop = QStandardPaths::findExecutable("xprop");
    const QString xwininfo = QStandardPaths::findExecutable("xwininfo");
    if (!QFile::exists(exe) || xvfb.isEmpty() || xprop.isEmpty() || xwininfo.isEmpty())
        GTEST_SKIP() << "needs the program, Xvfb, xprop and xwininfo";

    TTestChild server;
    QString failure;
    const QString display =
        StartTestXServer(server, xvfb, {"-screen", "0", "1024x768x24", "-nolisten", "tcp"}, failure);
    ASSERT_FALSE(display.isEmpty()) << failure.toStdString();

    QTemporaryDir runtime, drive;
    TTestChild program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("PELORIN_DRIVE", drive.path());
    program.p.setProcessEnvironment(env);

    // The hints as the window manager reads them: flags, functions, decorations.
    QString hints;
    bool started = false;
    // The window usually shows within seconds; the count only ends a run whose program never comes up,
    // and a busy machine takes more time per look, not fewer looks.
    for (int look = 0; look < 1000; ++look) {
        if (!started) {
            program.p.start(exe, {});
            started = program.p.waitForStarted(-1);
        }
        if (started) {
            // The program's windows titled "Pelorin"; the main window is the one with the hints.
            QProcess tree;
            tree.start(xwininfo, {"-display", display, "-root", "-tree"});
            tree.waitForFinished(5000);
            const QString windows = QString::fromUtf8(tree.readAllStandardOutput());
            auto it = QRegularExpression(R"((0x[0-9a-f]+) "Pelorin")").globalMatch(windows);
            QString found;
            while (it.hasNext() && !found.contains("= 0x")) {
                QProcess query;
                query.start(xprop, {"-display", display, "-id", it.next().captured(1), "_MOTIF_WM_HINTS"});
                query.waitForFinished(5000);
                found = QString::fromUtf8(query.readAllStandardOutput());
            }
            if (found.contains("= 0x")) hints = found;
            // The program writes its own hints just after Qt's, once the window is mapped: wait
            // until neither resize nor maximise is offered, or the time is up.
            const QRegularExpressionMatch f = QRegularExpression(R"(=\s*0x[0-9a-f]+,\s*(0x[0-9a-f]+))").match(hints);
            bool ok = false;
            if (f.hasMatch() && (f.captured(1).toUInt(&ok, 16) & 0x12u) == 0) break;
            if (!f.hasMatch()) hints.clear();
        }
        QThread::msleep(200);
    }
    ASSERT_TRUE(started) << "the X server did not come up";
    const QRegularExpressionMatch m =
        QRegularExpression(R"(=\s*(0x[0-9a-f]+),\s*(0x[0-9a-f]+),\s*(0x[0-9a-f]+))").match(hints);
    ASSERT_TRUE(m.hasMatch()) << "xprop said: " << hints.toStdString()
                              << " program: " << program.p.readAllStandardError().toStdString();
    bool ok = false;
    const unsigned functions = m.captured(2).toUInt(&ok, 16);
    const unsigned decorations = m.captured(3).toUInt(&ok, 16);
    EXPECT_EQ(functions & 0x2u, 0u) << "resize offered: " << hints.toStdString();
    EXPECT_EQ(functions & 0x10u, 0u) << "maximise offered: " << hints.toStdString();
    EXPECT_NE(functions & 0x8u, 0u) << "minimise missing: " << hints.toStdString();
    EXPECT_NE(functions & 0x20u, 0u) << "close missing: " << hints.toStdString();
    EXPECT_EQ(decorations & 0x40u, 0u) << "maximise button drawn: " << hints.toStdString();
}
