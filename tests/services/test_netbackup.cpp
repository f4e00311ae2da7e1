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

#include <algorithm>
#include <array>
#include <cstdio>
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "AWS3ClientNetBackup.h"
#include "BackupListOrder.h"
#include "BackupManagerForm.h"
#include "DataArchive.h"
#include "DataFolder.h"
#include "DataTypes.h"
#include "DialogScript.h"
#include "FakeObjectStore.h"
#include "Functions.h"
#include "IOFiles.h"
#include "LogCapture.h"
#include "NetBackupAndRestore.h"
#include "ObjectKeyName.h"
#include "S3rverProcess.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Each test runs against the suite's object store with a fresh global NetBackupClient, empty data
// lists, an empty ProgList, reset IO and a data folder "01/" filled with "ilk" files. TearDown
// deletes every object on the store, so the next test starts from an empty store.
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
        // Checked so a SetUp that stopped before creating the client does not break TearDown.
        if (NetBackupClient) {
            std::vector<TCloudObject> all;
            // An empty prefix lists every key on the store.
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
        // Splits at the first slash: "123/yedek bir" asks for name "yedek bir" under "123".
        const auto slash = key.find('/');
        return NetBackupClient->RemoteFileExists(key.substr(0, slash), key.substr(slash + 1));
    }
    std::vector<std::string> YedeklerFiles() const
    {
        std::vector<std::string> out;
        std::error_code ec;
        // With an error_code, a missing "yedekler" folder gives an empty list instead of an
        // exception.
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
    // The key on the store is the code, a slash, then the name. The temporary zip is gone
    // afterwards, and no dialog was asked for.
    ASSERT_EQ(NetBackup("123", "yedek bir"), TNetResult::Done);
    EXPECT_TRUE(OnStore("123/yedek bir"));
    EXPECT_FALSE(FileExists(DataPath + "tmpNetBackup.Zip"));
    EXPECT_TRUE(script.Requests().empty());

    const auto changed = WriteDataFiles(DataPath, "sonra");
    // One OK for the question the restore asks before overwriting.
    script.Then(mrOk);
    ASSERT_EQ(NetRestore("123", "yedek bir"), TNetResult::Done);
    EXPECT_EQ(ReadDataFiles(DataPath), original);
    EXPECT_FALSE(FileExists(DataPath + "tmpNetBackup.Zip"));
    // The data as it was before the restore is kept and can itself be restored.
    const auto kept = YedeklerFiles();
    ASSERT_EQ(kept.size(), 1u);
    // Unpacking the kept copy over the data folder brings back the state from before the restore.
    UnpackDataFiles(DataPath, DataPath + "yedekler/" + kept.front());
    EXPECT_EQ(ReadDataFiles(DataPath), changed);
}

TEST_F(NetBackupTest, CorruptDownloadLeavesTheDataFilesByteIdentical)
{
    // An object under a backup's name that is no archive of ours.
    WriteFileAtomic(root.Str() + "bozuk", std::string("\x78\xDA bozuk veri", 13));
    ASSERT_TRUE(NetBackupClient->UploadFile(root.Str() + "bozuk", "123/bozuk yedek"));
    script.Then(mrOk);
    // The restore fails with one warning saying the data was not changed. The files are as before,
    // no safety copy was made, and no temporary zip remains.
    EXPECT_EQ(NetRestore("123", "bozuk yedek"), TNetResult::Failed);
    EXPECT_EQ(ReadDataFiles(DataPath), original);
    ASSERT_EQ(script.Count(DialogKind::Warning), 1);
    EXPECT_TRUE(script.Texts(DialogKind::Warning)[0].contains("Mevcut verileriniz değiştirilmedi."));
    EXPECT_TRUE(YedeklerFiles().empty()); // checked before the safety copy
    EXPECT_FALSE(FileExists(DataPath + "tmpNetBackup.Zip"));
}

TEST_F(NetBackupTest, RestoreOfAMissingBackupShowsTheStoresReason)
{
    script.Then(mrOk);
    EXPECT_EQ(NetRestore("123", "olmayan yedek"), TNetResult::Failed);
    EXPECT_EQ(script.Texts(DialogKind::Warning),
              QStringList{QString::fromUtf8("Yedek geri alınamadı.\rHata: İstenen dosya sunucuda bulunamadı (404).")});
    EXPECT_EQ(ReadDataFiles(DataPath), original);
}

TEST_F(NetBackupTest, ExistingNameAsksAndCancelLeavesTheStoreAlone)
{
    ASSERT_EQ(NetBackup("123", "yedek10"), TNetResult::Done);
    // The first backup's date, compared at the end to prove the object was not replaced.
    const QDateTime first = NetBackupClient->GetFileDate("123/yedek10");
    // "yedek1" is another name: no question.
    ASSERT_EQ(NetBackup("123", "yedek1"), TNetResult::Done);
    EXPECT_TRUE(script.Requests().empty());

    WriteDataFiles(DataPath, "yeni");
    script.Then(mrCancel);
    // With the name taken, one question starting "------DİKKAT------" is asked. Cancel returns
    // Cancelled, with no further warning, and the store keeps the first upload.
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
    // The PastedSlash case is checked through NetBackup only. The other cases also go through
    // restore and delete.
    if (std::string(c.Name) != "PastedSlash") {
        EXPECT_EQ(NetRestore(c.Code, c.Backup), TNetResult::Failed);
        EXPECT_EQ(DeleteNetBackup(c.Code, c.Backup), TNetResult::Failed);
    }
    // Every warning shown equals the case's message, and at least one was shown.
    for (const QString& t : script.Texts(DialogKind::Warning)) EXPECT_EQ(t, QString::fromUtf8(c.Message));
    EXPECT_GE(script.Count(DialogKind::Warning), 1);
    EXPECT_EQ(script.Count(DialogKind::Ask), 0);
    std::vector<TCloudObject> all;
    // The store stays empty: none of the refused calls uploaded anything.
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
    // " yedek1 " has six characters without its blanks and is accepted. The stored key keeps the
    // leading and trailing blanks.
    ASSERT_EQ(NetBackup("123", " yedek1 "), TNetResult::Done);
    EXPECT_TRUE(OnStore("123/ yedek1 "));
}

TEST_F(NetBackupTest, DeleteAsksThenRemoves)
{
    ASSERT_EQ(NetBackup("123", "silinecek"), TNetResult::Done);
    script.Then(mrCancel);
    // Cancel on the delete question leaves the object in place and says nothing more.
    EXPECT_EQ(DeleteNetBackup("123", "silinecek"), TNetResult::Cancelled);
    EXPECT_TRUE(OnStore("123/silinecek"));
    EXPECT_EQ(script.Count(DialogKind::Warning), 0);
    // The first OK answers the question. The second answers the message that reports the deletion.
    script.Then(mrOk).Then(mrOk);
    EXPECT_EQ(DeleteNetBackup("123", "silinecek"), TNetResult::Done);
    EXPECT_FALSE(OnStore("123/silinecek"));
    EXPECT_EQ(script.Texts(DialogKind::Warning), QStringList{"Yedek veriler sunucudan silindi"});
}

