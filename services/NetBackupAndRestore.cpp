#include "NetBackupAndRestore.h"

#include <QDateTime>

#include <filesystem>

#include "AWS3ClientNetBackup.h"
#include "AsciiText.h"
#include "DataArchive.h"
#include "DataTypes.h"
#include "ErrorText.h"
#include "FileCommit.h"
#include "FileUtil.h"
#include "LogWriter.h"
#include "MakerInfo.h"
#include "ObjectKeyName.h"
#include "PropIni.h"
#include "StoreWork.h"
#include "WarningForm.h"

namespace {

std::string TempArchive() { return DataPath + "tmpNetBackup.Zip"; }

std::string Trimmed(const std::string& s)
{
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// A backup's name as a question shows it: on one line, whatever the store holds.
QString Shown(const std::string& name) { return QString::fromStdString(CleanText(name)); }

bool BlankOnly(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

// Deletes the temporary files when the operation ends, however it ends.
struct TempFilesGuard {
    TempFilesGuard() { DeleteTempFiles(); }
    ~TempFilesGuard() { DeleteTempFiles(); }
    TempFilesGuard(const TempFilesGuard&) = delete;
    TempFilesGuard& operator=(const TempFilesGuard&) = delete;
};

// The checks shared by the three operations; false after telling the user.
bool CheckCodeAndName(const std::string& code, const std::string& name)
{
    if (!NetBackupClient || !NetBackupClient->Configured()) {
        ShowNetBackupNotSetUp();
        return false;
    }
    if (BlankOnly(code)) {
        ShowWarning("Kurum kodunu giriniz.");
        return false;
    }
    if (QString::fromStdString(Trimmed(name)).size() < 6) {
        ShowWarning("Yedek adı en az 6 karakter olmalı.");
        return false;
    }
    return true;
}

// The key names one object right under the school's code, never another place; false
// after telling the user.
bool CheckPlainKey(const std::string& code, const std::string& name)
{
    if (PlainKeyName(code) && PlainKeyName(name)) return true;
    ShowWarning("Kurum kodu ve yedek adı klasör işareti, nokta adı ya da denetim karakteri içeremez.");
    return false;
}

} // namespace

void DeleteTempFiles()
{
    if (DataPath.empty()) return;
    // The download's temporary file is one cut short by the end of the program; the name
    // without the mark is what earlier versions left.
    for (const std::string& name : {std::string("tmpNetBackup.txt"), std::string("tmpNetBackup.Zip"),
                                    OwnTempPath("tmpNetBackup.Zip"), std::string("tmpNetBackup.Zip.tmp")}) {
        const std::string path = ResolvePath(DataPath + name);
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) continue;
        if (!std::filesystem::remove(path, ec) && ec)
            WriteLog("NetBackupAndRestore", "DeleteTempFiles", path + ": " + SystemErrorText(ec));
    }
}

QString FilterBackupName(const QString& text)
{
    static const QString from = QString::fromUtf8("çıöşüğÇİÖŞÜĞ");
    static const QString to = "ciosugCIOSUG";
    QString out;
    for (const QChar ch : text) {
        const ushort u = ch.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == ' ')
            out += ch;
        else if (const auto i = from.indexOf(ch); i >= 0)
            out += to.at(i);
    }
    return out;
}

std::string MarkerFileNameFor(const std::string& exePath)
{
    const std::filesystem::path p(exePath);
    std::string name = AsciiLowerText(p.filename().string());
    if (const auto at = name.rfind(".exe"); at != std::string::npos && at + 4 == name.size()) name.resize(at);
    return (p.parent_path() / (name + ".ini")).string();
}

void RestoreDataArchive(const std::string& folder, const std::string& archivePath)
{
    // Checked whole first: an archive that would not restore leaves no copy behind.
    try {
        CheckDataArchive(archivePath);
    } catch (const DataArchiveError& e) {
        throw DataArchiveError("Yedek dosyası geri yüklenemedi (" + e.Cause() + "): \"" + archivePath +
                                   "\". Mevcut veriler değiştirilmedi.",
                               e.Cause());
    }
    const std::string keep = folder + "yedekler/";
    if (!ForceDirs(keep)) throw DataArchiveError("Klasör oluşturulamadı: \"" + keep + "\"");
    const std::string copy =
        keep + "geri_alma_oncesi_" + QDateTime::currentDateTime().toString("yyyyMMdd_HHmmss").toStdString() + ".zip";
    SetBackupFileNames(folder);
    WriteSizesFile(folder);
    PackDataFiles(copy);
    UnpackDataFiles(folder, archivePath);
}

QString NetBackupNotSetUpText()
{
    // Said to whoever sits at the desk: what it means and whom to ask. The settings that an
    // administrator needs go to the log (ShowNetBackupNotSetUp) and the README.
    return QString::fromUtf8("Çevrimiçi yedekleme bu bilgisayarda kurulmamış; sunucuya yedek alınamıyor ve "
                             "sunucudaki yedekler açılamıyor.\r"
                             "Kurulması için okulunuzun bilgi işlem sorumlusuna ya da ") +
           QString::fromUtf8(maker::CompanyName) + " destek hattına (" + QString::fromUtf8(maker::Phone) + ", " +
           QString::fromUtf8(maker::Mail) +
           QString::fromUtf8(") başvurun.\rBu arada verilerinizi \"Yedekleme\" ile bu bilgisayara ya da bir "
                             "belleğe yedekleyebilirsiniz.");
}

