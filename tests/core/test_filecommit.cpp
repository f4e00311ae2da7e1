// Synced all-or-nothing saves: the order of the steps, recovery after an
// interrupted commit, and saves and restores that fail or stop at every step.

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "CommitDataSet.h"
#include "DataArchive.h"
#include "DataSetFixture.h"
#include "FaultFileOps.h"
#include "FileCommit.h"
#include "IOError.h"

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

namespace {

void WriteFiles(const std::string& folder, const Files& files)
{
    for (const auto& [name, bytes] : files) {
        std::ofstream out(folder + name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
}

// The folder holds exactly these files: the same names, byte for byte.
void ResetFolder(const std::string& folder, const Files& files)
{
    for (const auto& [name, bytes] : commit_data::ReadFolder(folder)) fs::remove(folder + name);
    WriteFiles(folder, files);
}

// Names and sizes, for failure messages (the contents are too long to print).
std::string Describe(const Files& files)
{
    std::string s;
    for (const auto& [name, bytes] : files) s += name + "(" + std::to_string(bytes.size()) + ") ";
    return s;
}


}  // namespace

// ---- The commit routine ----------------------------------------------------

class FileCommit : public ::testing::Test {
protected:
    void SetUp() override { folder_ = dir_.Str(); }
    std::string Name(const std::string& f) const { return folder_ + f; }

    TempFolder dir_;
    std::string folder_;
    TFaultFileOps ops_;
    TFileOpsOverride override_{ops_};
};

TEST_F(FileCommit, EveryFileIsSyncedBeforeTheRecordAndTheRecordBeforeAnyRename)
{
    CommitFiles(folder_, {TCommitFile::FromBytes("a.plr2", "AAAA"), TCommitFile::FromBytes("b.plr2", "")});
    const std::string rec = Name(CommitRecordName);
    const std::vector<std::string> expected = {
        "create " + Name("a.plr2.tmp"), "write " + Name("a.plr2.tmp"), "sync " + Name("a.plr2.tmp"),
        "close " + Name("a.plr2.tmp"),
        // an empty file is not written to
        "create " + Name("b.plr2.tmp"), "sync " + Name("b.plr2.tmp"), "close " + Name("b.plr2.tmp"),
        "create " + rec, "write " + rec, "sync " + rec, "close " + rec, "syncfolder " + folder_,
        "rename " + Name("a.plr2.tmp") + " > " + Name("a.plr2"), "rename " + Name("b.plr2.tmp") + " > " + Name("b.plr2"),
        "syncfolder " + folder_, "remove " + rec};
    EXPECT_EQ(ops_.Log(), expected);
    EXPECT_EQ(commit_data::ReadFolder(folder_), (Files{{"a.plr2", "AAAA"}, {"b.plr2", ""}}));

    // One file needs no record: its rename alone is atomic.
    ops_.Disarm();
    CommitFile(Name("c.txt"), "C");
    const std::vector<std::string> single = {"create " + Name("c.txt.tmp"), "write " + Name("c.txt.tmp"),
                                             "sync " + Name("c.txt.tmp"),   "close " + Name("c.txt.tmp"),
                                             "rename " + Name("c.txt.tmp") + " > " + Name("c.txt"),
                                             "syncfolder " + folder_};
    EXPECT_EQ(ops_.Log(), single);
}

TEST_F(FileCommit, RecoveryFinishesACompleteRecordAndUndoesEverythingElse)
{
    const Files oldFiles = {{"a.plr2", "old a"}, {"b.plr2", "old b"}, {"c.plr2", "old c"}};
    const Files newFiles = {{"a.plr2", "new a"}, {"b.plr2", "new b!"}, {"c.plr2", ""}};
    std::vector<TCommitFile> set;
    for (const auto& [name, bytes] : newFiles) set.push_back(TCommitFile::FromBytes(name, bytes));

    // The folder as a commit stopped just before its first rename leaves it.
    ResetFolder(folder_, oldFiles);
    ops_.Arm(16, TFaultFileOps::Mode::Stop);
    EXPECT_THROW(CommitFiles(folder_, set), EProcessStop);
    ASSERT_EQ(ops_.Log().back(), "rename " + Name("a.plr2.tmp") + " > " + Name("a.plr2"));
    ops_.Disarm();
    const Files stopped = commit_data::ReadFolder(folder_);
    const std::string record = stopped.at(CommitRecordName);

    const auto withRecord = [&](std::string rec) {
        Files f = stopped;
        f[CommitRecordName] = std::move(rec);
        return f;
    };
    const auto forged = [&](const std::string& body) {  // a record with a sound checksum
        const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
        char hex[16];
        std::snprintf(hex, sizeof hex, "%08lx", static_cast<unsigned long>(crc));
        return body + "END " + hex + "\n";
    };
    struct Case {
        std::string what;
        Files before;
        const Files* expected;
    };
    std::vector<Case> cases = {
        {"complete record, nothing renamed", stopped, &newFiles},
        {"complete record, a and b renamed",
         [&] {
             Files f = stopped;
             f["a.plr2"] = f.at("a.plr2.tmp");
             f["b.plr2"] = f.at("b.plr2.tmp");
             f.erase("a.plr2.tmp");
             f.erase("b.plr2.tmp");
             return f;
         }(),
         &newFiles},
        {"no record, temporary files", [&] { Files f = stopped; f.erase(CommitRecordName); return f; }(), &oldFiles},
        {"one byte of the record changed", withRecord([&] { std::string r = record; r[20] ^= 1; return r; }()),
         &oldFiles},
        {"record naming a file outside the folder", withRecord(forged("PELORIN-COMMIT 1\n1\n../a.plr2\n")), &oldFiles},
        {"record with a wrong count", withRecord(forged("PELORIN-COMMIT 1\n2\na.plr2\n")), &oldFiles},
    };
    for (std::size_t n = 0; n < record.size(); ++n)
        cases.push_back({"record torn after " + std::to_string(n) + " bytes", withRecord(record.substr(0, n)), &oldFiles});

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetFolder(folder_, c.before);
        WriteFiles(folder_, {{"rapor.xlsx.tmp", "not ours"}});
        RecoverFolder(folder_);
        Files expected = *c.expected;
        expected["rapor.xlsx.tmp"] = "not ours";  // only data files' temporary files are ours
        const Files after = commit_data::ReadFolder(folder_);
        EXPECT_EQ(after, expected) << Describe(after);
    }
}