TEST_F(NetBackupTest, TempFilesAreDeleted)
{
    WriteFileAtomic(DataPath + "tmpNetBackup.txt", std::string("x"));
    WriteFileAtomic(DataPath + "tmpNetBackup.Zip", std::string("x"));
    // Both temporary names in the data folder are removed, whatever their contents.
    DeleteTempFiles();
    EXPECT_FALSE(FileExists(DataPath + "tmpNetBackup.txt"));
    EXPECT_FALSE(FileExists(DataPath + "tmpNetBackup.Zip"));
}

TEST(BackupNameFilter, TurkishLettersBecomePlainOthersAreDropped)
{
    EXPECT_EQ(FilterBackupName(QString::fromUtf8("ş")), "s");
    EXPECT_EQ(FilterBackupName("#"), "");
    // Turkish letters become their plain forms, "/" and "#" are dropped, and digits and blanks
    // stay: "Çalışma Ğİ 12/ü#" gives "Calisma GI 12u".
    EXPECT_EQ(FilterBackupName(QString::fromUtf8("Çalışma Ğİ 12/ü#")), "Calisma GI 12u");
}

TEST(BackupMarkerFile, ExecutableNameInLowerCaseWithIni)
{
    // Only the file name is lowered, with its extension dropped and ".ini" added. The folder "App"
    // keeps its case.
    EXPECT_EQ(MarkerFileNameFor("/opt/App/Pelorin"), "/opt/App/pelorin.ini");
    EXPECT_EQ(MarkerFileNameFor("/opt/App/Prog.EXE"), "/opt/App/prog.ini");
    EXPECT_EQ(MarkerFileNameFor("/opt/App/PELORIN"), "/opt/App/pelorin.ini"); // under a Turkish locale too
}

// ---- The names of a key and the order of the list, on their own ------------

struct KeyNameCase {
    const char* Name;
    std::string Text;
    bool Plain;
};
void PrintTo(const KeyNameCase& c, std::ostream* os) { *os << c.Name; }

class ObjectKeyNames : public ::testing::TestWithParam<KeyNameCase> {};

TEST_P(ObjectKeyNames, OnlyANameThatStaysInItsPrefixIsPlain)
{
    // The key text is printed on failure, since several cases look alike.
    EXPECT_EQ(PlainKeyName(GetParam().Text), GetParam().Plain) << GetParam().Text;
}

INSTANTIATE_TEST_SUITE_P(
    Names, ObjectKeyNames,
    ::testing::Values(KeyNameCase{"Word", "yedek", true}, KeyNameCase{"Blanks", " ders yedek ", true},
                      KeyNameCase{"TurkishLetters", "Çalışma Ğİ", true}, KeyNameCase{"DotsInside", "a..b", true},
                      KeyNameCase{"PercentOfAnotherKind", "yuzde %25 %41", true}, KeyNameCase{"Empty", "", false},
                      KeyNameCase{"Dot", ".", false}, KeyNameCase{"DotDot", "..", false},
                      KeyNameCase{"Slash", "a/b", false}, KeyNameCase{"Backslash", "a\\b", false},
                      KeyNameCase{"Tab", "a\tb", false}, KeyNameCase{"Delete", "a\x7f", false},
                      KeyNameCase{"C1Control", "a\xc2\x85", false}, KeyNameCase{"EncodedDotLower", "%2e%2e", false},
                      KeyNameCase{"EncodedDotUpper", "x%2E", false}, KeyNameCase{"EncodedSlashLower", "a%2fb", false},
                      KeyNameCase{"EncodedSlashUpper", "a%2Fb", false}),
    [](const ::testing::TestParamInfo<KeyNameCase>& info) { return std::string(info.param.Name); });

struct ListOrderCase {
    const char* Name;
    // Column 0 holds numbers, 1 names and 2 dates.
    int Column;
    // 1 means highest number first, A to Z, or newest date first.
    int Direction;
    std::vector<std::string> Texts;
    // The expected row indices, in display order.
    std::vector<std::size_t> Order;
};
void PrintTo(const ListOrderCase& c, std::ostream* os) { *os << c.Name; }

class BackupListOrdering : public ::testing::TestWithParam<ListOrderCase> {};

TEST_P(BackupListOrdering, OrdersTheRowsAndKeepsTiesInPlace)
{
    const ListOrderCase& c = GetParam();
    // BackupListOrder gets the row count and a function that returns row i's text. It returns the
    // row indices in the new order.
    EXPECT_EQ(BackupListOrder(
                  c.Texts.size(), [&](std::size_t i) { return c.Texts.at(i); }, c.Column, c.Direction),
              c.Order);
}

INSTANTIATE_TEST_SUITE_P(
    Columns, BackupListOrdering,
    ::testing::Values(
        ListOrderCase{"NumbersHighestFirst", 0, 1, {"1", "10", "2", "x"}, {1, 2, 0, 3}},
        ListOrderCase{"NumbersLowestFirst", 0, 0, {"1", "10", "2", "x"}, {3, 0, 2, 1}},
        ListOrderCase{"NamesFromAWithoutCase", 1, 1, {"beta", "Alfa", "alfa", "Gama"}, {1, 2, 0, 3}},
        ListOrderCase{"NamesToA", 1, 0, {"beta", "Alfa", "alfa", "Gama"}, {3, 0, 1, 2}},
        ListOrderCase{"DatesNewestFirst",
                      2,
                      1,
                      {" 2024-03-07 10:00:00", " 2025-01-02 09:00:00", " 2024-12-31 20:59:59", " 2024-12-31 20:59:59"},
                      {1, 2, 3, 0}},
        ListOrderCase{"DatesOldestFirst",
                      2,
                      0,
                      {" 2024-03-07 10:00:00", " 2025-01-02 09:00:00", " 2024-12-31 20:59:59", " 2024-12-31 20:59:59"},
                      {0, 2, 3, 1}},
        ListOrderCase{"SecondsDecide", 2, 1, {" 2024-03-07 10:00:00", " 2024-03-07 10:00:01"}, {1, 0}},
        ListOrderCase{"UnreadableDateLast", 2, 1, {"dun aksam", " 2024-03-07 10:00:00"}, {1, 0}}),
    [](const ::testing::TestParamInfo<ListOrderCase>& info) { return std::string(info.param.Name); });

