#include "AWS3ClientUpdateProgram.h"

#include <QThread>

#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>
#include <vector>

#include "ErrorText.h"
#include "FileCommit.h"
#include "FileUtil.h"
#include "Functions.h"
#include "LogWriter.h"
#include "ReleaseSignature.h"

std::unique_ptr<TAWS3ClientUpdateProgram> UpdateProgramClient;
QDateTime LastUpdateCheck;
std::atomic<bool> ProgramUpdated{false};
std::atomic<TUpdateOutcome> UpdateOutcome{TUpdateOutcome::NotUpdated};

namespace fs = std::filesystem;

namespace {

constexpr const char* Unit = "TAWS3ClientUpdateProgram";
constexpr int UpdateCheckGapSeconds = 11 * 60;

std::unique_ptr<QThread>& Worker()
{
    static std::unique_ptr<QThread> worker;
    return worker;
}

struct PkeyDeleter {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct MdCtxDeleter {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

// The log's line when the program's file is no longer the one this program started from.
std::string ReplacedOutsideText(const std::string& executablePath)
{
    return "Program dosyası (" + executablePath +
           ") bu program başladıktan sonra değiştirilmiş (örneğin bir paket güncellemesiyle); sunucudaki sürüm "
           "kurulmadı. Programın kapatılıp yeniden açılması gerekiyor.";
}

void RemoveIfThere(const fs::path& p)
{
    std::error_code ec;
    fs::remove(p, ec);
}

// Hex SHA-256 of a file, read in pieces; false when it cannot be read.
bool FileSha256(const std::string& path, std::string& hex)
{
    std::ifstream in(path, std::ios::binary);
    std::unique_ptr<EVP_MD_CTX, MdCtxDeleter> ctx(EVP_MD_CTX_new());
    if (!in || !ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) return false;
    std::vector<char> buf(1 << 20);
    while (in) {
        in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
        if (const auto n = in.gcount(); n > 0) EVP_DigestUpdate(ctx.get(), buf.data(), static_cast<std::size_t>(n));
    }
    if (in.bad()) return false;
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_DigestFinal_ex(ctx.get(), md, &len) != 1) return false;
    static constexpr char digits[] = "0123456789abcdef";
    hex.clear();
    for (unsigned i = 0; i < len; ++i) hex += std::string{digits[md[i] >> 4], digits[md[i] & 15]};
    return true;
}

} // namespace

bool VerifyUpdateSignature(const std::string& data, const std::string& signature, const std::string& publicKeyHex)
{
    std::string key;
    if (!HexToBytes(publicKeyHex, key) || key.size() != 32 || signature.size() != 64) return false;
    if (publicKeyHex == TAWS3Settings::UpdatePublicKeyPlaceholder) return false;
    std::unique_ptr<EVP_PKEY, PkeyDeleter> pkey(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(key.data()), key.size()));
    if (!pkey) return false;
    std::unique_ptr<EVP_MD_CTX, MdCtxDeleter> ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1) return false;
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                            reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
}

TAWS3ClientUpdateProgram::TAWS3ClientUpdateProgram(const TAWS3Settings& settings)
    : TAWS3Client(settings, settings.UpdateBucket)
{
    SetDownloadLimit(settings.MaxUpdateBytes);
}

std::string TAWS3ClientUpdateProgram::GetProgramName() const
{
    const std::lock_guard<std::mutex> hold(FNameLock);
    return FProgramName.empty() ? ExeFileName() : FProgramName;
}

bool TAWS3ClientUpdateProgram::IsCheckUpdated(const std::string& executablePath)
{
    return CheckUpdate(executablePath, FileIdentityOf(executablePath)) == TUpdateOutcome::Installed;
}

