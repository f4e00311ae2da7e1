// The object-store client: request signing against the store's published
// example, and every operation against a local s3rver.

#include <gtest/gtest.h>

#include <QThread>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AWS3Client.h"
#include "DialogScript.h"
#include "FileUtil.h"
#include "LogCapture.h"
#include "PropIni.h"
#include "S3rverProcess.h"
#include "SigV4.h"
#include "TempFolder.h"

namespace {

// The store's documented SigV4 examples (credentials AKIAIOSFODNN7EXAMPLE, 24 May 2013, us-east-1).
struct PublishedExample {
    const char* Name;
    TSigV4Request Request;
    const char* SignedHeaders;
    const char* Signature;
};

void PrintTo(const PublishedExample& e, std::ostream* os) { *os << e.Name; }

constexpr const char* EmptyHash = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

class SigV4Published : public ::testing::TestWithParam<PublishedExample> {};

TEST_P(SigV4Published, SignatureMatchesTheStoresExample)
{
    const PublishedExample& e = GetParam();
    const TSigV4Credentials cred{"AKIAIOSFODNN7EXAMPLE", "wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY", "us-east-1", "s3"};
    const std::time_t when = 1369353600; // 2013-05-24T00:00:00Z
    const TSigV4Signed s = SignSigV4(e.Request, cred, when);
    EXPECT_EQ(s.AmzDate, "20130524T000000Z");
    EXPECT_EQ(s.Signature, e.Signature);
    EXPECT_EQ(s.Authorization, std::string("AWS4-HMAC-SHA256 Credential=AKIAIOSFODNN7EXAMPLE/20130524/us-east-1/s3/"
                                           "aws4_request,SignedHeaders=") +
                                   e.SignedHeaders + ",Signature=" + e.Signature);
    // What is sent carries the payload hash and the date the signature covers.
    const auto has = [&](const std::string& k, const std::string& v) {
        return std::find(s.Headers.begin(), s.Headers.end(), std::make_pair(k, v)) != s.Headers.end();
    };
    EXPECT_TRUE(has("x-amz-content-sha256", e.Request.PayloadHash));
    EXPECT_TRUE(has("x-amz-date", "20130524T000000Z"));
}

INSTANTIATE_TEST_SUITE_P(
    Examples, SigV4Published,
    ::testing::Values(
        PublishedExample{
            "GetObject",
            {"GET", "examplebucket.s3.amazonaws.com", "/test.txt", {}, {{"Range", "bytes=0-9"}}, EmptyHash},
            "host;range;x-amz-content-sha256;x-amz-date",
            "f0e8bdb87c964420e857bd35b5d6ed310bd44f0170aba48dd91039c6036bdb41"},
        PublishedExample{
            "ListObjects",
            // Given out of order: the canonical query sorts them.
            {"GET", "examplebucket.s3.amazonaws.com", "/", {{"prefix", "J"}, {"max-keys", "2"}}, {}, EmptyHash},
            "host;x-amz-content-sha256;x-amz-date",
            "34b48302e7b5fa45bde8084f4b7868a86f0a534bc59db6670ed5711ef69dc6f7"}),
    [](const ::testing::TestParamInfo<PublishedExample>& info) { return std::string(info.param.Name); });

TEST(SigV4, KeysArePercentEncodedOnceWithSlashesKept)
{
    EXPECT_EQ(UriEncode("123/yedek bir+iki", true), "123/yedek%20bir%2Biki");
    EXPECT_EQ(UriEncode("ışık", true), "%C4%B1%C5%9F%C4%B1k");
    EXPECT_EQ(UriEncode("a/b", false), "a%2Fb");
    EXPECT_EQ(CanonicalQuery({{"prefix", "12 3/"}, {"list-type", "2"}}), "list-type=2&prefix=12%203%2F");
}

struct AddressCase {
    const char* Name;
    const char* Endpoint;
    bool PathStyle;
    const char* Key;
    const char* Host;
    const char* Path;
    const char* Url;
};
void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.Name; }

class AWS3Addressing : public ::testing::TestWithParam<AddressCase> {};

