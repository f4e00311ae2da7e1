/*
 * Numbers the seats of each room slot of the exam CurExamNo and groups its entries by class and
 * lesson. The results are kept in globals, which hold valid data only after NumberRoomSeats and
 * BuildClassLessonGroups have run for that exam. OpenExcelWorkbook and CloseExcel bracket the
 * shared application in ExcelApp. The column-name helpers turn column numbers into the letters of
 * a range address.
 */
#include "ExamExcel.h"

#include <algorithm>
#include <unordered_map>

#include "ExcelError.h"

std::unique_ptr<TExcelApplication> ExcelApp;
int CurExamNo = 0;
int CurSheet = 1;
int TableX = 0;
int TableY = 0;
TSeatNoTable SeatNoTable{};
std::vector<TClassLessonGroup> GroupTable;
int GroupCount = 0;
int ExportCounter = 0;

int SeatNumber(int slot, int row, int col)
{
    // Arguments out of range give 0, the same value as an unnumbered seat, so callers need no
    // bounds checks of their own.
    if (slot < 1 || slot > MaxRoomSlots || !TableType::InRange(row, col)) return 0;
    return SeatNoTable[static_cast<std::size_t>(slot - 1)][static_cast<std::size_t>(row - 1)]
                      [static_cast<std::size_t>(col - 1)];
}

void OpenExcelWorkbook()
{
    ExcelApp = std::make_unique<TExcelApplication>();
    ExcelApp->SetVisible(false);
    ExcelApp->Workbooks().Add();
    for (int k = 0; k < 4; ++k) ExcelApp->WorkSheets().Add();
    ExcelApp->WorkSheets(1).SetName("İkili Oturma Düzeni");
    ExcelApp->WorkSheets(2).SetName("Tekli Oturma Düzeni");
    ExcelApp->WorkSheets(3).SetName("İlan Çizelgesi");
    // WorkSheets(n) makes each sheet active as it is named, so sheet 4 is the active sheet when
    // this returns.
    ExcelApp->WorkSheets(4).SetName("Öğrenci Sayıları");
}

void CloseExcel()
{
    if (!ExcelApp) return;
    ExcelApp->SetDisplayAlerts(false);
    // ExcelApp is kept. The quit application has no workbook, so ActiveWorkBook on it throws until
    // OpenExcelWorkbook replaces it.
    ExcelApp->Quit();
}

std::string ExcelColumnLetters(int n)
{
    if (n >= 1 && n <= 26) return std::string(1, static_cast<char>('A' + n - 1));
    if (n >= 27 && n <= 52) return std::string("A") + static_cast<char>('A' + n - 27);
    if (n >= 53 && n <= 78) return std::string("B") + static_cast<char>('A' + n - 53);
    return {};
}

std::string ExcelColumnName(int n)
{
    if (n < 1 || n > ExcelMaxColumns) return {};
    std::string name;
    // This is base 26 with no zero digit, so n-1 is taken at each step. For 28: r=1 gives 'B' and
    // n becomes 1, then r=0 gives 'A', so the result is "AB".
    while (n > 0) {
        const int r = (n - 1) % 26;
        name.insert(name.begin(), static_cast<char>('A' + r));
        n = (n - 1) / 26;
    }
    return name;
}

const ExamType& CurrentExam()
{
    const ExamType* e = ExamList.ByNo(CurExamNo);
    if (e == nullptr) throw EExcelError("Yazdırılacak sınav bulunamadı.");
    return *e;
}

namespace {

void NumberSeat(const TableType& tb, int slot, int row, int col, int& n)
{
    // A position is numbered when it is usable or its Seat value is above 0. Any other position
    // keeps 0 and does not advance n.
    if (!tb.Usable(row, col) && tb.Seat(row, col) <= 0) return;
    SeatNoTable[static_cast<std::size_t>(slot - 1)][static_cast<std::size_t>(row - 1)]
               [static_cast<std::size_t>(col - 1)] = ++n;
}

} // namespace

