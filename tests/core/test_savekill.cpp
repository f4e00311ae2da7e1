// A process that saves a data set is killed after each file-system step of a
// save in turn; after each kill the next load finds exactly the old or exactly
// the new data set. The child reports every step and waits for a go-ahead, so
// the kills land at chosen steps, whatever the machine's speed.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "CommitDataSet.h"
#include "DataSetFixture.h"

namespace {

using Folder = std::map<std::string, std::string>;

// The saving child, with a pipe each way: its reports come in, go-aheads go out.
class TSaver {
public:
    TSaver(const std::string& base, commit_data::Size size)
    {
        int toChild[2];
        int fromChild[2];
        if (::pipe(toChild) != 0) return;
        if (::pipe(fromChild) != 0) {
            ::close(toChild[0]);
            ::close(toChild[1]);
            return;
        }
        const std::string students = std::to_string(size.students), rooms = std::to_string(size.rooms),
                          exams = std::to_string(size.exams);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(toChild[0], STDIN_FILENO);
            ::dup2(fromChild[1], STDOUT_FILENO);
            for (const int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) ::close(fd);
            ::execl(SAVE_LOOP_CHILD, SAVE_LOOP_CHILD, base.c_str(), students.c_str(), rooms.c_str(), exams.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        out_ = toChild[1];
        in_ = fromChild[0];
    }
    ~TSaver()
    {
        KillAndWait();
        if (in_ >= 0) ::close(in_);
        if (out_ >= 0) ::close(out_);
    }
    TSaver(const TSaver&) = delete;
    TSaver& operator=(const TSaver&) = delete;

    bool Started() const { return pid_ > 0 && in_ >= 0 && out_ >= 0; }
    // The child's next report ('R' loaded, '.' a step done, 'S' a save done); 0 when it ended.
    char NextReport()
    {
        char c = 0;
        return ::read(in_, &c, 1) == 1 ? c : 0;
    }
    bool GoOn()
    {
        const char go = 'g';
        return ::write(out_, &go, 1) == 1;
    }
    // True when the child died of the kill.
    bool KillAndWait()
    {
        if (pid_ <= 0) return false;
        ::kill(pid_, SIGKILL);
        int status = 0;
        const bool killed = ::waitpid(pid_, &status, 0) == pid_ && WIFSIGNALED(status);
        pid_ = -1;
        return killed;
    }

private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
};

bool IsCommitLeftover(const std::string& name) { return name == CommitRecordName || name.ends_with(".tmp"); }

bool HasCommitLeftovers(const std::string& folder)
{
    for (const auto& [name, bytes] : commit_data::ReadFolder(folder))
        if (IsCommitLeftover(name)) return true;
    return false;
}

// The data files in place, without what a commit leaves beside them.
Folder DataFiles(const std::string& folder)
{
    Folder files = commit_data::ReadFolder(folder);
    std::erase_if(files, [](const auto& f) { return IsCommitLeftover(f.first); });
    return files;
}

// Keeps SIGPIPE from ending the test when a child is gone before a go-ahead reaches it.
class TIgnoreSigPipe {
public:
    TIgnoreSigPipe() { previous_ = ::signal(SIGPIPE, SIG_IGN); }
    ~TIgnoreSigPipe() { ::signal(SIGPIPE, previous_); }
    TIgnoreSigPipe(const TIgnoreSigPipe&) = delete;
    TIgnoreSigPipe& operator=(const TIgnoreSigPipe&) = delete;

private:
    void (*previous_)(int) = nullptr;
};

} // namespace

class SaveKill : public DataSetFixture {
protected:
    // Loads the folder afresh, as the program does at its next start.
    void Reload()
    {
        IO.Reset();
        ClearDataLists();
        ProgList.Clear();
        IO.LoadAll();
    }
};

TEST_F(SaveKill, AKilledSaveLeavesTheOldOrTheNewDataSet)
{
    // Small, but with every file of a data set and one of them larger than half
    // of the write buffer, so a write is cut in two.
    const commit_data::Size size = commit_data::Small;
    IO.LoadAll();
    commit_data::Fill(size, 2);
    IO.SaveAll();
    const Folder newData = commit_data::ReadFolder(DataPath);
    commit_data::Fill(size, 1);
    IO.SaveAll();
    const Folder oldData = commit_data::ReadFolder(DataPath);
    ASSERT_NE(oldData, newData);

    TIgnoreSigPipe noSigPipe;
    // Kill number n comes after the child's n-th report of its first save (its
    // steps, then the end of the save): every moment of a save is tried once.
    constexpr int MaxKills = 2000; // a save of this set has far fewer steps
    int kills = 0, interrupted = 0, mixedOnDisk = 0, olds = 0, news = 0;
    bool saveEnded = false;
    for (int n = 1; !saveEnded && n <= MaxKills; ++n) {
        TSaver saver(root_.Str() + "Mirsol/Pelorin/", size);
        ASSERT_TRUE(saver.Started()) << "the saving process did not start";
        ASSERT_EQ(saver.NextReport(), 'R') << "the saving process did not load the data set";
        for (int reports = 0; reports < n; ++reports) {
            ASSERT_TRUE(saver.GoOn()) << "kill " << n;
            const char report = saver.NextReport();
            ASSERT_TRUE(report == '.' || report == 'S') << "kill " << n << ": the saving process ended by itself";
            saveEnded = report == 'S';
        }
        ASSERT_TRUE(saver.KillAndWait()) << "kill " << n;
        ++kills;
        const Folder onDisk = DataFiles(DataPath);
        interrupted += HasCommitLeftovers(DataPath) || HasCommitLeftovers(BasePath);
        // Cut between the renames: some files new, some old, until the next load finishes the commit.
        mixedOnDisk += onDisk != oldData && onDisk != newData;

        Reload();
        const Folder now = commit_data::ReadFolder(DataPath);
        const bool isOld = now == oldData, isNew = now == newData;
        ASSERT_TRUE(isOld || isNew) << "kill " << n << ": a mixed data set";
        EXPECT_EQ(ExamList.At(0).ExImp.Get(), isNew ? "1. YAZILI V2" : "1. YAZILI V1");
        // A save takes effect at one moment: once a kill leaves the new data set, every later one does.
        EXPECT_FALSE(isOld && news > 0) << "kill " << n << ": the old data set came back";
        olds += isOld;
        news += isNew;

        if (isNew) { // back to the old data set for the next kill
            for (const auto& [name, bytes] : oldData) {
                std::ofstream file(DataPath + name, std::ios::binary | std::ios::trunc);
                file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            }
            ASSERT_EQ(commit_data::ReadFolder(DataPath), oldData);
        }
    }
    EXPECT_TRUE(saveEnded) << "no save came to its end in " << MaxKills << " steps";
    // Kills before the save's commit point keep the old set, kills after it the new one.
    EXPECT_GT(olds, 0);
    EXPECT_GT(news, 0);
    // The kills also land inside the commit, or the test shows nothing.
    EXPECT_GT(interrupted, 0);
    EXPECT_GT(mixedOnDisk, 0);
    std::printf("kills %d, cut mid-save %d, mixed on disk %d, old %d, new %d\n", kills, interrupted, mixedOnDisk, olds,
                news);
}
