// Online backup and restore against a local s3rver: the operations, their
// messages and the backup manager dialog.

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <map>
#include <string>

#include "AWS3ClientNetBackup.h"
#include "BackupManagerForm.h"
#include "DataFolder.h"
#include "DataTypes.h"
#include "DialogScript.h"
#include "FakeObjectStore.h"
#include "IOFiles.h"
#include "NetBackupAndRestore.h"
#include "S3rverProcess.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

class NetBackupTest : public S3rverSuite {
protected:
    void SetUp() override
    {
        S3rverSuite::SetUp();
        NetBackupClient = std::make_unique<TAWS3ClientNetBackup>(store->Settings());
        ClearDataLists();
        ProgList.Clear();
        IO.Reset();
        BasePath = root.Str();
        DataPath = root.Str() + "01/";
        ForceDirs(DataPath);
        original = WriteDataFiles(DataPath, "ilk");
    }
    void TearDown() override
    {
        if (NetBackupClient) {
            std::vector<TCloudObject> all;
            NetBackupClient->ListFiles("", all);
            for (const auto& o : all) NetBackupClient->RemoteDeleteFile(o.Key);
        }
        NetBackupClient.reset();
        ProgList.Clear();
        DataPath.clear();
        BasePath.clear();
    }

    bool OnStore(const std::string& key)
    {
        const auto slash = key.find('/');
        return NetBackupClient->RemoteFileExists(key.substr(0, slash), key.substr(slash + 1));
    }
    std::vector<std::string> YedeklerFiles() const
    {
        std::vector<std::string> out;
        std::error_code ec;
        for (fs::directory_iterator it(DataPath + "yedekler", ec), end; !ec && it != end; it.increment(ec))
            out.push_back(it->path().filename().string());
        return out;
    }

    TempFolder root;
    TDialogScript script;
    std::map<std::string, std::string> original;
};

TEST_F(NetBackupTest, BackupThenRestoreBringsBackEveryByteAndKeepsACopy)
{
    ASSERT_EQ(NetBackup("123", "yedek bir"), TNetResult::Done);
    EXPECT_TRUE(OnStore("123/yedek bir"));
    EXPECT_FALSE(FileExists(DataPath + "tmpNetBackup.Zip"));
    EXPECT_TRUE(script.Requests().empty());

    const auto changed = WriteDataFiles(DataPath, "sonra");
    script.Then(mrOk);
    ASSERT_EQ(NetRestore("123", "yedek bir"), TNetResult::Done);
    EXPECT_EQ(ReadDataFiles(DataPath), original);
    EXPECT_FALSE(FileExists(DataPath + "tmpNetBackup.Zip"));
    // The data as it was before the restore is kept and can itself be restored.
    const auto kept = YedeklerFiles();
    ASSERT_EQ(kept.size(), 1u);
    UnpackDataFiles(DataPath, DataPath + "yedekler/" + kept.front());
    EXPECT_EQ(ReadDataFiles(DataPath), changed);
}

TEST_F(NetBackupTest, CorruptDownloadLeavesTheDataFilesByteIdentical)
{
    // An object under a backup's name that is no archive of ours.
    WriteFileAtomic(root.Str() + "bozuk", std::string("\x78\xDA bozuk veri", 13));
    ASSERT_TRUE(NetBackupClient->UploadFile(root.Str() + "bozuk", "123/bozuk yedek"));
    script.Then(mrOk);
    EXPECT_EQ(NetRestore("123", "bozuk yedek"), TNetResult::Failed);
    EXPECT_EQ(ReadDataFiles(DataPath), original);
    ASSERT_EQ(script.Count(DialogKind::Warning), 1);
    EXPECT_TRUE(script.Texts(DialogKind::Warning)[0].contains("Mevcut veriler değiştirilmedi."));
    EXPECT_FALSE(FileExists(DataPath + "tmpNetBackup.Zip"));
}

TEST_F(NetBackupTest, RestoreOfAMissingBackupShowsTheStoresReason)
{
    script.Then(mrOk);
    EXPECT_EQ(NetRestore("123", "olmayan yedek"), TNetResult::Failed);
    EXPECT_EQ(script.Texts(DialogKind::Warning),
              QStringList{QString::fromUtf8("Hata:İstenen dosya sunucuda bulunamadı (404 Not Found)")});
    EXPECT_EQ(ReadDataFiles(DataPath), original);
}

