// Speed of the seating workbook export: 3,000 seated entries in 60 rooms of
// 10 columns x 5 rows (half of them in pairs), all four sheets, saved as .xlsx.

#include <benchmark/benchmark.h>

#include "ExamExcel.h"
#include "SeatedExamSchool.h"
#include "SeatingWorkbook.h"
#include "TempFolder.h"

namespace {

void Prepare()
{
    seated_school::Build(3000, 60, 10, 5);
    CurExamNo = 1;
    NumberRoomSeats();
}

// The whole export: the sheets written into the workbook model and the file saved.
void BM_SeatingWorkbookExport(benchmark::State& state)
{
    Prepare();
    TempFolder dir;
    for (auto _ : state) {
        TSeatingWorkbook book;
        book.Export(dir.Str() + "oturma.xlsx");
    }
    state.counters["entries"] = 3000;
}
BENCHMARK(BM_SeatingWorkbookExport)->Unit(benchmark::kMillisecond);

// The four sheets written into the model alone, without the file.
void BM_SeatingWorkbookSheets(benchmark::State& state)
{
    Prepare();
    for (auto _ : state) {
        OpenExcelWorkbook();
        TSeatingWorkbook book;
        book.WriteSingleRooms();
        book.WritePairRooms();
        CurSheet = 3;
        book.WriteNoticeBoard();
        CurSheet = 4;
        book.WriteStudentCounts();
        CloseExcel();
    }
}
BENCHMARK(BM_SeatingWorkbookSheets)->Unit(benchmark::kMillisecond);

} // namespace
