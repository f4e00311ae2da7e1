#include "DamagedFile.h"

#include "FileUtil.h"
#include "IOError.h"

std::string KeepDamagedCopy(const std::string& path, const std::string& bytes, std::size_t recordSize)
{
    const std::size_t cut = path.find_last_of('/');
    const std::string folder = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
    const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    const std::string backups = folder + "yedekler/";
    if (!ForceDirs(backups))
        throw EIOError(
            "\"" + path + "\" dosyası bozuk ve kopyası saklanamadı: \"" + backups + "\" klasörü oluşturulamadı.", path);
    std::string copy = backups + name + ".bozuk";
    for (int n = 2; FileExists(copy); ++n) copy = backups + name + ".bozuk-" + std::to_string(n);
    try {
        WriteFileAtomic(copy, std::string_view(bytes));
    } catch (const EIOError&) {
        throw EIOError("\"" + path + "\" dosyası bozuk ve kopyası saklanamadı: \"" + copy + "\" yazılamadı.", path);
    }
    const std::size_t whole = bytes.size() / recordSize;
    const std::size_t left = bytes.size() % recordSize;
    return "\"" + path + "\" dosyası bozuk: sonundaki " + std::to_string(left) +
           " bayt yarım bir kayıt olduğundan okunmadı, " + std::to_string(whole) +
           " tam kayıt yüklendi.\nBozuk dosyanın kopyası saklandı: \"" + copy + "\"";
}
