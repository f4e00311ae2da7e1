#include "DataArchive.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>
#include <vector>

#include <libdeflate.h>
#include <sys/mman.h>
#include <zlib.h>

#include "AsciiText.h"
#include "FileBasics.h"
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

// The stream's header says level 9 (78 DA) as the archive format asks; this level of the
// whole-buffer deflater packs within a few per cent of zlib's level 9 (usually smaller)
// in a fraction of its time. Its levels 10 to 12 pack tighter but are slower than zlib.
constexpr int ArchiveLevel = 9;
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

// A buffer for a whole data set, taken straight from the system in large pages where it
// allows them: tens of megabytes in ordinary pages cost more in page faults than the
// deflate itself. Its content starts undefined.
class TPackBuffer {
public:
    explicit TPackBuffer(std::size_t size) : size_(size)
    {
        if (size_ == 0) return;
        void* p = ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw DataArchiveError("Yedek alınamadı: bellek yetersiz.");
        ::madvise(p, size_, MADV_HUGEPAGE); // a hint; without large pages it works all the same
        data_ = static_cast<unsigned char*>(p);
    }
    ~TPackBuffer()
    {
        if (data_ != nullptr) ::munmap(data_, size_);
    }
    TPackBuffer(const TPackBuffer&) = delete;
    TPackBuffer& operator=(const TPackBuffer&) = delete;

    unsigned char* data() { return data_; }
    const unsigned char* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    std::size_t size_;
    unsigned char* data_ = nullptr;
};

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
    } catch (const ECommitError& e) {
        // The data files are not touched here, so only the cause is told, not the outcome.
        throw DataArchiveError(e.Cause(), e.Error() != 0 ? FileErrorText(e.Error()) : e.Cause());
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

    // The whole inflated stream in one buffer (its length is bounded by the sizes check).
    std::size_t total = head.size();
    for (int i = 1; i < BackupListSize; ++i) total += static_cast<std::size_t>(sizes.at(i));
    TPackBuffer data(total);
    std::copy(head.begin(), head.end(), data.data());
    std::size_t at = head.size();
    for (int i = 1; i < BackupListSize; ++i) {
        auto& src = sources.at(i);
        const auto size = static_cast<std::size_t>(sizes.at(i));
        src.read(reinterpret_cast<char*>(data.data() + at), static_cast<std::streamsize>(size));
        if (src.bad()) throw DataArchiveError("Yedeklenecek dosya okunamadı: " + Quoted(BackupFileNames.at(i)));
        if (static_cast<std::size_t>(src.gcount()) != size || src.peek() != std::char_traits<char>::eof())
            throw DataArchiveError("Yedek alınamadı: " + Quoted(BackupFileNames.at(i)) +
                                   " dosyasının boyutu, dosya boyutları kaydındakinden farklı.");
        at += size;
    }
    sources.clear();

    const std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> compressor(
        libdeflate_alloc_compressor(ArchiveLevel), libdeflate_free_compressor);
    if (!compressor) throw DataArchiveError("Sıkıştırma kitaplığı başlatılamadı.");
    TPackBuffer packed(libdeflate_zlib_compress_bound(compressor.get(), data.size()));
    const std::size_t packedSize =
        libdeflate_zlib_compress(compressor.get(), data.data(), data.size(), packed.data(), packed.size());
    if (packedSize == 0) throw DataArchiveError("Yedek alınamadı: veriler sıkıştırılamadı.");

    try {
        CommitLockedFile(archivePath, std::string_view(reinterpret_cast<const char*>(packed.data()), packedSize));
    } catch (const ECommitError& e) {
        throw DataArchiveError("Yedek dosyası yazılamadı: " + e.Cause(),
                               e.Error() != 0 ? FileErrorText(e.Error()) : e.Cause());
    }
}

int RemoveAbandonedArchives(const std::string& folder)
{
    // Archives of any letter case: the downloaded one is "tmpNetBackup.Zip".
    const auto archive = [](const std::string& target) { return EndsWithAscii(target, ".zip"); };
    int removed = 0;
    for (const std::string& dir : {WithSlash(folder), WithSlash(folder) + "yedekler/"})
        removed += RemoveAbandonedTemps(PathOf(dir).string(), archive);
    return removed;
}

