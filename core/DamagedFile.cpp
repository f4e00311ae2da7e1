#include "DamagedFile.h"

#include <algorithm>

#include "DecimalText.h"
#include "FileCommit.h"
#include "FileUtil.h"
#include "IOError.h"

namespace {

struct TAside {
    std::string folder;  // of the damaged file
    std::string name;    // of the damaged file, without its folder
    std::string backups; // its "yedekler"
    std::string copy;    // the free ".bozuk" name there
};

// Where a damaged file's bytes are kept; throws when the "yedekler" folder cannot be made.
TAside AsideOf(const std::string& path)
{
    const std::size_t cut = path.find_last_of('/');
    TAside a;
    a.folder = cut == std::string::npos ? std::string("./") : path.substr(0, cut + 1);
    a.name = cut == std::string::npos ? path : path.substr(cut + 1);
    a.backups = a.folder + "yedekler/";
    if (!ForceDirs(a.backups))
        throw EIOError(
            "\"" + path + "\" dosyası bozuk ve kenara alınamadı: \"" + a.backups + "\" klasörü oluşturulamadı.", path);
    a.copy = a.backups + a.name + ".bozuk";
    for (int n = 2; FileExists(a.copy); ++n) a.copy = a.backups + a.name + ".bozuk-" + std::to_string(n);
    return a;
}

std::string Bytes(std::uint64_t n) { return GroupedNumber(static_cast<std::int64_t>(n)) + " bayt"; }

// The list a record file holds, as the user knows it.
std::string ListOf(const std::string& fileName)
{
    static const std::pair<const char*, const char*> lists[] = {
        {"lesson.plr2", "ders"},       {"clss.plr2", "sınıf"},        {"level.plr2", "seviye"},
        {"student.plr2", "öğrenci"},   {"common.plr2", "ders atama"}, {"exam.plr2", "sınav"},
        {"room.plr2", "sınav salonu"}, {"teacher.plr2", "öğretmen"},
    };
    for (const auto& [file, list] : lists)
        if (fileName == file) return list;
    return {};
}

// What the user finds in place of the file, what he must enter again and where the data can come back from.
std::string InPlaceText(TInPlace inPlace, const std::string& fileName)
{
    const std::string restore = "\"Yedekleme\" penceresinde bir yedekten geri alabilirsiniz.";
    switch (inPlace) {
    case TInPlace::DefaultOptions:
        return "Yerine varsayılan ayarlar yazıldı. Şunları yeniden girmeniz gerekir: okul adı satırları ve "
               "imzalar (ana penceredeki \"Ayarlar\"), yerleştirme kuralları, Excel'den öğrenci alma sütunları, "
               "belgelerin yazdırma ayarları (yön, ölçek, yazı tipi, kenar boşlukları) ve belge altı notları.\n"
               "Ayarları verilerle birlikte " +
               restore;
    case TInPlace::DefaultDataSets:
        return "Yerine yalnız 1 numaralı \"ORTAK SINAV-1\" programını taşıyan yeni bir liste yazıldı. Şunları "
               "yeniden girmeniz gerekir: kurum kodu (\"Ayarlar\" penceresi) ve programların adları "
               "(\"Programlar\" penceresi). 1 numaralı dışındaki programlar listede görünmez; klasörleri ve "
               "dosyaları diskte olduğu gibi duruyor.\nBu liste yedeklerde bulunmaz, \"Yedekleme\" ile geri "
               "alınamaz; programların verilerine dokunulmadı.";
    case TInPlace::EmptyRecords: break;
    }
    const std::string list = ListOf(fileName);
    return "Yerine boş bir dosya açıldı" + (list.empty() ? std::string() : ": " + list + " listesi şimdilik boş") +
           ".\nVerileri " + restore;
}

} // namespace

std::string KeepDamagedCopy(const std::string& path, const std::string& bytes, std::size_t recordSize)
{
    const TAside aside = AsideOf(path);
    try {
        WriteDataFileAtomic(aside.copy, std::string_view(bytes));
    } catch (const EIOError&) {
        throw EIOError("\"" + path + "\" dosyası bozuk ve kopyası saklanamadı: \"" + aside.copy + "\" yazılamadı.",
                       path);
    }
    const std::size_t whole = bytes.size() / recordSize;
    const std::size_t left = bytes.size() % recordSize;
    return "\"" + path + "\" dosyası bozuk: sonundaki " + Bytes(left) + " yarım bir kayıt olduğundan okunmadı, " +
           GroupedNumber(static_cast<std::int64_t>(whole)) +
           " tam kayıt yüklendi.\nBozuk dosyanın kopyası saklandı: \"" + aside.copy + "\"";
}

std::string SetOversizedFileAside(const std::string& path, std::uint64_t maxBytes, std::uint64_t maxRecords,
                                  TInPlace inPlace)
{
    const std::int64_t size = RegularFileSize(path);
    const TAside aside = AsideOf(path);
    // One rename inside the data set's folder: the file keeps every byte, and the folders
    // are synced so that the move outlives a power cut before the empty file is made.
    if (const int err = FileOps().Rename(path, aside.copy))
        throw EIOError("\"" + path + "\" dosyası bozuk ve kenara alınamadı (" + FileErrorText(err) +
                           "); dosyaya dokunulmadı, veriler yüklenmedi.",
                       path);
    FileOps().SyncFolder(aside.backups);
    FileOps().SyncFolder(aside.folder);
    WriteDataFileAtomic(path, std::string_view());
    const std::string most =
        maxRecords > 0 ? GroupedNumber(static_cast<std::int64_t>(maxRecords)) + " kayıt (" + Bytes(maxBytes) + ")"
                       : Bytes(maxBytes);
    return "\"" + path + "\" dosyası bozuk: " + Bytes(static_cast<std::uint64_t>(std::max<std::int64_t>(size, 0))) +
           " uzunluğunda, oysa bu dosya en çok " + most + " olabilir. Dosya okunmadı, olduğu gibi kenara alındı: \"" +
           aside.copy + "\".\n" + InPlaceText(inPlace, aside.name);
}
