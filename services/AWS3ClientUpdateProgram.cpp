#include "AWS3ClientUpdateProgram.h"

#include <QThread>

#include <openssl/evp.h>

#include <filesystem>
#include <memory>
#include <system_error>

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
{}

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
        QDateTime remoteDate;
        if (!RemoteCheckFileDate(name, executablePath, &remoteDate)) return false;
        return Install(executablePath, remoteDate);
    } catch (const std::exception& e) {
        WriteLog(Unit, "IsCheckUpdated", e.what());
        return false;
    }
}

bool TAWS3ClientUpdateProgram::Install(const std::string& executablePath, const QDateTime& remoteDate)
{
    const fs::path exe(executablePath);
    const std::string name = exe.filename().string();
    const fs::path fresh = exe.parent_path() / ("new" + name);
    const fs::path old = exe.parent_path() / ("old" + name);
    if (FaAmazonConn.UpdatePublicKey == TAWS3Settings::UpdatePublicKeyPlaceholder) {
        WriteLog(Unit, "IsCheckUpdated", "Güncelleme imza anahtarı ayarlanmamış; yeni sürüm kurulmadı.");
        return false;
    }
    RemoveIfThere(fresh);
    RemoveIfThere(old);

    std::string program;
    std::string signature;
    if (!DownloadBytes(name, program) || !DownloadBytes(name + ".sig", signature)) return false;
    if (!VerifyUpdateSignature(program, signature, FaAmazonConn.UpdatePublicKey)) {
        WriteLog(Unit, "IsCheckUpdated", "İmza doğrulanamadı; yeni sürüm kurulmadı.");
        return false;
    }

    WriteFileAtomic(fresh.string(), program);
    const auto fail = [&](const std::string& step, const std::error_code& ec) {
        WriteLog(Unit, "IsCheckUpdated", "Yeni sürüm yerine konamadı (" + step + "): " + ec.message());
        RemoveIfThere(fresh);
        return false;
    };
    std::error_code ec;
    fs::permissions(fresh,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                        fs::perms::others_exec,
                    fs::perm_options::replace, ec);
    if (ec) return fail("çalıştırma izni", ec);
    // Dated as the store's copy, so the next check finds nothing newer whatever the local clock says.
    const auto when = std::chrono::system_clock::from_time_t(remoteDate.toSecsSinceEpoch());
    fs::last_write_time(fresh, std::chrono::file_clock::from_sys(when), ec);
    if (ec) return fail("dosya zamanı", ec);
    // The previous program stays as "old" + name; the new one takes its place in one rename.
    fs::create_hard_link(exe, old, ec);
    if (ec) {
        ec.clear();
        fs::copy_file(exe, old, fs::copy_options::overwrite_existing, ec);
    }
    if (ec) return fail("eski sürümün kopyası", ec);
    fs::rename(fresh, exe, ec);
    if (ec) return fail("yer değiştirme", ec);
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
