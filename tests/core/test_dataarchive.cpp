// Data archive: exact sizes record, the zlib stream format, round trips, and that
// no damaged archive and no failed pack ever costs the user a file.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "DataArchive.h"
#include "FaultFileOps.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

// Archive order of the nine data files after the sizes record.
const std::array<const char*, 9> DataNames = {"option.plr2", "lesson.plr2", "level.plr2",  "teacher.plr2", "clss.plr2",
                                              "exam.plr2",   "room.plr2",   "common.plr2", "student.plr2"};

constexpr std::size_t ExamSize = 312576;
constexpr std::size_t OptionSize = 3468;

Bytes ReadBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& p, const Bytes& b)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

Bytes Pattern(std::size_t n, unsigned seed)
{
    std::mt19937 gen(seed);
    Bytes b(n);
    // Half noise, half runs, so the data is neither trivial nor incompressible.
    for (std::size_t i = 0; i < n; ++i)
        b[i] = (i / 4096) % 2 ? static_cast<unsigned char>(gen()) : static_cast<unsigned char>(i / 4096);
    return b;
}

void PutLe(Bytes& b, std::size_t at, std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    for (int k = 0; k < 4; ++k) b.at(at + k) = static_cast<unsigned char>(u >> (8 * k));
}

Bytes SizesRecord(const std::array<std::int32_t, 9>& sizes)
{
    Bytes b(80, 0);
    PutLe(b, 0, 80);
    for (std::size_t i = 0; i < sizes.size(); ++i) PutLe(b, 4 + 4 * i, sizes[i]);
    return b;
}

Bytes Deflate(const Bytes& data)
{
    uLongf len = compressBound(static_cast<uLong>(data.size()));
    Bytes out(len);
    EXPECT_EQ(compress2(out.data(), &len, data.data(), static_cast<uLong>(data.size()), 9), Z_OK);
    out.resize(len);
    return out;
}

Bytes Inflate(const Bytes& archive, std::size_t expected)
{
    Bytes out(expected + 1); // one spare byte shows a stream longer than expected
    uLongf len = static_cast<uLongf>(out.size());
    EXPECT_EQ(uncompress(out.data(), &len, archive.data(), static_cast<uLong>(archive.size())), Z_OK);
    out.resize(len);
    return out;
}