// Each row's text is read once whatever the column, and the order is the one the list's row
// comparisons give (dates compared day first, as they read them).
TEST(BackupListOrder, ReadsEachRowOnceAndOrdersAsTheRowComparisons)
{
    // 2000 rows of random numbers, names and dates per column, from a fixed seed so every run
    // sorts the same data.
    constexpr std::size_t rows = 2000;
    std::vector<std::array<std::string, 3>> texts(rows);
    unsigned seed = 7;
    const auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        // The shift drops the low bits of the running state before the modulo.
        return (seed >> 8) % n;
    };
    // Upper and lower case and a blank, so case-only ties and blanks occur.
    const std::string letters = "abcABC z";
    for (auto& t : texts) {
        t[0] = std::to_string(next(500));
        for (int i = 0; i < 4; ++i) t[1] += letters[next(static_cast<unsigned>(letters.size()))];
        char date[32];
        // Days stop at 28, so every generated date exists in every month.
        std::snprintf(date, sizeof date, " %04u-%02u-%02u %02u:%02u:%02u", 2020 + next(6), 1 + next(12), 1 + next(28),
                      next(24), next(60), next(60));
        t[2] = date;
    }
    const auto dayFirst = [](const std::string& d) {
        // Rebuilds " 2024-03-07 10:00:00" as "07.03.2024 10:00:00", the day-first form
        // CompareDateItems reads.
        return d.substr(9, 2) + "." + d.substr(6, 2) + "." + d.substr(1, 4) + d.substr(11);
    };
    for (int column = 0; column < 3; ++column)
        for (int direction = 0; direction < 2; ++direction) {
            SCOPED_TRACE(testing::Message() << "column " << column << ", direction " << direction);
            std::size_t reads = 0;
            const std::vector<std::size_t> order = BackupListOrder(
                rows,
                [&](std::size_t i) {
                    // Counts how often BackupListOrder asks for a row's text.
                    ++reads;
                    return texts[i][static_cast<std::size_t>(column)];
                },
                column, direction);
            // Each row's text is fetched exactly once, not once per comparison.
            EXPECT_EQ(reads, rows);
            std::vector<std::size_t> expected(rows);
            for (std::size_t i = 0; i < rows; ++i) expected[i] = i;
            // stable_sort with the list's own comparisons. Ties stay in input order, which
            // BackupListOrder must match.
            std::stable_sort(expected.begin(), expected.end(), [&](std::size_t a, std::size_t b) {
                const auto& x = texts[a];
                const auto& y = texts[b];
                switch (column) {
                case 0: return CompareIntItems(x[0], y[0], direction) < 0;
                case 1: return CompareTextItems(x[1], y[1], direction) < 0;
                default: return CompareDateItems(dayFirst(x[2]), dayFirst(y[2]), direction) < 0;
                }
            });
            EXPECT_EQ(order, expected);
        }
}

// ---- The dialog ------------------------------------------------------------

// The school 765432 as data set 1, and its backup window, which finds no
// marker file in root and so takes the code from the data.
std::unique_ptr<TfrmBackupManager> SchoolBackupManager(const std::string& root)
{
    // School code "765432" as data set 1. Reindex is called after Append so the list can be looked
    // up again.
    ProgType p{};
    p.No = 1;
    p.Kurum_Kodu.Set("765432");
    ProgList.Append(p);
    ProgList.Reindex();
    auto form = std::make_unique<TfrmBackupManager>();
    // root is captured by value, because the lambda outlives the parameter. Tests that want the
    // typed-code path create marker.ini.
    form->MarkerFile = [root] { return root + "marker.ini"; };
    return form;
}

