// Self-update against a local s3rver: a newer program is installed only with a
// good signature, atomically, and the running program's file survives every failure.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <openssl/evp.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "AWS3ClientUpdateProgram.h"
#include "FakeObjectStore.h"
#include "FileUtil.h"
#include "Functions.h"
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

std::string Hex(const std::string& bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char c : bytes) hex += std::string{digits[c >> 4], digits[c & 15]};
    return hex;
}

std::string Sha256Hex(const std::string& data)
{
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(data.data(), data.size(), md, &len, EVP_sha256(), nullptr);
    return Hex(std::string(reinterpret_cast<const char*>(md), len));
}

// The running program's version with its last part moved by delta (never below 0).
std::string VersionBeside(int delta)
{
    std::string v = GetVersionString();
    const auto dot = v.rfind('.');
    const long last = std::stol(v.substr(dot + 1)) + delta;
    return v.substr(0, dot + 1) + std::to_string(std::max(0L, last));
}

// The signature object of a release: the version it names, signed over signedVersion.
std::string SignatureObject(const TestSigner& signer, const std::string& program, const std::string& version,
                            const std::string& signedVersion = {})
{
    const std::string sig =
        signer.Sign(ReleaseSignedText(signedVersion.empty() ? version : signedVersion, Sha256Hex(program)));
    return "version " + version + "\nsignature " + Hex(sig) + "\n";
}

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
    // How many times the client fetched the program itself since the capture began.
    static long ProgramFetches(LogCapture& log)
    {
        const auto lines = log.Lines("TAWS3Client");
        return std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("GetObject") != std::string::npos &&
                   l.find("sSourceFilePathAndName:pelorin;") != std::string::npos;
        });
    }
    void PublishSigned(const std::string& program) { Publish(program, SignatureObject(signer, program, Newer())); }
    static std::string Newer() { return VersionBeside(+1); }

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
    PublishSigned(program);
    const TFileIdentity started = FileIdentityOf(exe);
    ASSERT_EQ(client->CheckUpdate(exe, started), TUpdateOutcome::Installed);
    EXPECT_EQ(Read(exe), program);
    EXPECT_EQ(client->ProgramName(), "pelorin"); // the file installed, whatever this process is called
    EXPECT_EQ(Read(dir.Str() + "oldpelorin"), "eski program");
    EXPECT_FALSE(FileExists(dir.Str() + "newpelorin"));
    EXPECT_NE(fs::status(exe).permissions() & fs::perms::owner_exec, fs::perms::none);
    // Dated as the store's copy: the next check finds nothing newer.
    const auto local = std::chrono::file_clock::to_sys(fs::last_write_time(exe));
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(local.time_since_epoch()).count(),
              client->GetFileDate("pelorin").toSecsSinceEpoch());
    EXPECT_FALSE(client->IsCheckUpdated(exe));
    // The file this run installed is no stranger to a later check of the same run.
    EXPECT_EQ(client->CheckUpdate(exe, started), TUpdateOutcome::NotUpdated);
}

// A package upgrade put another program at the path after this one started: the release of
// the store is not fetched, nothing is replaced, and the check says so.
TEST_F(UpdateTest, AProgramReplacedAfterTheStartIsLeftAndReported)
{
    const TFileIdentity started = FileIdentityOf(exe);
    PublishSigned("yeni program");
    WriteFileAtomic(exe, std::string("paketten gelen program"));
    Age(3600);
    LogCapture log;
    EXPECT_EQ(client->CheckUpdate(exe, started), TUpdateOutcome::ReplacedOutside);
    EXPECT_EQ(Folder(), (std::map<std::string, std::string>{{"pelorin", "paketten gelen program"}}));
    EXPECT_EQ(ProgramFetches(log), 0);
}

struct RefusedUpdate {
    const char* Name;
    bool Tamper = false;      // the program is not the one signed
    bool OtherKey = false;    // signed with a key the program does not hold
    bool Placeholder = false; // the shipped placeholder key
    bool NoSignature = false;
    bool Bare = false;          // the earlier form: the program's own bytes signed, no version
    bool TooLarge = false;      // larger than the program may be
    int VersionDelta = +1;      // the release's version beside the running one
    int SignedDelta = +1;       // the version the signature was made over
    bool ProgramFetched = true; // whether refusing it needed the program's bytes
};
void PrintTo(const RefusedUpdate& c, std::ostream* os) { *os << c.Name; }