TUpdateOutcome TAWS3ClientUpdateProgram::CheckUpdate(const std::string& executablePath, const TFileIdentity& started)
{
    try {
        const std::string name = fs::path(executablePath).filename().string();
        {
            const std::lock_guard<std::mutex> hold(FNameLock);
            FProgramName = name;
        }
        WriteLog(Unit, "ProgramFileName :", name);
        if (!Configured()) {
            WriteLog(Unit, "IsCheckUpdated", "Nesne deposu ayarlanmamış; güncelleme denetlenmedi.");
            return TUpdateOutcome::NotUpdated;
        }
        // After an install of this run the file expected is the one installed.
        const TFileIdentity expected = FInstalled.Known && FInstalledPath == executablePath ? FInstalled : started;
        const TFileIdentity now = FileIdentityOf(executablePath);
        if (!now.Known) {
            WriteLog(Unit, "IsCheckUpdated", "Program dosyası bulunamadı: " + executablePath);
            return TUpdateOutcome::NotUpdated;
        }
        if (!expected.Known) {
            WriteLog(Unit, "IsCheckUpdated", "Çalışan programın dosyası tanınamadı; güncelleme denetlenmedi.");
            return TUpdateOutcome::NotUpdated;
        }
        if (now != expected) {
            WriteLog(Unit, "IsCheckUpdated", ReplacedOutsideText(executablePath));
            return TUpdateOutcome::ReplacedOutside;
        }
        TCloudObject remote;
        if (!RemoteCheckFileDate(name, executablePath, &remote)) return TUpdateOutcome::NotUpdated;
        return Install(executablePath, remote, expected);
    } catch (const std::exception& e) {
        WriteLog(Unit, "IsCheckUpdated", LibraryErrorText(e));
        return TUpdateOutcome::NotUpdated;
    }
}

TUpdateOutcome TAWS3ClientUpdateProgram::Install(const std::string& executablePath, const TCloudObject& remote,
                                                 const TFileIdentity& expected)
{
    const fs::path exe(executablePath);
    const std::string name = exe.filename().string();
    const fs::path folder = exe.parent_path();
    // The download in transit; refused or failed, it goes and nothing else of the folder changes.
    // Marked as the program's (OwnTempPath), so a file of the user's beside the program stays.
    const fs::path transit = OwnTempPath((folder / ("new" + name)).string());
    const fs::path old = folder / ("old" + name);
    const auto log = [](const std::string& text) { WriteLog(Unit, "IsCheckUpdated", text); };
    if (FaAmazonConn.UpdatePublicKey == TAWS3Settings::UpdatePublicKeyPlaceholder) {
        log("Güncelleme imza anahtarı ayarlanmamış; yeni sürüm kurulmadı.");
        return TUpdateOutcome::NotUpdated;
    }
    const auto refuse = [&](const std::string& why) {
        log(why);
        RemoveIfThere(transit);
        return TUpdateOutcome::NotUpdated;
    };
    if (remote.Size > DownloadLimit())
        return refuse("Güncelleme dosyası çok büyük (" + std::to_string(remote.Size) + " bayt; en çok " +
                      std::to_string(DownloadLimit()) + "); yeni sürüm kurulmadı.");

    // The signature names the release's version: one that is not newer than this program
    // is not fetched at all.
    std::string signatureText;
    if (!DownloadBytes(name + ".sig", signatureText, MaxSignatureBytes)) {
        if (CloudRespInfo().StatusCode == 404) return refuse("İmza dosyası yok; yeni sürüm kurulmadı.");
        return refuse("İmza indirilemedi: " + LastFailure());
    }
    TReleaseSignature release;
    if (!ParseReleaseSignature(signatureText, release))
        return refuse("İmza dosyası okunamadı (sürüm ve imza satırları yok); yeni sürüm kurulmadı.");
    const std::string running = GetVersionString();
    bool valid = false;
    if (CompareVersions(release.Version, running, valid) <= 0 || !valid)
        return refuse("Sunucudaki sürüm (" + release.Version + ") bu sürümden (" + running +
                      ") yeni değil; kurulmadı.");

    if (!DownloadToFile(name, transit.string(), DownloadLimit(), remote.Size))
        return refuse("Yeni sürüm indirilemedi: " + LastFailure());
    std::string hash;
    if (!FileSha256(transit.string(), hash)) return refuse("İndirilen sürüm okunamadı.");
    if (!VerifyUpdateSignature(ReleaseSignedText(release.Version, hash), release.Signature,
                               FaAmazonConn.UpdatePublicKey))
        return refuse("İmza doğrulanamadı; yeni sürüm (" + release.Version + ") kurulmadı.");

    const auto fail = [&](const std::string& step, const std::error_code& ec) {
        log("Yeni sürüm yerine konamadı (" + step + "): " + SystemErrorText(ec));
        RemoveIfThere(transit);
        return TUpdateOutcome::NotUpdated;
    };
    const auto replacedOutside = [&] {
        log(ReplacedOutsideText(executablePath));
        RemoveIfThere(transit);
        return TUpdateOutcome::ReplacedOutside;
    };
    std::error_code ec;
    fs::permissions(transit,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                        fs::perms::others_exec,
                    fs::perm_options::replace, ec);
    if (ec) return fail("çalıştırma izni", ec);
    // Dated as the store's copy, so the next check finds nothing newer whatever the local clock says.
    const auto when = std::chrono::system_clock::from_time_t(remote.LastModified.toSecsSinceEpoch());
    fs::last_write_time(transit, std::chrono::file_clock::from_sys(when), ec);
    if (ec) return fail("dosya zamanı", ec);
    // The running program becomes "old" + name (replacing the copy of the update before), then
    // the new one takes its place in one rename. Each step leaves a whole program behind.
    const fs::path oldTransit = OwnTempPath((folder / ("old" + name)).string());
    RemoveIfThere(oldTransit);
    // Right before replacing: the file there must still be the one the program started from
    // (a package upgrade may have put another in place while the check ran), and the copy kept
    // as "old" + name is checked to be that very file.
    if (!SameFile(FileIdentityOf(exe.string()), expected)) return replacedOutside();
    fs::create_hard_link(exe, oldTransit, ec);
    if (!ec && !SameFile(FileIdentityOf(oldTransit.string()), expected)) {
        RemoveIfThere(oldTransit);
        return replacedOutside();
    }
    if (ec) {
        ec.clear();
        fs::copy_file(exe, oldTransit, fs::copy_options::overwrite_existing, ec);
    }
    if (!ec) fs::rename(oldTransit, old, ec);
    if (ec) {
        RemoveIfThere(oldTransit);
        return fail("eski sürümün kopyası", ec);
    }
    try {
        CommitTempFile(transit.string(), exe.string());
    } catch (const std::exception& e) {
        log("Yeni sürüm yerine konamadı: " + LibraryErrorText(e));
        RemoveIfThere(transit);
        return TUpdateOutcome::NotUpdated;
    }
    FInstalledPath = executablePath;
    FInstalled = FileIdentityOf(exe.string());
    RemoveIfThere(folder / ("new" + name)); // left from an older way of updating
    log("Yeni sürüm (" + release.Version + ") kuruldu.");
    return TUpdateOutcome::Installed;
}