TEST_F(NetBackupTest, ExistingNameAsksAndCancelLeavesTheStoreAlone)
{
    ASSERT_EQ(NetBackup("123", "yedek10"), TNetResult::Done);
    const QDateTime first = NetBackupClient->GetFileDate("123/yedek10");
    // "yedek1" is another name: no question.
    ASSERT_EQ(NetBackup("123", "yedek1"), TNetResult::Done);
    EXPECT_TRUE(script.Requests().empty());

    WriteDataFiles(DataPath, "yeni");
    script.Then(mrCancel);
    EXPECT_EQ(NetBackup("123", "yedek10"), TNetResult::Cancelled);
    ASSERT_EQ(script.Count(DialogKind::Ask), 1);
    EXPECT_TRUE(script.Texts(DialogKind::Ask)[0].startsWith("------DİKKAT------"));
    EXPECT_EQ(script.Count(DialogKind::Warning), 0);
    EXPECT_EQ(NetBackupClient->GetFileDate("123/yedek10"), first);
}

struct RefusedCase {
    const char* Name;
    const char* Code;
    const char* Backup;
    const char* Message;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.Name; }

class NetBackupRefused : public NetBackupTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(NetBackupRefused, EveryOperationRefusesWithItsMessage)
{
    const RefusedCase& c = GetParam();
    EXPECT_EQ(NetBackup(c.Code, c.Backup), TNetResult::Failed);
    if (std::string(c.Name) != "PastedSlash") {
        EXPECT_EQ(NetRestore(c.Code, c.Backup), TNetResult::Failed);
        EXPECT_EQ(DeleteNetBackup(c.Code, c.Backup), TNetResult::Failed);
    }
    for (const QString& t : script.Texts(DialogKind::Warning)) EXPECT_EQ(t, QString::fromUtf8(c.Message));
    EXPECT_GE(script.Count(DialogKind::Warning), 1);
    EXPECT_EQ(script.Count(DialogKind::Ask), 0);
    std::vector<TCloudObject> all;
    ASSERT_TRUE(NetBackupClient->ListFiles("", all));
    EXPECT_TRUE(all.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Names, NetBackupRefused,
    ::testing::Values(RefusedCase{"EmptyCode", "  ", "yedek bir", "Kurum kodunu giriniz."},
                      RefusedCase{"FiveLettersWithBlanks", "123", " kisa ", "Yedek adı en az 6 karakter olmalı."},
                      RefusedCase{"PastedSlash", "123", "../../baska",
                                  "Yedek adında yalnız harf, rakam ve boşluk bulunabilir."}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.Name); });

TEST_F(NetBackupTest, SixLettersWithBlanksAreKeptInTheKey)
{
    ASSERT_EQ(NetBackup("123", " yedek1 "), TNetResult::Done);
    EXPECT_TRUE(OnStore("123/ yedek1 "));
}

TEST_F(NetBackupTest, DeleteAsksThenRemoves)
{
    ASSERT_EQ(NetBackup("123", "silinecek"), TNetResult::Done);
    script.Then(mrCancel);
    EXPECT_EQ(DeleteNetBackup("123", "silinecek"), TNetResult::Cancelled);
    EXPECT_TRUE(OnStore("123/silinecek"));
    EXPECT_EQ(script.Count(DialogKind::Warning), 0);
    script.Then(mrOk).Then(mrOk);
    EXPECT_EQ(DeleteNetBackup("123", "silinecek"), TNetResult::Done);
    EXPECT_FALSE(OnStore("123/silinecek"));
    EXPECT_EQ(script.Texts(DialogKind::Warning), QStringList{"Yedek veriler sunucudan silindi"});
}

TEST_F(NetBackupTest, TempFilesAreDeleted)
{
    WriteFileAtomic(DataPath + "tmpNetBackup.txt", std::string("x"));
    WriteFileAtomic(DataPath + "tmpNetBackup.Zip", std::string("x"));
    DeleteTempFiles();
    EXPECT_FALSE(FileExists(DataPath + "tmpNetBackup.txt"));
    EXPECT_FALSE(FileExists(DataPath + "tmpNetBackup.Zip"));
}

