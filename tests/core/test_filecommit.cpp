// Synced all-or-nothing saves: the order of the steps, recovery after an
// interrupted commit, and saves and restores that fail or stop at every step.

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <zlib.h>

#include <cerrno>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "CommitBatch.h"
#include "CommitDataSet.h"
#include "DataArchive.h"
#include "DataSetFixture.h"
#include "FaultFileOps.h"
#include "FileCommit.h"
#include "FileUtil.h"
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

const char* ModeName(TFaultFileOps::Mode m) { return m == TFaultFileOps::Mode::Fail ? "fails" : "stops"; }

constexpr const char* UnchangedText = "Hiçbir dosya değiştirilmedi";

} // namespace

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
        "create " + Name("b.plr2.tmp"), "sync " + Name("b.plr2.tmp"), "close " + Name("b.plr2.tmp"), "create " + rec,
        "write " + rec, "sync " + rec, "close " + rec, "syncfolder " + folder_,
        "rename " + Name("a.plr2.tmp") + " > " + Name("a.plr2"),
        "rename " + Name("b.plr2.tmp") + " > " + Name("b.plr2"), "syncfolder " + folder_, "remove " + rec};
    EXPECT_EQ(ops_.Log(), expected);
    EXPECT_EQ(commit_data::ReadFolder(folder_), (Files{{"a.plr2", "AAAA"}, {"b.plr2", ""}}));

    // One file needs no record: its rename alone is atomic.
    ops_.Disarm();
    CommitFile(Name("c.txt"), "C");
    const std::vector<std::string> single = {"create " + Name("c.txt.tmp"),
                                             "write " + Name("c.txt.tmp"),
                                             "sync " + Name("c.txt.tmp"),
                                             "close " + Name("c.txt.tmp"),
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
    const auto forged = [&](const std::string& body) { // a record with a sound checksum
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
        {"no record, temporary files",
         [&] {
             Files f = stopped;
             f.erase(CommitRecordName);
             return f;
         }(),
         &oldFiles},
        {"one byte of the record changed", withRecord([&] {
             std::string r = record;
             r[20] ^= 1;
             return r;
         }()),
         &oldFiles},
        {"record naming a file outside the folder", withRecord(forged("PELORIN-COMMIT 1\n1\n../a.plr2\n")), &oldFiles},
        {"record with a wrong count", withRecord(forged("PELORIN-COMMIT 1\n2\na.plr2\n")), &oldFiles},
    };
    for (std::size_t n = 0; n < record.size(); ++n)
        cases.push_back(
            {"record torn after " + std::to_string(n) + " bytes", withRecord(record.substr(0, n)), &oldFiles});

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetFolder(folder_, c.before);
        WriteFiles(folder_, {{"rapor.xlsx.tmp", "not ours"}});
        RecoverFolder(folder_);
        Files expected = *c.expected;
        expected["rapor.xlsx.tmp"] = "not ours"; // only data files' temporary files are ours
        const Files after = commit_data::ReadFolder(folder_);
        EXPECT_EQ(after, expected) << Describe(after);
    }
}

TEST_F(FileCommit, EveryWriterFailsWithTheFileNamedAndTheOldContentKept)
{
    const std::string data = dir_.Str() + "01/";
    fs::create_directories(data);
    struct Case {
        std::string what;
        std::string target;
        std::function<void()> write;
    };
    const std::vector<Case> cases = {
        {"CommitFile", Name("belge.pdf"), [&] { CommitFile(Name("belge.pdf"), "NEW"); }},
        {"WriteFileAtomic", Name("belge.pdf"),
         [&] { WriteFileAtomic(Name("belge.pdf"), [](std::ostream& o) { o << "NEW"; }); }},
        {"CommitFileByPath", Name("liste.xlsx"),
         [&] { CommitFileByPath(Name("liste.xlsx"), [](const std::string& temp) { std::ofstream(temp) << "NEW"; }); }},
        {"PackDataFiles", Name("yedek.zip"),
         [&] {
             SetBackupFileNames(data);
             WriteSizesFile(data);
             PackDataFiles(Name("yedek.zip"));
         }},
    };
    for (const char* f : {"option.plr2", "lesson.plr2", "level.plr2", "teacher.plr2", "clss.plr2", "exam.plr2",
                          "room.plr2", "common.plr2", "student.plr2"})
        std::ofstream(data + f).flush();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFiles(folder_, {{fs::path(c.target).filename().string(), "OLD"}});
        const Files before = commit_data::ReadFolder(folder_);
        ops_.OnlyPathsContaining(fs::path(c.target).filename().string());
        ops_.Arm(0, TFaultFileOps::Mode::Fail, ENOSPC);
        try {
            c.write();
            ADD_FAILURE() << "no failure reported";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find("\"" + c.target + "\""), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("diskte yeterli yer yok"), std::string::npos) << e.what();
        }
        ops_.Disarm();
        ops_.OnlyPathsContaining("");
        EXPECT_EQ(commit_data::ReadFolder(folder_), before);
    }
}