class TempDir {
public:
    TempDir()
    {
        static int counter = 0;
        path_ = fs::temp_directory_path() /
                ("pelorin_archive_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir()
    {
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }
    // A folder inside, as the program passes folders: UTF-8, ending with '/'.
    std::string Folder(const std::string& name) const
    {
        fs::create_directories(path_ / name);
        return (path_ / name).string() + "/";
    }

private:
    fs::path path_;
};

// File contents of one data folder, by name.
using FolderContent = std::map<std::string, Bytes>;

FolderContent ReadFolder(const std::string& folder)
{
    FolderContent c;
    for (const auto& e : fs::directory_iterator(folder)) c[e.path().filename().string()] = ReadBytes(e.path());
    return c;
}

// Same file names and contents; names the first file that differs instead of dumping bytes.
void ExpectSameFolder(const FolderContent& actual, const FolderContent& expected)
{
    std::vector<std::string> actualNames, expectedNames;
    for (const auto& [name, bytes] : actual) actualNames.push_back(name);
    for (const auto& [name, bytes] : expected) expectedNames.push_back(name);
    ASSERT_EQ(actualNames, expectedNames);
    for (const auto& [name, bytes] : expected) EXPECT_TRUE(actual.at(name) == bytes) << name << " changed";
}

// A data set with an empty lesson file and an exam file of seven exams (over 2,000,000 bytes).
std::map<std::string, Bytes> SampleData(unsigned seed)
{
    return {{"option.plr2", Pattern(OptionSize, seed + 1)}, {"lesson.plr2", {}},
            {"level.plr2", Pattern(112 * 3, seed + 2)},     {"teacher.plr2", Pattern(132 * 5, seed + 3)},
            {"clss.plr2", Pattern(352 * 4, seed + 4)},      {"exam.plr2", Pattern(ExamSize * 7, seed + 5)},
            {"room.plr2", Pattern(2152 * 2, seed + 6)},     {"common.plr2", Pattern(20 * 50, seed + 7)},
            {"student.plr2", Pattern(356 * 9, seed + 8)}};
}

void WriteData(const std::string& folder, const std::map<std::string, Bytes>& data)
{
    for (const auto& [name, bytes] : data) WriteBytes(fs::path(folder) / name, bytes);
}

Bytes Expected(const std::map<std::string, Bytes>& data)
{
    std::array<std::int32_t, 9> sizes{};
    for (std::size_t i = 0; i < DataNames.size(); ++i)
        sizes[i] = static_cast<std::int32_t>(data.at(DataNames[i]).size());
    Bytes all = SizesRecord(sizes);
    for (const char* name : DataNames) {
        const Bytes& b = data.at(name);
        all.insert(all.end(), b.begin(), b.end());
    }
    return all;
}

void Pack(const std::string& folder, const std::string& archive)
{
    SetBackupFileNames(folder);
    WriteSizesFile(folder);
    PackDataFiles(archive);
}

} // namespace

TEST(DataArchive, SetBackupFileNamesListsTenFilesInArchiveOrder)
{
    SetBackupFileNames("/x/01/");
    EXPECT_EQ(BackupFileCount, 10);
    EXPECT_EQ(BackupFileNames.at(0), "/x/01/sizes.plr2");
    for (std::size_t i = 0; i < DataNames.size(); ++i)
        EXPECT_EQ(BackupFileNames.at(i + 1), std::string("/x/01/") + DataNames[i]);
}

TEST(DataArchive, SizesRecordHoldsEachFileSizeLittleEndianAndMinusOneForMissing)
{
    TempDir dir;
    const std::string folder = dir.Folder("01");
    // Sizes chosen so that every byte of a field matters; teacher.plr2 is missing.
    const std::map<std::string, std::size_t> sizes = {
        {"option.plr2", OptionSize}, {"lesson.plr2", 108 * 3}, {"level.plr2", 0},       {"clss.plr2", 352},
        {"exam.plr2", ExamSize * 2}, {"room.plr2", 2152},      {"common.plr2", 20 * 7}, {"student.plr2", 356 * 200}};
    for (const auto& [name, n] : sizes) WriteBytes(fs::path(folder) / name, Bytes(n, 0x5A));

    WriteSizesFile(folder);

    const Bytes expected = SizesRecord({3468, 324, 0, -1, 352, 625152, 2152, 140, 71200});
    EXPECT_EQ(ReadBytes(fs::path(folder) / "sizes.plr2"), expected);
    // Spot check of the raw encoding: 625,152 = 0x00098A00 at offset 24.
    EXPECT_EQ(expected.at(24), 0x00);
    EXPECT_EQ(expected.at(25), 0x8A);
    EXPECT_EQ(expected.at(26), 0x09);
    EXPECT_EQ(expected.at(16), 0xFF);
    EXPECT_EQ(BackupSizes.at(0), 80);
    EXPECT_EQ(BackupSizes.at(4), -1);
    EXPECT_EQ(BackupSizes.at(6), 625152);
    for (int i = 10; i < 20; ++i) EXPECT_EQ(BackupSizes.at(i), 0);

    ReadSizesFile(folder);
    EXPECT_EQ(BackupSizes.at(9), 71200);
    EXPECT_FALSE(fs::exists(fs::path(folder) / "sizes.plr2.tmp"));
}

TEST(DataArchive, GetFileSizeByName)
{
    TempDir dir;
    const std::string folder = dir.Folder("d");
    WriteBytes(fs::path(folder) / "a", Bytes(1234, 1));
    WriteBytes(fs::path(folder) / "empty", {});
    EXPECT_EQ(GetFileSizeByName(folder + "a"), 1234);
    EXPECT_EQ(GetFileSizeByName(folder + "empty"), 0);
    EXPECT_EQ(GetFileSizeByName(folder + "missing"), -1);
    EXPECT_EQ(GetFileSizeByName(folder), -1); // a folder is no data file
}

TEST(DataArchive, ReadSizesFileFailsOnShortOrMissingFile)
{
    TempDir dir;
    const std::string folder = dir.Folder("01");
    EXPECT_THROW(ReadSizesFile(folder), DataArchiveError);
    WriteBytes(fs::path(folder) / "sizes.plr2", Bytes(79, 0));
    EXPECT_THROW(ReadSizesFile(folder), DataArchiveError);
}

TEST(DataArchive, ArchiveIsOneZlibStreamOfSizesRecordAndFilesInOrder)
{
    TempDir dir;
    const std::string folder = dir.Folder("01");
    const auto data = SampleData(10);
    WriteData(folder, data);
    const std::string archive = (dir.Path() / "2024x03x07.zip").string();

    Pack(folder, archive);

    const Bytes packed = ReadBytes(archive);
    ASSERT_GE(packed.size(), 6u);
    EXPECT_EQ(packed.at(0), 0x78);
    EXPECT_EQ(packed.at(1), 0xDA);
    const Bytes expected = Expected(data);
    EXPECT_EQ(Inflate(packed, expected.size()), expected);
    EXPECT_FALSE(fs::exists(archive + ".pelorin.tmp"));
}

TEST(DataArchive, RoundTripRestoresEveryByteIntoTheGivenFolder)
{
    TempDir dir;
    const std::string source = dir.Folder("01");
    const auto data = SampleData(20);
    WriteData(source, data);
    const std::string archive = (dir.Path() / "yedek.zip").string();
    Pack(source, archive);
    const FolderContent packedState = ReadFolder(source);

    // A folder holding other data, and every file of different length.
    const std::string target = dir.Folder("02");
    WriteData(target, SampleData(99));
    WriteBytes(fs::path(target) / "exam.plr2", Pattern(ExamSize * 9, 5));
    WriteBytes(fs::path(target) / "lesson.plr2", Pattern(108 * 4, 6));
    WriteBytes(fs::path(target) / "sizes.plr2", Bytes(80, 7));

    UnpackDataFiles(target, archive);

    ExpectSameFolder(ReadFolder(target), packedState);
    EXPECT_EQ(BackupSizes.at(6), static_cast<std::int32_t>(ExamSize * 7));
    EXPECT_EQ(BackupSizes.at(2), 0);
    // The list still names the source folder: restoring never writes there.
    ExpectSameFolder(ReadFolder(source), packedState);
}

TEST(DataArchive, OptionsFileLongerThanOneRecordArchivesAndRestoresByteForByte)
{
    // Saving the options keeps the bytes after the record, so such files exist.
    for (const std::size_t optionSize : {OptionSize * 2, OptionSize + 1}) {
        SCOPED_TRACE(optionSize);
        TempDir dir;
        const std::string source = dir.Folder("01");
        auto data = SampleData(30);
        data["option.plr2"] = Pattern(optionSize, 31);
        WriteData(source, data);
        const std::string archive = (dir.Path() / "yedek.zip").string();
        ASSERT_NO_THROW(Pack(source, archive));
        const FolderContent packedState = ReadFolder(source);

        const std::string target = dir.Folder("02");
        WriteData(target, SampleData(98));
        ASSERT_NO_THROW(UnpackDataFiles(target, archive));
        ExpectSameFolder(ReadFolder(target), packedState);
        EXPECT_EQ(BackupSizes.at(1), static_cast<std::int32_t>(optionSize));
    }
}

TEST(DataArchive, EmptyDataSetGivesSizesRecordOnlyAndRestoresEmptyFiles)
{
    TempDir dir;
    const std::string folder = dir.Folder("01");
    for (const char* name : DataNames) WriteBytes(fs::path(folder) / name, {});
    const std::string archive = (dir.Path() / "bos.zip").string();
    Pack(folder, archive);

    EXPECT_EQ(Inflate(ReadBytes(archive), 80), SizesRecord({}));

    const std::string target = dir.Folder("02");
    WriteData(target, SampleData(3));
    UnpackDataFiles(target, archive);
    for (const char* name : DataNames) EXPECT_EQ(fs::file_size(fs::path(target) / name), 0u) << name;
    EXPECT_EQ(ReadBytes(fs::path(target) / "sizes.plr2"), SizesRecord({}));
}

TEST(DataArchive, PieceBoundariesOfLargeFiles)
{
    // Restoring writes pieces of 1,000,000 bytes. Exam files are whole exams, so the
    // common file (20-byte records, at most 50,000 of them) takes the sizes at and just
    // below one piece, the student file (356-byte records) those beyond.
    const std::vector<std::pair<std::string, std::size_t>> cases = {{"common.plr2", 1000000},
                                                                    {"common.plr2", 999980},
                                                                    {"student.plr2", 356 * 2809},
                                                                    {"student.plr2", 356 * 5618},
                                                                    {"student.plr2", 356 * 7023}};
    for (const auto& [name, size] : cases) {
        TempDir dir;
        const std::string folder = dir.Folder("01");
        auto data = SampleData(30);
        data[name] = Pattern(size, 31);
        WriteData(folder, data);
        const std::string archive = (dir.Path() / "a.zip").string();
        Pack(folder, archive);
        const std::string target = dir.Folder("02");
        WriteData(target, SampleData(40));
        UnpackDataFiles(target, archive);
        EXPECT_TRUE(ReadBytes(fs::path(target) / name) == data[name]) << name << " " << size;
        EXPECT_TRUE(ReadBytes(fs::path(target) / "exam.plr2") == data["exam.plr2"]) << name << " " << size;
    }
}

TEST(DataArchive, PackingTwiceReplacesTheFirstArchive)
{
    TempDir dir;
    const std::string folder = dir.Folder("01");
    const std::string archive = (dir.Path() / "gun.zip").string();
    WriteData(folder, SampleData(1));
    Pack(folder, archive);
    const auto second = SampleData(2);
    WriteData(folder, second);
    Pack(folder, archive);
    const Bytes expected = Expected(second);
    EXPECT_EQ(Inflate(ReadBytes(archive), expected.size()), expected);
}

// ---- Damaged and lying archives -------------------------------------------

namespace {

struct BadArchive {
    const char* what;
    std::function<Bytes(const Bytes& good)> make; // from a sound archive of SampleData(50)
};

Bytes Truncated(const Bytes& b, std::size_t keep) { return Bytes(b.begin(), b.begin() + static_cast<long>(keep)); }

Bytes Flipped(Bytes b, std::size_t at, unsigned char mask)
{
    b.at(at) ^= mask;
    return b;
}

Bytes Appended(Bytes b, const Bytes& tail)
{
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
}

// A stream with a sound checksum whose sizes record says sizes, followed by payload bytes.
Bytes Lying(const std::array<std::int32_t, 9>& sizes, std::size_t payload)
{
    Bytes all = SizesRecord(sizes);
    const Bytes body = Pattern(payload, 77);
    all.insert(all.end(), body.begin(), body.end());
    return Deflate(all);
}

Bytes WithHead(std::int32_t first)
{
    Bytes all = SizesRecord({0, 108, 0, 0, 0, 0, 0, 0, 0});
    PutLe(all, 0, first);
    const Bytes body = Pattern(108, 1);
    all.insert(all.end(), body.begin(), body.end());
    return Deflate(all);
}

const std::vector<BadArchive>& BadArchives()
{
    static const std::vector<BadArchive> cases = {
        {"empty file", [](const Bytes&) { return Bytes{}; }},
        {"header only", [](const Bytes& g) { return Truncated(g, 2); }},
        {"cut inside the sizes record", [](const Bytes& g) { return Truncated(g, 20); }},
        {"cut in the middle", [](const Bytes& g) { return Truncated(g, g.size() / 2); }},
        {"checksum cut off", [](const Bytes& g) { return Truncated(g, g.size() - 4); }},
        {"last byte missing", [](const Bytes& g) { return Truncated(g, g.size() - 1); }},
        {"bit flipped early", [](const Bytes& g) { return Flipped(g, 40, 0x10); }},
        {"bit flipped in the middle", [](const Bytes& g) { return Flipped(g, g.size() / 2, 0x01); }},
        {"bit flipped in the checksum", [](const Bytes& g) { return Flipped(g, g.size() - 1, 0x80); }},
        {"header damaged", [](const Bytes& g) { return Flipped(g, 1, 0x01); }},
        {"one trailing byte", [](const Bytes& g) { return Appended(g, {0}); }},
        {"second stream after the first", [](const Bytes& g) { return Appended(g, Deflate(Bytes(10, 1))); }},
        {"not compressed at all", [](const Bytes&) { return Pattern(5000, 3); }},
        {"sizes add up to more than the data",
         [](const Bytes&) {
             return Lying({0, 108, 0, 0, 0, static_cast<std::int32_t>(ExamSize), 0, 0, 0}, 108 + 1000);
         }},
        {"sizes add up to less than the data",
         [](const Bytes&) {
             return Lying({0, 108, 0, 0, 0, 0, 0, 0, 0}, 108 + 20);
         }},
        {"size not a whole number of records",
         [](const Bytes&) {
             return Lying({0, 100, 0, 0, 0, 0, 0, 0, 0}, 100);
         }},
        {"exam size not whole",
         [](const Bytes&) {
             return Lying({0, 0, 0, 0, 0, 1000, 0, 0, 0}, 1000);
         }},
        {"negative size",
         [](const Bytes&) {
             return Lying({0, -108, 0, 0, 0, 0, 0, 0, 0}, 0);
         }},
        {"missing file marked -1",
         [](const Bytes&) {
             return Lying({-1, 0, 0, 0, 0, 0, 0, 0, 0}, 0);
         }},
        {"options file beyond any options file",
         [](const Bytes&) {
             return Lying({2 * 1048576, 0, 0, 0, 0, 0, 0, 0, 0}, 2 * 1048576);
         }},
        {"options file short",
         [](const Bytes&) {
             return Lying({100, 0, 0, 0, 0, 0, 0, 0, 0}, 100);
         }},
        {"first field not 80", [](const Bytes&) { return WithHead(76); }},
        {"data shorter than the sizes record", [](const Bytes&) { return Deflate(Bytes(60, 0)); }},
    };
    return cases;
}

} // namespace

TEST(DataArchive, HandBuiltSoundArchiveRestores)
{
    // The builder of the lying archives makes sound streams when the sizes are honest.
    TempDir dir;
    const std::string folder = dir.Folder("01");
    const std::string archive = (dir.Path() / "el.zip").string();
    WriteBytes(archive, Lying({0, 108, 0, 0, 0, static_cast<std::int32_t>(ExamSize), 0, 20, 0}, 108 + ExamSize + 20));
    UnpackDataFiles(folder, archive);
    EXPECT_EQ(fs::file_size(fs::path(folder) / "lesson.plr2"), 108u);
    EXPECT_EQ(fs::file_size(fs::path(folder) / "exam.plr2"), ExamSize);
    EXPECT_EQ(fs::file_size(fs::path(folder) / "common.plr2"), 20u);
    WriteBytes(archive, WithHead(80));
    EXPECT_NO_THROW(UnpackDataFiles(folder, archive));
}

TEST(DataArchive, SizesBeyondWhatAListCanHoldAreRefusedBeforeAnythingIsWritten)
{
    // A short stream whose sizes record promises more records than the list takes; the
    // refusal names the file and comes before a byte of it is written.
    struct Case {
        const char* what;
        std::array<std::int32_t, 9> sizes;
        const char* file;
    };
    const std::int32_t maxInt = 2147483647;
    const std::vector<Case> cases = {
        {"exam file of 6,871 exams (2.1 GB)",
         {0, 0, 0, 0, 0, static_cast<std::int32_t>(ExamSize * 6871), 0, 0, 0},
         "exam.plr2"},
        {"exam file of 5,001 exams", {0, 0, 0, 0, 0, static_cast<std::int32_t>(ExamSize * 5001), 0, 0, 0}, "exam.plr2"},
        {"level file of 5,001 levels", {0, 0, 112 * 5001, 0, 0, 0, 0, 0, 0}, "level.plr2"},
        {"common file of 50,001 records", {0, 0, 0, 0, 0, 0, 0, 20 * 50001, 0}, "common.plr2"},
        {"student file near 2 GB", {0, 0, 0, 0, 0, 0, 0, 0, maxInt / 356 * 356}, "student.plr2"},
        {"options file near 2 GB", {maxInt, 0, 0, 0, 0, 0, 0, 0, 0}, "option.plr2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string folder = dir.Folder("01");
        WriteData(folder, SampleData(5));
        const FolderContent before = ReadFolder(folder);
        const std::string archive = (dir.Path() / "buyuk.zip").string();
        WriteBytes(archive, Lying(c.sizes, 1000));
        try {
            UnpackDataFiles(folder, archive);
            ADD_FAILURE() << "no failure reported";
        } catch (const DataArchiveError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string(c.file) + " dosyasının boyutu geçersiz"),
                      std::string::npos)
                << e.what();
        }
        ExpectSameFolder(ReadFolder(folder), before);
    }
    // The largest lists still restore: 5,000 levels.
    TempDir dir;
    const std::string folder = dir.Folder("01");
    const std::string archive = (dir.Path() / "tam.zip").string();
    WriteBytes(archive, Lying({0, 0, 112 * 5000, 0, 0, 0, 0, 0, 0}, 112 * 5000));
    EXPECT_NO_THROW(UnpackDataFiles(folder, archive));
}