class BackupManagerTest : public NetBackupTest {
protected:
    void SetUp() override
    {
        NetBackupTest::SetUp();
        form = SchoolBackupManager(root.Str());
    }
    void TearDown() override
    {
        form.reset();
        NetBackupTest::TearDown();
    }
    void Show()
    {
        // One pass of the event loop lets the listing that opening starts finish before the
        // checks.
        form->show();
        QApplication::processEvents();
    }
    void PutBackup(const std::string& key)
    {
        // A one-byte file uploaded under the given key. Only the key matters to the list.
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
    // Three keys, of which only the two under exactly "765432/" are listed. "7654320/baska okul"
    // shares the digits but not the slash.
    PutBackup("765432/Beta yedek");
    PutBackup("765432/alfa yedek");
    PutBackup("7654320/baska okul");
    Show();
    // Without a marker file the code panel is hidden and the code comes from ProgList.
    EXPECT_FALSE(form->pnlKurumKodu->isVisible());
    EXPECT_EQ(form->edtKurumKodu->text(), "765432");
    ASSERT_EQ(form->lvFile->topLevelItemCount(), 2);
    // Rows are numbered from 1. The first is selected, its name fills the label, and restore and
    // delete are enabled.
    EXPECT_EQ(Column(0), (QStringList{"1", "2"}));
    EXPECT_EQ(form->lblYedekAdi->text(), form->lvFile->topLevelItem(0)->text(1));
    EXPECT_TRUE(form->btnGeriYukle->isEnabled());
    EXPECT_TRUE(form->btnSil->isEnabled());
    // The date text begins with a blank.
    EXPECT_TRUE(form->lvFile->topLevelItem(0)->text(2).startsWith(" "));

    form->lvFile->setCurrentItem(form->lvFile->topLevelItem(1));
    const QString chosen = form->lblYedekAdi->text();
    // First click on the name column: A to Z, ignoring case.
    form->lvFileColumnClick(1);
    EXPECT_EQ(Column(1), (QStringList{"alfa yedek", "Beta yedek"}));
    EXPECT_EQ(form->lblYedekAdi->text(), chosen); // sorting keeps the selection
    EXPECT_TRUE(form->btnGeriYukle->isEnabled());
    // A second click on the same column reverses it.
    form->lvFileColumnClick(1);
    EXPECT_EQ(Column(1), (QStringList{"Beta yedek", "alfa yedek"}));
    // The number column's first click shows the highest first.
    form->lvFileColumnClick(0);
    EXPECT_EQ(Column(0), (QStringList{"2", "1"}));
}

TEST_F(BackupManagerTest, DateColumnPutsTheNewestFirst)
{
    Show();
    auto* lv = form->lvFile;
    // The list is filled by hand, so only the date sort is tested, not the listing.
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
    // An empty marker file is enough for the code to be typed.
    WriteFileAtomic(root.Str() + "marker.ini", std::string());
    Show();
    EXPECT_TRUE(form->pnlKurumKodu->isVisible());
    EXPECT_EQ(form->edtKurumKodu->text(), "");
    form->btnListele->click();
    // Listing with no code gives one warning and no request.
    EXPECT_EQ(script.Texts(DialogKind::Warning), QStringList{"Kurum kodunu giriniz."});
    QTest::keyClicks(form->edtKurumKodu, "99a9");
    // Letters are filtered out as they are typed: "99a9" becomes "999".
    EXPECT_EQ(form->edtKurumKodu->text(), "999");
    form->btnListele->click();
    // No backup exists under "999", which gives this warning.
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
    // After the backup the list is refreshed and the new row is selected.
    form->btnSunucuyaYedekle->click();
    ASSERT_EQ(form->lvFile->topLevelItemCount(), 1);
    EXPECT_EQ(form->lblYedekAdi->text(), "subatyedegi");

    WriteDataFiles(DataPath, "degisti");
    script.Then(mrCancel);
    // Cancel on the overwrite question ends the restore quietly.
    form->btnGeriYukle->click();
    EXPECT_TRUE(script.Texts(DialogKind::Warning).isEmpty()); // a cancelled question says nothing more
    // The first OK answers the question. The second answers the "Yedek geri alındı." message.
    script.Then(mrOk).Then(mrOk);
    form->btnGeriYukle->click();
    EXPECT_EQ(script.Texts(DialogKind::Warning), QStringList{"Yedek geri alındı."});
    EXPECT_EQ(ReadDataFiles(DataPath), original);

    script.Then(mrOk).Then(mrOk);
    // After the delete the list is empty, restore is disabled and the label is cleared.
    form->btnSil->click();
    EXPECT_EQ(form->lvFile->topLevelItemCount(), 0);
    EXPECT_FALSE(form->btnGeriYukle->isEnabled());
    EXPECT_EQ(form->lblYedekAdi->text(), "");
}

TEST_F(BackupManagerTest, WithoutKeysTheDialogSaysItIsNotSetUp)
{
    TAWS3Settings s = store->Settings();
    s.AccessKeyId.clear();
    // The global client is replaced by one without an access key id. The dialog opened after this
    // uses it.
    NetBackupClient = std::make_unique<TAWS3ClientNetBackup>(s);
    Show();
    // Opening warns with NetBackupNotSetUpText and leaves backup and restore disabled.
    EXPECT_EQ(script.Texts(DialogKind::Warning), QStringList{NetBackupNotSetUpText()});
    EXPECT_FALSE(form->btnSunucuyaYedekle->isEnabled());
    EXPECT_FALSE(form->btnGeriYukle->isEnabled());
}

// The person at the desk reads what it means and whom to ask; the settings an administrator
// needs are in the log.
TEST_F(BackupManagerTest, NetButtonWithoutKeysSaysWhomToAskLogsTheKeysAndOpensNothing)
{
    TAWS3Settings s = store->Settings();
    s.AccessKeyId.clear();
    s.SecretAccessKey.clear();
    NetBackupClient = std::make_unique<TAWS3ClientNetBackup>(s);
    std::vector<std::string> lines;
    {
        LogCapture log;
        // With neither key set, ShowNetBackupManager returns mrCancel without asking for the form.
        EXPECT_EQ(ShowNetBackupManager(*form), mrCancel);
        lines = log.Lines("NetBackupAndRestore");
    }
    EXPECT_EQ(script.Count(DialogKind::Form), 0);
    ASSERT_EQ(script.Count(DialogKind::Warning), 1);
    const QString text = script.Texts(DialogKind::Warning).front();
    // The warning tells the user whom to ask and names no setting or environment variable.
    for (const char* words : {"bu bilgisayarda kurulmamış", "bilgi işlem sorumlusuna", "destek hattına", "başvurun"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(words))) << words;
    for (const char* setting : {"[ObjectStore]", "AccessKeyId", "SecretAccessKey", "PELORIN_", "ortam değişken"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(setting))) << setting;
    ASSERT_EQ(lines.size(), 1u);
    // The single log line carries the section, both setting names and both environment variable
    // names.
    for (const char* setting : {"[ObjectStore]", "AccessKeyId", "SecretAccessKey", "PELORIN_S3_ACCESS_KEY_ID",
                                "PELORIN_S3_SECRET_ACCESS_KEY"})
        EXPECT_NE(lines.front().find(setting), std::string::npos) << setting;
    // With the keys the dialog opens.
    NetBackupClient = std::make_unique<TAWS3ClientNetBackup>(store->Settings());
    // With keys, the form is asked for once and answered mrCancel by the script.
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
    // Listele refreshes the rows but keeps the column's sort direction. The next click on the same
    // column goes Z to A.
    ASSERT_TRUE(form->Listele());
    form->lvFileColumnClick(1); // the second click on the column: Z to A
    EXPECT_EQ(Column(1), (QStringList{"Beta yedek", "alfa yedek"}));
}

// ---- A store that misbehaves ------------------------------------------------

class NetBackupFaultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Checked first: without a running store every request would fail for the wrong reason.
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
        // Sorted, so a before-and-after comparison does not depend on directory order.
        for (const auto& e : fs::directory_iterator(DataPath)) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }

    // Each test gets its own store, so handlers and stored objects start fresh. It is declared
    // first and so destroyed last.
    FakeObjectStore store;
    TempFolder root;
    TDialogScript script;
    std::map<std::string, std::string> original;
};

struct ListingFault {
    const char* Name;
    // Returns true after answering the request itself, or false to let the store answer as usual.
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
    // The backup fails with no upload, no overwrite question, and one warning that starts with the
    // listing failure. No temporary zip remains.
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
                                       // Only listing requests are disturbed. Every other request
                                       // gets the store's usual answer.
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
                                       // A success status whose body is no key listing.
                                       c.Send(FakeObjectStore::Answer(200, "OK", "<html>bakimda</html>"));
                                       return true;
                                   }}),
    [](const ::testing::TestParamInfo<ListingFault>& info) { return std::string(info.param.Name); });

