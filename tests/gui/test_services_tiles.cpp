// The main window opens "AYARLAR" from "Ayarlar", the local backup dialog from
// the "Yedekleme" tile and the online backup dialog from "Net Yedekleme", and
// starts the update check from its timer.

#include "MainFormFixture.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <atomic>

#include "AWS3ClientNetBackup.h"
#include "AWS3ClientUpdateProgram.h"
#include "AppForms.h"
#include "BackupForm.h"
#include "BackupManagerForm.h"
#include "FakeObjectStore.h"
#include "FileUtil.h"
#include "LogCapture.h"
#include "OptionForm.h"
#include "Tile.h"

namespace {

class ServicesTilesTest : public MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        OptionForm = &options;
        BackupForm = &backup;
        frmBackupManager = &manager;
        WireMainForm(*form);
        Show();
    }
    void TearDown() override
    {
        OptionForm = nullptr;
        BackupForm = nullptr;
        frmBackupManager = nullptr;
        MainFormFixture::TearDown();
    }

    TOptionForm options;
    TBackupForm backup;
    TfrmBackupManager manager;
};

} // namespace

TEST_F(ServicesTilesTest, ButtonsAndTileOpenTheirDialogs)
{
    script.OnForm("OptionForm", [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "AYARLAR");
        return mrCancel;
    });
    script.OnForm("BackupForm", [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "YEDEKLEME VE YEDEKTEN GERİ ALMA");
        return mrCancel;
    });
    script.OnForm("frmBackupManager", [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Program Yedekleri");
        return mrCancel;
    });
    // The online backup opens only with the store's key pair.
    TAWS3Settings keys;
    keys.AccessKeyId = "k";
    keys.SecretAccessKey = "s";
    NetBackupClient = std::make_unique<TAWS3ClientNetBackup>(keys);
    form->OptionBtn->click();
    QTest::mouseClick(form->BackupPanel, Qt::LeftButton);
    form->NetBtn->click();
    NetBackupClient.reset();
    EXPECT_EQ(script.Texts(DialogKind::Form), (QStringList{"OptionForm", "BackupForm", "frmBackupManager"}));
}

TEST_F(ServicesTilesTest, OptionsSavedWithTamamAreShownAfterReload)
{
    script.OnForm("OptionForm", [](QDialog& d) {
        auto& f = static_cast<TOptionForm&>(d);
        f.show();
        f.edtKurumKodu->setText("112233");
        f.OkBtn->click();
        return f.ModalResult();
    });
    form->OptionBtn->click();
    ASSERT_NE(ProgList.ByNo(1), nullptr);
    EXPECT_EQ(ProgList.ByNo(1)->Kurum_Kodu.Get(), "112233");
}

TEST_F(ServicesTilesTest, UpdateCheckRunsFromTheTimerWithoutAQuestionWhenNothingIsNew)
{
    TAWS3Settings s;
    s.Endpoint = "http://127.0.0.1:9"; // nothing listens: the check fails quickly
    s.AccessKeyId = "k";
    s.SecretAccessKey = "s";
    s.ConnectTimeoutSeconds = 2;
    UpdateProgramClient = std::make_unique<TAWS3ClientUpdateProgram>(s);
    LastUpdateCheck = QDateTime();
    form->tmrDownloadTimer();
    EXPECT_TRUE(LastUpdateCheck.isValid());
    // Waits for the check's thread to end (it fails at once: nothing listens); its answer
    // is then queued to the window and delivered here.
    FreeUpdateProgramClient();
    QCoreApplication::processEvents();
    EXPECT_TRUE(script.Requests().empty());
    EXPECT_TRUE(form->isVisible());
    LastUpdateCheck = QDateTime();
}

// ---- The online backup window while the store holds its answer ----------------