bool IsCheckUpdatedThread(const std::string& executablePath, const TFileIdentity& started, QObject* context,
                          std::function<void(TUpdateOutcome)> done)
{
    const QDateTime now = QDateTime::currentDateTime();
    if (LastUpdateCheck.isValid() && LastUpdateCheck.secsTo(now) < UpdateCheckGapSeconds) return false;
    auto& worker = Worker();
    if (worker && worker->isRunning()) return false;
    if (!UpdateProgramClient) return false;
    worker.reset();
    LastUpdateCheck = now;
    ProgramUpdated = false;
    UpdateOutcome = TUpdateOutcome::NotUpdated;
    TAWS3ClientUpdateProgram* client = UpdateProgramClient.get();
    worker.reset(QThread::create([client, executablePath, started] {
        const TUpdateOutcome outcome = client->CheckUpdate(executablePath, started);
        UpdateOutcome = outcome;
        ProgramUpdated = outcome == TUpdateOutcome::Installed;
    }));
    QObject::connect(worker.get(), &QThread::finished, context, [done = std::move(done)] {
        if (done) done(UpdateOutcome);
    });
    worker->start();
    return true;
}

void CreateUpdateProgramClient()
{
    if (!UpdateProgramClient) UpdateProgramClient = std::make_unique<TAWS3ClientUpdateProgram>(LoadAWS3Settings());
}

void FreeUpdateProgramClient()
{
    if (auto& worker = Worker(); worker) {
        if (UpdateProgramClient) UpdateProgramClient->Abort();
        worker->wait();
        worker.reset();
    }
    UpdateProgramClient.reset();
}