TEST(BackupNameFilter, TurkishLettersBecomePlainOthersAreDropped)
{
    EXPECT_EQ(FilterBackupName(QString::fromUtf8("ş")), "s");
    EXPECT_EQ(FilterBackupName("#"), "");
    EXPECT_EQ(FilterBackupName(QString::fromUtf8("Çalışma Ğİ 12/ü#")), "Calisma GI 12u");
}

TEST(BackupMarkerFile, ExecutableNameInLowerCaseWithIni)
{
    EXPECT_EQ(MarkerFileNameFor("/opt/App/Pelorin"), "/opt/App/pelorin.ini");
    EXPECT_EQ(MarkerFileNameFor("/opt/App/Prog.EXE"), "/opt/App/prog.ini");
}

// ---- The dialog ------------------------------------------------------------

class BackupManagerTest : public NetBackupTest {
protected:
    void SetUp() override
    {
        NetBackupTest::SetUp();
        ProgType p{};
        p.No = 1;
        p.Kurum_Kodu.Set("765432");
        ProgList.Append(p);
        ProgList.Reindex();
        form = std::make_unique<TfrmBackupManager>();
        form->MarkerFile = [this] { return root.Str() + "marker.ini"; };
    }
    void TearDown() override
    {
        form.reset();
        NetBackupTest::TearDown();
    }
    void Show()
    {
        form->show();
        QApplication::processEvents();
    }
    void PutBackup(const std::string& key)
    {
        WriteFileAtomic(root.Str() + "obj", std::string("x"));
        ASSERT_TRUE(NetBackupClient->UploadFile(root.Str() + "obj", key));
    }
    QStringList Column(int c) const
    {
        QStringList out;
        for (int i = 0; i < form->lvFile->topLevelItemCount(); ++i) out << form->lvFile->topLevelItem(i)->text(c);
        return out;
    }

    std::unique_ptr<TfrmBackupManager> form;
};

TEST_F(BackupManagerTest, ListsTheBackupsOfTheCodeWithTheFirstSelected)
{
    PutBackup("765432/Beta yedek");
    PutBackup("765432/alfa yedek");
    PutBackup("7654320/baska okul");
    Show();
    EXPECT_FALSE(form->pnlKurumKodu->isVisible());
    EXPECT_EQ(form->edtKurumKodu->text(), "765432");
    ASSERT_EQ(form->lvFile->topLevelItemCount(), 2);
    EXPECT_EQ(Column(0), (QStringList{"1", "2"}));
    EXPECT_EQ(form->lblYedekAdi->text(), form->lvFile->topLevelItem(0)->text(1));
    EXPECT_TRUE(form->btnGeriYukle->isEnabled());
    EXPECT_TRUE(form->btnSil->isEnabled());
    EXPECT_TRUE(form->lvFile->topLevelItem(0)->text(2).startsWith(" "));

    form->lvFile->setCurrentItem(form->lvFile->topLevelItem(1));
    const QString chosen = form->lblYedekAdi->text();
    form->lvFileColumnClick(1);
    EXPECT_EQ(Column(1), (QStringList{"alfa yedek", "Beta yedek"}));
    EXPECT_EQ(form->lblYedekAdi->text(), chosen); // sorting keeps the selection
    EXPECT_TRUE(form->btnGeriYukle->isEnabled());
    form->lvFileColumnClick(1);
    EXPECT_EQ(Column(1), (QStringList{"Beta yedek", "alfa yedek"}));
    form->lvFileColumnClick(0);
    EXPECT_EQ(Column(0), (QStringList{"2", "1"}));
}

TEST_F(BackupManagerTest, DateColumnPutsTheNewestFirst)
{
    Show();
    auto* lv = form->lvFile;
    lv->clear();
    for (const auto& [name, date] : {std::pair{"eski", " 2024-03-07 10:00:00"},
                                     {"yeni", " 2025-01-02 09:00:00"},
                                     {"orta", " 2024-12-31 23:59:59"}}) {
        auto* row = new QTreeWidgetItem(lv);
        row->setText(1, name);
        row->setText(2, date);
    }
    form->lvFileColumnClick(2);
    EXPECT_EQ(Column(1), (QStringList{"yeni", "orta", "eski"}));
}