void CheckDataArchive(const std::string& archivePath)
{
    std::ifstream in(PathOf(archivePath), std::ios::binary);
    if (!in) throw DataArchiveError("yedek dosyası açılamadı");
    StreamInflater inflater(in);
    std::array<unsigned char, SizesRecordSize> head{};
    if (inflater.Read(head.data(), head.size()) != head.size()) throw DataArchiveError("dosya boyutları kaydı eksik");
    const TBackupSizes sizes = DecodeSizes(head.data());
    if (const std::string why = CheckSizesRecord(sizes); !why.empty()) throw DataArchiveError(why);
    std::vector<unsigned char> piece(UnpackPieceSize);
    for (int i = 1; i < BackupListSize; ++i) {
        std::size_t left = static_cast<std::size_t>(sizes.at(i));
        while (left > 0) {
            const std::size_t n = std::min(left, piece.size());
            if (inflater.Read(piece.data(), n) != n)
                throw DataArchiveError("açılan veri, dosya boyutları kaydının gösterdiğinden kısa");
            left -= n;
        }
    }
    inflater.ExpectEnd();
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

namespace {

// A name of a close's archive: its day ("2024x03x07") and its place in the day's sequence
// (1 for "2024x03x07.zip", n for "2024x03x07-n.zip").
struct TDayName {
    std::string Day;
    long Seq = 0;
    auto operator<=>(const TDayName&) const = default;
};

std::optional<TDayName> ParseDayName(std::string_view name)
{
    constexpr std::string_view ext = ".zip";
    constexpr std::size_t dayLength = 10; // 2024x03x07
    if (name.size() < dayLength + ext.size() || name.substr(name.size() - ext.size()) != ext) return std::nullopt;
    const std::string_view day = name.substr(0, dayLength);
    for (std::size_t i = 0; i < dayLength; ++i) {
        const bool x = i == 4 || i == 7;
        if (x ? day[i] != 'x' : !IsAsciiDigit(day[i])) return std::nullopt;
    }
    const std::string_view rest = name.substr(dayLength, name.size() - dayLength - ext.size());
    if (rest.empty()) return TDayName{std::string(day), 1};
    // "-2" and up, without leading zeros, so every number has one name.
    if (rest.size() < 2 || rest.size() > 7 || rest[0] != '-' || rest[1] == '0') return std::nullopt;
    long seq = 0;
    for (const char c : rest.substr(1)) {
        if (!IsAsciiDigit(c)) return std::nullopt;
        seq = seq * 10 + (c - '0');
    }
    if (seq < 2) return std::nullopt;
    return TDayName{std::string(day), seq};
}

std::string DayFileName(const TDayName& n) { return n.Day + (n.Seq <= 1 ? "" : "-" + std::to_string(n.Seq)) + ".zip"; }

// The names of the folder's regular files that a close wrote.
std::vector<TDayName> DayArchivesIn(const std::string& folder)
{
    std::vector<TDayName> found;
    std::error_code ec;
    for (fs::directory_iterator it(PathOf(folder), ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        if (auto n = ParseDayName(it->path().filename().string())) found.push_back(std::move(*n));
    }
    return found;
}

} // namespace

TDayArchive ChooseDayArchive(const std::string& folder, const std::string& dayName, bool keepEarlier)
{
    const auto today = ParseDayName(dayName);
    if (!today) return {WithSlash(folder) + dayName, {}};
    std::optional<TDayName> newest;
    for (const TDayName& n : DayArchivesIn(folder))
        if (n.Day == today->Day && (!newest || *newest < n)) newest = n;
    if (!newest) return {WithSlash(folder) + dayName, {}};
    if (!keepEarlier) return {WithSlash(folder) + DayFileName(*newest), {}};
    return {WithSlash(folder) + DayFileName({newest->Day, newest->Seq + 1}), WithSlash(folder) + DayFileName(*newest)};
}

std::string LatestDayArchiveBefore(const std::string& folder, const std::string& dayName)
{
    const auto today = ParseDayName(dayName);
    if (!today) return {};
    std::optional<TDayName> latest;
    for (const TDayName& n : DayArchivesIn(folder))
        if (n.Day < today->Day && (!latest || *latest < n)) latest = n;
    return latest ? WithSlash(folder) + DayFileName(*latest) : std::string();
}