TEST_F(FileCommit, AnExportThatFailsSaysOnlyWhatFailed)
{
    // A document or workbook written alone changes no data: its message must not
    // say that the data stayed as before saving.
    for (const bool stream : {false, true}) {
        SCOPED_TRACE(stream ? "stream" : "bytes");
        ops_.OnlyPathsContaining("liste.xlsx");
        ops_.Arm(0, TFaultFileOps::Mode::Fail, ENOSPC);
        try {
            if (stream)
                WriteFileAtomic(Name("liste.xlsx"), [](std::ostream& o) { o << "NEW"; });
            else
                WriteFileAtomic(Name("liste.xlsx"), std::string_view("NEW"));
            ADD_FAILURE() << "no failure reported";
        } catch (const std::exception& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find("\"" + Name("liste.xlsx") + "\""), std::string::npos) << m;
            EXPECT_NE(m.find("diskte yeterli yer yok"), std::string::npos) << m;
            EXPECT_EQ(m.find("veriler"), std::string::npos) << m;
            EXPECT_EQ(m.find(UnchangedText), std::string::npos) << m;
        }
        ops_.Disarm();
        ops_.OnlyPathsContaining("");
    }
    // A data set still says what became of its files.
    ops_.Arm(0, TFaultFileOps::Mode::Fail, ENOSPC);
    try {
        CommitFiles(folder_, {TCommitFile::FromBytes("a.plr2", "A"), TCommitFile::FromBytes("b.plr2", "B")});
        ADD_FAILURE() << "no failure reported";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find(UnchangedText), std::string::npos) << e.what();
    }
    ops_.Disarm();
}