TEST_F(BackupManagerTest, WithTheMarkerTheCodeIsTyped)
{
    WriteFileAtomic(root.Str() + "marker.ini", std::string());
    Show();
    EXPECT_TRUE(form->pnlKurumKodu->isVisible());
    EXPECT_EQ(form->edtKurumKodu->text(), "");
    form->btnListele->click();
    EXPECT_EQ(script.Texts(DialogKind::Warning), QStringList{"Kurum kodunu giriniz."});
    QTest::keyClicks(form->edtKurumKodu, "99a9");
    EXPECT_EQ(form->edtKurumKodu->text(), "999");
    form->btnListele->click();
    EXPECT_EQ(script.Texts(DialogKind::Warning).last(), "Listelenecek veri yedeği bulunamadı.");
}

TEST_F(BackupManagerTest, BackupRestoreAndDeleteFromTheButtons)
{
    Show();
    // Typed and pasted text pass the same filter.
    form->edtYedekAdi->insert(QString::fromUtf8("şubat"));
    QTest::keyClicks(form->edtYedekAdi, "#");
    form->edtYedekAdi->insert(QString::fromUtf8("yedeği"));
    EXPECT_EQ(form->edtYedekAdi->text(), "subatyedegi");
    form->btnSunucuyaYedekle->click();
    ASSERT_EQ(form->lvFile->topLevelItemCount(), 1);
    EXPECT_EQ(form->lblYedekAdi->text(), "subatyedegi");

    WriteDataFiles(DataPath, "degisti");
    script.Then(mrCancel);
    form->btnGeriYukle->click();
    EXPECT_TRUE(script.Texts(DialogKind::Warning).isEmpty()); // a cancelled question says nothing more
    script.Then(mrOk).Then(mrOk);
    form->btnGeriYukle->click();
    EXPECT_EQ(script.Texts(DialogKind::Warning), QStringList{"Yedek geri alındı."});
    EXPECT_EQ(ReadDataFiles(DataPath), original);

    script.Then(mrOk).Then(mrOk);
    form->btnSil->click();
    EXPECT_EQ(form->lvFile->topLevelItemCount(), 0);
    EXPECT_FALSE(form->btnGeriYukle->isEnabled());
    EXPECT_EQ(form->lblYedekAdi->text(), "");
}

TEST_F(BackupManagerTest, WithoutKeysTheDialogSaysItIsNotSetUp)
{
    TAWS3Settings s = store->Settings();
    s.AccessKeyId.clear();
    NetBackupClient = std::make_unique<TAWS3ClientNetBackup>(s);
    Show();
    EXPECT_EQ(script.Texts(DialogKind::Warning), QStringList{NetBackupNotSetUpText()});
    EXPECT_FALSE(form->btnSunucuyaYedekle->isEnabled());
    EXPECT_FALSE(form->btnGeriYukle->isEnabled());
}

TEST_F(BackupManagerTest, NetButtonWithoutKeysSaysWhereToSetThemAndOpensNothing)
{
    TAWS3Settings s = store->Settings();
    s.AccessKeyId.clear();
    s.SecretAccessKey.clear();
    NetBackupClient = std::make_unique<TAWS3ClientNetBackup>(s);
    EXPECT_EQ(ShowNetBackupManager(*form), mrCancel);
    EXPECT_EQ(script.Count(DialogKind::Form), 0);
    ASSERT_EQ(script.Count(DialogKind::Warning), 1);
    const QString text = script.Texts(DialogKind::Warning).front();
    for (const char* word : {"kurulmamış", "[ObjectStore]", "AccessKeyId", "SecretAccessKey",
                             "PELORIN_S3_ACCESS_KEY_ID", "PELORIN_S3_SECRET_ACCESS_KEY"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(word))) << word;
    // With the keys the dialog opens.
    NetBackupClient = std::make_unique<TAWS3ClientNetBackup>(store->Settings());
    script.OnForm("frmBackupManager", [](QDialog&) { return mrCancel; });
    EXPECT_EQ(ShowNetBackupManager(*form), mrCancel);
    EXPECT_EQ(script.Count(DialogKind::Form), 1);
}