namespace {

class NetBackupWindowTest : public ServicesTilesTest {
protected:
    void SetUp() override
    {
        ServicesTilesTest::SetUp();
        ASSERT_TRUE(store.Running());
        ASSERT_NE(ProgList.ByNo(1), nullptr);
        ProgList.ByNo(1)->Kurum_Kodu.Set("765432");
        NetBackupClient = std::make_unique<TAWS3ClientNetBackup>(store.Settings());
        // The listing never comes: the store waits until the program hangs up.
        store.SetHandler([this](const FakeObjectStore::Request& r, FakeObjectStore::Connection& c) {
            if (FakeObjectStore::Kind(r) != "LIST") return false;
            asked = true;
            clientLeft = c.WaitUntilClosed();
            return true;
        });
        // The dialog runs as the program runs it: modal, in its own loop.
        script.OnForm("frmBackupManager", [](QDialog& d) { return d.exec(); });
        ticker.setInterval(5);
    }
    void TearDown() override
    {
        ticker.stop();
        NetBackupClient.reset();
        ServicesTilesTest::TearDown();
    }

    FakeObjectStore store;
    std::atomic<bool> asked{false};
    std::atomic<bool> clientLeft{false};
    QTimer ticker;
};

} // namespace

TEST_F(NetBackupWindowTest, TheWindowShowsFirstListsInsideItselfAndIptalEndsTheListing)
{
    // A click on "Ayarlar" as the window system delivers it, so that modality applies.
    const auto clickOptions = [this] {
        const QPoint at = form->OptionBtn->mapTo(form.get(), form->OptionBtn->rect().center());
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    };
    clickOptions(); // with no window in front it opens "AYARLAR"
    ASSERT_EQ(script.Texts(DialogKind::Form), QStringList{"OptionForm"});
    bool seenWhileListing = false;
    bool mainWindowRefused = true;
    int stage = 0;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (stage == 0 && manager.Busy() && asked) {
            stage = 1;
            seenWhileListing = manager.isVisible() && manager.pnlAktarim->isVisible() &&
                               manager.btnIptal->isEnabled() && QApplication::activeModalWidget() == &manager;
            // A click on the main window goes nowhere while the backup window is open.
            clickOptions();
            mainWindowRefused = script.Count(DialogKind::Form) == 2;
            QTest::mouseClick(manager.btnIptal, Qt::LeftButton);
        } else if (stage == 1 && !manager.Busy()) {
            stage = 2;
            EXPECT_TRUE(manager.isVisible()); // "İptal" ends the listing, not the window
            EXPECT_FALSE(manager.pnlAktarim->isVisible());
            manager.btnKapat->click();
        }
    });
    ticker.start();
    form->NetBtn->click();
    ticker.stop();
    EXPECT_EQ(stage, 2);
    EXPECT_TRUE(seenWhileListing);
    EXPECT_TRUE(mainWindowRefused);
    EXPECT_EQ(manager.lvFile->topLevelItemCount(), 0);
    EXPECT_EQ(script.Count(DialogKind::Warning), 0); // the user asked for it: nothing to tell
    ASSERT_TRUE(store.WaitServed(1));
    EXPECT_TRUE(clientLeft);
}

TEST_F(NetBackupWindowTest, ClosingTheMainWindowDuringTheListingEndsItAndTheProgram)
{
    LogCapture log;
    bool closed = false;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (!closed && manager.Busy() && asked) {
            closed = true;
            form->close(); // as the update prompt's OK closes it
        }
    });
    ticker.start();
    QTimer::singleShot(0, form.get(), [this] { form->NetBtn->click(); });
    // A hang guard only: a program that does not end fails here instead of at the test's limit.
    // A timer of this test's own, so it goes with the test and never ends a later test's loop.
    QTimer hangGuard;
    hangGuard.setSingleShot(true);
    QObject::connect(&hangGuard, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    hangGuard.start(120000);
    const int rc = QApplication::exec(); // the program's own loop: the close must end it
    hangGuard.stop();
    ticker.stop();
    EXPECT_TRUE(closed);
    EXPECT_EQ(rc, 0);
    EXPECT_FALSE(form->isVisible());
    ASSERT_TRUE(store.WaitServed(1));
    EXPECT_TRUE(clientLeft); // the listing was ended, not left running
    EXPECT_EQ(script.Count(DialogKind::Warning), 0);
    const auto lines = log.Lines("TMainForm");
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.find("Sunucu işlemi sürerken") != std::string::npos; }),
              lines.end());
    EXPECT_TRUE(FileExists(ArchivePath())); // the day's archive as at every close
}