struct DownloadFault {
    const char* Name;
    // Raw HTTP status line and headers.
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
        // The download is the GET without a query. Listings also use GET but carry query
        // parameters.
        if (r.Method != "GET" || !r.Query.empty()) return false;
        conn.Send(c.Answer + std::string(static_cast<std::size_t>(c.BodyBytes), 'y'));
        return true;
    });
    // A bound of 200000 bytes, which the messages show as 195,3 KB.
    NetBackupClient->SetDownloadLimit(200000);
    const auto filesBefore = DataFolderFiles();
    script.Then(mrOk);
    EXPECT_EQ(NetRestore("123", "yedek bir"), TNetResult::Failed);
    EXPECT_EQ(script.Texts(DialogKind::Warning), QStringList{QString::fromUtf8(c.Message)});
    EXPECT_EQ(ReadDataFiles(DataPath), original);
    // No file was added to or removed from the data folder. The store saw no DELETE and still
    // holds the backup.
    EXPECT_EQ(DataFolderFiles(), filesBefore);
    EXPECT_EQ(store.Count("DELETE"), 0);
    EXPECT_TRUE(store.Has("123/yedek bir"));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RestoreDownloadFault,
    ::testing::Values(
        DownloadFault{"CutShort", "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n", 3000,
                      "Yedek geri alınamadı.\rHata: Sunucuyla bağlantı aktarım sırasında kesildi; dosya eksik kaldı."},
        DownloadFault{"ServerError", "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n", 0,
                      "Yedek geri alınamadı.\rHata: Sunucu şu anda hizmet veremiyor; bir süre sonra yeniden deneyin "
                      "(500)."},
        DownloadFault{"TooLarge", "HTTP/1.1 200 OK\r\nContent-Length: 3221225472\r\n\r\n", 1000,
                      "Yedek geri alınamadı.\rHata: Dosya çok büyük (3072,0 MB); en çok 195,3 KB kabul edilir."}),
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
        // The code is set directly. Listing starts only on a click.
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
        // The inputs that start store work, the code field included.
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
        // Holds the listing until Release. WaitForRelease's result tells whether the release came
        // from the test.
        if (FakeObjectStore::Kind(r) == "LIST") openedByTheTest = store.WaitForRelease();
        return false; // then the usual answer
    });
    bool lockedWhileRunning = true;
    bool progressShown = true;
    OnTicks([&] {
        lockedWhileRunning = lockedWhileRunning && Locked();
        progressShown = progressShown && form->pnlAktarim->isVisible() && form->btnIptal->isEnabled();
        // Release is called from a tick. The listing can only finish once five ticks have run
        // during the click.
        if (ticks == 5) store.Release();
    });
    form->btnListele->click();
    ticker.stop();
    EXPECT_TRUE(openedByTheTest); // the window's timer ran while the store was still answering
    EXPECT_GE(ticks, 5);
    // Every tick saw the controls locked, the transfer panel shown and Iptal enabled.
    EXPECT_TRUE(lockedWhileRunning);
    EXPECT_TRUE(progressShown);
    ASSERT_EQ(form->lvFile->topLevelItemCount(), 1);
    // Afterwards the controls are back, the panel is hidden and the row is listed.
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
        // Never answers and blocks until the client drops the connection.
        clientLeft = c.WaitUntilClosed(); // never answers
        return true;
    });
    int pressedAt = 0;
    OnTicks([&] {
        // Iptal is pressed once, on the third tick or later after the request arrived.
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
    // Waits until the handler returns, so clientLeft has been set.
    ASSERT_TRUE(store.WaitServed(1));
    EXPECT_TRUE(clientLeft); // the store saw the connection go
}

TEST_F(BackupManagerSlowStoreTest, ClosingEndsTheTransferThenTheWindow)
{
    FakeObjectStore::Object backup;
    backup.Bytes = std::string(100000, 'y');
    // Replaces the object from SetUp with a 100000-byte one under the same key.
    store.Put("765432/alfa yedek", backup);
    std::atomic<bool> asked{false};
    std::atomic<bool> clientLeft{false};
    store.SetHandler([&](const FakeObjectStore::Request& r, FakeObjectStore::Connection& c) {
        if (r.Method != "GET" || !r.Query.empty()) return false;
        // Sends the head and four bytes of the 100000 announced, then waits for the client to go.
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
            // Closing while the transfer runs must keep the window open and end the transfer
            // first.
            form->close(); // the close box
            stillOpen = form->isVisible();
        }
    });
    script.Then(mrOk); // "... üzerine yazılacak! Devam etmek istiyor musunuz?"
    form->btnGeriYukle->click();
    ticker.stop();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(stillOpen); // not while the transfer ran
    // Once the click returns, pending events let the deferred close take effect.
    QApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
    // The closed window reports mrCancel, the data is unchanged, and no warning was shown.
    EXPECT_EQ(form->ModalResult(), mrCancel);
    EXPECT_EQ(ReadDataFiles(DataPath), original);
    EXPECT_EQ(script.Count(DialogKind::Warning), 0);
    ASSERT_TRUE(store.WaitServed(2)); // the listing and the download
    EXPECT_TRUE(clientLeft);
}

// ---- The list of the dialog against a store of the test's own --------------------

