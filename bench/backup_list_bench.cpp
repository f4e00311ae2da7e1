// Speed of a click on a heading of the online-backup list in the real window
// (offscreen, shown): 8,000 and 100,000 backups, each column, timed from the
// click until the view has painted the sorted rows. The rows are those a
// listing makes (numbers 1 to n, names in the store's key order, dates in no
// order); each click starts from that order again. RowByRow times, for
// comparison, the way the list was sorted before: rows taken out one at a time
// and both dates read in every comparison.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "BackupManagerForm.h"
#include "DialogSeam.h"
#include "Functions.h"
#include "ProgramLocale.h"

namespace {

std::unique_ptr<TfrmBackupManager> form;

void Fill(int rows)
{
    form->lvFile->clear();
    unsigned seed = 2024;
    QList<QTreeWidgetItem*> items;
    items.reserve(rows);
    for (int i = 0; i < rows; ++i) {
        seed = seed * 1103515245u + 12345u;
        const unsigned r = seed >> 4;
        char date[32];
        std::snprintf(date, sizeof date, " %04u-%02u-%02u %02u:%02u:%02u", 2020 + r % 7, 1 + r / 7 % 12,
                      1 + r / 84 % 28, r / 2352 % 24, r / 56448 % 60, r % 60);
        char name[32];
        std::snprintf(name, sizeof name, "yedek %06d", i);
        auto* row = new QTreeWidgetItem(QStringList{QString::number(i + 1), name, date}); // the view owns it below
        items.push_back(row);
    }
    form->lvFile->addTopLevelItems(items);
    QApplication::processEvents();
}

void Painted()
{
    QApplication::processEvents();
    form->lvFile->viewport()->repaint();
}

void HeadingClick(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const int column = static_cast<int>(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        Fill(rows);
        state.ResumeTiming();
        form->lvFileColumnClick(column);
        Painted();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(HeadingClick)
    ->ArgsProduct({{8000, 100000}, {0, 1, 2}})
    ->ArgNames({"rows", "column"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The earlier sort of the date column, kept here only to measure against.
void RowByRow(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    QTreeWidget* list = form->lvFile;
    for (auto _ : state) {
        state.PauseTiming();
        Fill(rows);
        state.ResumeTiming();
        std::vector<QTreeWidgetItem*> taken;
        {
            const QSignalBlocker quiet(list);
            while (list->topLevelItemCount() > 0) taken.push_back(list->takeTopLevelItem(0));
        }
        const auto dateText = [](const QTreeWidgetItem* row) {
            const QDateTime t = QDateTime::fromString(row->text(2).trimmed(), "yyyy-MM-dd HH:mm:ss");
            return t.toString("dd.MM.yyyy HH:mm:ss").toStdString();
        };
        std::stable_sort(taken.begin(), taken.end(), [&](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
            return CompareDateItems(dateText(a), dateText(b), 1) < 0;
        });
        {
            const QSignalBlocker quiet(list);
            for (QTreeWidgetItem* row : taken) list->addTopLevelItem(row);
        }
        Painted();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(RowByRow)->Arg(8000)->ArgNames({"rows"})->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    UseProgramLocale(); // first, as the program does
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    UseProgramLocale(); // again: the application object has set the C library from the environment
    // Without a store the window says so on opening; the benchmark answers it and fills the list itself.
    SetDialogAnswerer([](const DialogRequest&) { return DialogAnswer(mrOk); });
    form = std::make_unique<TfrmBackupManager>();
    form->show();
    QApplication::processEvents();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    form.reset();
    return 0;
}
