// The log lines of the main window (clicks, closed dialogs, exceptions), the
// slot guard, and starting the program a second time.

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QProcess>
#include <QTest>
#include <QToolButton>

#include <stdexcept>
#include <string>
#include <vector>

#include "ApplicationEvents.h"
#include "BaseForm.h"
#include "LogWriter.h"
#include "MainFormFixture.h"
#include "SingleInstance.h"
#include "SlotGuard.h"
#include "Tile.h"
#include "TileImage.h"
#include "WarningForm.h"

namespace {

// The log's lines as "unit.method;text", without program name, thread and time.
std::vector<std::string> LogEntries(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = f.readAll();
    // Reads the log as UTF-16 at two bytes per code unit, so an odd trailing byte is dropped: 11
    // bytes give 5 units.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    std::vector<std::string> out;
    for (const QString& line : text.split("\r\n", Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(';');
        // A kept line needs at least five fields. Field 3 becomes the unit.method, and fields 4 up
        // to the next-to-last are joined again with ';', so a text that itself holds ';' survives
        // while the last field is dropped. For example, "a;b;c;U.m;x;y;" splits into 7 fields, and
        // mid(4, 2) gives "U.m;x;y".
        if (fields.size() >= 5)
            out.push_back((fields[3] + ";" + fields.mid(4, fields.size() - 5).join(';')).toStdString());
    }
    return out;
}

// Only a whole entry that matches exactly counts.
bool Contains(const std::vector<std::string>& lines, const std::string& line)
{
    for (const auto& l : lines)
        if (l == line) return true;
    return false;
}

class MainFormLogTest : public MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        LogSettings settings;
        settings.Name = "guitest";
        settings.Version = "1.0.0.1";
        settings.LogFolder = drive.path().toStdString();
        settings.SenderErrorFolder = drive.path().toStdString();
        // Logs under the name "guitest" into the temporary drive folder, which is where Lines
        // reads guitest.txt from.
        StartLogging(settings);
        // Installing the filter on the application makes every widget's events pass through
        // events, which writes the appEvntMsg and appEvntCloseMsg lines.
        qApp->installEventFilter(&events);
    }

    void TearDown() override
    {
        // Undoes SetUp in reverse order: the filter goes first, then logging, then the base
        // teardown.
        qApp->removeEventFilter(&events);
        StopLogging();
        MainFormFixture::TearDown();
    }

    // Stops the logger and reads what it wrote.
    std::vector<std::string> Lines()
    {
        // Stopping first puts the logger's lines in the file before it is read.
        StopLogging();
        return LogEntries(drive.path() + "/guitest.txt");
    }

    void ShowActive()
    {
        Show();
        form->activateWindow();
        // The test fails if the window has not become active within 60 seconds.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), 60000));
    }

    TApplicationEvents events;
};

} // namespace

TEST_F(MainFormLogTest, ClickOnAButtonIsLoggedAClickOnNothingIsNot)
{
    ShowActive();
    QTest::mouseClick(form->findChild<QToolButton*>("OptionBtn"), Qt::LeftButton);
    QTest::mouseClick(form.get(), Qt::LeftButton, {}, QPoint(30, 400)); // empty area
    QTest::mouseClick(form->LessonPanel->Image(), Qt::LeftButton);
    QTest::mouseClick(form->LessonPanel->Caption(), Qt::LeftButton); // a label is no button
    const auto lines = Lines();
    EXPECT_TRUE(Contains(lines, "TMainForm.appEvntMsg;Clicked Ayarlar (OptionBtn) button on form MainForm"));
    EXPECT_TRUE(Contains(lines, "TMainForm.appEvntMsg;Clicked LessonImage (LessonImage) button on form MainForm"));
    // Counting every appEvntMsg line shows that the empty area and the caption label added none:
    // only the option button and the lesson image count, so the total is 2.
    int clicks = 0;
    for (const auto& l : lines)
        if (l.rfind("TMainForm.appEvntMsg;", 0) == 0) ++clicks;
    // On failure, prints every entry that was read.
    EXPECT_EQ(clicks, 2) << [&] {
        std::string s;
        for (const auto& l : lines) s += l + "\n";
        return s;
    }();
}

TEST_F(MainFormLogTest, ReleaseOfAnExtraMouseButtonIsLogged)
{
    ShowActive();
    // Presses and releases an extra mouse button at an empty point of the window; the expected
    // line names no widget.
    QTest::mousePress(form.get(), Qt::XButton1, {}, QPoint(30, 400));
    QTest::mouseRelease(form.get(), Qt::XButton1, {}, QPoint(30, 400));
    EXPECT_TRUE(Contains(Lines(), "TMainForm.appEvntMsg;Pelorin clicked on form MainForm"));
}

TEST_F(MainFormLogTest, AClosedDialogIsLogged)
{
    ShowActive();
    TBaseForm dialog;
    dialog.setObjectName("OptionForm");
    dialog.setWindowTitle("AYARLAR");
    // The caption and object name given above make up the logged close line "AYARLAR(OptionForm)".
    form->SetOpener("OptionBtn", [&] { return ShowModal(dialog); });
    form->OptionBtn->click();
    // The warning asked afterwards is logged under its own caption and name.
    AskWarning("Bu kayıt silinecek !");
    const auto lines = Lines();
    EXPECT_TRUE(Contains(lines, "TMainForm.appEvntCloseMsg;AYARLAR(OptionForm) form is closed"));
    EXPECT_TRUE(Contains(lines, "TMainForm.appEvntCloseMsg;UYARI(WarningForm) form is closed"));
}