TEST_P(AWS3Addressing, HostPathAndUrlFollowTheStyle)
{
    const AddressCase& c = GetParam();
    TAWS3Settings s;
    s.Endpoint = c.Endpoint;
    s.PathStyle = c.PathStyle;
    std::string url;
    const TSigV4Request r = TAWS3Client::RequestFor(s, "mirsol-update", "GET", c.Key, {{"prefix", "a b"}}, url);
    EXPECT_EQ(r.Host, c.Host);
    EXPECT_EQ(r.Path, c.Path);
    EXPECT_EQ(url, c.Url);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, AWS3Addressing,
    ::testing::Values(AddressCase{"VirtualHost", "https://s3.eu-central-1.amazonaws.com", false, "123/yedek bir",
                                  "mirsol-update.s3.eu-central-1.amazonaws.com", "/123/yedek bir",
                                  "https://mirsol-update.s3.eu-central-1.amazonaws.com/123/yedek%20bir?prefix=a%20b"},
                      AddressCase{"VirtualHostBucket", "https://s3.eu-central-1.amazonaws.com:443", false, "",
                                  "mirsol-update.s3.eu-central-1.amazonaws.com", "/",
                                  "https://mirsol-update.s3.eu-central-1.amazonaws.com/?prefix=a%20b"},
                      AddressCase{"PathStyleWithPort", "http://127.0.0.1:4568", true, "a+b", "127.0.0.1:4568",
                                  "/mirsol-update/a+b", "http://127.0.0.1:4568/mirsol-update/a%2Bb?prefix=a%20b"}),
    [](const ::testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.Name); });

TEST(AWS3Settings, FileSectionAndEnvironment)
{
    TempFolder dir;
    const std::string saved = PropIniPath;
    PropIniPath = dir.Str() + "pelorin_prop.ini";
    for (const char* v :
         {"PELORIN_S3_ENDPOINT", "PELORIN_S3_REGION", "PELORIN_S3_ACCESS_KEY_ID", "PELORIN_S3_ADDRESSING"})
        unsetenv(v);
    TAWS3Settings d = LoadAWS3Settings();
    EXPECT_EQ(d.Endpoint, "https://s3.eu-central-1.amazonaws.com");
    EXPECT_FALSE(d.PathStyle);
    EXPECT_FALSE(d.HasKeys());
    EXPECT_EQ(d.UpdatePublicKey, TAWS3Settings::UpdatePublicKeyPlaceholder);

    WriteIniValue("ObjectStore", "Region", QString("eu-west-1"));
    WriteIniValue("ObjectStore", "AccessKeyId", QString("DOSYADAN"));
    WriteIniValue("ObjectStore", "SecretAccessKey", QString("gizli"));
    WriteIniValue("ObjectStore", "Addressing", QString("path"));
    setenv("PELORIN_S3_ACCESS_KEY_ID", "ORTAMDAN", 1);
    const TAWS3Settings s = LoadAWS3Settings();
    unsetenv("PELORIN_S3_ACCESS_KEY_ID");
    PropIniPath = saved;
    EXPECT_EQ(s.Endpoint, "https://s3.eu-west-1.amazonaws.com");
    EXPECT_TRUE(s.PathStyle);
    EXPECT_EQ(s.AccessKeyId, "ORTAMDAN");
    EXPECT_EQ(s.SecretAccessKey, "gizli");
    EXPECT_TRUE(s.HasKeys());
}

class AWS3ClientTest : public S3rverSuite {
protected:
    void SetUp() override
    {
        S3rverSuite::SetUp();
        client = std::make_unique<TAWS3Client>(store->Settings(), "backups");
    }
    void TearDown() override
    {
        if (client) {
            std::vector<TCloudObject> all;
            client->ListFiles("", all);
            for (const auto& o : all) client->RemoteDeleteFile(o.Key);
        }
    }

    std::string WriteLocal(const std::string& name, const std::string& bytes)
    {
        const std::string p = tmp.Str() + name;
        WriteFileAtomic(p, bytes);
        return p;
    }
    bool Put(const std::string& key, const std::string& bytes = "x")
    {
        return client->UploadFile(WriteLocal("up", bytes), key);
    }

    static std::vector<std::string> Keys(const std::vector<TCloudObject>& list)
    {
        std::vector<std::string> out;
        for (const auto& o : list) out.push_back(o.Key);
        return out;
    }

    TempFolder tmp;
    std::unique_ptr<TAWS3Client> client;
};

TEST_F(AWS3ClientTest, RoundTripIsByteExactForOddKeys)
{
    std::string bytes;
    for (unsigned i = 0; i < 300000; ++i) bytes += static_cast<char>((i * 7919u) % 256u);
    for (const std::string key : {"123/yedek bir", "123/a+b", "123/ÖĞRENCİ şıkça", "123/100%"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(client->UploadFile(WriteLocal("src", bytes), key));
        const std::string dest = tmp.Str() + "dest";
        ASSERT_TRUE(client->DownloadFile(key, dest));
        std::string back;
        ASSERT_EQ(ReadFileBytes(dest, back), ReadResult::Ok);
        EXPECT_TRUE(back == bytes);
        EXPECT_TRUE(client->RemoteFileExists("123", key.substr(4)));
    }
    std::vector<TCloudObject> list;
    ASSERT_TRUE(client->ListFiles("123", list));
    auto keys = Keys(list);
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"123/100%", "123/a+b", "123/yedek bir", "123/ÖĞRENCİ şıkça"}));
}

