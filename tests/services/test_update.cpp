// Self-update against a local s3rver: a newer program is installed only with a
// good signature, atomically, and the running program's file survives every failure.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <openssl/evp.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "AWS3ClientUpdateProgram.h"
#include "FakeObjectStore.h"
#include "FileUtil.h"
#include "LogCapture.h"
#include "S3rverProcess.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

// A fresh Ed25519 key pair of the test.
class TestSigner {
public:
    TestSigner()
    {
        std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr),
                                                                        EVP_PKEY_CTX_free);
        EVP_PKEY* raw = nullptr;
        if (!ctx || EVP_PKEY_keygen_init(ctx.get()) != 1 || EVP_PKEY_keygen(ctx.get(), &raw) != 1)
            throw std::runtime_error("key generation failed");
        key_.reset(raw);
    }
    std::string PublicKeyHex() const
    {
        unsigned char pub[32];
        std::size_t len = sizeof pub;
        EVP_PKEY_get_raw_public_key(key_.get(), pub, &len);
        static constexpr char digits[] = "0123456789abcdef";
        std::string hex;
        for (std::size_t i = 0; i < len; ++i) hex += std::string{digits[pub[i] >> 4], digits[pub[i] & 15]};
        return hex;
    }
    std::string Sign(const std::string& data) const
    {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> md(EVP_MD_CTX_new(), EVP_MD_CTX_free);
        std::string sig(64, '\0');
        std::size_t len = sig.size();
        EVP_DigestSignInit(md.get(), nullptr, nullptr, nullptr, key_.get());
        EVP_DigestSign(md.get(), reinterpret_cast<unsigned char*>(sig.data()), &len,
                       reinterpret_cast<const unsigned char*>(data.data()), data.size());
        return sig;
    }

private:
    struct Free {
        void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
    };
    std::unique_ptr<EVP_PKEY, Free> key_;
};

class UpdateTest : public S3rverSuite {
protected:
    void SetUp() override
    {
        S3rverSuite::SetUp();
        TAWS3Settings s = store->Settings();
        s.UpdatePublicKey = signer.PublicKeyHex();
        client = std::make_unique<TAWS3ClientUpdateProgram>(s);
        exe = dir.Str() + "pelorin";
        WriteFileAtomic(exe, std::string("eski program"));
        fs::permissions(exe, fs::perms::owner_all);
        Age(3600);
    }
    void TearDown() override
    {
        if (client) {
            std::vector<TCloudObject> all;
            client->ListFiles("", all);
            for (const auto& o : all) client->RemoteDeleteFile(o.Key);
        }
    }

    // Sets the local program's time this many seconds before now.
    void Age(int seconds)
    {
        const auto t = std::chrono::system_clock::now() - std::chrono::seconds(seconds);
        fs::last_write_time(exe, std::chrono::file_clock::from_sys(t));
    }
    void Publish(const std::string& program, const std::string& signature)
    {
        WriteFileAtomic(dir.Str() + "up", program);
        ASSERT_TRUE(client->UploadFile(dir.Str() + "up", "pelorin"));
        WriteFileAtomic(dir.Str() + "up", signature);
        ASSERT_TRUE(client->UploadFile(dir.Str() + "up", "pelorin.sig"));
        fs::remove(dir.Str() + "up");
    }
    std::string Read(const std::string& path) const
    {
        std::string s;
        ReadFileBytes(path, s);
        return s;
    }
    void ExpectUnchanged()
    {
        EXPECT_EQ(Read(exe), "eski program");
        EXPECT_FALSE(FileExists(dir.Str() + "newpelorin"));
    }
    // Every file of the folder with its bytes.
    std::map<std::string, std::string> Folder() const
    {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(dir.Path())) out[e.path().filename()] = Read(e.path().string());
        return out;
    }
    // How many objects the client fetched since the capture began.
    static long Fetches(LogCapture& log)
    {
        const auto lines = log.Lines("TAWS3Client");
        return std::count_if(lines.begin(), lines.end(),
                             [](const std::string& l) { return l.find("GetObject") != std::string::npos; });
    }

    TestSigner signer;
    TempFolder dir;
    std::string exe;
    std::unique_ptr<TAWS3ClientUpdateProgram> client;
};

TEST_F(UpdateTest, SignedNewerProgramReplacesTheExecutable)
{
    WriteFileAtomic(dir.Str() + "oldpelorin", std::string("önceki güncellemeden kalan"));
    WriteFileAtomic(dir.Str() + "newpelorin", std::string("yarım kalmış indirme"));
    const std::string program = "yeni program\x7f" + std::string(100000, 'p');
    Publish(program, signer.Sign(program));
    ASSERT_TRUE(client->IsCheckUpdated(exe));
    EXPECT_EQ(Read(exe), program);
    EXPECT_EQ(Read(dir.Str() + "oldpelorin"), "eski program");
    EXPECT_FALSE(FileExists(dir.Str() + "newpelorin"));
    EXPECT_NE(fs::status(exe).permissions() & fs::perms::owner_exec, fs::perms::none);
    // Dated as the store's copy: the next check finds nothing newer.
    const auto local = std::chrono::file_clock::to_sys(fs::last_write_time(exe));
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(local.time_since_epoch()).count(),
              client->GetFileDate("pelorin").toSecsSinceEpoch());
    EXPECT_FALSE(client->IsCheckUpdated(exe));
}