TEST_F(MainFormLogTest, AnExceptionInAHandlerIsLoggedAndShownAndTheWindowStays)
{
    ShowActive();
    // The opener throws. The message is expected as an error dialog, in a log line that names the
    // form's class, while the main window stays visible.
    form->SetOpener("btnSupport", []() -> int { throw std::runtime_error("Destek sunucusuna ulaşılamadı."); });
    form->btnSupport->click();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(script.Texts(DialogKind::Error), QStringList{"Destek sunucusuna ulaşılamadı."});
    EXPECT_TRUE(Contains(Lines(), "TMainForm.ApplicationEvents1Exception (TMainForm);Destek sunucusuna ulaşılamadı."));
}

namespace {
// A widget whose event handler throws, with no guard of its own.
class Thrower : public QWidget {
protected:
    void mousePressEvent(QMouseEvent*) override { throw std::runtime_error("beklenmeyen durum"); }
};
} // namespace

TEST_F(MainFormLogTest, AnExceptionEscapingAnUnguardedHandlerIsCaughtAtDelivery)
{
    // Thrower has no guard, so the exception must be caught where the event is delivered and
    // logged with QWidget as the class.
    Thrower w;
    w.resize(50, 50);
    w.show();
    QTest::mouseClick(&w, Qt::LeftButton);
    EXPECT_EQ(script.Texts(DialogKind::Error), QStringList{"beklenmeyen durum"});
    EXPECT_TRUE(Contains(Lines(), "TMainForm.ApplicationEvents1Exception (QWidget);beklenmeyen durum"));
}

TEST_F(MainFormLogTest, GuardReportsEveryKindOfException)
{
    // Guarded gives true when the call ends normally and false when it throws. A std::exception
    // shows its what() text; the thrown int has none and shows the general message instead.
    const QObject sender;
    EXPECT_TRUE(Guarded(&sender, [] {}));
    EXPECT_FALSE(Guarded(&sender, [] { throw std::out_of_range("sıra dışı"); }));
    EXPECT_FALSE(Guarded(&sender, [] { throw 42; }));
    EXPECT_EQ(script.Texts(DialogKind::Error), (QStringList{"sıra dışı", "Beklenmeyen bir hata oluştu."}));
    const auto lines = Lines();
    EXPECT_TRUE(Contains(lines, "TMainForm.ApplicationEvents1Exception (QObject);sıra dışı"));
}

TEST(SingleInstance, OnlyOneHolderOfTheLockAtATime)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Pelorin.lock");
    {
        // The second object on the same path is refused while the first lives. Both end with the
        // block, so the third can take the lock.
        TSingleInstance first(path);
        ASSERT_TRUE(first.TryAcquire());
        TSingleInstance second(path);
        EXPECT_FALSE(second.TryAcquire());
    }
    TSingleInstance third(path);
    EXPECT_TRUE(third.TryAcquire()); // the first has ended
}

TEST(SingleInstance, ASecondStartWritesItsStartAndStopLinesAndEnds)
{
    const QString exe = QCoreApplication::applicationDirPath() + "/../shell/pelorin";
    if (!QFile::exists(exe)) GTEST_SKIP() << "program not built beside the tests";
    QTemporaryDir runtime, drive;
    // This process plays the first copy: it holds the lock in the child's runtime folder.
    TSingleInstance first(QDir(runtime.path()).filePath("Pelorin.lock"));
    ASSERT_TRUE(first.TryAcquire());
    const QString log = QCoreApplication::applicationDirPath() + "/../shell/pelorin.txt";
    // Records the log's earlier size, so the seek below reads only what the child appends.
    const qint64 before = QFile(log).size();

    QProcess second;
    // XDG_RUNTIME_DIR makes the child look for the lock held above. PELORIN_DRIVE gives it an
    // empty data folder that is checked afterwards, and offscreen lets it run without a display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("PELORIN_DRIVE", drive.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    second.setProcessEnvironment(env);
    second.start(exe, {});
    ASSERT_TRUE(second.waitForFinished(120000)) << "the second copy did not end";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(QDir(drive.path()).isEmpty()) << "the second copy must not touch the data";

    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    f.seek(before);
    const QByteArray bytes = f.readAll();
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    QStringList entries;
    // section keeps everything from field 3 to the end, so unlike LogEntries the trailing field
    // stays; this is why the expected start and stop lines end with ';'.
    for (const QString& line : text.split("\r\n", Qt::SkipEmptyParts)) entries << line.section(';', 3);
    const QString start = "++++++++++++++++++++.+++++++Start++++++++;++++++++++++++++++++;";
    const QString stop = "--------------------.-------Stop---------;--------------------;";
    // Expects four start lines followed by four stop lines.
    EXPECT_EQ(entries, (QStringList{start, start, start, start, stop, stop, stop, stop}));
}