TEST_F(BackupManagerTest, SortDirectionGoesOnTogglingAcrossListings)
{
    PutBackup("765432/alfa yedek");
    PutBackup("765432/Beta yedek");
    Show();
    form->lvFileColumnClick(1);
    EXPECT_EQ(Column(1), (QStringList{"alfa yedek", "Beta yedek"}));
    ASSERT_TRUE(form->Listele());
    form->lvFileColumnClick(1); // the second click on the column: Z to A
    EXPECT_EQ(Column(1), (QStringList{"Beta yedek", "alfa yedek"}));
}

// ---- A store that misbehaves ------------------------------------------------

class NetBackupFaultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(store.Running());
        NetBackupClient = std::make_unique<TAWS3ClientNetBackup>(store.Settings());
        ClearDataLists();
        ProgList.Clear();
        IO.Reset();
        BasePath = root.Str();
        DataPath = root.Str() + "01/";
        ForceDirs(DataPath);
        original = WriteDataFiles(DataPath, "ilk");
    }
    void TearDown() override
    {
        NetBackupClient.reset();
        ProgList.Clear();
        DataPath.clear();
        BasePath.clear();
    }
    std::vector<std::string> DataFolderFiles() const
    {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(DataPath)) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }

    FakeObjectStore store;
    TempFolder root;
    TDialogScript script;
    std::map<std::string, std::string> original;
};

struct ListingFault {
    const char* Name;
    std::function<bool(const FakeObjectStore::Request&, FakeObjectStore::Connection&)> Handler;
};
void PrintTo(const ListingFault& c, std::ostream* os) { *os << c.Name; }

class BackupListingFault : public NetBackupFaultTest, public ::testing::WithParamInterface<ListingFault> {};

TEST_P(BackupListingFault, UploadsNothingAndSaysWhy)
{
    // A backup of the name exists: a failed check must not count as "no such backup".
    FakeObjectStore::Object existing;
    existing.Bytes = "onceki yedek";
    store.Put("123/yedek bir", existing);
    store.SetHandler(GetParam().Handler);
    EXPECT_EQ(NetBackup("123", "yedek bir"), TNetResult::Failed);
    EXPECT_EQ(store.Count("PUT"), 0);
    EXPECT_EQ(script.Count(DialogKind::Ask), 0);
    ASSERT_EQ(script.Count(DialogKind::Warning), 1);
    EXPECT_TRUE(script.Texts(DialogKind::Warning)[0].startsWith(
        QString::fromUtf8("Sunucudaki yedekler denetlenemedi; hiçbir şey yüklenmedi.\r")))
        << script.Texts(DialogKind::Warning)[0].toStdString();
    EXPECT_FALSE(FileExists(DataPath + "tmpNetBackup.Zip"));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BackupListingFault,
    ::testing::Values(ListingFault{"Status503",
                                   [](const FakeObjectStore::Request& r, FakeObjectStore::Connection& c) {
                                       if (FakeObjectStore::Kind(r) != "LIST") return false;
                                       c.Send(FakeObjectStore::Answer(503, "Service Unavailable", ""));
                                       return true;
                                   }},
                      ListingFault{"RepeatedToken",
                                   [](const FakeObjectStore::Request& r, FakeObjectStore::Connection& c) {
                                       if (FakeObjectStore::Kind(r) != "LIST") return false;
                                       // A bound of the test's own, so that a client that follows
                                       // for ever still ends.
                                       static int pages = 0;
                                       c.Send(++pages > 50
                                                  ? FakeObjectStore::Answer(500, "Internal Server Error", "")
                                                  : FakeObjectStore::Answer(
                                                        200, "OK", FakeObjectStore::ListingXml({}, true, "ayni")));
                                       return true;
                                   }},
                      ListingFault{"NoKeyList",
                                   [](const FakeObjectStore::Request& r, FakeObjectStore::Connection& c) {
                                       if (FakeObjectStore::Kind(r) != "LIST") return false;
                                       c.Send(FakeObjectStore::Answer(200, "OK", "<html>bakimda</html>"));
                                       return true;
                                   }}),
    [](const ::testing::TestParamInfo<ListingFault>& info) { return std::string(info.param.Name); });

struct DownloadFault {
    const char* Name;
    const char* Answer; // the head of the object's answer
    int BodyBytes;      // body bytes sent after it before the connection closes
    const char* Message;
};
void PrintTo(const DownloadFault& c, std::ostream* os) { *os << c.Name; }

class RestoreDownloadFault : public NetBackupFaultTest, public ::testing::WithParamInterface<DownloadFault> {};

TEST_P(RestoreDownloadFault, DataAndStoreStayAsTheyWere)
{
    const DownloadFault& c = GetParam();
    FakeObjectStore::Object backup;
    backup.Bytes = std::string(100000, 'y');
    store.Put("123/yedek bir", backup);
    store.SetHandler([&](const FakeObjectStore::Request& r, FakeObjectStore::Connection& conn) {
        if (r.Method != "GET" || !r.Query.empty()) return false;
        conn.Send(c.Answer + std::string(static_cast<std::size_t>(c.BodyBytes), 'y'));
        return true;
    });
    NetBackupClient->SetDownloadLimit(200000);
    const auto filesBefore = DataFolderFiles();
    script.Then(mrOk);
    EXPECT_EQ(NetRestore("123", "yedek bir"), TNetResult::Failed);
    EXPECT_EQ(script.Texts(DialogKind::Warning), QStringList{QString::fromUtf8(c.Message)});
    EXPECT_EQ(ReadDataFiles(DataPath), original);
    EXPECT_EQ(DataFolderFiles(), filesBefore);
    EXPECT_EQ(store.Count("DELETE"), 0);
    EXPECT_TRUE(store.Has("123/yedek bir"));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RestoreDownloadFault,
    ::testing::Values(DownloadFault{"CutShort", "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n", 3000,
                                    "Hata:Sunucuyla bağlantı aktarım sırasında kesildi; dosya eksik kaldı."},
                      DownloadFault{
                          "ServerError", "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n", 0,
                          "Hata:Sunucu şu anda hizmet veremiyor; bir süre sonra yeniden deneyin (500 Internal "
                          "Server Error)"},
                      DownloadFault{"TooLarge", "HTTP/1.1 200 OK\r\nContent-Length: 3221225472\r\n\r\n", 1000,
                                    "Hata:Dosya çok büyük (3072,0 MB); en çok 195,3 KB kabul edilir."}),
    [](const ::testing::TestParamInfo<DownloadFault>& info) { return std::string(info.param.Name); });

// ---- The dialog while the store is slow ---------------------------------------

class BackupManagerSlowStoreTest : public NetBackupFaultTest {
protected:
    void SetUp() override
    {
        NetBackupFaultTest::SetUp();
        form = std::make_unique<TfrmBackupManager>();
        // With the marker the code is typed, so nothing is listed on opening.
        WriteFileAtomic(root.Str() + "marker.ini", std::string());
        form->MarkerFile = [this] { return root.Str() + "marker.ini"; };
        form->show();
        QApplication::processEvents();
        form->edtKurumKodu->setText("765432");
        FakeObjectStore::Object o;
        o.Bytes = "x";
        store.Put("765432/alfa yedek", o);
    }
    void TearDown() override
    {
        form.reset();
        NetBackupFaultTest::TearDown();
    }
    // Runs act on every tick of a timer that comes while a transfer runs.
    void OnTicks(const std::function<void()>& act)
    {
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [this, act] {
            if (!form->Busy()) return;
            ++ticks;
            act();
        });
        ticker.start();
    }
    // Whether the controls that start store work were all disabled.
    bool Locked() const
    {
        return !form->btnListele->isEnabled() && !form->btnSunucuyaYedekle->isEnabled() &&
               !form->btnGeriYukle->isEnabled() && !form->btnSil->isEnabled() && !form->edtKurumKodu->isEnabled();
    }

    std::unique_ptr<TfrmBackupManager> form;
    QTimer ticker;
    int ticks = 0;
};