struct RefusedUpdate {
    const char* Name;
    bool Tamper;      // the program is not the one signed
    bool OtherKey;    // signed with a key the program does not hold
    bool Placeholder; // the shipped placeholder key
    bool NoSignature;
    bool TooLarge = false; // larger than the program may be
};
void PrintTo(const RefusedUpdate& c, std::ostream* os) { *os << c.Name; }

class UpdateRefused : public UpdateTest, public ::testing::WithParamInterface<RefusedUpdate> {};

TEST_P(UpdateRefused, NothingOnDiskChanges)
{
    const RefusedUpdate& c = GetParam();
    // The copy kept by an earlier update is the way back: a refused update leaves it.
    WriteFileAtomic(dir.Str() + "oldpelorin", std::string("önceki güncellemeden kalan"));
    const std::string program = "yeni program";
    std::string signature = c.OtherKey ? TestSigner().Sign(program) : signer.Sign(program);
    if (c.NoSignature) {
        WriteFileAtomic(dir.Str() + "up", program);
        ASSERT_TRUE(client->UploadFile(dir.Str() + "up", "pelorin"));
        fs::remove(dir.Str() + "up");
    } else {
        Publish(c.Tamper ? program + "!" : program, signature);
    }
    if (c.Placeholder || c.TooLarge) {
        TAWS3Settings s = client->Settings();
        if (c.Placeholder) s.UpdatePublicKey = TAWS3Settings::UpdatePublicKeyPlaceholder;
        if (c.TooLarge) s.MaxUpdateBytes = 8;
        client = std::make_unique<TAWS3ClientUpdateProgram>(s);
    }
    const auto before = Folder();
    ASSERT_EQ(before.size(), 2u);
    EXPECT_FALSE(client->IsCheckUpdated(exe));
    EXPECT_EQ(Folder(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, UpdateRefused,
                         ::testing::Values(RefusedUpdate{"TamperedProgram", true, false, false, false},
                                           RefusedUpdate{"ForeignKey", false, true, false, false},
                                           RefusedUpdate{"PlaceholderKey", false, false, true, false},
                                           RefusedUpdate{"NoSignature", false, false, false, true},
                                           RefusedUpdate{"TooLarge", false, false, false, false, true}),
                         [](const ::testing::TestParamInfo<RefusedUpdate>& info) {
                             return std::string(info.param.Name);
                         });

TEST_F(UpdateTest, RefusedObjectIsFetchedAgainOnlyWhenItChanges)
{
    const std::string program = "yeni program";
    Publish(program + "!", signer.Sign(program)); // the signature does not fit
    {
        LogCapture log;
        EXPECT_FALSE(client->IsCheckUpdated(exe));
        EXPECT_EQ(Fetches(log), 2); // the program and its signature
    }
    {
        LogCapture log;
        EXPECT_FALSE(client->IsCheckUpdated(exe));
        EXPECT_FALSE(client->IsCheckUpdated(exe));
        EXPECT_EQ(Fetches(log), 0);
    }
    ExpectUnchanged();
    // A new object under the name is looked at again.
    Publish(program, signer.Sign(program));
    LogCapture log;
    EXPECT_TRUE(client->IsCheckUpdated(exe));
    EXPECT_EQ(Fetches(log), 2);
    EXPECT_EQ(Read(exe), program);
}

TEST_F(UpdateTest, FailureWhileSwappingLeavesTheProgramInPlace)
{
    // "old" + name cannot be made: a folder with something in it stands in its way.
    ForceDirs(dir.Str() + "oldpelorin/dolu/");
    const std::string program = "yeni program";
    Publish(program, signer.Sign(program));
    EXPECT_FALSE(client->IsCheckUpdated(exe));
    ExpectUnchanged();
    EXPECT_NE(fs::status(exe).permissions() & fs::perms::owner_exec, fs::perms::none);
}

TEST_F(UpdateTest, NothingNewerNothingTouched)
{
    EXPECT_FALSE(client->IsCheckUpdated(exe)); // no object at all
    ExpectUnchanged();
    const std::string program = "yeni program";
    Publish(program, signer.Sign(program));
    Age(100); // the store's copy is only about 100 seconds newer
    WriteFileAtomic(dir.Str() + "oldpelorin", std::string("kalsın"));
    EXPECT_FALSE(client->IsCheckUpdated(exe));
    ExpectUnchanged();
    EXPECT_TRUE(FileExists(dir.Str() + "oldpelorin"));
}

TEST(UpdateSignature, MalformedKeysAndSignaturesAreRefused)
{
    TestSigner s;
    const std::string sig = s.Sign("veri");
    EXPECT_TRUE(VerifyUpdateSignature("veri", sig, s.PublicKeyHex()));
    EXPECT_FALSE(VerifyUpdateSignature("veri", sig.substr(1), s.PublicKeyHex()));
    EXPECT_FALSE(VerifyUpdateSignature("veri", sig, s.PublicKeyHex().substr(2)));
    EXPECT_FALSE(VerifyUpdateSignature("veri", sig, "zz" + s.PublicKeyHex().substr(2)));
    EXPECT_FALSE(VerifyUpdateSignature("veri", sig, TAWS3Settings::UpdatePublicKeyPlaceholder));
}

TEST_F(UpdateTest, WorkerThreadReportsBySignalAndChecksAtMostEvery11Minutes)
{
    const std::string program = "yeni program";
    Publish(program, signer.Sign(program));
    UpdateProgramClient = std::move(client);
    LastUpdateCheck = QDateTime();
    QObject context;
    int reports = 0;
    bool result = false;
    ASSERT_TRUE(IsCheckUpdatedThread(exe, &context, [&](bool updated) {
        ++reports;
        result = updated;
    }));
    EXPECT_FALSE(IsCheckUpdatedThread(exe, &context, [&](bool) { ++reports; }));
    // Waits for the report; the limit only ends a run whose check never reports.
    QElapsedTimer t;
    t.start();
    while (reports == 0 && t.elapsed() < 120000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(result);
    EXPECT_EQ(Read(exe), program);
    // Within 11 minutes of the last check nothing starts; after that it does.
    EXPECT_FALSE(IsCheckUpdatedThread(exe, &context, [&](bool) { ++reports; }));
    LastUpdateCheck = QDateTime::currentDateTime().addSecs(-11 * 60);
    EXPECT_TRUE(IsCheckUpdatedThread(exe, &context, [&](bool) { ++reports; }));
    FreeUpdateProgramClient(); // stops and waits for the worker
    QCoreApplication::processEvents();
    LastUpdateCheck = QDateTime();
}

// Update objects that a misbehaving store serves: the folder stays as it was, and what
// is refused for its size is not fetched.
struct FaultyUpdate {
    const char* Name;
    long long ListedSize; // the listing's size; -1: the real one
    const char* Answer;   // the head of the object's answer ("" for the usual one)
    int BodyBytes;        // bytes of body sent after a head of its own
    int Gets;             // object reads expected
};
void PrintTo(const FaultyUpdate& c, std::ostream* os) { *os << c.Name; }

class FaultyUpdateTest : public ::testing::TestWithParam<FaultyUpdate> {};

TEST_P(FaultyUpdateTest, FolderStaysAsItWas)
{
    const FaultyUpdate& c = GetParam();
    FakeObjectStore store;
    ASSERT_TRUE(store.Running());
    FakeObjectStore::Object program;
    program.Bytes = std::string(100000, 'p');
    program.ListedSize = c.ListedSize;
    store.Put("pelorin", program);
    if (*c.Answer != '\0')
        store.SetHandler([&](const FakeObjectStore::Request& r, FakeObjectStore::Connection& conn) {
            if (r.Method != "GET" || r.Key != "pelorin" || !r.Query.empty()) return false;
            conn.Send(c.Answer + std::string(static_cast<std::size_t>(c.BodyBytes), 'p'));
            return true;
        });
    TempFolder dir;
    const std::string exe = dir.Str() + "pelorin";
    WriteFileAtomic(exe, std::string("eski program"));
    WriteFileAtomic(dir.Str() + "oldpelorin", std::string("önceki güncellemeden kalan"));
    TAWS3Settings s = store.Settings();
    s.UpdatePublicKey = TestSigner().PublicKeyHex();
    s.MaxUpdateBytes = 200000;
    TAWS3ClientUpdateProgram client(s);
    EXPECT_FALSE(client.IsCheckUpdated(exe));
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir.Path())) {
        std::string bytes;
        ReadFileBytes(e.path().string(), bytes);
        files[e.path().filename()] = bytes;
    }
    EXPECT_EQ(files, (std::map<std::string, std::string>{{"oldpelorin", "önceki güncellemeden kalan"},
                                                         {"pelorin", "eski program"}}));
    const auto gets = [&] {
        int n = 0;
        for (const auto& r : store.Requests()) n += r.Method == "GET" && r.Key == "pelorin" ? 1 : 0;
        return n;
    };
    EXPECT_EQ(gets(), c.Gets);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FaultyUpdateTest,
    ::testing::Values(
        // A program of 2 GB by the listing is not fetched at all.
        FaultyUpdate{"ListedTooLarge", 2LL * 1024 * 1024 * 1024, "", 0, 0},
        // The listing says little, the answer announces more than the limit: refused at the head.
        FaultyUpdate{"AnnouncedTooLarge", -1, "HTTP/1.1 200 OK\r\nContent-Length: 2147483648\r\n\r\n", 1000, 1},
        // The connection breaks after a part of the file.
        FaultyUpdate{"CutShort", -1, "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n", 5000, 1},
        // A whole answer of another size than the listing gave.
        FaultyUpdate{"OtherSizeThanListed", -1, "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n", 5000, 1}),
    [](const ::testing::TestParamInfo<FaultyUpdate>& info) { return std::string(info.param.Name); });

} // namespace
