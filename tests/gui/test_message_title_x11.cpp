// Message boxes on an X server under a real window manager (Openbox), whose
// title bar is drawn in the window manager's own font, bold and larger than
// the program's: a short box ("Tamam") under a long title shows the title
// whole, as the same box made very wide shows it. The title is read from the
// screen, as the user reads it.
// To look at the title bars: PELORIN_DIALOGS_PNG=/tmp/dialogs ./gui_tests --gtest_filter='MessageTitleX11*'

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include "XServer.h"

#include <ostream>
#include <string>

namespace {

// A plain theme: black title text on white, so that the text's ink can be read.
constexpr const char* ThemeRc = R"(border.width: 1
padding.width: 4
padding.height: 3
window.handle.width: 0
window.client.padding.width: 0
window.label.text.justify: left
window.active.border.color: #000000
window.inactive.border.color: #000000
window.active.title.bg: flat solid
window.active.title.bg.color: #ffffff
window.inactive.title.bg: flat solid
window.inactive.title.bg.color: #ffffff
window.active.label.bg: parentrelative
window.inactive.label.bg: parentrelative
window.active.label.text.color: #000000
window.inactive.label.text.color: #000000
window.active.button.unpressed.bg: parentrelative
window.inactive.button.unpressed.bg: parentrelative
window.active.button.unpressed.image.color: #000000
window.inactive.button.unpressed.image.color: #000000
)";

// The title in the window manager's font, bold and larger than the program's
// (as desktops set it), beside the buttons to minimise, maximise and close.
QString RcXml(const QString& font, int points)
{
    QString fonts;
    for (const char* place : {"ActiveWindow", "InactiveWindow"})
        fonts += QString("<font place=\"%1\"><name>%2</name><size>%3</size><weight>bold</weight>"
                         "<slant>normal</slant></font>")
                     .arg(QString::fromLatin1(place), font)
                     .arg(points);
    return QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<openbox_config xmlns=\"http://openbox.org/3.4/rc\">"
                   "<theme><name>PelorinTest</name><titleLayout>LIMC</titleLayout>%1</theme>"
                   "<focus><focusNew>yes</focusNew></focus>"
                   "</openbox_config>\n")
        .arg(fonts);
}

bool Dark(QRgb pixel) { return qGray(pixel) < 128; }

// The columns of the title's text: from the first dark column to the last one
// before a gap of blank columns wider than any between letters (the buttons
// lie beyond it at the right end).
std::pair<int, int> TextColumns(const QImage& bar)
{
    int first = -1;
    int last = -1;
    int blank = 0;
    for (int x = 2; x < bar.width(); ++x) {
        bool ink = false;
        for (int y = 1; y + 1 < bar.height() && !ink; ++y) ink = Dark(bar.pixel(x, y));
        if (ink) {
            if (first >= 0 && blank > 40) break;
            if (first < 0) first = x;
            last = x;
            blank = 0;
        } else {
            ++blank;
        }
    }
    return {first, last};
}

struct TitleCase {
    const char* name;
    const char* title;
    const char* text;
    int points; // the window manager's title font
};

void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.name; }

class MessageTitleX11 : public ::testing::TestWithParam<TitleCase> {};

} // namespace