TEST_F(AWS3ClientTest, UploadOfAMissingFileSendsNothing)
{
    LogCapture log;
    EXPECT_FALSE(client->UploadFile(tmp.Str() + "yok.zip", "123/yok"));
    EXPECT_TRUE(log.Lines("TAWS3Client").empty());
}

TEST_F(AWS3ClientTest, ExistsMatchesTheWholeName)
{
    ASSERT_TRUE(Put("123/yedek10"));
    EXPECT_FALSE(client->RemoteFileExists("123", "yedek1"));
    EXPECT_TRUE(client->RemoteFileExists("123", "yedek10"));
    EXPECT_TRUE(client->RemoteFileExists("123/", "yedek10"));
    EXPECT_FALSE(client->RemoteFileExists("12", "3/yedek10x"));
}

TEST_F(AWS3ClientTest, MissingKeyIsRefusedWith404AndLogged)
{
    TDialogScript script;
    LogCapture log;
    const std::string dest = tmp.Str() + "kalsin";
    WriteFileAtomic(dest, std::string("eski"));
    EXPECT_FALSE(client->DownloadFile("123/yok", dest));
    EXPECT_EQ(client->CloudRespInfo().StatusCode, 404);
    EXPECT_EQ(script.Texts(DialogKind::Warning),
              QStringList{QString::fromUtf8("Hata: İstenen dosya sunucuda bulunamadı (404).")});
    std::string kept;
    ReadFileBytes(dest, kept);
    EXPECT_EQ(kept, "eski");
    const auto lines = log.Lines("TAWS3Client");
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "TAWS3Client.DownloadFile;GetObject FsBucket:backups; sSourceFilePathAndName:123/yok;",
                         "TAWS3Client.DownloadFile;StatusCode:404; StatusMessage:Not Found;"}));
}

TEST_F(AWS3ClientTest, DownloadOffTheWindowThreadShowsNothing)
{
    TDialogScript script;
    bool ok = true;
    QThread* worker = QThread::create([&] { ok = client->DownloadFile("123/yok", tmp.Str() + "x"); });
    worker->start();
    worker->wait();
    delete worker;
    EXPECT_FALSE(ok);
    EXPECT_TRUE(script.Requests().empty());
}

TEST_F(AWS3ClientTest, DeleteRemovesTheObjectAndLogsTheRequest)
{
    ASSERT_TRUE(Put("123/silinecek"));
    LogCapture log;
    EXPECT_TRUE(client->RemoteDeleteFile("123/silinecek"));
    EXPECT_FALSE(client->RemoteFileExists("123", "silinecek"));
    const auto lines = log.Lines("TAWS3Client");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "TAWS3Client.RemoteDeleteFile;DeleteObject FsBucket:backups; sFileName:123/silinecek;");
    EXPECT_EQ(lines[1], "TAWS3Client.RemoteDeleteFile;StatusCode:204; StatusMessage:No Content;");
}

TEST_F(AWS3ClientTest, ListingReadsEveryPageAndKeepsOnlyThePrefix)
{
    client->SetPageSize(2);
    for (int i = 0; i < 7; ++i) ASSERT_TRUE(Put("555/y" + std::to_string(i)));
    ASSERT_TRUE(Put("5550/baska"));
    ASSERT_TRUE(Put("kök"));
    LogCapture log;
    std::vector<TCloudObject> list;
    ASSERT_TRUE(client->ListFiles("555", list));
    EXPECT_EQ(Keys(list),
              (std::vector<std::string>{"555/y0", "555/y1", "555/y2", "555/y3", "555/y4", "555/y5", "555/y6"}));
    const auto lines = log.Lines("TAWS3Client");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "TAWS3Client.ListFiles;GetBucket:backups; prefix:555/;"), 4);

    std::vector<TCloudObject> all;
    ASSERT_TRUE(client->ListFiles("", all));
    EXPECT_EQ(all.size(), 9u);
    std::vector<TCloudObject> none;
    EXPECT_TRUE(client->ListFiles("999", none));
    EXPECT_TRUE(none.empty());
}