void ShowNetBackupNotSetUp()
{
    WriteLog("NetBackupAndRestore", "NetBackupNotSetUp",
             "Nesne deposunun erişim anahtarları yok: " + GetPropIniFileName() +
                 " dosyasının [ObjectStore] bölümüne AccessKeyId ve SecretAccessKey yazılmalı (ya da "
                 "PELORIN_S3_ACCESS_KEY_ID ve PELORIN_S3_SECRET_ACCESS_KEY ortam değişkenleri tanımlanmalı), "
                 "sonra program yeniden başlatılmalı.");
    ShowWarning(NetBackupNotSetUpText());
}

TNetResult NetBackup(const std::string& code, const std::string& name, TStoreWorkView* view)
{
    SetBackupFileNames(DataPath);
    TempFilesGuard temps;
    if (!CheckCodeAndName(code, name)) return TNetResult::Failed;
    if (FilterBackupName(QString::fromStdString(name)) != QString::fromStdString(name)) {
        ShowWarning("Yedek adında yalnız harf, rakam ve boşluk bulunabilir.");
        return TNetResult::Failed;
    }
    if (!CheckPlainKey(code, name)) return TNetResult::Failed;
    TAWS3ClientNetBackup& client = *NetBackupClient;
    TRemoteState state = TRemoteState::Unknown;
    RunStoreWork(client, view, [&] {
        state = client.RemoteFileState(code, name);
        return true;
    });
    // Without an answer a backup of that name may exist: nothing is replaced unasked.
    if (state == TRemoteState::Unknown) {
        if (client.Cancelled() || client.Aborted()) return TNetResult::Cancelled;
        ShowWarning("Sunucudaki yedekler denetlenemedi; hiçbir şey yüklenmedi.\r" +
                    QString::fromStdString(client.LastFailure()));
        return TNetResult::Failed;
    }
    if (state == TRemoteState::Exists &&
        !AskWarning("------DİKKAT------\rSunucuda aynı isimde bir yedek mevcut!\rMevcut verileri sunucudaki yedeğin "
                    "üzerine yazmak istediğinize emin misiniz?"))
        return TNetResult::Cancelled;
    if (client.Aborted()) return TNetResult::Cancelled;
    WriteSizesFile(DataPath);
    PackDataFiles(TempArchive());
    if (!RunStoreWork(client, view, [&] { return client.UploadFile(TempArchive(), code + "/" + name); })) {
        if (client.Cancelled() || client.Aborted()) return TNetResult::Cancelled;
        ShowWarning("Yedek veriler sunucuya yüklenemedi.\r" + QString::fromStdString(client.LastFailure()));
        return TNetResult::Failed;
    }
    return TNetResult::Done;
}

TNetResult NetRestore(const std::string& code, const std::string& name, TStoreWorkView* view)
{
    SetBackupFileNames(DataPath);
    TempFilesGuard temps;
    if (!CheckCodeAndName(code, name) || !CheckPlainKey(code, name)) return TNetResult::Failed;
    if (!AskWarning("Sunucudaki " + Shown(name) +
                    " adlı yedek verileri mevcut verilerinizin üzerine yazılacak!\rDevam etmek "
                    "istiyor musunuz?"))
        return TNetResult::Cancelled;
    TAWS3ClientNetBackup& client = *NetBackupClient;
    if (!RunStoreWork(client, view, [&] { return client.SaveObject(code + "/" + name, TempArchive()); })) {
        if (client.Cancelled() || client.Aborted()) return TNetResult::Cancelled;
        ShowWarning("Yedek geri alınamadı.\rHata: " + QString::fromStdString(client.LastFailure()));
        return TNetResult::Failed;
    }
    // The program is ending: nothing is replaced behind its back.
    if (client.Aborted()) return TNetResult::Cancelled;
    // The download is read whole before anything else happens, so a file that is no
    // backup of this program costs neither a copy in "yedekler" nor a changed file.
    try {
        CheckDataArchive(TempArchive());
    } catch (const DataArchiveError& e) {
        WriteLog("NetBackupAndRestore", "NetRestore", e.what());
        ShowWarning("Yedek geri alınamadı: sunucudaki \"" + Shown(name) +
                    "\" bu programın okuyabileceği bir veri yedeği değil ya da bozuk (" +
                    QString::fromStdString(e.Cause()) + ").\rMevcut verileriniz değiştirilmedi.");
        return TNetResult::Failed;
    }
    try {
        RestoreDataArchive(DataPath, TempArchive());
    } catch (const DataArchiveError& e) {
        WriteLog("NetBackupAndRestore", "NetRestore", e.what());
        // The download's own path means nothing to the user.
        QString why = QString::fromStdString(e.what());
        why.replace(QString::fromStdString("\"" + TempArchive() + "\""), "indirilen yedek");
        ShowWarning("Yedek geri alınamadı.\r" + why);
        return TNetResult::Failed;
    }
    return TNetResult::Done;
}

TNetResult DeleteNetBackup(const std::string& code, const std::string& name, TStoreWorkView* view)
{
    if (!CheckCodeAndName(code, name) || !CheckPlainKey(code, name)) return TNetResult::Failed;
    if (!AskWarning("Sunucudaki " + Shown(name) + " adlı yedek verileri silinecek!\rDevam etmek istiyor musunuz?"))
        return TNetResult::Cancelled;
    TAWS3ClientNetBackup& client = *NetBackupClient;
    if (RunStoreWork(client, view, [&] { return client.RemoteDeleteFile(code + "/" + name); })) {
        ShowWarning("Yedek veriler sunucudan silindi");
        return TNetResult::Done;
    }
    if (client.Cancelled() || client.Aborted()) return TNetResult::Cancelled;
    ShowWarning("Yedek veriler sunucudan silinemedi\r" + QString::fromStdString(client.LastFailure()));
    return TNetResult::Failed;
}
