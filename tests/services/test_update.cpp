// Self-update against a local s3rver: a newer program is installed only with a
// good signature, atomically, and the running program's file survives every failure.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <openssl/evp.h>

#include <filesystem>
#include <memory>
#include <string>

#include "AWS3ClientUpdateProgram.h"
#include "FileUtil.h"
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
};
void PrintTo(const RefusedUpdate& c, std::ostream* os) { *os << c.Name; }

class UpdateRefused : public UpdateTest, public ::testing::WithParamInterface<RefusedUpdate> {};

TEST_P(UpdateRefused, ExecutableStaysAsItWas)
{
    const RefusedUpdate& c = GetParam();
    const std::string program = "yeni program";
    std::string signature = c.OtherKey ? TestSigner().Sign(program) : signer.Sign(program);
    if (c.NoSignature) {
        WriteFileAtomic(dir.Str() + "up", program);
        ASSERT_TRUE(client->UploadFile(dir.Str() + "up", "pelorin"));
    } else {
        Publish(c.Tamper ? program + "!" : program, signature);
    }
    if (c.Placeholder) {
        TAWS3Settings s = client->Settings();
        s.UpdatePublicKey = TAWS3Settings::UpdatePublicKeyPlaceholder;
        client = std::make_unique<TAWS3ClientUpdateProgram>(s);
    }
    EXPECT_FALSE(client->IsCheckUpdated(exe));
    ExpectUnchanged();
}

INSTANTIATE_TEST_SUITE_P(Cases, UpdateRefused,
                         ::testing::Values(RefusedUpdate{"TamperedProgram", true, false, false, false},
                                           RefusedUpdate{"ForeignKey", false, true, false, false},
                                           RefusedUpdate{"PlaceholderKey", false, false, true, false},
                                           RefusedUpdate{"NoSignature", false, false, false, true}),
                         [](const ::testing::TestParamInfo<RefusedUpdate>& info) {
                             return std::string(info.param.Name);
                         });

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

} // namespace
