// TIOObj::SaveAll of a large data set (3,000 students, 60 rooms, 60 or 200
// exams) through the synced commit, and the same with the syncs left out, to
// show what the safety costs. Writes to the system's temporary folder.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "CommitDataSet.h"
#include "FileCommit.h"
#include "IOFiles.h"

namespace {

// The real steps without the syncs: what saving cost before it was made safe.
class TNoSyncOps : public TFileOps {
public:
    int Sync(int) override { return 0; }
    int SyncFolder(const std::string&) override { return 0; }
};

std::uintmax_t FolderBytes(const std::string& folder)
{
    std::uintmax_t total = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.is_regular_file()) total += e.file_size();
    return total;
}

void SaveAll(benchmark::State& state, bool synced)
{
    const commit_data::Size size{3000, 60, static_cast<int>(state.range(0))};
    std::random_device rd;
    const auto root = std::filesystem::temp_directory_path() / ("pelorin-bench-" + std::to_string(rd()));
    BasePath = root.string() + "/";
    IO.Reset();
    ClearDataLists();
    ProgList.Clear();
    IO.LoadAll();
    commit_data::Fill(size, 1);
    IO.SaveAll();

    TNoSyncOps noSync;
    std::optional<TFileOpsOverride> override;
    if (!synced) override.emplace(noSync);
    int variant = 1;
    for (auto _ : state) {
        // A change in every file, as after a day's work; not timed.
        state.PauseTiming();
        commit_data::Fill(size, variant = 3 - variant);
        state.ResumeTiming();
        IO.SaveAll();
    }
    const auto bytes = FolderBytes(DataPath);
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
    override.reset();
    IO.Reset();
    ClearDataLists();
    ProgList.Clear();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

const bool Registered = [] {
    for (const bool synced : {true, false}) {
        benchmark::RegisterBenchmark(synced ? "SaveAll/synced" : "SaveAll/no_syncs", SaveAll, synced)
            ->ArgName("exams")
            ->Arg(60)
            ->Arg(200)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
    }
    return true;
}();

} // namespace
