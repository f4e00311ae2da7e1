#include "DataArchive.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>
#include <vector>

#include <zlib.h>

#include "FileCommit.h"
#include "IOError.h"
#include "OptionRec.h"

namespace fs = std::filesystem;

int BackupFileCount = 0;
std::array<std::string, BackupListSize> BackupFileNames;
TBackupSizes BackupSizes{};

namespace {

// Archive order; index 0 is the sizes record itself.
const std::array<const char*, BackupListSize> BackupNames = {SizesFileName,  "option.plr2", "lesson.plr2", "level.plr2",
                                                             "teacher.plr2", "clss.plr2",   "exam.plr2",   "room.plr2",
                                                             "common.plr2",  "student.plr2"};

// Record size of the data file at archive position i (1..9).
constexpr std::array<Int32, BackupListSize> RecordSizes = {SizesRecordSize,
                                                           static_cast<Int32>(sizeof(TOptionRec)),
                                                           static_cast<Int32>(sizeof(LessonType)),
                                                           static_cast<Int32>(sizeof(LevelType)),
                                                           static_cast<Int32>(sizeof(TeacherType)),
                                                           static_cast<Int32>(sizeof(ClssType)),
                                                           static_cast<Int32>(sizeof(ExamType)),
                                                           static_cast<Int32>(sizeof(RoomType)),
                                                           static_cast<Int32>(sizeof(CommonType)),
                                                           static_cast<Int32>(sizeof(StudentType))};

// Most records a list of the kind at archive position i (1..9) can hold; a larger size
// could only come from a damaged or forged sizes record.
constexpr std::array<std::int64_t, BackupListSize> MaxRecords = {
    1, 0, MaxRecordNo, MaxLevelNo, MaxRecordNo, MaxRecordNo, MaxExamNo, MaxRecordNo, MaxRecordNo, MaxRecordNo};

// The options file holds one record; saving it keeps whatever follows the record, so a
// longer file is sound, up to a bound no options file reaches.
constexpr std::int64_t MaxOptionFileSize = 1048576;

constexpr std::size_t PackBufferSize = 1048576;  // copy buffer of packing
constexpr std::size_t UnpackPieceSize = 1000000; // largest piece written while unpacking
constexpr std::size_t InflateInputSize = 65536;

fs::path PathOf(const std::string& utf8)
{
    return fs::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

void PutInt32(unsigned char* p, Int32 v)
{
    const auto u = static_cast<std::uint32_t>(v);
    p[0] = static_cast<unsigned char>(u);
    p[1] = static_cast<unsigned char>(u >> 8);
    p[2] = static_cast<unsigned char>(u >> 16);
    p[3] = static_cast<unsigned char>(u >> 24);
}

Int32 GetInt32(const unsigned char* p)
{
    const std::uint32_t u =
        std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
    return static_cast<Int32>(u);
}

std::array<unsigned char, SizesRecordSize> EncodeSizes(const TBackupSizes& sizes)
{
    std::array<unsigned char, SizesRecordSize> bytes{};
    for (std::size_t i = 0; i < sizes.size(); ++i) PutInt32(&bytes.at(i * 4), sizes.at(i));
    return bytes;
}

TBackupSizes DecodeSizes(const unsigned char* bytes)
{
    TBackupSizes sizes{};
    for (std::size_t i = 0; i < sizes.size(); ++i) sizes.at(i) = GetInt32(bytes + i * 4);
    return sizes;
}

// Empty when the record can describe an archive that restores, else the reason.
std::string CheckSizesRecord(const TBackupSizes& sizes)
{
    if (sizes.at(0) != SizesRecordSize) return "dosya boyutları kaydı geçersiz";
    for (int i = 1; i < BackupListSize; ++i) {
        const Int32 size = sizes.at(i);
        const Int32 record = RecordSizes.at(i);
        const std::int64_t limit = i == 1 ? MaxOptionFileSize : MaxRecords.at(i) * record;
        const bool whole = i == 1 ? (size == 0 || size >= record) : (size >= 0 && size % record == 0);
        if (!whole || size > limit)
            return std::string(BackupNames.at(i)) + " dosyasının boyutu geçersiz (" + std::to_string(size) + ")";
    }
    return {};
}

void RemoveQuietly(const fs::path& path)
{
    std::error_code ec;
    fs::remove(path, ec);
}

// Inflates one zlib stream from a file, handing out exactly the byte counts asked for.
class StreamInflater {
public:
    explicit StreamInflater(std::ifstream& in) : in_(in), input_(InflateInputSize)
    {
        if (inflateInit2(&zs_, MAX_WBITS) != Z_OK) throw DataArchiveError("Sıkıştırma kitaplığı başlatılamadı.");
    }
    ~StreamInflater() { inflateEnd(&zs_); }
    StreamInflater(const StreamInflater&) = delete;
    StreamInflater& operator=(const StreamInflater&) = delete;

    // Fills out with n bytes; fewer only when the stream has ended.
    std::size_t Read(unsigned char* out, std::size_t n)
    {
        zs_.next_out = out;
        zs_.avail_out = static_cast<uInt>(n);
        while (zs_.avail_out > 0 && !ended_) {
            if (zs_.avail_in == 0) Refill();
            const int rc = inflate(&zs_, Z_NO_FLUSH);
            if (rc == Z_STREAM_END) {
                ended_ = true;
            } else if (rc == Z_BUF_ERROR && zs_.avail_in == 0) {
                continue; // needs more input
            } else if (rc != Z_OK) {
                throw DataArchiveError("sıkıştırılmış veri bozuk");
            }
        }
        return n - zs_.avail_out;
    }

    // The stream must end here, with its checksum verified and no byte after it.
    void ExpectEnd()
    {
        unsigned char probe = 0;
        if (Read(&probe, 1) != 0) throw DataArchiveError("açılan veri, dosya boyutları kaydının gösterdiğinden uzun");
        if (zs_.avail_in != 0 || in_.peek() != std::char_traits<char>::eof())
            throw DataArchiveError("sıkıştırılmış verinin arkasında fazladan bayt var");
        if (in_.bad()) throw DataArchiveError("yedek dosyası okunamadı");
    }

private:
    void Refill()
    {
        in_.read(reinterpret_cast<char*>(input_.data()), static_cast<std::streamsize>(input_.size()));
        const auto got = in_.gcount();
        if (in_.bad()) throw DataArchiveError("yedek dosyası okunamadı");
        if (got <= 0) throw DataArchiveError("yedek dosyası eksik, sıkıştırılmış veri yarıda kesiliyor");
        in_.clear(in_.rdstate() & ~std::ios::failbit);
        zs_.next_in = input_.data();
        zs_.avail_in = static_cast<uInt>(got);
    }

    std::ifstream& in_;
    std::vector<unsigned char> input_;
    z_stream zs_{};
    bool ended_ = false;
};

} // namespace

std::int64_t MaxArchiveBytes()
{
    std::int64_t inflated = SizesRecordSize + MaxOptionFileSize;
    for (int i = 2; i < BackupListSize; ++i) inflated += MaxRecords.at(i) * RecordSizes.at(i);
    // zlib's compressBound: stored blocks and the stream's header and trailer.
    return inflated + (inflated >> 12) + (inflated >> 14) + (inflated >> 25) + 13;
}

void SetBackupFileNames(const std::string& folder)
{
    BackupFileCount = BackupListSize;
    for (int i = 0; i < BackupListSize; ++i) BackupFileNames.at(i) = folder + BackupNames.at(i);
}

Int32 GetFileSizeByName(const std::string& path)
{
    const fs::path p = PathOf(path);
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) return -1;
    std::ifstream probe(p, std::ios::binary);
    if (!probe) return -1;
    const auto size = fs::file_size(p, ec);
    if (ec || size > static_cast<std::uintmax_t>(std::numeric_limits<Int32>::max())) return -1;
    return static_cast<Int32>(size);
}

