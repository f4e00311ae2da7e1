// Private folders of the exports: one left by a copy that was killed is removed by
// the start-up sweep; one that a running copy uses stays; nothing else is touched.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "PrivateFolder.h"
#include "SteppedChild.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

// The child's environment: its temporary folder is the test's own.
std::vector<std::string> TmpDir(const TempFolder& tmp) { return {"TMPDIR=" + tmp.Path().string()}; }

// Counts the entries of dir that are folders without descending; is_directory follows symlinks, so
// a link to a folder counts too.
int FoldersIn(const fs::path& dir)
{
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir)) n += e.is_directory();
    return n;
}

} // namespace

TEST(PrivateFolder, AFolderLeftByAKilledExportIsRemovedAtTheNextStart)
{
    TempFolder tmp;
    int kills = 0, leftovers = 0;
    // Each round starts a fresh child and kills it at step number `at`, after it announced that
    // step and before Go lets it continue; the loop ends at the first `at` the child never
    // reaches.
    for (int at = 0;; ++at) {
        TSteppedChild child({PRIVATE_FOLDER_CHILD}, TmpDir(tmp));
        ASSERT_TRUE(child.Started());
        bool killed = false;
        std::string step;
        // The condition holds the optional from NextStep, so the loop ends once the child reports
        // no further step.
        for (int i = 0; const auto s = child.NextStep(); ++i) {
            if (i == at) {
                step = *s;
                ASSERT_TRUE(child.Kill()) << step;
                killed = true;
                break;
            }
            child.Go();
        }
        if (!killed) {
            EXPECT_EQ(child.Wait(), 0);
            EXPECT_EQ(FoldersIn(tmp.Path()), 0) << "an export that ended left its folder";
            break;
        }
        ++kills;
        // The sweep must remove exactly the folders this killed child left, so its return value is
        // compared with this count.
        const int left = FoldersIn(tmp.Path());
        leftovers += left > 0;
        EXPECT_EQ(TPrivateFolder::RemoveAbandoned(tmp.Path().string()), left) << step;
        EXPECT_EQ(FoldersIn(tmp.Path()), 0) << "after a kill at " << step;
    }
    // The child reports three steps: made, written and removed. Only a kill after "removed" leaves
    // no folder behind.
    EXPECT_EQ(kills, 3);
    EXPECT_EQ(leftovers, 2); // killed with the folder made, and with the paper in it
    std::printf("private folder: %d kills, folder left by %d, none after the start-up sweep\n", kills, leftovers);
}

TEST(PrivateFolder, AFolderOfARunningCopyStays)
{
    TempFolder tmp;
    TSteppedChild child({PRIVATE_FOLDER_CHILD}, TmpDir(tmp));
    ASSERT_TRUE(child.Started());
    const auto made = child.NextStep();
    ASSERT_TRUE(made.has_value());
    // The first step reads "made <path>", and cutting off the prefix leaves the folder's path.
    const std::string path = made->substr(std::string("made ").size());
    child.Go();
    ASSERT_EQ(child.NextStep(), "written");

    // The child is paused after "written" and still holds its folder, so the sweep must take
    // nothing.
    EXPECT_EQ(TPrivateFolder::RemoveAbandoned(tmp.Path().string()), 0);
    EXPECT_TRUE(fs::exists(fs::path(path) / "tmpWord.docx"));

    child.Go();
    EXPECT_EQ(child.NextStep(), "removed");
    EXPECT_FALSE(fs::exists(path));
    child.Go();
    EXPECT_EQ(child.NextStep(), std::nullopt);
    EXPECT_EQ(child.Wait(), 0);
}

TEST(PrivateFolder, TheSweepTakesOnlyThisProgramsUnheldFolders)
{
    TempFolder tmp;
    const fs::path dir = tmp.Path();
    struct Entry {
        const char* name;
        bool removed;
    };
    // Each entry gets a sub-folder with a file in it, so any folder the sweep removes is never
    // empty.
    const std::vector<Entry> entries = {
        {"pelorin-paper-a1B2c3", true},                                     // left by a killed export
        {"pelorin-xlsx-ZZ9zz9", true},  {"pelorin-test-1234567890", false}, // not a private folder's name
        {"pelorin-paper-a1B2c", false}, {"pelorin-Paper-a1B2c3", false},    {"baska-paper-a1B2c3", false},
    };
    for (const auto& e : entries) {
        fs::create_directories(dir / e.name / "alt");
        std::ofstream(dir / e.name / "alt" / "x.docx") << "x";
    }
    std::ofstream(dir / "pelorin-doc-abcdef") << "a file, not a folder";
    fs::create_directory(dir / "hedef");
    fs::create_directory_symlink(dir / "hedef", dir / "pelorin-doc-Sym123");
    std::optional<TPrivateFolder> held;
    {
        // TMPDIR points at dir only while the held folder is made. Whether it was unset or empty
        // before, it ends up unset.
        const std::string saved = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
        ::setenv("TMPDIR", dir.c_str(), 1);
        held.emplace("pelorin-print");
        if (saved.empty())
            ::unsetenv("TMPDIR");
        else
            ::setenv("TMPDIR", saved.c_str(), 1);
    }

    // Only the two entries marked removed go; the file, the link, its target and the held folder
    // all stay.
    EXPECT_EQ(TPrivateFolder::RemoveAbandoned(dir.string()), 2);
    for (const auto& e : entries) EXPECT_EQ(fs::exists(dir / e.name), !e.removed) << e.name;
    EXPECT_TRUE(fs::is_regular_file(dir / "pelorin-doc-abcdef"));
    EXPECT_TRUE(fs::is_symlink(dir / "pelorin-doc-Sym123"));
    EXPECT_TRUE(fs::is_directory(dir / "hedef"));
    EXPECT_TRUE(fs::is_directory(held->Path())) << "a folder in use was removed";
    const std::string heldPath = held->Path();
    // Destroying the held TPrivateFolder is expected to remove its folder.
    held.reset();
    EXPECT_FALSE(fs::exists(heldPath));
}