TEST(DataArchive, BadArchiveLeavesEveryFileAsItWasAndReportsFailure)
{
    TempDir dir;
    const std::string source = dir.Folder("src");
    WriteData(source, SampleData(50));
    const std::string goodPath = (dir.Path() / "good.zip").string();
    Pack(source, goodPath);
    const Bytes good = ReadBytes(goodPath);

    const std::string folder = dir.Folder("01");
    WriteData(folder, SampleData(60));
    WriteBytes(fs::path(folder) / "sizes.plr2", SizesRecord({1, 2, 3, 4, 5, 6, 7, 8, 9}));
    const FolderContent before = ReadFolder(folder);
    ASSERT_EQ(before.size(), 10u);

    for (const auto& bad : BadArchives()) {
        SCOPED_TRACE(bad.what);
        const std::string archive = (dir.Path() / "bad.zip").string();
        WriteBytes(archive, bad.make(good));
        try {
            UnpackDataFiles(folder, archive);
            ADD_FAILURE() << "no failure reported";
        } catch (const DataArchiveError& e) {
            EXPECT_NE(std::string(e.what()).find("geri yüklenemedi"), std::string::npos) << e.what();
        }
        ExpectSameFolder(ReadFolder(folder), before); // also: no temporary file left behind
    }
}

