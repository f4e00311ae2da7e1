#include "PhotoLoader.h"

#include <filesystem>
#include <system_error>

#include "FileUtil.h"
#include "JpegReader.h"

namespace {

// Larger files are no photo of a student.
constexpr std::size_t MaxPhotoBytes = 64u * 1024u * 1024u;

} // namespace

QImage TPhotoLoader::Load(const std::string& storedPath, int maxSide)
{
    if (storedPath.empty()) return {};
    const std::string path = ResolvePath(storedPath);
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || !FileExists(path) || size == 0 || size > MaxPhotoBytes) return {};
    std::string bytes;
    if (ReadFileBytes(path, bytes, MaxPhotoBytes) != ReadResult::Ok || bytes.empty()) return {};
    if (TJpegReader::IsJpeg(bytes)) return TJpegReader::Decode(bytes, maxSide);
    QImage img;
    const auto* data = reinterpret_cast<const uchar*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    if (bytes.rfind("\x89PNG", 0) == 0)
        img.loadFromData(data, length, "PNG");
    else if (bytes.rfind("BM", 0) == 0)
        img.loadFromData(data, length, "BMP");
    return img;
}

QString TPhotoLoader::OpenFilter()
{
    return QStringLiteral("Resimler (*.jpg *.jpeg *.png *.bmp);;JPEG (*.jpg *.jpeg);;Tüm Dosyalar (*)");
}