class BackupListTest : public NetBackupFaultTest {
protected:
    void SetUp() override
    {
        NetBackupFaultTest::SetUp();
        form = SchoolBackupManager(root.Str()); // no marker file: listed on opening
    }
    void TearDown() override
    {
        form.reset();
        NetBackupFaultTest::TearDown();
    }
    void Put(const std::string& key, const std::string& date, const std::string& bytes = "x")
    {
        FakeObjectStore::Object o;
        o.Bytes = bytes;
        // The store's LastModified text, passed as given, readable or not.
        o.LastModified = date;
        store.Put(key, o);
    }
    // Opens the window; the listing runs once it is on screen.
    void Show()
    {
        form->show();
        QApplication::processEvents();
    }
    QStringList Column(int c) const
    {
        QStringList out;
        for (int i = 0; i < form->lvFile->topLevelItemCount(); ++i) out << form->lvFile->topLevelItem(i)->text(c);
        return out;
    }
    // A click on the heading itself, as a user makes it.
    void ClickHeader(int section)
    {
        // Clicks the middle of the section in the header's viewport, so the sort runs through the
        // header's real signal.
        QHeaderView* h = form->lvFile->header();
        const QPoint at(h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

    std::unique_ptr<TfrmBackupManager> form;
};

TEST_F(BackupListTest, ClickingAHeadingSortsBothWaysAndStillDoesAfterARefresh)
{
    Put("765432/beta yedek", "2024-03-07T10:00:00.000Z");
    Put("765432/Alfa yedek", "2025-01-02T09:00:00.000Z");
    Put("765432/gama yedek", "2024-12-31T20:59:59.000Z");
    Show();
    // The store lists in byte order, so "Alfa" with its capital comes before "beta".
    ASSERT_EQ(Column(1), (QStringList{"Alfa yedek", "beta yedek", "gama yedek"})); // the store's order
    // By date: Alfa in 2025, gama on 2024-12-31, beta on 2024-03-07.
    const QStringList newestFirst{"Alfa yedek", "gama yedek", "beta yedek"};
    const QStringList oldestFirst{"beta yedek", "gama yedek", "Alfa yedek"};
    ClickHeader(2); // "Kayıt Tarihi"
    EXPECT_EQ(Column(1), newestFirst);
    ClickHeader(2);
    EXPECT_EQ(Column(1), oldestFirst);
    ClickHeader(1); // "Yedek Adı": A to Z whatever the case
    EXPECT_EQ(Column(1), (QStringList{"Alfa yedek", "beta yedek", "gama yedek"}));
    ClickHeader(1);
    EXPECT_EQ(Column(1), (QStringList{"gama yedek", "beta yedek", "Alfa yedek"}));
    ClickHeader(0); // "No": the highest first
    EXPECT_EQ(Column(0), (QStringList{"3", "2", "1"}));
    ClickHeader(0);
    EXPECT_EQ(Column(0), (QStringList{"1", "2", "3"}));
    // A new listing, as after a backup or a delete, leaves the headings as clickable.
    ASSERT_TRUE(form->Listele());
    ASSERT_EQ(Column(1), (QStringList{"Alfa yedek", "beta yedek", "gama yedek"}));
    ClickHeader(2);
    EXPECT_EQ(Column(1), newestFirst);
    ClickHeader(2);
    EXPECT_EQ(Column(1), oldestFirst);
}

TEST_F(BackupListTest, OnlyPlainNamesUnderTheSchoolsCodeAreShownAndActedOn)
{
    // Keys that climb out, name the prefix itself, hold a slash, an encoded dot or slash, or a
    // tab, together with keys of other codes.
    const std::vector<std::string> keys{
        "765432/alfa yedek", "765432/../999999/baska okul", "765432/../../../../x", "765432/..",    "765432/.",
        "765432/",           "765432/alt/klasor",           "765432/a%2E%2Eb",      "765432/a%2fb", "765432/sat\tir",
        "999999/baska okul", "7654320/komsu okul"};
    // The same listing is returned whatever prefix was asked for, so the client's own checks must
    // drop the bad keys.
    store.SetHandler([&](const FakeObjectStore::Request& r, FakeObjectStore::Connection& c) {
        if (FakeObjectStore::Kind(r) != "LIST") return false;
        std::vector<std::pair<std::string, FakeObjectStore::Object>> list;
        for (const auto& k : keys) list.emplace_back(k, FakeObjectStore::Object{});
        c.Send(FakeObjectStore::Answer(200, "OK", FakeObjectStore::ListingXml(list)));
        return true;
    });
    LogCapture log;
    Show();
    EXPECT_EQ(Column(1), QStringList{"alfa yedek"});
    // The client logs how many keys it read, with ";11 anahtar".
    const auto lines = log.Lines("TAWS3Client");
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.find(";11 anahtar") != std::string::npos; }),
              lines.end());
    // "Sunucudan Sil" names the listed backup and nothing else.
    script.Then(mrOk);
    // One OK for the delete question. The delete acts only on the one listed row.
    form->btnSil->click();
    // A name that would reach elsewhere is refused before any request.
    EXPECT_EQ(DeleteNetBackup("765432", "../999999/baska okul"), TNetResult::Failed);
    EXPECT_EQ(NetRestore("765432", "yedek%2E%2E"), TNetResult::Failed);
    EXPECT_EQ(store.Count("DELETE"), 1);
    EXPECT_EQ(store.Count("GET"), 0);
    // Every listing asked with prefix "765432/", and every other request targeted "765432/alfa
    // yedek".
    for (const FakeObjectStore::Request& r : store.Requests()) {
        if (FakeObjectStore::Kind(r) == "LIST") {
            EXPECT_EQ(r.Query.at("prefix"), "765432/");
        } else {
            EXPECT_EQ(r.Key, "765432/alfa yedek") << r.Method;
        }
    }
}

TEST_F(BackupListTest, AnEntryWithAnUnreadableDateIsLeftOutAndLogged)
{
    Put("765432/alfa yedek", "2024-03-07T10:00:00.000Z");
    Put("765432/bozuk tarih", "dun aksam");
    Put("765432/bos tarih", "");
    // February 30 is well formed but no real day, so it is left out like text and an empty date.
    Put("765432/olmayan gun", "2024-02-30T10:00:00.000Z");
    Put("765432/gama yedek", "2024-12-31T20:59:59.000Z");
    LogCapture log;
    Show();
    EXPECT_EQ(Column(1), (QStringList{"alfa yedek", "gama yedek"}));
    // The rows left are numbered 1 and 2 without gaps. The first is selected, and no dialog was
    // asked for.
    EXPECT_EQ(Column(0), (QStringList{"1", "2"}));
    EXPECT_TRUE(script.Requests().empty()) << "a listing with one bad date still lists the rest, quietly";
    EXPECT_EQ(form->lblYedekAdi->text(), "alfa yedek");
    const auto lines = log.Lines("TAWS3Client");
    // Each left-out key is logged exactly once, with the date text as stored.
    for (const std::string key : {"765432/bozuk tarih (tarih: dun aksam)", "765432/bos tarih (tarih: )",
                                  "765432/olmayan gun (tarih: 2024-02-30T10:00:00.000Z)"})
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& l) {
                                    return l.find("Tarihi okunamayan dosya listeye alınmadı: " + key) !=
                                           std::string::npos;
                                }),
                  1)
            << key;
}

// A name from outside (another program's upload) with a line or paragraph separator: its
// row, its label and the questions about it stay on one line, and the backup acted on is
// the one stored under that very name.
TEST_F(BackupListTest, ANameWithALineSeparatorIsShownOnOneLineAndActedOnAsStored)
{
    const std::string line = "765432/yedek\u2028ikinci satir";
    const std::string paragraph = "765432/yedek\u2029paragraf";
    Put("765432/duz yedek", "2024-03-07T10:00:00.000Z");
    Put(line, "2024-03-08T10:00:00.000Z");
    Put(paragraph, "2024-03-09T10:00:00.000Z");
    Show();
    // In the list the separator is shown as "?". "duz" sorts first in the store's order, so the
    // odd names sit in rows 1 and 2.
    const QStringList shown{"duz yedek", "yedek?ikinci satir", "yedek?paragraf"};
    ASSERT_EQ(Column(1), shown);
    const auto oneLine = [](const QString& text) {
        return !text.contains(QChar(0x2028)) && !text.contains(QChar(0x2029)) && !text.contains('\n');
    };
    // Each odd row is selected, then restore and delete are cancelled. This gives four questions
    // in row order.
    for (int row = 1; row <= 2; ++row) {
        SCOPED_TRACE(row);
        form->lvFile->setCurrentItem(form->lvFile->topLevelItem(row));
        EXPECT_EQ(form->lblYedekAdi->text(), shown[row]);
        // A question answered "no" changes nothing.
        script.Then(mrCancel);
        form->btnGeriYukle->click();
        script.Then(mrCancel);
        form->btnSil->click();
    }
    const QStringList asked = script.Texts(DialogKind::Ask);
    ASSERT_EQ(asked.size(), 4);
    // asked[0] is the restore question for row 1, and asked[3] the delete question for row 2.
    EXPECT_EQ(asked[0], QString::fromUtf8("Sunucudaki yedek?ikinci satir adlı yedek verileri mevcut verilerinizin "
                                          "üzerine yazılacak!\rDevam etmek istiyor musunuz?"));
    EXPECT_EQ(asked[3], QString::fromUtf8(
                            "Sunucudaki yedek?paragraf adlı yedek verileri silinecek!\rDevam etmek istiyor musunuz?"));
    for (const QString& q : asked) EXPECT_TRUE(oneLine(q)) << q.toStdString();
    EXPECT_EQ(store.Count("DELETE"), 0);
    EXPECT_EQ(store.Count("GET"), 0);

    // Yes: the backup of the row goes, under its own name; the others stay.
    form->lvFile->setCurrentItem(form->lvFile->topLevelItem(1));
    // OK to the question and OK to the message after it.
    script.Then(mrOk).Then(mrOk);
    form->btnSil->click();
    // The key with the real separator is deleted, not the shown "?" form. The other two keys stay.
    EXPECT_FALSE(store.Has(line));
    EXPECT_TRUE(store.Has(paragraph));
    EXPECT_TRUE(store.Has("765432/duz yedek"));
    EXPECT_EQ(Column(1), (QStringList{"duz yedek", "yedek?paragraf"}));
}

