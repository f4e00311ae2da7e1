// The main window opens "AYARLAR" from "Ayarlar", the local backup dialog from
// the "Yedekleme" tile and the online backup dialog from "Net Yedekleme", and
// starts the update check from its timer.

#include "MainFormFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "AWS3ClientNetBackup.h"
#include "AWS3ClientUpdateProgram.h"
#include "AppForms.h"
#include "BackupForm.h"
#include "BackupManagerForm.h"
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