TEST_F(BackupManagerSlowStoreTest, WindowKeepsRunningWhileTheStoreAnswers)
{
    std::atomic<bool> openedByTheTest{false};
    store.SetHandler([&](const FakeObjectStore::Request& r, FakeObjectStore::Connection&) {
        if (FakeObjectStore::Kind(r) == "LIST") openedByTheTest = store.WaitForRelease();
        return false; // then the usual answer
    });
    bool lockedWhileRunning = true;
    bool progressShown = true;
    OnTicks([&] {
        lockedWhileRunning = lockedWhileRunning && Locked();
        progressShown = progressShown && form->pnlAktarim->isVisible() && form->btnIptal->isEnabled();
        if (ticks == 5) store.Release();
    });
    form->btnListele->click();
    ticker.stop();
    EXPECT_TRUE(openedByTheTest); // the window's timer ran while the store was still answering
    EXPECT_GE(ticks, 5);
    EXPECT_TRUE(lockedWhileRunning);
    EXPECT_TRUE(progressShown);
    ASSERT_EQ(form->lvFile->topLevelItemCount(), 1);
    EXPECT_TRUE(form->btnListele->isEnabled());
    EXPECT_TRUE(form->btnSunucuyaYedekle->isEnabled());
    EXPECT_TRUE(form->btnGeriYukle->isEnabled());
    EXPECT_FALSE(form->pnlAktarim->isVisible());
    EXPECT_TRUE(script.Requests().empty());
}

TEST_F(BackupManagerSlowStoreTest, IptalEndsTheTransfer)
{
    std::atomic<bool> asked{false};
    std::atomic<bool> clientLeft{false};
    store.SetHandler([&](const FakeObjectStore::Request& r, FakeObjectStore::Connection& c) {
        if (FakeObjectStore::Kind(r) != "LIST") return false;
        asked = true;
        clientLeft = c.WaitUntilClosed(); // never answers
        return true;
    });
    int pressedAt = 0;
    OnTicks([&] {
        if (pressedAt == 0 && asked && ticks >= 3) {
            pressedAt = ticks;
            form->btnIptal->click();
        }
    });
    form->btnListele->click();
    ticker.stop();
    EXPECT_GE(pressedAt, 3);
    EXPECT_EQ(form->lvFile->topLevelItemCount(), 0);
    EXPECT_TRUE(script.Requests().empty()); // the user asked for it: nothing to tell
    EXPECT_TRUE(form->btnListele->isEnabled());
    EXPECT_TRUE(form->isVisible());
    ASSERT_TRUE(store.WaitServed(1));
    EXPECT_TRUE(clientLeft); // the store saw the connection go
}

TEST_F(BackupManagerSlowStoreTest, ClosingEndsTheTransferThenTheWindow)
{
    FakeObjectStore::Object backup;
    backup.Bytes = std::string(100000, 'y');
    store.Put("765432/alfa yedek", backup);
    std::atomic<bool> asked{false};
    std::atomic<bool> clientLeft{false};
    store.SetHandler([&](const FakeObjectStore::Request& r, FakeObjectStore::Connection& c) {
        if (r.Method != "GET" || !r.Query.empty()) return false;
        c.Send("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\nyyyy");
        asked = true;
        clientLeft = c.WaitUntilClosed();
        return true;
    });
    form->btnListele->click();
    ASSERT_EQ(form->lvFile->topLevelItemCount(), 1);
    bool stillOpen = false;
    bool closed = false;
    OnTicks([&] {
        if (!closed && asked && ticks >= 3) {
            closed = true;
            form->close(); // the close box
            stillOpen = form->isVisible();
        }
    });
    script.Then(mrOk); // "... üzerine yazılacak! Devam etmek istiyor musunuz?"
    form->btnGeriYukle->click();
    ticker.stop();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(stillOpen); // not while the transfer ran
    QApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->ModalResult(), mrCancel);
    EXPECT_EQ(ReadDataFiles(DataPath), original);
    EXPECT_EQ(script.Count(DialogKind::Warning), 0);
    ASSERT_TRUE(store.WaitServed(2)); // the listing and the download
    EXPECT_TRUE(clientLeft);
}

} // namespace
