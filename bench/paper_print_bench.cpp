// Speed of printing exam papers: one-page papers made from a template
// (placeholders replaced) converted to PDF by LibreOffice, the step that costs
// the time of a print run. Measured three ways:
//  - the 360 papers in one list, which the runner gives to LibreOffice 50 at a
//    time (one process was seen to stop after some hundreds of files);
//  - one process per room of 30 papers with one profile for the run (what the
//    exam-paper dialog does);
//  - one process per paper with a fresh profile each time, as printing was
//    done before: measured on 8 papers, its counter gives the figure for 360
//    by multiplying the time of one paper.
// Needs soffice on the PATH; skipped otherwise. Run with --benchmark_repetitions=1.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "LibreOffice.h"
#include "PaperTemplate.h"
#include "TempFolder.h"
#include "WordDocument.h"
#include "XlsConverter.h"

namespace {

constexpr int Papers = 360;
constexpr int RoomSize = 30;
constexpr int OldWayPapers = 8;

// The .docx papers of n students in the folder, in seat order.
std::vector<std::string> MakePapers(const TempFolder& dir, int n)
{
    const std::string tpl = dir.Str() + "sablon.docx";
    paper_template::WriteStandard(tpl, "MATEMATİK");
    std::vector<std::string> files;
    for (int i = 1; i <= n; ++i) {
        TWordDocument paper = TWordDocument::Open(tpl);
        paper.ReplaceAll("X_ADI", "ÖĞRENCİ " + std::to_string(i), false);
        paper.ReplaceAll("X_NO", std::to_string(1000 + i), false);
        paper.ReplaceAll("X_DERS", "MATEMATİK", false);
        paper.ReplaceAll("X_SINIF", "9-A", false);
        paper.ReplaceAll("X_SALON", "SALON " + std::to_string((i - 1) / RoomSize + 1), false);
        paper.ReplaceAll("X_SIRA", std::to_string(i), false);
        char name[32];
        std::snprintf(name, sizeof name, "kagit%05d.docx", i);
        files.push_back(dir.Str() + name);
        paper.SaveAs(files.back());
    }
    return files;
}

bool HaveLibreOffice(benchmark::State& state)
{
    if (!FindLibreOffice().empty()) return true;
    state.SkipWithError("soffice is not on the PATH");
    return false;
}

// The failure with how many files were written, for a conversion that did not write them all.
void Fail(benchmark::State& state, const TLibreOffice::TResult& r)
{
    std::size_t written = 0;
    for (const std::string& f : r.Files) written += f.empty() ? 0 : 1;
    const std::string why = r.Failure + " (" + std::to_string(written) + "/" + std::to_string(r.Files.size()) + ")";
    state.SkipWithError(why.c_str());
}

void Report(benchmark::State& state, double seconds, int papers)
{
    state.counters["papers"] = papers;
    state.counters["s_per_paper"] = seconds / papers;
    state.counters["s_for_360"] = seconds / papers * Papers;
}

void BM_PapersToPdf_FiftyPerProcess(benchmark::State& state)
{
    if (!HaveLibreOffice(state)) return;
    TempFolder dir;
    const std::vector<std::string> files = MakePapers(dir, Papers);
    double seconds = 0;
    for (auto _ : state) {
        TempFolder out;
        TLibreOffice office;
        office.SecondsPerFile = 30;
        const auto start = std::chrono::steady_clock::now();
        const TLibreOffice::TResult r = office.Convert(files, out.Str(), "pdf");
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!r.Ok()) Fail(state, r);
    }
    Report(state, seconds, Papers);
}
BENCHMARK(BM_PapersToPdf_FiftyPerProcess)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_PapersToPdf_OneProcessPerRoom(benchmark::State& state)
{
    if (!HaveLibreOffice(state)) return;
    TempFolder dir;
    const std::vector<std::string> files = MakePapers(dir, Papers);
    double seconds = 0;
    for (auto _ : state) {
        TempFolder out;
        TLibreOffice office; // one profile for the run, as the dialog keeps it
        office.SecondsPerFile = 30;
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t at = 0; at < files.size(); at += RoomSize) {
            const std::vector<std::string> room(files.begin() + static_cast<std::ptrdiff_t>(at),
                                                files.begin() + static_cast<std::ptrdiff_t>(at + RoomSize));
            const TLibreOffice::TResult r = office.Convert(room, out.Str(), "pdf");
            if (!r.Ok()) Fail(state, r);
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    Report(state, seconds, Papers);
}
BENCHMARK(BM_PapersToPdf_OneProcessPerRoom)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_PapersToPdf_ProcessPerPaper(benchmark::State& state)
{
    if (!HaveLibreOffice(state)) return;
    TempFolder dir;
    const std::vector<std::string> files = MakePapers(dir, OldWayPapers);
    double seconds = 0;
    for (auto _ : state) {
        TempFolder out;
        const auto start = std::chrono::steady_clock::now();
        for (const std::string& f : files) {
            std::string failure;
            if (LibreOfficeConvert(f, out.Str(), "pdf", 120, failure).empty()) state.SkipWithError(failure.c_str());
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    Report(state, seconds, OldWayPapers);
}
BENCHMARK(BM_PapersToPdf_ProcessPerPaper)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace
