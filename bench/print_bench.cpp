// Speed of the printed pages: one page of four entry cards drawn on the
// preview sheet, one print job of such a page written as a PDF file (the unit
// of a 750-page print of a 3,000-entry exam), and the whole 750-page print to
// PDF files committed in synced groups of several sizes (the program's is
// ExportCommitGroup), as one synced batch at the end, one file at a time (each
// synced with its folder), and without any sync.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <string>

#include "CardExam.h"
#include "CommitBatch.h"
#include "DataTypes.h"
#include "FileCommit.h"
#include "OptionRec.h"
#include "PageSurface.h"
#include "PreviewPages.h"
#include "ProgramLocale.h"

namespace {

// An exam of 3,000 unseated entries, with the school's headings.
void BuildBigExam()
{
    BuildCardExam(3000);
    OptionRec.Header1.Set("T.C.");
    OptionRec.Header2.Set("KADIKÖY KAYMAKAMLIĞI");
    OptionRec.Header3.Set("DENEME LİSESİ");
    OptionRec.SignTitle1.Set("Okul Müdürü");
}

void CardPageOnPreviewSheet(benchmark::State& state)
{
    // As the preview draws: an A4 page of 1200 dpi, scaled onto a 96 dpi sheet.
    constexpr int PrinterDpi = 1200, PageW = 9921, PageH = 14031;
    QImage sheet(794, 1123, QImage::Format_RGB32);
    TPreviewPages pages;
    pages.exam_no = 1;
    pages.PageWidth = PageW;
    pages.PageHeight = PageH;
    int row = 1;
    for (auto _ : state) {
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.scale(static_cast<double>(sheet.width()) / PageW, static_cast<double>(sheet.height()) / PageH);
        TPainterSurface surface(painter, PrinterDpi);
        pages.Canvas = &surface;
        pages.ApplyPrintFont(1);
        pages.DrawEntryCardPage(row);
        pages.Canvas = nullptr;
        row = row + 4 > 3000 ? 1 : row + 4;
    }
}
BENCHMARK(CardPageOnPreviewSheet)->Unit(benchmark::kMillisecond);

void CardPageAsPdfJob(benchmark::State& state)
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    TPreviewPages pages;
    pages.exam_no = 1;
    int row = 1;
    for (auto _ : state) {
        printer.setOutputFileName(QDir(dir.path()).filePath(QStringLiteral("kart.pdf")));
        pages.PageWidth = printer.width();
        pages.PageHeight = printer.height();
        QPainter painter(&printer);
        TPainterSurface surface(painter);
        pages.Canvas = &surface;
        pages.ApplyPrintFont(1);
        pages.DrawEntryCardPage(row);
        pages.Canvas = nullptr;
        painter.end();
        row = row + 4 > 3000 ? 1 : row + 4;
    }
}
BENCHMARK(CardPageAsPdfJob)->Unit(benchmark::kMillisecond);

// The real steps without the syncs: what the print cost before it was made safe.
class TNoSyncOps : public TFileOps {
public:
    int Sync(int) override { return 0; }
    int SyncFolder(const std::string&) override { return 0; }
};

enum class Commit { Groups, Batch, EachFile, NoSync };

// The 750 pages of the exam's cards, one PDF file each, as the preview prints them to a folder.
void CardPagesToPdfFiles(benchmark::State& state, Commit how, int group = 0)
{
    TNoSyncOps noSync;
    std::unique_ptr<TFileOpsOverride> override_;
    if (how == Commit::NoSync) override_ = std::make_unique<TFileOpsOverride>(noSync);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    TPreviewPages pages;
    pages.exam_no = 1;
    for (auto _ : state) {
        QTemporaryDir dir;
        const std::string folder = dir.path().toStdString() + "/";
        TCommitBatch batch(folder, how == Commit::Groups ? group : 0);
        for (int row = 1; row <= 3000; row += 4) {
            const std::string name = "Giriş Kartları " + std::to_string(row) + ".pdf";
            const std::string temp = how == Commit::EachFile ? OwnTempPath(folder + name) : batch.Begin(name);
            printer.setOutputFileName(QString::fromStdString(temp));
            pages.PageWidth = printer.width();
            pages.PageHeight = printer.height();
            {
                QPainter painter(&printer);
                TPainterSurface surface(painter, printer.logicalDpiY());
                pages.Canvas = &surface;
                pages.ApplyPrintFont(1);
                pages.DrawEntryCardPage(row);
                pages.Canvas = nullptr;
            }
            if (how == Commit::EachFile)
                CommitTempFile(temp, folder + name);
            else
                batch.Add(name);
        }
        batch.Commit();
    }
    state.counters["pages"] = 750;
}

void CardPrintToPdfSyncedGroups(benchmark::State& state)
{
    CardPagesToPdfFiles(state, Commit::Groups, static_cast<int>(state.range(0)));
}
void CardPrintToPdfSyncedBatch(benchmark::State& state) { CardPagesToPdfFiles(state, Commit::Batch); }
void CardPrintToPdfEachFileSynced(benchmark::State& state) { CardPagesToPdfFiles(state, Commit::EachFile); }
void CardPrintToPdfWithoutSync(benchmark::State& state) { CardPagesToPdfFiles(state, Commit::NoSync); }
BENCHMARK(CardPrintToPdfSyncedGroups)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->Arg(8)
    ->Arg(16)
    ->Arg(ExportCommitGroup)
    ->Arg(64);
BENCHMARK(CardPrintToPdfSyncedBatch)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(CardPrintToPdfEachFileSynced)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(CardPrintToPdfWithoutSync)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

} // namespace

int main(int argc, char** argv)
{
    UseProgramLocale(); // first, as the program does
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    UseProgramLocale(); // again: the application object has set the C library from the environment
    BuildBigExam();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