// Backups that are left out for their dates are counted, not called none: on opening and
// on "Yedekleri Listele" alike.
TEST_F(BackupListTest, BackupsLeftOutForTheirDatesAreCountedNotCalledNone)
{
    store.SetHandler([&](const FakeObjectStore::Request& r, FakeObjectStore::Connection& c) {
        if (FakeObjectStore::Kind(r) != "LIST") return false;
        FakeObjectStore::Object undated;
        undated.LastModified = "dun aksam";
        std::vector<std::pair<std::string, FakeObjectStore::Object>> list;
        // 1234 keys, all with unreadable dates, so none is listed.
        for (int i = 0; i < 1234; ++i) list.emplace_back("765432/yedek " + std::to_string(i), undated);
        c.Send(FakeObjectStore::Answer(200, "OK", FakeObjectStore::ListingXml(list)));
        return true;
    });
    Show();
    EXPECT_EQ(form->lvFile->topLevelItemCount(), 0);
    // The count is written with a thousands dot, as 1.234.
    const QString told = QString::fromUtf8("Sunucuda bu kurum koduna ait 1.234 dosya var, ancak kayıt tarihleri "
                                           "okunamadığı için listeye alınmadı; listelenecek başka veri yedeği "
                                           "bulunamadı.");
    EXPECT_EQ(script.Texts(DialogKind::Warning), QStringList{told});
    // Pressing the list button again gives the same warning a second time.
    form->btnListeleClick();
    EXPECT_EQ(script.Texts(DialogKind::Warning), (QStringList{told, told}));
}

// The "No" column is as wide as its widest number: four and five digits are not cut.
TEST_F(BackupListTest, TheNoColumnFitsItsWidestNumber)
{
    constexpr int rows = 12345;
    store.SetHandler([&](const FakeObjectStore::Request& r, FakeObjectStore::Connection& c) {
        if (FakeObjectStore::Kind(r) != "LIST") return false;
        std::vector<std::pair<std::string, FakeObjectStore::Object>> list;
        for (int i = 0; i < rows; ++i) list.emplace_back("765432/y" + std::to_string(i), FakeObjectStore::Object{});
        c.Send(FakeObjectStore::Answer(200, "OK", FakeObjectStore::ListingXml(list)));
        return true;
    });
    Show();
    ASSERT_EQ(form->lvFile->topLevelItemCount(), rows);
    const QAbstractItemModel* model = form->lvFile->model();
    // Row indices 999, 9999 and 11110 show 1000, 10000 and 11111: the first four- and five-digit
    // numbers, and a wide five-digit one.
    for (const int row : {0, 999, 9999, 11110, rows - 1}) {
        const QModelIndex at = model->index(row, 0);
        EXPECT_EQ(at.data().toString(), QString::number(row + 1));
        // What the view needs to draw the number whole.
        EXPECT_GE(form->lvFile->columnWidth(0), form->lvFile->sizeHintForIndex(at).width()) << row + 1;
    }
    EXPECT_GE(form->lvFile->columnWidth(0), form->lvFile->header()->sectionSizeHint(0));
}

// A heading click on a long list takes the rows out of the view and puts them back in one
// piece each, the selected backup still selected; the listing fills the view in one piece.
TEST_F(BackupListTest, AHeadingClickMovesTheRowsOutAndBackOnceAndKeepsTheSelection)
{
    constexpr int rows = 400;
    for (int i = 0; i < rows; ++i) {
        // Dates in another order than the names, one minute apart.
        const int minute = (i * 7) % rows;
        char date[32];
        std::snprintf(date, sizeof date, "2024-03-%02dT%02d:%02d:00.000Z", 1 + minute / 60 / 24, minute / 60 % 24,
                      minute % 60);
        char name[32];
        std::snprintf(name, sizeof name, "765432/yedek %03d", i);
        Put(name, date);
    }
    Show();
    ASSERT_EQ(form->lvFile->topLevelItemCount(), rows);
    QAbstractItemModel* model = form->lvFile->model();
    int inserted = 0;
    int removed = 0;
    // Counting the model's row signals shows whether rows move in one batch or one by one.
    QObject::connect(model, &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, [&] { ++removed; });
    ASSERT_TRUE(form->Listele());
    // The listing fills all 400 rows with a single insert.
    EXPECT_EQ(inserted, 1);
    form->lvFile->setCurrentItem(form->lvFile->topLevelItem(123));
    ASSERT_EQ(form->lblYedekAdi->text(), "yedek 123");

    inserted = removed = 0;
    ClickHeader(2); // the newest first
    EXPECT_EQ(inserted, 1);
    EXPECT_EQ(removed, 1);
    const QStringList dates = Column(2);
    ASSERT_EQ(dates.size(), rows);
    // Each shown date comes strictly after the next, since no two are equal.
    for (int i = 1; i < rows; ++i) ASSERT_GT(dates[i - 1], dates[i]) << i;
    // A lost selection fails this test, not the whole test program.
    ASSERT_NE(nullptr, form->lvFile->currentItem());
    EXPECT_EQ(form->lvFile->currentItem()->text(1), "yedek 123");
    EXPECT_EQ(form->lblYedekAdi->text(), "yedek 123");
    EXPECT_TRUE(form->btnGeriYukle->isEnabled());

    inserted = removed = 0;
    // The names are zero-padded, so A to Z matches the order of i.
    ClickHeader(1); // A to Z: the store's order again
    EXPECT_EQ(inserted, 1);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(Column(1).front(), "yedek 000");
    EXPECT_EQ(Column(1).back(), "yedek 399");
    ASSERT_NE(nullptr, form->lvFile->currentItem());
    EXPECT_EQ(form->lvFile->currentItem()->text(1), "yedek 123");
}

struct ListingBound {
    const char* Name;
    // Passed on as the client's limit on listed keys.
    int MaxKeys;
    // Passed on as the client's limit on the total bytes of the listed names.
    std::int64_t MaxNameBytes;
    std::size_t NameLength; // of each key's name
    const char* Message;
    // nullptr keeps the object's default date. The unreadable-date cases check that left-out
    // entries still count toward the limits.
    const char* Date = nullptr; // each entry's date; nullptr: a readable one
};
void PrintTo(const ListingBound& c, std::ostream* os) { *os << c.Name; }

class BackupListBound : public BackupListTest, public ::testing::WithParamInterface<ListingBound> {};

TEST_P(BackupListBound, AListingWithoutEndStopsInTurkishWithNothingKept)
{
    const ListingBound& c = GetParam();
    TAWS3Settings s = store.Settings();
    s.MaxListKeys = c.MaxKeys;
    s.MaxListNameBytes = c.MaxNameBytes;
    NetBackupClient = std::make_unique<TAWS3ClientNetBackup>(s);
    // Every page brings fresh keys and a fresh token: only the program's bound ends it.
    std::atomic<int> pages{0};
    store.SetHandler([&](const FakeObjectStore::Request& r, FakeObjectStore::Connection& conn) {
        if (FakeObjectStore::Kind(r) != "LIST") return false;
        const int page = ++pages;
        std::vector<std::pair<std::string, FakeObjectStore::Object>> list;
        FakeObjectStore::Object entry;
        if (c.Date != nullptr) entry.LastModified = c.Date;
        for (int i = 0; i < 1000; ++i)
            list.emplace_back(
                "765432/" + std::to_string(page) + "-" + std::to_string(i) + std::string(c.NameLength, 'y'), entry);
        conn.Send(FakeObjectStore::Answer(200, "OK",
                                          FakeObjectStore::ListingXml(list, page < 50, "t" + std::to_string(page))));
        return true;
    });
    Show();
    // Keys case: 3000 keys after three pages pass the bound of 2500. Name bytes case: roughly 110
    // bytes per name makes about 110 KB per page, so the 300000-byte bound is passed on the third
    // page too.
    EXPECT_EQ(pages.load(), 3);
    // Nothing already read is kept. The list stays empty and one warning states the bound.
    EXPECT_EQ(form->lvFile->topLevelItemCount(), 0);
    EXPECT_EQ(script.Texts(DialogKind::Warning),
              QStringList{QString::fromUtf8("Yedekler listelenemedi.\r") + QString::fromUtf8(c.Message)});
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, BackupListBound,
    ::testing::Values(ListingBound{"Keys", 2500, 32LL * 1024 * 1024, 10,
                                   "Sunucudaki dosya listesi çok uzun: en çok 2.500 dosya (adlarıyla en çok 32,0 MB) "
                                   "okunur; listeleme durduruldu."},
                      ListingBound{"NameBytes", 100000, 300000, 100,
                                   "Sunucudaki dosya listesi çok uzun: en çok 100.000 dosya (adlarıyla en çok 293,0 "
                                   "KB) okunur; listeleme durduruldu."},
                      // Entries left out for their dates count as well: a store of nothing else
                      // is stopped as soon.
                      ListingBound{"KeysWithUnreadableDates", 2500, 32LL * 1024 * 1024, 10,
                                   "Sunucudaki dosya listesi çok uzun: en çok 2.500 dosya (adlarıyla en çok 32,0 MB) "
                                   "okunur; listeleme durduruldu.",
                                   "dun aksam"},
                      ListingBound{"NameBytesWithUnreadableDates", 100000, 300000, 100,
                                   "Sunucudaki dosya listesi çok uzun: en çok 100.000 dosya (adlarıyla en çok 293,0 "
                                   "KB) okunur; listeleme durduruldu.",
                                   ""}),
    [](const ::testing::TestParamInfo<ListingBound>& info) { return std::string(info.param.Name); });

struct NotABackup {
    const char* Name;
    std::function<std::string(const std::string& archive)> Bytes; // from a sound archive's bytes
};
void PrintTo(const NotABackup& c, std::ostream* os) { *os << c.Name; }

class RestoreOfNoBackup : public BackupListTest, public ::testing::WithParamInterface<NotABackup> {};

TEST_P(RestoreOfNoBackup, ChangesNothingKeepsNoCopyAndSaysSoOnce)
{
    // A real archive built from the data folder, so each case can change it in a known way.
    SetBackupFileNames(DataPath);
    WriteSizesFile(DataPath);
    PackDataFiles(root.Str() + "saglam.zip");
    std::string archive;
    ASSERT_EQ(ReadFileBytes(root.Str() + "saglam.zip", archive), ReadResult::Ok);
    // The altered bytes are stored under a readable date, so the backup is listed.
    Put("765432/bozuk yedek", "2025-01-02T09:00:00.000Z", GetParam().Bytes(archive));
    const auto filesBefore = DataFolderFiles();
    const auto bytesBefore = ReadDataFiles(DataPath);
    Show();
    ASSERT_EQ(Column(1), QStringList{"bozuk yedek"});
    script.Then(mrOk); // "... üzerine yazılacak! Devam etmek istiyor musunuz?"
    form->btnGeriYukle->click();
    const QStringList told = script.Texts(DialogKind::Warning);
    // Exactly one warning. It names the backup, says the data was not changed, and shows no local
    // path or temporary file name.
    ASSERT_EQ(told.size(), 1) << told.join(" | ").toStdString();
    EXPECT_TRUE(told[0].startsWith(QString::fromUtf8("Yedek geri alınamadı: sunucudaki \"bozuk yedek\"")))
        << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(QString::fromUtf8("Mevcut verileriniz değiştirilmedi.")));
    EXPECT_FALSE(told[0].contains(QString::fromStdString(root.Str()))) << "a private path";
    EXPECT_FALSE(told[0].contains("tmpNetBackup"));
    EXPECT_EQ(ReadDataFiles(DataPath), bytesBefore);
    // The data bytes and the file set are as before: no safety copy in "yedekler", and no download
    // left behind.
    EXPECT_EQ(DataFolderFiles(), filesBefore); // no "yedekler" copy, no download left
}

INSTANTIATE_TEST_SUITE_P(
    Objects, RestoreOfNoBackup,
    ::testing::Values(NotABackup{"PlainText", [](const std::string&) { return std::string("bu bir yedek değil"); }},
                      NotABackup{"CutArchive", [](const std::string& a) { return a.substr(0, a.size() / 2); }},
                      NotABackup{"ArchiveWithATail", [](const std::string& a) { return a + "fazla"; }}),
    [](const ::testing::TestParamInfo<NotABackup>& info) { return std::string(info.param.Name); });

} // namespace
