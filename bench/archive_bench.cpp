// The day's archive of a large data set (3,000 students, 60 rooms, 200 exams,
// about 64 MB): the archive as it was packed before, one zlib stream deflated
// by zlib at level 9 through a 1 MiB buffer, against PackDataFiles. Two data
// sets: every exam seated (750 entries in 25 rooms, as at the end of a term)
// and the same exams unseated. Each benchmark restores its archive once and
// checks it byte for byte; the counters give the archive's size.

#include <benchmark/benchmark.h>

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "CommitDataSet.h"
#include "DataArchive.h"
#include "IOFiles.h"

namespace {

namespace fs = std::filesystem;

// Seats every exam: 750 entries of one level in a shuffled order over 25 room slots.
void SeatExams()
{
    std::mt19937 gen(7);
    for (int i = 0; i < ExamList.Count(); ++i) {
        ExamType& e = ExamList.At(i);
        constexpr int entries = 750, slots = 25, perRoom = 30;
        e.SX = entries;
        for (int k = 1; k <= entries; ++k) {
            e.SN(k) = (i % 4) * entries + k;
            e.LN(k) = i % 10 + 1;
        }
        e.RX = slots;
        for (int r = 1; r <= slots; ++r) {
            e.RN(r) = (i + r) % RoomList.Count() + 1;
            e.TB(r) = RoomList.At(e.RN(r) - 1).TB;
        }
        std::vector<int> order(entries);
        std::iota(order.begin(), order.end(), 1);
        std::shuffle(order.begin(), order.end(), gen);
        for (int k = 0; k < entries; ++k) {
            const int entry = order.at(static_cast<std::size_t>(k)), slot = k / perRoom + 1, seat = k % perRoom;
            e.KR(entry) = slot;
            e.KX(entry) = seat % 6 + 1;
            e.KY(entry) = seat / 6 + 1;
            e.SetPT(entry, true);
            e.TB(slot).SetSeat(seat / 6 + 1, seat % 6 + 1, entry);
        }
        for (int p = 0; p < 4; ++p)
            e.paper[p].Set("C:\\Sinavlar\\" + std::to_string(i + 1) + "\\soru" + std::to_string(p + 1) + ".docx");
    }
}

// A data set on disk with the archive list set; removed at the end.
class BenchDataSet {
public:
    explicit BenchDataSet(bool seated)
    {
        std::random_device rd;
        root_ = fs::temp_directory_path() / ("pelorin-archive-bench-" + std::to_string(rd()));
        BasePath = root_.string() + "/";
        IO.Reset();
        ClearDataLists();
        ProgList.Clear();
        IO.LoadAll();
        commit_data::Fill(commit_data::Large, 1);
        if (seated) SeatExams();
        IO.SaveAll();
        SetBackupFileNames(DataPath);
        WriteSizesFile(DataPath);
    }
    ~BenchDataSet()
    {
        IO.Reset();
        ClearDataLists();
        ProgList.Clear();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    BenchDataSet(const BenchDataSet&) = delete;
    BenchDataSet& operator=(const BenchDataSet&) = delete;

    std::string Archive() const { return DataPath + "yedekler/bench.zip"; }
    std::uintmax_t DataBytes() const
    {
        std::uintmax_t total = 0;
        for (const auto& name : BackupFileNames) total += fs::file_size(name);
        return total;
    }
    // Restores the archive into a folder of its own and compares every file.
    bool RestoresByteForByte() const
    {
        const std::string folder = root_.string() + "/geri/";
        fs::create_directories(folder);
        const auto list = BackupFileNames;
        UnpackDataFiles(folder, Archive());
        SetBackupFileNames(DataPath);
        for (const auto& name : list)
            if (Read(name) != Read(folder + fs::path(name).filename().string())) return false;
        return BackupFileNames == list;
    }

private:
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    fs::path root_;
};

// The archive as it was written before: the ten files streamed through zlib at level 9.
void PackWithZlib9(const std::string& archivePath)
{
    std::ofstream out(archivePath, std::ios::binary | std::ios::trunc);
    z_stream zs{};
    deflateInit2(&zs, 9, Z_DEFLATED, MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::vector<unsigned char> input(1 << 20), output(1 << 20);
    auto drain = [&](int flush) {
        int rc = Z_OK;
        do {
            zs.next_out = output.data();
            zs.avail_out = static_cast<uInt>(output.size());
            rc = deflate(&zs, flush);
            out.write(reinterpret_cast<const char*>(output.data()),
                      static_cast<std::streamsize>(output.size() - zs.avail_out));
        } while (zs.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
    };
    for (const auto& name : BackupFileNames) {
        std::ifstream in(name, std::ios::binary);
        while (in.read(reinterpret_cast<char*>(input.data()), static_cast<std::streamsize>(input.size())) ||
               in.gcount() > 0) {
            zs.next_in = input.data();
            zs.avail_in = static_cast<uInt>(in.gcount());
            drain(Z_NO_FLUSH);
        }
    }
    drain(Z_FINISH);
    deflateEnd(&zs);
}

void Archive(benchmark::State& state, bool seated, bool before)
{
    BenchDataSet data(seated);
    for (auto _ : state) {
        if (before)
            PackWithZlib9(data.Archive());
        else
            PackDataFiles(data.Archive());
    }
    if (!data.RestoresByteForByte()) state.SkipWithError("the archive does not restore byte for byte");
    state.counters["data_MB"] = static_cast<double>(data.DataBytes()) / 1e6;
    state.counters["archive_KB"] = static_cast<double>(fs::file_size(data.Archive())) / 1e3;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(data.DataBytes()));
}

const bool Registered = [] {
    for (const bool seated : {true, false})
        for (const bool before : {true, false}) {
            const std::string name = std::string("DayArchive/") + (seated ? "seated" : "unseated") + "/" +
                                     (before ? "zlib_level9_streamed" : "PackDataFiles");
            benchmark::RegisterBenchmark(name.c_str(), Archive, seated, before)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
        }
    return true;
}();

} // namespace