void WriteSizesFile(const std::string& folder)
{
    TBackupSizes sizes{};
    sizes.at(0) = SizesRecordSize;
    for (int i = 1; i < BackupListSize; ++i) sizes.at(i) = GetFileSizeByName(folder + BackupNames.at(i));
    BackupSizes = sizes;
    const auto bytes = EncodeSizes(sizes);
    const std::string path = folder + SizesFileName;
    try {
        CommitFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const EIOError& e) {
        throw DataArchiveError(e.what());
    }
}

void ReadSizesFile(const std::string& folder)
{
    const std::string path = folder + SizesFileName;
    std::ifstream in(PathOf(path), std::ios::binary);
    std::array<unsigned char, SizesRecordSize> bytes{};
    if (in) in.read(reinterpret_cast<char*>(bytes.data()), bytes.size());
    if (!in) throw DataArchiveError("Dosya okunamadı: " + Quoted(path));
    BackupSizes = DecodeSizes(bytes.data());
}

void PackDataFiles(const std::string& archivePath)
{
    for (const auto& name : BackupFileNames)
        if (name.empty()) throw DataArchiveError("Yedeklenecek dosyaların listesi belirlenmemiş.");

    // Every source is opened before the archive is touched.
    std::vector<std::ifstream> sources;
    sources.reserve(BackupListSize);
    for (const auto& name : BackupFileNames) {
        std::error_code ec;
        const bool regular = fs::is_regular_file(PathOf(name), ec);
        sources.emplace_back(PathOf(name), std::ios::binary);
        if (!regular || !sources.back()) throw DataArchiveError("Yedeklenecek dosya açılamadı: " + Quoted(name));
    }

    // The sizes file leads the archive and must describe the files as they are now,
    // or the archive could not be restored.
    std::array<unsigned char, SizesRecordSize> head{};
    sources.front().read(reinterpret_cast<char*>(head.data()), head.size());
    if (!sources.front() || sources.front().peek() != std::char_traits<char>::eof())
        throw DataArchiveError("Dosya boyutları kaydı geçersiz: " + Quoted(BackupFileNames.front()));
    const TBackupSizes sizes = DecodeSizes(head.data());
    if (const std::string why = CheckSizesRecord(sizes); !why.empty())
        throw DataArchiveError("Yedek alınamadı: " + why + ".");

    const fs::path target = PathOf(archivePath);
    fs::path temp = target;
    temp += ".tmp";
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) throw DataArchiveError("Yedek dosyası oluşturulamadı: " + Quoted(archivePath));

    z_stream zs{};
    if (deflateInit2(&zs, 9, Z_DEFLATED, MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        out.close();
        RemoveQuietly(temp);
        throw DataArchiveError("Sıkıştırma kitaplığı başlatılamadı.");
    }
    std::vector<unsigned char> input(PackBufferSize);
    std::vector<unsigned char> output(PackBufferSize);
    std::string failure;

    // Deflates what is in zs.next_in; flush Z_FINISH ends the stream.
    auto deflateInto = [&](int flush) {
        int rc = Z_OK;
        do {
            zs.next_out = output.data();
            zs.avail_out = static_cast<uInt>(output.size());
            rc = deflate(&zs, flush);
            if (rc == Z_STREAM_ERROR) return false;
            out.write(reinterpret_cast<const char*>(output.data()),
                      static_cast<std::streamsize>(output.size() - zs.avail_out));
            if (!out) return false;
        } while (zs.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
        return true;
    };

    auto feed = [&](const unsigned char* data, std::size_t n) {
        zs.next_in = const_cast<unsigned char*>(data);
        zs.avail_in = static_cast<uInt>(n);
        return deflateInto(Z_NO_FLUSH);
    };

    bool ok = feed(head.data(), head.size());
    if (!ok) failure = "Yedek dosyası yazılamadı: " + Quoted(archivePath);
    for (int i = 1; ok && i < BackupListSize; ++i) {
        auto& src = sources.at(i);
        std::int64_t copied = 0;
        while (ok) {
            src.read(reinterpret_cast<char*>(input.data()), static_cast<std::streamsize>(input.size()));
            const auto got = src.gcount();
            if (src.bad()) {
                ok = false;
                failure = "Yedeklenecek dosya okunamadı: " + Quoted(BackupFileNames.at(i));
                break;
            }
            if (got <= 0) break;
            copied += got;
            if (!feed(input.data(), static_cast<std::size_t>(got))) {
                ok = false;
                failure = "Yedek dosyası yazılamadı: " + Quoted(archivePath);
            }
        }
        if (ok && copied != sizes.at(i)) {
            ok = false;
            failure = "Yedek alınamadı: " + Quoted(BackupFileNames.at(i)) +
                      " dosyasının boyutu, dosya boyutları kaydındakinden farklı.";
        }
    }
    if (ok) {
        zs.next_in = nullptr;
        zs.avail_in = 0;
        ok = deflateInto(Z_FINISH);
        if (!ok) failure = "Yedek dosyası yazılamadı: " + Quoted(archivePath);
    }
    deflateEnd(&zs);
    if (ok) {
        out.close();
        if (!out) {
            ok = false;
            failure = "Yedek dosyası yazılamadı: " + Quoted(archivePath);
        }
    }
    if (!ok) {
        if (out.is_open()) out.close();
        RemoveQuietly(temp);
        throw DataArchiveError(failure);
    }
    // Synced before it replaces the previous archive, which it must not cost after a power cut.
    try {
        CommitTempFile(temp.string(), archivePath);
    } catch (const EIOError& e) {
        throw DataArchiveError("Yedek dosyası yazılamadı: " + std::string(e.what()));
    }
}

void UnpackDataFiles(const std::string& folder, const std::string& archivePath)
{
    std::ifstream in(PathOf(archivePath), std::ios::binary);
    if (!in) throw DataArchiveError("Yedek dosyası açılamadı: " + Quoted(archivePath));

    TBackupSizes sizes{};
    try {
        StreamInflater inflater(in);

        std::array<unsigned char, SizesRecordSize> head{};
        if (inflater.Read(head.data(), head.size()) != head.size())
            throw DataArchiveError("dosya boyutları kaydı eksik");
        sizes = DecodeSizes(head.data());
        if (const std::string why = CheckSizesRecord(sizes); !why.empty()) throw DataArchiveError(why);

        // The ten files are inflated in archive order straight into their temporary
        // files and take effect together, only once the whole stream has checked out.
        std::vector<unsigned char> piece(UnpackPieceSize);
        std::vector<TCommitFile> files;
        for (int i = 0; i < BackupListSize; ++i) {
            files.push_back({BackupNames.at(i), [&, i](TFileSink& sink) {
                                 if (i == 0) {
                                     sink.Write(head.data(), head.size());
                                     return;
                                 }
                                 std::size_t left = static_cast<std::size_t>(sizes.at(i));
                                 while (left > 0) {
                                     const std::size_t n = std::min(left, piece.size());
                                     if (inflater.Read(piece.data(), n) != n)
                                         throw DataArchiveError(
                                             "açılan veri, dosya boyutları kaydının gösterdiğinden kısa");
                                     sink.Write(piece.data(), n);
                                     left -= n;
                                 }
                                 if (i == BackupListSize - 1) inflater.ExpectEnd();
                             }});
        }
        CommitFiles(folder, files);
    } catch (const DataArchiveError& e) {
        throw DataArchiveError("Yedek dosyası geri yüklenemedi (" + std::string(e.what()) +
                               "): " + Quoted(archivePath) + ". Mevcut veriler değiştirilmedi.");
    } catch (const ECommitError& e) {
        if (e.Unchanged())
            throw DataArchiveError("Yedek dosyası geri yüklenemedi (" + e.Cause() + "): " + Quoted(archivePath) +
                                   ". Mevcut veriler değiştirilmedi.");
        throw DataArchiveError("Yedek dosyası geri yüklenemedi: " + std::string(e.what()));
    } catch (const EIOError& e) {
        throw DataArchiveError("Yedek dosyası geri yüklenemedi: " + std::string(e.what()));
    }
    BackupSizes = sizes;
}
