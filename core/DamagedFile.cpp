#include "DamagedFile.h"

#include <algorithm>

#include "FileCommit.h"
#include "FileUtil.h"
#include "IOError.h"

namespace {

struct TAside {
    std::string folder;  // of the damaged file
    std::string backups; // its "yedekler"
    std::string copy;    // the free ".bozuk" name there
};

// Where a damaged file's bytes are kept; throws when the "yedekler" folder cannot be made.
TAside AsideOf(const std::string& path)
{
    const std::size_t cut = path.find_last_of('/');
    TAside a;
    a.folder = cut == std::string::npos ? std::string("./") : path.substr(0, cut + 1);
    const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    a.backups = a.folder + "yedekler/";
    if (!ForceDirs(a.backups))
        throw EIOError(
            "\"" + path + "\" dosyası bozuk ve kenara alınamadı: \"" + a.backups + "\" klasörü oluşturulamadı.", path);
    a.copy = a.backups + name + ".bozuk";
    for (int n = 2; FileExists(a.copy); ++n) a.copy = a.backups + name + ".bozuk-" + std::to_string(n);
    return a;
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
    return "\"" + path + "\" dosyası bozuk: sonundaki " + std::to_string(left) +
           " bayt yarım bir kayıt olduğundan okunmadı, " + std::to_string(whole) +
           " tam kayıt yüklendi.\nBozuk dosyanın kopyası saklandı: \"" + aside.copy + "\"";
}

std::string SetOversizedFileAside(const std::string& path, std::uint64_t maxBytes, std::uint64_t maxRecords)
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
    const std::string most = maxRecords > 0
                                 ? std::to_string(maxRecords) + " kayıt (" + std::to_string(maxBytes) + " bayt)"
                                 : std::to_string(maxBytes) + " bayt";
    return "\"" + path + "\" dosyası bozuk: " + std::to_string(std::max<std::int64_t>(size, 0)) +
           " bayt uzunluğunda, oysa bu dosya en çok " + most +
           " olabilir. Dosya okunmadı; yerine boş bir dosya açıldı.\nDosyanın kendisi olduğu gibi kenara alındı: \"" +
           aside.copy + "\".\nVerileri \"Yedekleme\" penceresinde bir yedekten geri alabilirsiniz.";
}
