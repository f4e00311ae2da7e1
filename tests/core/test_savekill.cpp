// A process that saves a large data set is killed at random moments; after each
// kill the next load finds exactly the old or exactly the new data set.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <thread>

#include "CommitDataSet.h"
#include "DataSetFixture.h"

namespace {

// Starts the saving child and waits until it has loaded the data set.
pid_t StartSaver(const std::string& base, commit_data::Size size)
{
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const std::string students = std::to_string(size.students), rooms = std::to_string(size.rooms),
                      exams = std::to_string(size.exams);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execl(SAVE_LOOP_CHILD, SAVE_LOOP_CHILD, base.c_str(), students.c_str(), rooms.c_str(), exams.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    char ready = 0;
    const bool ok = pid > 0 && ::read(fds[0], &ready, 1) == 1 && ready == 'R';
    ::close(fds[0]);
    if (!ok && pid > 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

bool HasCommitLeftovers(const std::string& folder)
{
    for (const auto& [name, bytes] : commit_data::ReadFolder(folder))
        if (name == CommitRecordName || name.ends_with(".tmp")) return true;
    return false;
}

} // namespace

class SaveKill : public DataSetFixture {};

TEST_F(SaveKill, AKilledSaveLeavesTheOldOrTheNewDataSet)
{
    // About 20 MB, the size of a busy term.
    const commit_data::Size size{3000, 60, 60};
    IO.LoadAll();
    commit_data::Fill(size, 2);
    IO.SaveAll();
    const auto newData = commit_data::ReadFolder(DataPath);
    commit_data::Fill(size, 1);
    IO.SaveAll();
    const auto oldData = commit_data::ReadFolder(DataPath);
    ASSERT_GT(newData.at("exam.plr2").size(), 18'000'000u);

    std::mt19937 gen(15);
    std::uniform_int_distribution<int> delayMs(0, 300);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(25);
    int kills = 0, interrupted = 0, olds = 0, news = 0;
    while (kills < 50 && std::chrono::steady_clock::now() < deadline) {
        const pid_t pid = StartSaver(root_.Str() + "Mirsol/Pelorin/", size);
        ASSERT_GT(pid, 0) << "the saving process did not start";
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(gen)));
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process ended by itself: " << status;
        ++kills;
        interrupted += HasCommitLeftovers(DataPath) || HasCommitLeftovers(BasePath);

        IO.Reset();
        ClearDataLists();
        ProgList.Clear();
        IO.LoadAll();
        const auto now = commit_data::ReadFolder(DataPath);
        const bool isOld = now == oldData, isNew = now == newData;
        ASSERT_TRUE(isOld || isNew) << "kill " << kills << ": a mixed data set";
        EXPECT_EQ(ExamList.At(0).ExImp.Get(), isNew ? "1. YAZILI V2" : "1. YAZILI V1");
        olds += isOld;
        news += isNew;
    }
    EXPECT_GE(kills, 20) << "too few kills in the time given";
    // The kills must also land inside saves, or the test shows nothing.
    EXPECT_GT(interrupted, 0);
    std::printf("kills %d, cut mid-save %d, old %d, new %d\n", kills, interrupted, olds, news);
}