TEST_F(AWS3ClientTest, DatesComeFromTheStore)
{
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-5);
    ASSERT_TRUE(Put("prog"));
    ASSERT_TRUE(Put("prog.sig"));
    const QDateTime d = client->GetFileDate("prog");
    EXPECT_GE(d, before);
    EXPECT_LE(d, QDateTime::currentDateTimeUtc().addSecs(5));
    EXPECT_EQ(client->GetFileDate("pro"), TAWS3Client::NoDate());
    std::vector<TCloudObject> list;
    ASSERT_TRUE(client->ListFiles("", list));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].LastModified, d);

    // Local file times around the 180-second margin.
    const std::string local = WriteLocal("prog", "x");
    namespace fs = std::filesystem;
    auto setAge = [&](int secondsBeforeRemote) {
        const auto t = std::chrono::system_clock::from_time_t(d.toSecsSinceEpoch() - secondsBeforeRemote);
        fs::last_write_time(local, std::chrono::file_clock::from_sys(t));
    };
    setAge(178);
    EXPECT_FALSE(client->RemoteCheckFileDate("prog", local));
    setAge(182);
    EXPECT_TRUE(client->RemoteCheckFileDate("prog", local));
    EXPECT_FALSE(client->RemoteCheckFileDate("yok", local));
    EXPECT_FALSE(client->RemoteCheckFileDate("prog", tmp.Str() + "olmayan"));
}

TEST(CloudDateTime, ParsedAsUtcAndShownLocal)
{
    std::string display;
    const QDateTime t = TAWS3Client::ParseCloudDateTime("2024-03-07T10:20:30.000Z", display);
    EXPECT_EQ(t.toUTC(), QDateTime(QDate(2024, 3, 7), QTime(10, 20, 30), Qt::UTC));
    EXPECT_EQ(display, "Parsed date/time: " + t.toLocalTime().toString("yyyy-MM-dd HH:mm:ss").toStdString());
}

TEST_F(AWS3ClientTest, UnknownKeyOrWrongSecretIsRefused)
{
    TAWS3Settings s = store->Settings();
    s.AccessKeyId = "BILINMEYEN";
    TAWS3Client stranger(s, "backups");
    EXPECT_FALSE(stranger.UploadFile(WriteLocal("a", "x"), "123/a"));
    EXPECT_EQ(stranger.CloudRespInfo().StatusCode, 403);
    // The right key with the wrong secret: the signature does not match.
    s = store->Settings();
    s.SecretAccessKey = "YANLIS";
    TAWS3Client forger(s, "backups");
    EXPECT_FALSE(forger.UploadFile(WriteLocal("a", "x"), "123/a"));
    EXPECT_EQ(forger.CloudRespInfo().StatusCode, 403);
    EXPECT_EQ(forger.CloudRespInfo().StatusMessage, "Forbidden");
    std::vector<TCloudObject> none;
    EXPECT_FALSE(forger.ListFiles("", none));
    std::vector<TCloudObject> all;
    ASSERT_TRUE(client->ListFiles("", all));
    EXPECT_TRUE(all.empty());
}

TEST(AWS3ClientSetup, UnreachableStoreShowsTheReason)
{
    TDialogScript script;
    TAWS3Settings s;
    s.Endpoint = "http://127.0.0.1:9";
    s.PathStyle = true;
    s.AccessKeyId = "k";
    s.SecretAccessKey = "s";
    s.ConnectTimeoutSeconds = 2;
    TAWS3Client client(s, "b");
    EXPECT_FALSE(client.DownloadFile("1/a", "/tmp/never-written"));
    ASSERT_EQ(script.Count(DialogKind::Warning), 1);
    // The reason in Turkish words, not the transfer library's English text.
    EXPECT_EQ(script.Texts(DialogKind::Warning)[0],
              QString::fromUtf8("Hata: Sunucuya ulaşılamadı: bağlantı kurulamadı."));
    EXPECT_FALSE(FileExists("/tmp/never-written"));
}

TEST(AWS3ClientSetup, WithoutKeysNothingIsSent)
{
    TDialogScript script;
    LogCapture log;
    TAWS3Settings s;
    s.Endpoint = "http://127.0.0.1:9";
    TAWS3Client client(s, "b");
    EXPECT_FALSE(client.Configured());
    std::vector<TCloudObject> list;
    EXPECT_FALSE(client.ListFiles("1", list));
    EXPECT_FALSE(client.DownloadFile("1/a", "/tmp/never-written"));
    EXPECT_EQ(script.Texts(DialogKind::Warning), QStringList{"Hata: Çevrimiçi yedekleme ayarlanmamış."});
    EXPECT_EQ(client.GetFileDate("a"), TAWS3Client::NoDate());
    // Nothing claims a request was made.
    const auto lines = log.Lines("TAWS3Client");
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("GetBucket") != std::string::npos; }),
              0);
    EXPECT_FALSE(lines.empty());
}

} // namespace