RefusedUpdate Case(const char* name) { return RefusedUpdate{name}; }

class UpdateRefused : public UpdateTest, public ::testing::WithParamInterface<RefusedUpdate> {};

TEST_P(UpdateRefused, NothingOnDiskChanges)
{
    const RefusedUpdate& c = GetParam();
    // The copy kept by an earlier update is the way back: a refused update leaves it.
    WriteFileAtomic(dir.Str() + "oldpelorin", std::string("önceki güncellemeden kalan"));
    const std::string program = "yeni program";
    const TestSigner other;
    const std::string signature = c.Bare ? signer.Sign(program)
                                         : SignatureObject(c.OtherKey ? other : signer, program,
                                                           VersionBeside(c.VersionDelta), VersionBeside(c.SignedDelta));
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
    LogCapture log;
    EXPECT_FALSE(client->IsCheckUpdated(exe));
    EXPECT_EQ(Folder(), before);
    EXPECT_EQ(ProgramFetches(log), c.ProgramFetched ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, UpdateRefused,
                         ::testing::Values(
                             [] {
                                 auto c = Case("TamperedProgram");
                                 c.Tamper = true;
                                 return c;
                             }(),
                             [] {
                                 auto c = Case("ForeignKey");
                                 c.OtherKey = true;
                                 return c;
                             }(),
                             [] {
                                 auto c = Case("PlaceholderKey");
                                 c.Placeholder = true;
                                 c.ProgramFetched = false;
                                 return c;
                             }(),
                             [] {
                                 auto c = Case("NoSignature");
                                 c.NoSignature = true;
                                 c.ProgramFetched = false;
                                 return c;
                             }(),
                             [] {
                                 auto c = Case("BareSignatureOfTheEarlierForm");
                                 c.Bare = true;
                                 c.ProgramFetched = false;
                                 return c;
                             }(),
                             [] {
                                 auto c = Case("TooLarge");
                                 c.TooLarge = true;
                                 c.ProgramFetched = false;
                                 return c;
                             }(),
                             // An older or the same release, validly signed in its day: no way back.
                             [] {
                                 auto c = Case("OlderVersion");
                                 c.VersionDelta = c.SignedDelta = -1;
                                 c.ProgramFetched = false;
                                 return c;
                             }(),
                             [] {
                                 auto c = Case("SameVersion");
                                 c.VersionDelta = c.SignedDelta = 0;
                                 c.ProgramFetched = false;
                                 return c;
                             }(),
                             // The object names a newer version than the one that was signed.
                             [] {
                                 auto c = Case("SignatureOverAnotherVersion");
                                 c.VersionDelta = +2;
                                 c.SignedDelta = -1;
                                 return c;
                             }()),
                         [](const ::testing::TestParamInfo<RefusedUpdate>& info) {
                             return std::string(info.param.Name);
                         });

TEST_F(UpdateTest, FailureWhileSwappingLeavesTheProgramInPlace)
{
    // "old" + name cannot be made: a folder with something in it stands in its way.
    ForceDirs(dir.Str() + "oldpelorin/dolu/");
    const std::string program = "yeni program";
    PublishSigned(program);
    EXPECT_FALSE(client->IsCheckUpdated(exe));
    ExpectUnchanged();
    EXPECT_NE(fs::status(exe).permissions() & fs::perms::owner_exec, fs::perms::none);
}

TEST_F(UpdateTest, NothingNewerNothingTouched)
{
    EXPECT_FALSE(client->IsCheckUpdated(exe)); // no object at all
    ExpectUnchanged();
    const std::string program = "yeni program";
    PublishSigned(program);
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
    PublishSigned(program);
    UpdateProgramClient = std::move(client);
    LastUpdateCheck = QDateTime();
    QObject context;
    int reports = 0;
    const TFileIdentity started = FileIdentityOf(exe);
    TUpdateOutcome result = TUpdateOutcome::NotUpdated;
    ASSERT_TRUE(IsCheckUpdatedThread(exe, started, &context, [&](TUpdateOutcome outcome) {
        ++reports;
        result = outcome;
    }));
    EXPECT_FALSE(IsCheckUpdatedThread(exe, started, &context, [&](TUpdateOutcome) { ++reports; }));
    // Waits for the report; the limit only ends a run whose check never reports.
    QElapsedTimer t;
    t.start();
    while (reports == 0 && t.elapsed() < 120000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(result, TUpdateOutcome::Installed);
    EXPECT_TRUE(ProgramUpdated);
    EXPECT_EQ(Read(exe), program);
    // Within 11 minutes of the last check nothing starts; after that it does.
    EXPECT_FALSE(IsCheckUpdatedThread(exe, started, &context, [&](TUpdateOutcome) { ++reports; }));
    LastUpdateCheck = QDateTime::currentDateTime().addSecs(-11 * 60);
    EXPECT_TRUE(IsCheckUpdatedThread(exe, started, &context, [&](TUpdateOutcome) { ++reports; }));
    FreeUpdateProgramClient(); // stops and waits for the worker
    QCoreApplication::processEvents();
    LastUpdateCheck = QDateTime();
}

TEST(ReleaseVersions, CompareAsNumbersPartByPart)
{
    bool valid = false;
    EXPECT_GT(CompareVersions("1.10", "1.9", valid), 0);
    EXPECT_TRUE(valid);
    EXPECT_EQ(CompareVersions("1.0", "1.0.0.0", valid), 0);
    EXPECT_LT(CompareVersions("1.0.0.1", "1.0.1", valid), 0);
    for (const char* bad : {"", "1.", ".1", "1..2", "1.2.3.4.5", "1.a", "-1", "1.2 ", "1234567890"}) {
        CompareVersions(bad, "1.0", valid);
        EXPECT_FALSE(valid) << bad;
    }
}

TEST(ReleaseSignatureObject, OnlyAVersionAndA64ByteSignatureAreRead)
{
    const std::string sig(128, 'a');
    TReleaseSignature r;
    ASSERT_TRUE(ParseReleaseSignature("version 2.1\r\nsignature " + sig + "\r\n", r));
    EXPECT_EQ(r.Version, "2.1");
    EXPECT_EQ(r.Signature, std::string(64, '\xaa'));
    for (const std::string& bad : {std::string("signature ") + sig,              // no version
                                   std::string("version 2.1"),                   // no signature
                                   "version 2.1\nsignature " + sig.substr(2),    // 63 bytes
                                   "version 2.x\nsignature " + sig,              // no version number
                                   "version 2.1\nversion 3\nsignature " + sig,   // two versions
                                   "version 2.1\nsignature " + sig + "\nnote x", // anything else
                                   std::string(64, '\x01')})                     // the old bare signature
        EXPECT_FALSE(ParseReleaseSignature(bad, r)) << bad;
}

TEST(ReleaseSigningScript, ItsObjectNamesTheVersionAndVerifies)
{
    const std::string script = std::string(PELORIN_TESTS_DIR) + "/../scripts/sign-release.sh";
    TempFolder dir;
    const std::string key = dir.Str() + "anahtar.pem";
    const std::string program = dir.Str() + "pelorin";
    const std::string bytes = "sürüm programı\x01" + std::string(5000, 'q');
    WriteFileAtomic(program, bytes);
    ASSERT_EQ(std::system(("openssl genpkey -algorithm ed25519 -out '" + key + "' 2>/dev/null").c_str()), 0);
    ASSERT_EQ(std::system(("bash '" + script + "' '" + key + "' '" + program + "' 7.2.0 >/dev/null").c_str()), 0);
    ASSERT_EQ(std::system(("bash '" + script + "' --public-key '" + key + "' > '" + dir.Str() + "pub'").c_str()), 0);
    std::string text;
    std::string publicKey;
    ASSERT_EQ(ReadFileBytes(program + ".sig", text), ReadResult::Ok);
    ASSERT_EQ(ReadFileBytes(dir.Str() + "pub", publicKey), ReadResult::Ok);
    while (!publicKey.empty() && publicKey.back() == '\n') publicKey.pop_back();
    TReleaseSignature r;
    ASSERT_TRUE(ParseReleaseSignature(text, r)) << text;
    EXPECT_EQ(r.Version, "7.2.0");
    EXPECT_TRUE(VerifyUpdateSignature(ReleaseSignedText("7.2.0", Sha256Hex(bytes)), r.Signature, publicKey));
    EXPECT_FALSE(VerifyUpdateSignature(ReleaseSignedText("7.2.1", Sha256Hex(bytes)), r.Signature, publicKey));
    EXPECT_FALSE(VerifyUpdateSignature(ReleaseSignedText("7.2.0", Sha256Hex(bytes + "!")), r.Signature, publicKey));
    // A version that is no version is refused before anything is signed.
    EXPECT_NE(std::system(("bash '" + script + "' '" + key + "' '" + program + "' 7.x 2>/dev/null").c_str()), 0);
}

// The way a school on a build that read the bare 64-byte signature moves: the command docs/update.md
// gives makes what that build verified (the program's own bytes under the same key), and this
// build reads no such object.
TEST(ReleaseSignatureBridge, TheEarlierFormCoversTheProgramAndIsNotReadHere)
{
    const std::string script = std::string(PELORIN_TESTS_DIR) + "/../scripts/sign-release.sh";
    TempFolder dir;
    const std::string key = dir.Str() + "anahtar.pem";
    const std::string program = dir.Str() + "pelorin";
    const std::string bytes = "sürüm programı\x01" + std::string(5000, 'q');
    WriteFileAtomic(program, bytes);
    ASSERT_EQ(std::system(("openssl genpkey -algorithm ed25519 -out '" + key + "' 2>/dev/null").c_str()), 0);
    ASSERT_EQ(std::system(
                  ("openssl pkeyutl -sign -inkey '" + key + "' -rawin -in '" + program + "' -out '" + program + ".sig'")
                      .c_str()),
              0);
    ASSERT_EQ(std::system(("bash '" + script + "' --public-key '" + key + "' > '" + dir.Str() + "pub'").c_str()), 0);
    std::string bare;
    std::string publicKey;
    ASSERT_EQ(ReadFileBytes(program + ".sig", bare), ReadResult::Ok);
    ASSERT_EQ(ReadFileBytes(dir.Str() + "pub", publicKey), ReadResult::Ok);
    while (!publicKey.empty() && publicKey.back() == '\n') publicKey.pop_back();
    EXPECT_EQ(bare.size(), 64u);
    EXPECT_TRUE(VerifyUpdateSignature(bytes, bare, publicKey));
    EXPECT_FALSE(VerifyUpdateSignature(bytes + "!", bare, publicKey));
    TReleaseSignature r;
    EXPECT_FALSE(ParseReleaseSignature(bare, r));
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
    // A newer release by its signature object, so that the program itself is asked for.
    FakeObjectStore::Object signature;
    signature.Bytes = "version " + VersionBeside(+1) + "\nsignature " + std::string(128, '0') + "\n";
    store.Put("pelorin.sig", signature);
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

// The package upgrade lands while the new release is being fetched: the check looks again
// right before replacing, installs nothing, and keeps no copy of the package's program.
TEST(UpdateDuringAPackageUpgrade, TheProgramReplacedWhileFetchedIsLeftAndReported)
{
    const TestSigner signer;
    const std::string release(100000, 'p');
    FakeObjectStore store;
    ASSERT_TRUE(store.Running());
    FakeObjectStore::Object program;
    program.Bytes = release;
    store.Put("pelorin", program);
    FakeObjectStore::Object signature;
    signature.Bytes = SignatureObject(signer, release, VersionBeside(+1));
    store.Put("pelorin.sig", signature);
    TempFolder dir;
    const std::string exe = dir.Str() + "pelorin";
    WriteFileAtomic(exe, std::string("eski program"));
    const TFileIdentity started = FileIdentityOf(exe);
    std::atomic<int> upgrades{0};
    store.SetHandler([&](const FakeObjectStore::Request& r, FakeObjectStore::Connection&) {
        // The package manager renames its program over the path, then the store answers.
        if (r.Method == "GET" && r.Key == "pelorin" && r.Query.empty() && upgrades++ == 0)
            WriteFileAtomic(exe, std::string("paketten gelen program"));
        return false;
    });
    TAWS3Settings s = store.Settings();
    s.UpdatePublicKey = signer.PublicKeyHex();
    TAWS3ClientUpdateProgram client(s);
    LogCapture log;
    EXPECT_EQ(client.CheckUpdate(exe, started), TUpdateOutcome::ReplacedOutside);
    EXPECT_EQ(upgrades.load(), 1);
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir.Path())) {
        std::string bytes;
        ReadFileBytes(e.path().string(), bytes);
        files[e.path().filename()] = bytes;
    }
    EXPECT_EQ(files, (std::map<std::string, std::string>{{"pelorin", "paketten gelen program"}}));
    const auto lines = log.Lines("TAWS3ClientUpdateProgram");
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) {
                                return l.find("paket güncellemesiyle") != std::string::npos &&
                                       l.find("kurulmadı") != std::string::npos;
                            }),
              1);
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