TEST_F(FileCommit, AWriterBesideTheUsersFilesLeavesTheUsersTmpFileOfTheNameAlone)
{
    // Exports, PDF files and copies go to folders of the user's, where "<name>.tmp"
    // may be a file of the user's own: the program writes under its marked name.
    const std::string source = Name("hazir.pdf");
    WriteFiles(folder_, {{"hazir.pdf", "PDF"}});
    struct Case {
        const char* what;
        std::function<void(const std::string&)> write;
    };
    const std::vector<Case> cases = {
        {"WriteFileAtomic", [](const std::string& p) { WriteFileAtomic(p, std::string_view("NEW")); }},
        {"WriteFileAtomic stream",
         [](const std::string& p) { WriteFileAtomic(p, [](std::ostream& o) { o << "NEW"; }); }},
        {"CopyFileAtomic", [&](const std::string& p) { CopyFileAtomic(source, p); }},
        {"CommitLockedFile", [](const std::string& p) { CommitLockedFile(p, "NEW"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool fails : {false, true}) {
            SCOPED_TRACE(fails ? "fails" : "succeeds");
            const std::string target = Name("oturma.xlsx");
            WriteFiles(folder_, {{"oturma.xlsx.tmp", "kullanıcının kendi dosyası"}});
            ops_.OnlyPathsContaining("oturma.xlsx");
            if (fails) ops_.Arm(1, TFaultFileOps::Mode::Fail, ENOSPC);
            try {
                c.write(target);
                EXPECT_FALSE(fails);
            } catch (const std::exception& e) {
                EXPECT_TRUE(fails) << e.what();
            }
            ops_.Disarm();
            ops_.OnlyPathsContaining("");
            std::string users;
            ASSERT_EQ(ReadFileBytes(target + ".tmp", users), ReadResult::Ok);
            EXPECT_EQ(users, "kullanıcının kendi dosyası");
            EXPECT_FALSE(fs::exists(OwnTempPath(target)));
            if (!fails) {
                std::string written;
                ASSERT_EQ(ReadFileBytes(target, written), ReadResult::Ok);
                EXPECT_EQ(written, c.what == std::string("CopyFileAtomic") ? "PDF" : "NEW");
            }
            fs::remove(target);
        }
    }
}

TEST_F(FileCommit, AWholeFileReadStopsAtItsBound)
{
    WriteFiles(folder_, {{"on.bin", "0123456789"}});
    fs::create_directories(Name("klasor"));
    struct Case {
        const char* name;
        std::uint64_t bound;
        ReadResult result;
        const char* bytes;
    };
    const std::vector<Case> cases = {
        {"on.bin", 10, ReadResult::Ok, "0123456789"}, {"on.bin", 1000, ReadResult::Ok, "0123456789"},
        {"on.bin", 9, ReadResult::TooLarge, ""},      {"on.bin", 0, ReadResult::TooLarge, ""},
        {"yok.bin", 10, ReadResult::Missing, ""},     {"klasor", 10, ReadResult::Error, ""},
        {"yok/alt.bin", 10, ReadResult::Missing, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.bound));
        std::string out = "eski";
        EXPECT_EQ(ReadFileBytes(Name(c.name), out, c.bound), c.result);
        EXPECT_EQ(out, c.bytes);
    }
}

TEST_F(FileCommit, AWholeFileReadKeepsItsBoundPastTheLengthSeenAtTheStart)
{
    // A file that another program makes longer between the look at its length and the
    // end of the read, and a file of the system whose length says 0 though it holds text.
    struct Case {
        const char* name;
        std::uint64_t grows; // bytes added once the length was seen (to a file of 10)
        std::uint64_t bound;
        ReadResult result;
    };
    const std::vector<Case> cases = {
        {"GrowsWithinItsBound", 5, 15, ReadResult::Ok},
        {"GrowsPastItsBoundByOneByte", 6, 15, ReadResult::TooLarge},
        {"GrowsByManyPiecesWithinItsBound", 300000, 400000, ReadResult::Ok},
        {"GrowsByManyPiecesPastItsBound", 300000, 200000, ReadResult::TooLarge},
    };
    const std::string path = Name("buyuyen.bin");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFiles(folder_, {{"buyuyen.bin", "0123456789"}});
        const std::string added(c.grows, 'g');
        int probed = 0;
        std::string out = "eski";
        {
            TReadFileProbe grow([&](const std::string& read, int) {
                if (read != path) return;
                ++probed;
                std::ofstream(path, std::ios::binary | std::ios::app) << added;
            });
            EXPECT_EQ(ReadFileBytes(path, out, c.bound), c.result);
        }
        EXPECT_EQ(probed, 1);
        EXPECT_EQ(out, c.result == ReadResult::Ok ? "0123456789" + added : std::string());
    }
    // Length 0, content all the same: read whole within a bound, refused past it.
    const std::string status = "/proc/self/status";
    ASSERT_EQ(fs::file_size(status), 0u);
    std::string whole;
    ASSERT_EQ(ReadFileBytes(status, whole), ReadResult::Ok);
    EXPECT_EQ(whole.rfind("Name:", 0), 0u) << whole;
    ASSERT_GT(whole.size(), 64u);
    std::string bounded = "eski";
    EXPECT_EQ(ReadFileBytes(status, bounded, 64), ReadResult::TooLarge);
    EXPECT_EQ(bounded, "");
}

namespace {

// The real file steps; every write of one of the program's own temporary files first runs a
// sweep of leftovers over the folder, as another copy of the program starting then would.
class TSweepingOps : public TFileOps {
public:
    explicit TSweepingOps(std::function<int()> sweep) : sweep_(std::move(sweep)) {}
    int Create(const std::string& path, int& fd) override
    {
        const int err = TFileOps::Create(path, fd);
        if (err == 0) paths_[fd] = path;
        return err;
    }
    int Write(int fd, const char* data, std::size_t size) override
    {
        if (paths_[fd].ends_with(OwnTempSuffix)) {
            ++sweeps;
            removed += sweep_();
        }
        return TFileOps::Write(fd, data, size);
    }
    int sweeps = 0;
    int removed = 0;

private:
    std::function<int()> sweep_;
    std::map<int, std::string> paths_;
};

} // namespace

