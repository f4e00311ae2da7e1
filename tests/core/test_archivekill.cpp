// The day's archive and a restore are killed (SIGKILL) at every file step they
// report, one kill per run; the next start then finds no half-written archive,
// an archive that is either the previous one or the new one whole, and a data
// folder that is either the old or the new data set.

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "DataArchive.h"
#include "DataTypes.h"
#include "FileCommit.h"
#include "OptionRec.h"
#include "SteppedChild.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

using Files = std::map<std::string, std::string>;

// A data set whose every byte depends on the variant.
Files DataSet(int variant)
{
    const std::map<std::string, std::size_t> sizes = {
        {"option.plr2", sizeof(TOptionRec)},      {"lesson.plr2", 3 * sizeof(LessonType)},
        {"level.plr2", 2 * sizeof(LevelType)},    {"teacher.plr2", 4 * sizeof(TeacherType)},
        {"clss.plr2", 5 * sizeof(ClssType)},      {"exam.plr2", 2 * sizeof(ExamType)},
        {"room.plr2", 3 * sizeof(RoomType)},      {"common.plr2", 20 * sizeof(CommonType)},
        {"student.plr2", 9 * sizeof(StudentType)}};
    Files files;
    for (const auto& [name, size] : sizes) {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; i += 97) bytes[i] = static_cast<char>(variant * 31 + i / 97 + name.size());
        files[name] = bytes;
    }
    return files;
}

std::string Read(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const fs::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

void WriteDataSet(const std::string& folder, const Files& files)
{
    for (const auto& [name, bytes] : files) Write(fs::path(folder) / name, bytes);
}

// The data files of a folder (the sizes file and anything else left out).
Files DataFiles(const std::string& folder)
{
    Files files;
    for (const auto& [name, bytes] : DataSet(0)) files[name] = Read(fs::path(folder) / name);
    return files;
}

// The inflated content of an archive; empty when it is no whole zlib stream.
std::string Inflated(const fs::path& archive)
{
    const std::string packed = Read(archive);
    std::string out(4u << 20, '\0'); // the data sets here are under 1 MB
    uLongf len = static_cast<uLongf>(out.size());
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &len, reinterpret_cast<const Bytef*>(packed.data()),
                   static_cast<uLong>(packed.size())) != Z_OK)
        return {};
    out.resize(len);
    return out;
}

// The archive of a data folder as it stands, packed in this process.
std::string PackNow(const std::string& folder, const std::string& archive)
{
    SetBackupFileNames(folder);
    WriteSizesFile(folder);
    PackDataFiles(archive);
    return Inflated(archive);
}

int CountTemps(const std::string& folder)
{
    int n = 0;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.path().filename().string().ends_with(".zip.pelorin.tmp")) ++n;
    return n;
}

struct KillTally {
    int kills = 0;
    int leftovers = 0; // kills after which a half-written archive was found
};

// Runs the child once per reported step and kills it at that step; check looks at
// the folder after the next start's recovery and sweep.
template <class Prepare, class Check>
KillTally KillAtEveryStep(const std::vector<std::string>& args, Prepare prepare, Check check)
{
    KillTally tally;
    for (int at = 0;; ++at) {
        const std::string folder = prepare();
        TSteppedChild child(args);
        if (!child.Started()) {
            ADD_FAILURE() << "the child did not start";
            return tally;
        }
        std::string step;
        bool killed = false;
        for (int i = 0; const auto s = child.NextStep(); ++i) {
            if (i == at) {
                step = *s;
                killed = child.Kill();
                EXPECT_TRUE(killed) << "kill at " << step;
                break;
            }
            child.Go();
        }
        if (!killed) {
            EXPECT_EQ(child.Wait(), 0) << "the child failed after " << at << " steps";
            check(folder, "no kill");
            break;
        }
        ++tally.kills;
        tally.leftovers += CountTemps(folder) > 0;
        // The next start: an interrupted commit is finished or undone, half-written archives go.
        RecoverFolder(folder);
        RemoveAbandonedArchives(folder);
        EXPECT_EQ(CountTemps(folder), 0) << "after a kill at " << step;
        check(folder, step);
        if (::testing::Test::HasFailure()) break;
    }
    return tally;
}

} // namespace

TEST(ArchiveKill, AKilledDayArchiveLeavesThePreviousOrTheNewArchiveAndNoTemporaryFile)
{
    TempFolder root;
    const std::string folder = root.Str() + "01/";
    const std::string backups = folder + "yedekler/";
    const std::string archive = backups + "2024x03x07.zip";
    fs::create_directories(backups);
    WriteDataSet(folder, DataSet(1));
    const std::string previous = PackNow(folder, archive);
    const std::string previousBytes = Read(archive);
    WriteDataSet(folder, DataSet(2));
    const std::string next = PackNow(folder, root.Str() + "beklenen.zip");
    ASSERT_FALSE(previous.empty());
    ASSERT_NE(previous, next);

    const KillTally tally = KillAtEveryStep(
        {ARCHIVE_KILL_CHILD, "day", folder, archive},
        [&] {
            Write(archive, previousBytes);
            WriteDataSet(folder, DataSet(2));
            return folder;
        },
        [&](const std::string&, const std::string& step) {
            const std::string now = Inflated(archive);
            EXPECT_TRUE(now == previous || now == next) << "a damaged archive after a kill at " << step;
        });
    EXPECT_GE(tally.kills, 10);
    EXPECT_GT(tally.leftovers, 0) << "no kill landed while the archive was written";
    std::printf("day archive: %d kills, half-written archive left by %d, none after the start-up sweep\n", tally.kills,
                tally.leftovers);
}

TEST(ArchiveKill, AKilledRestoreLeavesAWholeDataSetAndNoTemporaryArchive)
{
    TempFolder root;
    const std::string folder = root.Str() + "01/";
    const std::string backups = folder + "yedekler/";
    const std::string copy = backups + "geri_alma_oncesi_20240307_101500.zip";
    const std::string source = root.Str() + "sunucudan.zip";
    fs::create_directories(backups);
    WriteDataSet(folder, DataSet(4));
    PackNow(folder, source);
    const Files restored = DataFiles(folder);
    WriteDataSet(folder, DataSet(3));
    const Files current = DataFiles(folder);
    const std::string currentArchive = PackNow(folder, root.Str() + "simdiki.zip");

    const KillTally tally = KillAtEveryStep(
        {ARCHIVE_KILL_CHILD, "restore", folder, copy, source},
        [&] {
            fs::remove(copy);
            WriteDataSet(folder, DataSet(3));
            return folder;
        },
        [&](const std::string&, const std::string& step) {
            const Files now = DataFiles(folder);
            EXPECT_TRUE(now == current || now == restored) << "a mixed data set after a kill at " << step;
            if (fs::exists(copy)) {
                EXPECT_EQ(Inflated(copy), currentArchive) << "after a kill at " << step;
            }
        });
    EXPECT_GE(tally.kills, 30);
    EXPECT_GT(tally.leftovers, 0) << "no kill landed while the copy was written";
    std::printf("restore: %d kills, half-written archive left by %d, none after the start-up sweep\n", tally.kills,
                tally.leftovers);
}
