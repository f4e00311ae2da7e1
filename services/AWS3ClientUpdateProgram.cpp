#include "AWS3ClientUpdateProgram.h"

#include <QThread>

#include <openssl/evp.h>

#include <filesystem>
#include <memory>
#include <system_error>

#include "FileCommit.h"
#include "FileUtil.h"
#include "Functions.h"
#include "LogWriter.h"

std::unique_ptr<TAWS3ClientUpdateProgram> UpdateProgramClient;
QDateTime LastUpdateCheck;
std::atomic<bool> ProgramUpdated{false};

namespace fs = std::filesystem;

namespace {

constexpr const char* Unit = "TAWS3ClientUpdateProgram";
constexpr int UpdateCheckGapSeconds = 11 * 60;

std::unique_ptr<QThread>& Worker()
{
    static std::unique_ptr<QThread> worker;
    return worker;
}

bool HexToBytes(const std::string& hex, std::string& out)
{
    if (hex.size() % 2 != 0) return false;
    out.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int v = 0;
        for (std::size_t j = i; j < i + 2; ++j) {
            const char c = hex[j];
            const int d = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
            if (d < 0) return false;
            v = v * 16 + d;
        }
        out += static_cast<char>(v);
    }
    return true;
}

struct PkeyDeleter {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct MdCtxDeleter {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

void RemoveIfThere(const fs::path& p)
{
    std::error_code ec;
    fs::remove(p, ec);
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

std::string TAWS3ClientUpdateProgram::GetProgramName() const { return ExeFileName(); }

bool TAWS3ClientUpdateProgram::IsCheckUpdated(const std::string& executablePath)
{
    try {
        const std::string name = fs::path(executablePath).filename().string();
        WriteLog(Unit, "ProgramFileName :", name);
        if (!Configured()) {
            WriteLog(Unit, "IsCheckUpdated", "Nesne deposu ayarlanmamış; güncelleme denetlenmedi.");
            return false;
        }
        TCloudObject remote;
        if (!RemoteCheckFileDate(name, executablePath, &remote)) return false;
        return Install(executablePath, remote);
    } catch (const std::exception& e) {
        WriteLog(Unit, "IsCheckUpdated", e.what());
        return false;
    }
}

bool TAWS3ClientUpdateProgram::SameObject(const TCloudObject& a, const TCloudObject& b)
{
    return a.Key == b.Key && a.ETag == b.ETag && a.Size == b.Size && a.LastModified == b.LastModified;
}

bool TAWS3ClientUpdateProgram::Install(const std::string& executablePath, const TCloudObject& remote)
{
    const fs::path exe(executablePath);
    const std::string name = exe.filename().string();
    const fs::path folder = exe.parent_path();
    // The download in transit; refused or failed, it goes and nothing else of the folder changes.
    const fs::path transit = folder / ("new" + name + ".tmp");
    const fs::path old = folder / ("old" + name);
    const auto log = [](const std::string& text) { WriteLog(Unit, "IsCheckUpdated", text); };
    if (FaAmazonConn.UpdatePublicKey == TAWS3Settings::UpdatePublicKeyPlaceholder) {
        log("Güncelleme imza anahtarı ayarlanmamış; yeni sürüm kurulmadı.");
        return false;
    }
    if (FRefused && SameObject(*FRefused, remote)) {
        log("Bu sürüm daha önce reddedildi; değişmeden yeniden indirilmeyecek.");
        return false;
    }
    const auto refuse = [&](const std::string& why) {
        log(why);
        FRefused = remote;
        RemoveIfThere(transit);
        return false;
    };
    if (remote.Size > DownloadLimit())
        return refuse("Güncelleme dosyası çok büyük (" + std::to_string(remote.Size) + " bayt; en çok " +
                      std::to_string(DownloadLimit()) + "); yeni sürüm kurulmadı.");

    if (!DownloadToFile(name, transit.string(), DownloadLimit(), remote.Size)) {
        // A refused size stays refused; a broken connection may work next time.
        const std::string why = LastFailure();
        if (LastFailureWasSize()) return refuse("Yeni sürüm indirilemedi: " + why);
        log("Yeni sürüm indirilemedi: " + why);
        return false;
    }
    std::string signature;
    if (!DownloadBytes(name + ".sig", signature, MaxSignatureBytes)) {
        if (CloudRespInfo().StatusCode == 404) return refuse("İmza dosyası yok; yeni sürüm kurulmadı.");
        log("İmza indirilemedi: " + LastFailure());
        RemoveIfThere(transit);
        return false;
    }
    std::string program;
    if (ReadFileBytes(transit.string(), program) != ReadResult::Ok) {
        log("İndirilen sürüm okunamadı.");
        RemoveIfThere(transit);
        return false;
    }
    if (!VerifyUpdateSignature(program, signature, FaAmazonConn.UpdatePublicKey))
        return refuse("İmza doğrulanamadı; yeni sürüm kurulmadı.");
    program.clear();
    program.shrink_to_fit();

    const auto fail = [&](const std::string& step, const std::error_code& ec) {
        log("Yeni sürüm yerine konamadı (" + step + "): " + ec.message());
        RemoveIfThere(transit);
        return false;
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
    const fs::path oldTransit = folder / ("old" + name + ".tmp");
    RemoveIfThere(oldTransit);
    fs::create_hard_link(exe, oldTransit, ec);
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
        log(std::string("Yeni sürüm yerine konamadı: ") + e.what());
        RemoveIfThere(transit);
        return false;
    }
    RemoveIfThere(folder / ("new" + name)); // left from an older way of updating
    FRefused.reset();
    return true;
}

bool IsCheckUpdatedThread(const std::string& executablePath, QObject* context, std::function<void(bool)> done)
{
    const QDateTime now = QDateTime::currentDateTime();
    if (LastUpdateCheck.isValid() && LastUpdateCheck.secsTo(now) < UpdateCheckGapSeconds) return false;
    auto& worker = Worker();
    if (worker && worker->isRunning()) return false;
    if (!UpdateProgramClient) return false;
    worker.reset();
    LastUpdateCheck = now;
    ProgramUpdated = false;
    TAWS3ClientUpdateProgram* client = UpdateProgramClient.get();
    worker.reset(
        QThread::create([client, executablePath] { ProgramUpdated = client->IsCheckUpdated(executablePath); }));
    QObject::connect(worker.get(), &QThread::finished, context, [done = std::move(done)] {
        if (done) done(ProgramUpdated);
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