TEST(DataArchive, MissingArchiveReportsFailure)
{
    TempDir dir;
    const std::string folder = dir.Folder("01");
    WriteData(folder, SampleData(1));
    const FolderContent before = ReadFolder(folder);
    EXPECT_THROW(UnpackDataFiles(folder, (dir.Path() / "yok.zip").string()), DataArchiveError);
    ExpectSameFolder(ReadFolder(folder), before);
}

// ---- Failed packs ----------------------------------------------------------

TEST(DataArchive, FailedPackLeavesThePreviousArchiveIntact)
{
    struct Case {
        const char* what;
        std::function<void(const std::string& folder, const std::string& archive)> spoil; // after WriteSizesFile
    };
    const std::vector<Case> cases = {
        {"data file missing",
         [](const std::string& f, const std::string&) { fs::remove(fs::path(f) / "student.plr2"); }},
        {"sizes file missing",
         [](const std::string& f, const std::string&) { fs::remove(fs::path(f) / "sizes.plr2"); }},
        {"data file unreadable",
         [](const std::string& f, const std::string&) {
             fs::remove(fs::path(f) / "room.plr2");
             fs::create_directory(fs::path(f) / "room.plr2");
         }},
        {"data file grew after the sizes were taken",
         [](const std::string& f, const std::string&) {
             WriteBytes(fs::path(f) / "exam.plr2", Pattern(ExamSize * 8, 1));
         }},
        {"data file not a whole number of records",
         [](const std::string& f, const std::string&) {
             WriteBytes(fs::path(f) / "lesson.plr2", Bytes(100, 1));
             WriteSizesFile(f);
         }},
        {"temporary archive cannot be created",
         [](const std::string&, const std::string& a) { fs::create_directory(a + ".pelorin.tmp"); }},
        {"archive folder missing", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string folder = dir.Folder("01");
        const std::string backups = dir.Folder("01/yedekler");
        std::string archive = backups + "2024x03x07.zip";
        WriteData(folder, SampleData(70));
        Pack(folder, archive);
        const Bytes previous = ReadBytes(archive);

        WriteData(folder, SampleData(80));
        SetBackupFileNames(folder);
        WriteSizesFile(folder);
        if (c.spoil) {
            c.spoil(folder, archive);
        } else {
            archive = backups + "yok/2024x03x07.zip";
        }
        EXPECT_THROW(PackDataFiles(archive), DataArchiveError);
        EXPECT_TRUE(ReadBytes(backups + "2024x03x07.zip") == previous) << "previous archive changed";
        EXPECT_FALSE(fs::is_regular_file(backups + "2024x03x07.zip.pelorin.tmp"));
    }
}

TEST(DataArchive, PackWithoutFileListFails)
{
    TempDir dir;
    BackupFileNames.fill("");
    EXPECT_THROW(PackDataFiles((dir.Path() / "x.zip").string()), DataArchiveError);
    EXPECT_FALSE(fs::exists(dir.Path() / "x.zip"));
}

// A failed step of writing the archive: which step, with which system error, and the
// few words the user is told as the cause.
struct ArchiveFault {
    const char* step; // readable name for the test's output
    int index;        // the step, counted among the archive's own file steps
    int error;
    const char* cause;
};

void PrintTo(const ArchiveFault& f, std::ostream* os) { *os << f.step << "/" << f.cause; }

class ArchiveWriteFails : public ::testing::TestWithParam<ArchiveFault> {};

TEST_P(ArchiveWriteFails, TheCauseIsNamedAndThePreviousArchiveStays)
{
    const ArchiveFault& f = GetParam();
    TempDir dir;
    const std::string folder = dir.Folder("01");
    const std::string backups = dir.Folder("01/yedekler");
    const std::string archive = backups + "2024x03x07.zip";
    WriteData(folder, SampleData(90));
    Pack(folder, archive);
    const Bytes previous = ReadBytes(archive);
    WriteData(folder, SampleData(91));
    SetBackupFileNames(folder);
    WriteSizesFile(folder);

    TFaultFileOps ops;
    ops.OnlyPathsContaining("2024x03x07.zip");
    ops.Arm(f.index, TFaultFileOps::Mode::Fail, f.error);
    {
        TFileOpsOverride use(ops);
        try {
            PackDataFiles(archive);
            FAIL() << "the pack did not fail";
        } catch (const DataArchiveError& e) {
            EXPECT_EQ(e.Cause(), f.cause);
            EXPECT_NE(std::string(e.what()).find(archive), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(f.cause), std::string::npos) << e.what();
        }
    }
    EXPECT_TRUE(ReadBytes(archive) == previous) << "previous archive changed";
    EXPECT_FALSE(fs::exists(archive + ".pelorin.tmp"));
}

// The archive's steps: create, write, sync and rename of its temporary file, then close.
INSTANTIATE_TEST_SUITE_P(DataArchive, ArchiveWriteFails,
                         ::testing::Values(ArchiveFault{"create", 0, ENOSPC, "diskte yeterli yer yok"},
                                           ArchiveFault{"write", 1, ENOSPC, "diskte yeterli yer yok"},
                                           ArchiveFault{"write", 1, EDQUOT, "disk kotası doldu"},
                                           ArchiveFault{"sync", 2, ENOSPC, "diskte yeterli yer yok"},
                                           ArchiveFault{"sync", 2, EIO, "disk okuma/yazma hatası"},
                                           ArchiveFault{"rename", 3, EROFS, "disk yalnızca okunabilir"}),
                         [](const auto& info) {
                             return std::string(info.param.step) + "_" + strerrorname_np(info.param.error);
                         });

TEST(DataArchive, AFullDiskWhileTheSizesFileIsWrittenNamesTheCause)
{
    TempDir dir;
    const std::string folder = dir.Folder("01");
    WriteData(folder, SampleData(92));
    SetBackupFileNames(folder);
    TFaultFileOps ops;
    ops.OnlyPathsContaining("sizes.plr2");
    ops.Arm(1, TFaultFileOps::Mode::Fail, ENOSPC); // the write of the sizes file
    TFileOpsOverride use(ops);
    try {
        WriteSizesFile(folder);
        FAIL() << "the sizes file was written";
    } catch (const DataArchiveError& e) {
        EXPECT_EQ(e.Cause(), "diskte yeterli yer yok");
        EXPECT_NE(std::string(e.what()).find("sizes.plr2"), std::string::npos) << e.what();
    }
}

namespace {

// Holds a file open and locked, as a running pack holds its temporary archive.
class HeldLock {
public:
    explicit HeldLock(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
        EXPECT_GE(fd_, 0);
        EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
    }
    ~HeldLock() { ::close(fd_); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

private:
    int fd_;
};

} // namespace

TEST(DataArchive, TheSweepRemovesOnlyHalfWrittenArchivesThatNoPackHolds)
{
    TempDir dir;
    const std::string folder = dir.Folder("01");
    const std::string backups = dir.Folder("01/yedekler");
    const std::map<std::string, bool> files = {
        // name -> removed by the sweep
        {"yedekler/2024x03x07.zip.pelorin.tmp", true},
        {"yedekler/geri_alma_oncesi_20240307_101500.zip.pelorin.tmp", true},
        {"tmpNetBackup.Zip.pelorin.tmp", true},
        {"okul.zip.pelorin.tmp", true},
        {"yedekler/2024x03x06.zip", false},
        {"yedekler/notlar.txt.tmp", false},
        {"yedekler/notlar.txt.pelorin.tmp", false}, // the program's own, but no archive
        {"yedekler/eski.zip.tmp", false},           // not marked as the program's: a user's
        {"okul.zip.tmp", false},
        {"exam.plr2", false},
        {"exam.plr2.tmp", false},                       // the commit's own, recovered when the data set loads
        {"yedekler/2024x03x08.zip.pelorin.tmp", false}, // held: a pack is writing it
    };
    for (const auto& [name, removed] : files) WriteBytes(fs::path(folder) / name, Bytes(10, 7));
    fs::create_directory(backups + "klasor.zip.pelorin.tmp");
    HeldLock held(backups + "2024x03x08.zip.pelorin.tmp");

    EXPECT_EQ(RemoveAbandonedArchives(folder), 4);
    for (const auto& [name, removed] : files) EXPECT_EQ(fs::exists(fs::path(folder) / name), !removed) << name;
    EXPECT_TRUE(fs::is_directory(backups + "klasor.zip.pelorin.tmp"));
    EXPECT_EQ(RemoveAbandonedArchives(dir.Folder("yok")), 0);
}

namespace {

struct DayArchiveCase {
    const char* name;
    std::vector<std::string> files; // in "yedekler" before the close
    bool keepEarlier;               // a load of the run found a file of the data set damaged
    const char* path;               // where the close of 7 March 2024 writes
    const char* kept;               // the day's archive it keeps as it was; "" for none
};

void PrintTo(const DayArchiveCase& c, std::ostream* os) { *os << c.name; }

const DayArchiveCase DayArchiveCases[] = {
    {"FirstCloseOfTheDay", {"2024x03x06.zip"}, false, "2024x03x07.zip", ""},
    {"LaterCloseReplacesTheDays", {"2024x03x07.zip"}, false, "2024x03x07.zip", ""},
    {"LaterCloseReplacesTheDaysNewest",
     {"2024x03x07.zip", "2024x03x07-2.zip", "2024x03x07-3.zip"},
     false,
     "2024x03x07-3.zip",
     ""},
    {"NewestIsTheHighestNumberNotTheLastName",
     {"2024x03x07-9.zip", "2024x03x07-10.zip"},
     false,
     "2024x03x07-10.zip",
     ""},
    {"AfterDamageTheDaysArchiveIsKept", {"2024x03x07.zip"}, true, "2024x03x07-2.zip", "2024x03x07.zip"},
    {"AfterDamageTheDaysNewestIsKept",
     {"2024x03x07.zip", "2024x03x07-2.zip"},
     true,
     "2024x03x07-3.zip",
     "2024x03x07-2.zip"},
    // Nothing of the day to keep: the day's first name, which replaces nothing.
    {"AfterDamageWithoutAnArchiveOfTheDay", {"2024x03x06.zip", "2024x03x08.zip"}, true, "2024x03x07.zip", ""},
    // Names a close never writes are not of the day's sequence.
    {"OtherNamesAreNoArchivesOfTheDay",
     {"2024x03x07-1.zip", "2024x03x07-02.zip", "2024x03x07-x.zip", "2024x03x07.zip.pelorin.tmp", "2024x03x07kopya.zip",
      "geri_alma_oncesi_20240307_101500.zip"},
     true,
     "2024x03x07.zip",
     ""},
};

class DayArchives : public ::testing::TestWithParam<DayArchiveCase> {};

} // namespace

TEST_P(DayArchives, TheCloseReplacesTheDaysNewestOrAfterDamageKeepsIt)
{
    const DayArchiveCase& c = GetParam();
    TempDir dir;
    const std::string folder = dir.Folder("01/yedekler");
    for (const std::string& f : c.files) WriteBytes(fs::path(folder) / f, Bytes(3, 1));
    const TDayArchive day = ChooseDayArchive(folder, "2024x03x07.zip", c.keepEarlier);
    EXPECT_EQ(day.Path, folder + c.path);
    EXPECT_EQ(day.Kept, std::string(c.kept).empty() ? std::string() : folder + c.kept);
    // Written where it was chosen, the next close of a run with damage keeps that one too.
    if (c.keepEarlier && !std::string(c.kept).empty()) {
        WriteBytes(day.Path, Bytes(3, 2));
        const TDayArchive next = ChooseDayArchive(folder, "2024x03x07.zip", true);
        EXPECT_EQ(next.Kept, day.Path);
        EXPECT_NE(next.Path, day.Path);
        EXPECT_NE(next.Path, day.Kept);
    }
}

INSTANTIATE_TEST_SUITE_P(DataArchive, DayArchives, ::testing::ValuesIn(DayArchiveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DataArchive, TheNewestArchiveOfAnEarlierDayIsFoundByDayThenSequence)
{
    TempDir dir;
    const std::string folder = dir.Folder("01/yedekler");
    EXPECT_EQ(LatestDayArchiveBefore(folder, "2024x03x07.zip"), "");
    for (const char* f : {"2023x12x31.zip", "2024x03x05.zip", "2024x03x05-2.zip", "2024x03x07.zip", "2024x03x08.zip",
                          "2024x03x06-1.zip", "yedek.zip"})
        WriteBytes(fs::path(folder) / f, Bytes(3, 1));
    EXPECT_EQ(LatestDayArchiveBefore(folder, "2024x03x07.zip"), folder + "2024x03x05-2.zip");
    EXPECT_EQ(LatestDayArchiveBefore(folder, "2024x01x01.zip"), folder + "2023x12x31.zip");
    EXPECT_EQ(LatestDayArchiveBefore(folder, "2023x12x31.zip"), "");
    EXPECT_EQ(LatestDayArchiveBefore(dir.Folder("yok") + "yedekler/", "2024x03x07.zip"), "");
}