TEST_P(MessageTitleX11, AShortBoxShowsItsLongTitleWholeInTheWindowManagersFont)
{
    const TitleCase& c = GetParam();
    const QString child = QString::fromUtf8(TITLE_BOX_CHILD);
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    const QString openbox = QStandardPaths::findExecutable("openbox");
    const QString xprop = QStandardPaths::findExecutable("xprop");
    if (!QFile::exists(child) || xvfb.isEmpty() || openbox.isEmpty() || xprop.isEmpty())
        GTEST_SKIP() << "needs Xvfb, openbox and xprop (scripts/setup.sh --tests)";

    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(QDir(home.path()).mkpath("themes/PelorinTest/openbox-3"));
    {
        QFile theme(home.path() + "/themes/PelorinTest/openbox-3/themerc");
        ASSERT_TRUE(theme.open(QIODevice::WriteOnly));
        theme.write(ThemeRc);
        QFile rc(home.path() + "/rc.xml");
        ASSERT_TRUE(rc.open(QIODevice::WriteOnly));
        rc.write(RcXml("DejaVu Sans", c.points).toUtf8());
    }

    TTestChild server;
    QString failure;
    const QString display =
        StartTestXServer(server, xvfb, {"-screen", "0", "1024x768x24", "-dpi", "96", "-nolisten", "tcp"}, failure);
    ASSERT_FALSE(display.isEmpty()) << failure.toStdString();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    env.insert("HOME", home.path());
    env.insert("XDG_DATA_HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path());
    env.insert("XDG_RUNTIME_DIR", home.path());
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.remove("QT_SCALE_FACTOR");

    // The window manager, waited for by what it shows; the count only ends a start that never
    // comes up, and a busy machine takes more time per look, not fewer looks.
    TTestChild manager;
    manager.p.setProcessEnvironment(env);
    manager.p.start(openbox, {"--config-file", home.path() + "/rc.xml"});
    ASSERT_TRUE(manager.p.waitForStarted(-1));
    bool managed = false;
    for (int look = 0; look < 1200 && !managed; ++look) {
        ASSERT_EQ(manager.p.state(), QProcess::Running) << manager.p.readAllStandardError().toStdString();
        QProcess query;
        query.setProcessEnvironment(env);
        query.start(xprop, {"-root", "_NET_SUPPORTING_WM_CHECK"});
        query.waitForFinished(10000);
        managed = QString::fromUtf8(query.readAllStandardOutput()).contains("window id #");
        if (!managed) QThread::msleep(100);
    }
    ASSERT_TRUE(managed) << "the window manager never started";

    // The box as the program shows it, and the same box wide enough for any title.
    const auto shoot = [&](const QString& name, const QStringList& extra) {
        QProcess run;
        run.setProcessEnvironment(env);
        const QString png = home.path() + "/" + name + ".png";
        run.start(child, QStringList{png, QString::fromUtf8(c.title), QString::fromUtf8(c.text)} + extra);
        EXPECT_TRUE(run.waitForFinished(180000)) << name.toStdString();
        EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
        const QImage bar(png);
        if (const QByteArray dir = qgetenv("PELORIN_DIALOGS_PNG"); !dir.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(dir));
            bar.save(QString::fromLocal8Bit(dir) + "/title_" + c.name + "_" + name + ".png");
        }
        return bar;
    };
    const QImage shown = shoot("program", {});
    const QImage whole = shoot("whole", {"760"});
    ASSERT_FALSE(shown.isNull());
    ASSERT_FALSE(whole.isNull());
    ASSERT_EQ(shown.height(), whole.height());
    const auto [first, last] = TextColumns(whole);
    ASSERT_GE(first, 0) << "no title in the wide box";
    ASSERT_GT(last - first, 50) << "the title's text was not found";
    // The title as shown is the title drawn whole: the same pixels, and nothing
    // (an ellipsis, a cut letter) where the whole title has none.
    ASSERT_GT(shown.width(), last + 4) << "the box is narrower than its title";
    int differ = 0;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x <= last + 4; ++x) differ += shown.pixel(x, y) != whole.pixel(x, y) ? 1 : 0;
    EXPECT_EQ(differ, 0) << "the title bar shows the title otherwise than whole (" << differ << " pixels)";
}

INSTANTIATE_TEST_SUITE_P(X11, MessageTitleX11,
                         ::testing::Values(TitleCase{"SinavKagitlariniYazdir", "SINAV KAĞITLARINI YAZDIR", "Tamam", 11},
                                           TitleCase{"SinavKagitlariniYazdirLargeFont", "SINAV KAĞITLARINI YAZDIR",
                                                     "Tamam", 13},
                                           TitleCase{"YedeklemeVeYedektenGeriAlma", "YEDEKLEME VE YEDEKTEN GERİ ALMA",
                                                     "Yedek silindi.", 11}),
                         [](const ::testing::TestParamInfo<TitleCase>& info) { return std::string(info.param.name); });