void NumberRoomSeats()
{
    const ExamType* exam = ExamList.ByNo(CurExamNo);
    if (exam == nullptr) return;
    const int slots = exam->SlotCount();
    for (int s = 1; s <= slots; ++s)
        for (auto& row : SeatNoTable[static_cast<std::size_t>(s - 1)]) row.fill(0);
    for (int s = 1; s <= slots; ++s) {
        const TableType& tb = exam->TB(s);
        const int x = tb.Cols();
        const int y = tb.Rows();
        int n = 0;
        // When tb.B is 1, seats are numbered in serpentine order: odd columns top to bottom, even
        // columns bottom to top. With 3 rows, column 1 gets 1,2,3 going down and column 2 gets
        // 4,5,6 going up from row 3. TableX and TableY end up holding the last slot's size.
        if (tb.B == 1) {
            TableX = x;
            TableY = y;
            for (int c = 1; c <= x; ++c)
                for (int k = 1; k <= y; ++k) NumberSeat(tb, s, c % 2 == 1 ? k : y + 1 - k, c, n);
        } else {
            // Pairs: desk column d holds seats 2d-1 and 2d; an odd last column gets no number.
            TableX = x / 2;
            TableY = y;
            for (int d = 1; d <= x / 2; ++d)
                for (int k = 1; k <= y; ++k) {
                    // In each row of a desk column, the left seat is numbered before the right
                    // one. With 2 rows and 4 columns, desk 1 gives (1,1)=1, (1,2)=2, (2,1)=3,
                    // (2,2)=4, and desk 2 runs upward: (2,3)=5 up to (1,4)=8.
                    const int r = d % 2 == 1 ? k : y + 1 - k;
                    NumberSeat(tb, s, r, 2 * d - 1, n);
                    NumberSeat(tb, s, r, 2 * d, n);
                }
        }
    }
}

void BuildClassLessonGroups()
{
    GroupTable.clear();
    GroupCount = 0;
    const ExamType* exam = ExamList.ByNo(CurExamNo);
    if (exam == nullptr) return;
    // One pass over the entries, then a stable sort by the positions of class and
    // lesson in their lists: the same groups, in the same order, as walking every
    // class and lesson over all entries.
    struct Keyed {
        int ClssPos, LessonPos, Clss, Lesson, Entry;
    };
    std::unordered_map<int, int> clssPos, lessonPos;
    for (int p = 0; p < ClssList.Count(); ++p) clssPos.emplace(ClssList.At(p).No, p);
    for (int p = 0; p < LessonList.Count(); ++p) lessonPos.emplace(LessonList.At(p).No, p);
    std::vector<Keyed> keyed;
    for (int i = 1; i <= exam->EntryCount(); ++i) {
        const StudentType* st = StudentList.ByNo(exam->SN(i));
        if (st == nullptr) continue;
        const auto cp = clssPos.find(st->Clss);
        const auto lp = lessonPos.find(exam->LN(i));
        if (cp == clssPos.end() || lp == lessonPos.end()) continue;
        keyed.push_back({cp->second, lp->second, st->Clss, exam->LN(i), i});
    }
    // The sort is stable, so the entries of one group keep their ascending entry order in St.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.ClssPos != b.ClssPos ? a.ClssPos < b.ClssPos : a.LessonPos < b.LessonPos;
    });
    for (const Keyed& k : keyed) {
        // After sorting, the entries of a group sit next to each other, so a new group starts only
        // where the class or the lesson changes.
        if (GroupTable.empty() || GroupTable.back().Clss != k.Clss || GroupTable.back().Lesson != k.Lesson)
            GroupTable.push_back({k.Clss, k.Lesson, 0, {}});
        GroupTable.back().St.push_back(k.Entry);
        ++GroupTable.back().Count;
    }
    GroupCount = static_cast<int>(GroupTable.size());
}