TEST_F(FileCommit, ASweepDuringAWriteLeavesTheFileBeingWritten)
{
    const std::string data = Name("01/");
    fs::create_directories(data + "yedekler");
    const std::vector<std::string> dataNames = {"option.plr2",  "lesson.plr2", "level.plr2",
                                                "teacher.plr2", "clss.plr2",   "exam.plr2",
                                                "room.plr2",    "common.plr2", "student.plr2"};
    for (const std::string& name : dataNames) WriteFiles(data, {{name, ""}});
    WriteFiles(folder_, {{"hazir.pdf", "PDF"}});
    const auto anyFile = [](const std::string&) { return true; };
    struct Case {
        const char* name;
        std::string target;
        std::function<void(const std::string&)> write;
        std::function<int()> sweep;
    };
    const std::vector<Case> cases = {
        {"WriteFileAtomic", Name("oturma.xlsx"),
         [](const std::string& p) { WriteFileAtomic(p, std::string_view("NEW")); },
         [&] { return RemoveAbandonedTemps(folder_, anyFile); }},
        {"WriteFileAtomicStream", Name("oturma.xlsx"),
         [](const std::string& p) { WriteFileAtomic(p, [](std::ostream& o) { o << "NEW"; }); },
         [&] { return RemoveAbandonedTemps(folder_, anyFile); }},
        {"CopyFileAtomic", Name("kopya.pdf"), [&](const std::string& p) { CopyFileAtomic(Name("hazir.pdf"), p); },
         [&] { return RemoveAbandonedTemps(folder_, anyFile); }},
        {"CommitLockedFile", Name("program.pdf"),
         [](const std::string& p) { CommitLockedFile(p, [](TFileSink& sink) { sink.Write("NEW"); }); },
         [&] { return RemoveAbandonedTemps(folder_, anyFile); }},
        // The day's archive while another copy of the program opens the data set.
        {"DaysArchive", data + "yedekler/2024x03x07.zip",
         [&](const std::string& p) {
             SetBackupFileNames(data);
             WriteSizesFile(data);
             PackDataFiles(p);
         },
         [&] { return RemoveAbandonedArchives(data); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSweepingOps ops(c.sweep);
        {
            TFileOpsOverride use(ops);
            EXPECT_NO_THROW(c.write(c.target));
        }
        EXPECT_GE(ops.sweeps, 1) << "no sweep ran during the write";
        EXPECT_EQ(ops.removed, 0);
        EXPECT_FALSE(fs::exists(OwnTempPath(c.target)));
        std::string written;
        ASSERT_EQ(ReadFileBytes(c.target, written), ReadResult::Ok);
        EXPECT_FALSE(written.empty());
        if (std::string(c.name) != "DaysArchive")
            EXPECT_EQ(written, std::string(c.name) == "CopyFileAtomic" ? "PDF" : "NEW");
        else
            EXPECT_NO_THROW(CheckDataArchive(c.target));
    }
}

// ---- Saves and restores that fail or stop at every step ---------------------

class SaveAllFaults : public DataSetFixture {
protected:
    void SetUp() override
    {
        DataSetFixture::SetUp();
        ops_.SkipRealSyncs(true);
        IO.LoadAll();
    }

    struct Disk {
        Files data;
        std::string prog;
    };
    Disk Read() const
    {
        std::string prog;
        ReadFileBytes(BasePath + "prog.plr2", prog);
        return {commit_data::ReadFolder(DataPath), prog};
    }
    // What a new start of the program does.
    static void Restart()
    {
        IO.Reset();
        ClearDataLists();
        ProgList.Clear();
        IO.LoadAll();
    }
    static void SaveVariant(int variant)
    {
        commit_data::Fill(commit_data::Small, variant);
        IO.SaveAll();
    }

    TFaultFileOps ops_;
    TFileOpsOverride override_{ops_};
};

TEST_F(SaveAllFaults, EveryStepThatFailsOrStopsLeavesTheOldOrTheNewDataSet)
{
    SaveVariant(1);
    const Disk oldDisk = Read();
    SaveVariant(2);
    const Disk newDisk = Read();
    ASSERT_EQ(oldDisk.data.size(), 9u) << Describe(oldDisk.data);
    for (const auto& [name, bytes] : oldDisk.data) EXPECT_NE(bytes, newDisk.data.at(name)) << name;

    SaveVariant(1);
    commit_data::Fill(commit_data::Small, 2);
    ops_.Arm(-1, TFaultFileOps::Mode::Fail);
    IO.SaveAll();
    const std::vector<std::string> steps = ops_.Log();
    ASSERT_GE(steps.size(), 50u);

    int olds = 0, news = 0;
    for (auto mode : {TFaultFileOps::Mode::Fail, TFaultFileOps::Mode::Stop}) {
        for (std::size_t step = 0; step < steps.size(); ++step) {
            SCOPED_TRACE(std::string(ModeName(mode)) + " at step " + std::to_string(step) + ": " + steps[step]);
            ops_.Disarm();
            SaveVariant(1);
            ASSERT_TRUE(Read().data == oldDisk.data);
            commit_data::Fill(commit_data::Small, 2);
            ops_.Arm(static_cast<int>(step), mode, ENOSPC);
            std::string message;
            bool failed = false;
            try {
                IO.SaveAll();
            } catch (const EIOError& e) {
                failed = true;
                message = e.what();
            } catch (const EProcessStop&) {
                failed = true;
            }
            EXPECT_TRUE(failed || mode == TFaultFileOps::Mode::Fail);
            ops_.Disarm();

            Restart();
            const Disk now = Read();
            const bool isOld = now.data == oldDisk.data;
            const bool isNew = now.data == newDisk.data;
            EXPECT_TRUE(isOld || isNew) << Describe(now.data);
            EXPECT_TRUE(now.prog == oldDisk.prog || now.prog == newDisk.prog);
            EXPECT_EQ(LessonList.At(0).Lesson.Get(), isNew ? "DERS 1 V2" : "DERS 1 V1");
            olds += isOld;
            news += isNew;
            if (mode == TFaultFileOps::Mode::Fail) {
                if (!failed) {
                    EXPECT_TRUE(isNew);
                }
                if (message.find(UnchangedText) != std::string::npos) {
                    EXPECT_TRUE(isOld) << message;
                }
                if (failed && !message.empty()) {
                    EXPECT_NE(message.find("\"" + BasePath), std::string::npos) << message;
                }
            }
        }
    }
    EXPECT_GT(olds, 0);
    EXPECT_GT(news, 0);
}

TEST_F(SaveAllFaults, AFullDiskLeavesTheDataSetAsItWasAndNamesTheFile)
{
    SaveVariant(1);
    const Disk before = Read();
    commit_data::Fill(commit_data::Small, 2);
    // The exam file, written last, is the one that meets the full disk.
    ops_.OnlyPathsContaining("exam.plr2");
    ops_.Arm(1, TFaultFileOps::Mode::Fail, ENOSPC);
    try {
        IO.SaveAll();
        ADD_FAILURE() << "no failure reported";
    } catch (const EIOError& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find("\"" + DataPath + "exam.plr2\""), std::string::npos) << m;
        EXPECT_NE(m.find("diskte yeterli yer yok"), std::string::npos) << m;
        EXPECT_NE(m.find(UnchangedText), std::string::npos) << m;
    }
    ops_.Disarm();
    ops_.OnlyPathsContaining("");
    const Disk after = Read();
    EXPECT_EQ(after.data, before.data) << Describe(after.data);
    EXPECT_EQ(after.prog, before.prog);
}

// A real full file system: a small tmpfs, where the machine lets the test mount one.
TEST_F(SaveAllFaults, ASmallFileSystemThatFillsUpLeavesTheDataSetAsItWas)
{
    ops_.SkipRealSyncs(false);
    const std::string mountPoint = root_.Str() + "small";
    fs::create_directories(mountPoint);
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=2m") != 0)
        GTEST_SKIP() << "tmpfs cannot be mounted here: " << std::strerror(errno);
    struct Unmount {
        std::string at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{mountPoint};

    BasePath = mountPoint + "/Pelorin/";
    Restart();
    SaveVariant(1);
    const Disk before = Read();
    // Three exams more than the old set need about a megabyte of room twice over.
    commit_data::Fill({40, 3, 6}, 2);
    try {
        IO.SaveAll();
        ADD_FAILURE() << "no failure reported";
    } catch (const EIOError& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find("\"" + DataPath), std::string::npos) << m;
        EXPECT_NE(m.find("diskte yeterli yer yok"), std::string::npos) << m;
        EXPECT_NE(m.find(UnchangedText), std::string::npos) << m;
    }
    const Disk after = Read();
    EXPECT_EQ(after.data, before.data) << Describe(after.data);
    EXPECT_EQ(after.prog, before.prog);
    Restart();
    EXPECT_EQ(LessonList.At(0).Lesson.Get(), "DERS 1 V1");
}

class RestoreFaults : public ::testing::Test {
protected:
    // The ten files of a data folder with an archive's worth of sizes.
    static Files DataFolder(const std::string& folder, unsigned seed)
    {
        std::mt19937 gen(seed);
        const std::map<std::string, std::size_t> sizes = {
            {"option.plr2", 3468},     {"lesson.plr2", 108 * 3}, {"level.plr2", 112 * 2},
            {"teacher.plr2", 132 * 5}, {"clss.plr2", 352 * 4},   {"exam.plr2", 312576 * 4},
            {"room.plr2", 2152 * 2},   {"common.plr2", 20 * 50}, {"student.plr2", 356 * (30 + seed % 5)}};
        fs::create_directories(folder);
        Files files;
        for (const auto& [name, size] : sizes) {
            std::string bytes(size, '\0');
            for (std::size_t i = 0; i < size; i += 7) bytes[i] = static_cast<char>(gen());
            files[name] = bytes;
        }
        WriteFiles(folder, files);
        SetBackupFileNames(folder);
        WriteSizesFile(folder);
        return commit_data::ReadFolder(folder);
    }

    TempFolder dir_;
    TFaultFileOps ops_;
    TFileOpsOverride override_{ops_};
};

TEST_F(RestoreFaults, EveryStepThatFailsOrStopsLeavesTheOldOrTheRestoredFiles)
{
    ops_.SkipRealSyncs(true);
    const std::string source = dir_.Str() + "src/";
    const std::string folder = dir_.Str() + "01/";
    const std::string archive = dir_.Str() + "yedek.zip";
    const Files restored = DataFolder(source, 2);
    PackDataFiles(archive);
    const Files old = DataFolder(folder, 1);
    ASSERT_EQ(old.size(), 10u);

    ops_.Arm(-1, TFaultFileOps::Mode::Fail);
    UnpackDataFiles(folder, archive);
    ASSERT_EQ(commit_data::ReadFolder(folder), restored);
    const std::vector<std::string> steps = ops_.Log();
    ASSERT_GE(steps.size(), 50u);

    int olds = 0, news = 0;
    for (auto mode : {TFaultFileOps::Mode::Fail, TFaultFileOps::Mode::Stop}) {
        for (std::size_t step = 0; step < steps.size(); ++step) {
            SCOPED_TRACE(std::string(ModeName(mode)) + " at step " + std::to_string(step) + ": " + steps[step]);
            ResetFolder(folder, old);
            ops_.Arm(static_cast<int>(step), mode, EIO);
            std::string message;
            bool failed = false;
            try {
                UnpackDataFiles(folder, archive);
            } catch (const DataArchiveError& e) {
                failed = true;
                message = e.what();
            } catch (const EProcessStop&) {
                failed = true;
            }
            ops_.Disarm();
            RecoverFolder(folder); // what the next load does first
            const Files now = commit_data::ReadFolder(folder);
            const bool isOld = now == old;
            const bool isNew = now == restored;
            EXPECT_TRUE(isOld || isNew) << Describe(now);
            olds += isOld;
            news += isNew;
            if (mode == TFaultFileOps::Mode::Fail) {
                if (!failed) {
                    EXPECT_TRUE(isNew);
                } else {
                    EXPECT_NE(message.find("geri yüklenemedi"), std::string::npos) << message;
                    EXPECT_NE(message.find("\"" + folder), std::string::npos) << message; // names the file
                }
                if (message.find("değiştirilmedi") != std::string::npos) {
                    EXPECT_TRUE(isOld) << message;
                }
            }
        }
    }
    EXPECT_GT(olds, 0);
    EXPECT_GT(news, 0);
}

// ---- A batch of exported files -------------------------------------------------

class CommitBatchTest : public FileCommit {
protected:
    // Writes the files of the batch whole at their temporary paths, as a PDF writer does.
    void WriteBatch(TCommitBatch& batch, const Files& files)
    {
        for (const auto& [name, bytes] : files) {
            std::ofstream out(batch.TempPath(name), std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            out.close();
            batch.Add(name);
        }
    }

    const Files pdfs_{{"a.pdf", std::string(5000, 'a')}, {"b.pdf", std::string(7000, 'b')}, {"c.pdf", "ccc"}};
};

TEST_F(CommitBatchTest, EveryFileIsSyncedBeforeAnyRenameAndTheFolderOnce)
{
    TCommitBatch batch(folder_);
    WriteBatch(batch, pdfs_);
    EXPECT_TRUE(commit_data::ReadFolder(folder_).count("a.pdf") == 0); // nothing under a final name yet
    batch.Commit();
    const std::vector<std::string> expected = {"sync " + Name("a.pdf.pelorin.tmp"),
                                               "sync " + Name("b.pdf.pelorin.tmp"),
                                               "sync " + Name("c.pdf.pelorin.tmp"),
                                               "rename " + Name("a.pdf.pelorin.tmp") + " > " + Name("a.pdf"),
                                               "rename " + Name("b.pdf.pelorin.tmp") + " > " + Name("b.pdf"),
                                               "rename " + Name("c.pdf.pelorin.tmp") + " > " + Name("c.pdf"),
                                               "syncfolder " + folder_};
    EXPECT_EQ(ops_.Log(), expected);
    EXPECT_EQ(commit_data::ReadFolder(folder_), pdfs_);
    EXPECT_EQ(batch.Committed(), 3);
    // A second commit with nothing new does nothing.
    ops_.Disarm();
    batch.Commit();
    EXPECT_TRUE(ops_.Log().empty());
}

TEST_F(CommitBatchTest, AStopOrFailureAtAnyStepLeavesOnlyWholeFilesUnderTheirNames)
{
    const int steps = 7; // three syncs, three renames, folder sync
    for (const TFaultFileOps::Mode mode : {TFaultFileOps::Mode::Fail, TFaultFileOps::Mode::Stop})
        for (int step = 0; step < steps; ++step) {
            SCOPED_TRACE(std::string(ModeName(mode)) + " at step " + std::to_string(step));
            ResetFolder(folder_, {});
            int committed = -1;
            {
                TCommitBatch batch(folder_);
                ops_.Disarm();
                WriteBatch(batch, pdfs_);
                ops_.Arm(step, mode);
                bool failed = false;
                try {
                    batch.Commit();
                } catch (const ECommitError& e) {
                    failed = true;
                    EXPECT_EQ(mode, TFaultFileOps::Mode::Fail);
                    EXPECT_NE(std::string(e.what()).find(folder_), std::string::npos) << e.what();
                } catch (const EProcessStop&) {
                    failed = true;
                    EXPECT_EQ(mode, TFaultFileOps::Mode::Stop);
                }
                // The folder sync comes after every rename: a failure there has put all in place.
                EXPECT_EQ(failed, true);
                committed = batch.Committed();
                // Whatever stands under a final name is whole.
                for (const auto& [name, bytes] : commit_data::ReadFolder(folder_)) {
                    if (pdfs_.count(name) != 0) {
                        EXPECT_EQ(bytes, pdfs_.at(name)) << name;
                    }
                }
                EXPECT_EQ(committed, std::clamp(step - 3, 0, 3));
            }
            ops_.Disarm();
            // A failed batch leaves no temporary file behind; a stopped one only temporary names.
            for (const auto& [name, bytes] : commit_data::ReadFolder(folder_)) {
                const std::string mark = ".pelorin.tmp";
                const bool temp = name.ends_with(mark);
                if (mode == TFaultFileOps::Mode::Fail) {
                    EXPECT_FALSE(temp) << name;
                }
                if (temp) {
                    EXPECT_EQ(bytes, pdfs_.at(name.substr(0, name.size() - mark.size()))) << name;
                }
            }
        }
}

TEST_F(CommitBatchTest, AFullGroupIsCommittedAsItsLastFileIsAdded)
{
    const Files five = {{"a.pdf", "A"}, {"b.pdf", "B"}, {"c.pdf", "C"}, {"d.pdf", "D"}, {"e.pdf", "E"}};
    {
        TCommitBatch batch(folder_, 2);
        for (const auto& [name, bytes] : five) {
            std::ofstream(batch.Begin(name), std::ios::binary) << bytes;
            batch.Add(name);
        }
        EXPECT_EQ(batch.Committed(), 4);
        EXPECT_EQ(batch.Pending(), 1);
        // Each group synced whole before its renames, the folder once per group.
        const std::vector<std::string> group = {
            "sync " + Name("c.pdf.pelorin.tmp"), "sync " + Name("d.pdf.pelorin.tmp"),
            "rename " + Name("c.pdf.pelorin.tmp") + " > " + Name("c.pdf"),
            "rename " + Name("d.pdf.pelorin.tmp") + " > " + Name("d.pdf"), "syncfolder " + folder_};
        ASSERT_EQ(ops_.Log().size(), 10u);
        EXPECT_EQ(std::vector<std::string>(ops_.Log().begin() + 5, ops_.Log().end()), group);
        Files expected = five;
        expected.erase("e.pdf");
        expected["e.pdf.pelorin.tmp"] = "E";
        EXPECT_EQ(commit_data::ReadFolder(folder_), expected);
    }
    // The batch ended without its last commit: the file not committed goes.
    Files expected = five;
    expected.erase("e.pdf");
    EXPECT_EQ(commit_data::ReadFolder(folder_), expected);
}

TEST_F(CommitBatchTest, ABegunFileIsHeldAgainstSweepsUntilTheBatchLetsItGo)
{
    const auto anyPdf = [](const std::string& target) { return target.ends_with(".pdf"); };
    TCommitBatch batch(folder_);
    const std::string temp = batch.Begin("a.pdf");
    EXPECT_EQ(temp, Name("a.pdf.pelorin.tmp"));
    // Written by its path (truncating open), as a PDF writer does: the lock stays.
    std::ofstream(temp, std::ios::binary | std::ios::trunc) << "PDF";
    EXPECT_EQ(RemoveAbandonedTemps(folder_, anyPdf), 0);
    batch.Add("a.pdf");
    const std::string never = batch.Begin("b.pdf");
    EXPECT_EQ(RemoveAbandonedTemps(folder_, anyPdf), 0);
    batch.Commit();
    EXPECT_EQ(commit_data::ReadFolder(folder_), (Files{{"a.pdf", "PDF"}, {"b.pdf.pelorin.tmp", ""}}));
    // Still held while the batch lives; it goes with the batch.
    EXPECT_EQ(RemoveAbandonedTemps(folder_, anyPdf), 0);
}

TEST_F(FileCommit, TheSweepRemovesOnlyThisProgramsUnheldTemporaryFilesOfTheKindAsked)
{
    const std::map<std::string, bool> files = {
        // name -> removed by a sweep of PDF files
        {"Giriş Kartları 0001-0004.pdf.pelorin.tmp", true},
        {"Öğrenci Programı 0003 ALİ ARSLAN.pdf.pelorin.tmp", true},
        {"notlar.pdf.tmp", false},                   // the user's
        {"Giriş Kartları 0005-0008.pdf.tmp", false}, // named as a PDF of a run, but not marked
        {"Oda_planim.docx.tmp", false},
        {"Oda_SALON 1_x.docx.pelorin.tmp", false}, // the program's, but another kind
        {".pelorin.tmp", false},
        {"rapor.pdf", false},
        {"Sınıf Programı 0001 9-A.pdf.pelorin.tmp", false}, // held: a run is writing it
    };
    for (const auto& [name, removed] : files) std::ofstream(Name(name)) << "x";
    fs::create_directory(Name("klasor.pdf.pelorin.tmp"));
    const int held = CreateLockedTemp(Name("Sınıf Programı 0001 9-A.pdf.pelorin.tmp"));
    ASSERT_GE(held, 0);
    EXPECT_EQ(RemoveAbandonedTemps(folder_, [](const std::string& target) { return target.ends_with(".pdf"); }), 2);
    ::close(held);
    for (const auto& [name, removed] : files) EXPECT_EQ(fs::exists(Name(name)), !removed) << name;
    EXPECT_TRUE(fs::is_directory(Name("klasor.pdf.pelorin.tmp")));
    EXPECT_EQ(RemoveAbandonedTemps(Name("yok/"), [](const std::string&) { return true; }), 0);
}
