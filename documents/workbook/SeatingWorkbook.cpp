#include "SeatingWorkbook.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "ExamExcel.h"
#include "ExcelError.h"
#include "Functions.h"
#include "OptionRec.h"
#include "QueryObj.h"

namespace {

TExcelSheet Sheet() { return ExcelApp->WorkSheets(CurSheet); }

std::string Cell(int col, int row) { return ExcelColumnName(col) + std::to_string(row); }
std::string Area(int col1, int row1, int col2, int row2) { return Cell(col1, row1) + ":" + Cell(col2, row2); }

// Columns A..C of the notice board (10, 10 and 30 characters) in pixels, less a margin.
constexpr double NoticeNameWidthPixels = (10 * 7 + 5) + (10 * 7 + 5) + (30 * 7 + 5) - 10;

// The font size, in whole points below the sheet's 11, at which a text runs no
// wider than `pixels` at the standard font's scale; 0 when it does at 11. Every
// letter is counted as wide as a capital, a space narrower.
int FontSizeToFit(const std::string& utf8, double pixels)
{
    double width = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) width += c == ' ' ? 4 : 9; // one count per character, not per byte
    if (width <= pixels) return 0;
    return std::max(1, static_cast<int>(11 * pixels / width));
}

// Entry e of the exam when its index is inside the exam's entries, else nullptr for its student.
const StudentType* EntryStudent(const ExamType& exam, int e)
{
    if (e < 1 || e > exam.EntryCount()) return nullptr;
    return StudentList.ByNo(exam.SN(e));
}

int LevelOfClass(int clssNo)
{
    const ClssType* c = ClssList.ByNo(clssNo);
    return c == nullptr ? 0 : c->level;
}

// The slot of a seated entry, 0 for an entry that has no seat.
int SeatedSlot(const ExamType& exam, int e)
{
    const int slot = exam.KR(e);
    return exam.PT(e) && slot >= 1 && slot <= exam.SlotCount() ? slot : 0;
}

} // namespace

std::string SheetDateText(TDate date)
{
    int y = 0, m = 0, d = 0;
    DecodeDate(date, y, m, d);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d % 100, m % 100, y % 10000);
    return buf;
}

void TSeatingWorkbook::Tick() const
{
    if (ProcessMessages) ProcessMessages();
}

int TSeatingWorkbook::HeaderLastCol() const
{
    // At least column C, so the title row's inner merge (B to one before the
    // last) stays a real area for a room of one column or one desk.
    if (CurSheet == 1) return std::max(3 * TableX - 1, 3);
    if (CurSheet == 2) return std::max(2 * TableX - 1, 3);
    return 5;
}

int TSeatingWorkbook::BlockRows(int tableY, int countRows)
{
    // The block's last written row is its count table's start + rows + 2; eleven
    // count rows fit the fixed height, each further row grows the block.
    return 2 * tableY + 20 + std::max(0, countRows - 11);
}

void TSeatingWorkbook::WriteRoomSheetHeader(int y0, int slot)
{
    const int L = HeaderLastCol();
    const std::string headers[3] = {OptionRec.Header1.Get(), OptionRec.Header2.Get(), OptionRec.Header3.Get()};
    for (int i = 1; i <= 3; ++i) {
        Sheet().Range(Area(1, y0 + i, L, y0 + i)).SetMergeCells(true);
        Sheet().Cells(y0 + i, 1).Font().SetSize(12);
        Sheet().Cells(y0 + i, 1).SetValue(headers[i - 1]);
    }
    if (slot > 0) {
        Sheet().Range(Area(2, y0 + 5, L - 1, y0 + 5)).SetMergeCells(true);
        Sheet().Cells(y0 + 4, 1).Font().SetSize(12);
        Sheet().Cells(y0 + 5, 2).Font().SetSize(14);
        Sheet().Rows(y0 + 4).SetRowHeight(30);
        Sheet().Rows(y0 + 5).SetRowHeight(30);
        Sheet().Range(Area(1, y0 + 1, L, y0 + 3)).SetHorizontalAlignment(xlCenter);
        Sheet().Range(Area(1, y0 + 5, L, y0 + 5)).SetHorizontalAlignment(xlCenter);
        Sheet().Range(Area(1, y0 + 1, L, y0 + 5)).SetVerticalAlignment(xlCenter);
        const ExamType& exam = CurrentExam();
        Sheet().Cells(y0 + 4, 1).SetValue(
            "    Sınav No: " + IntToStrBlank(exam.Id) + "  Salon Adı : " + QueryObj.RoomName(exam.RN(slot)) +
            "  Sınav Tarihi :" + SheetDateText(exam.ExDate) + "  Sınav Saati :" + exam.ExHour.Get());
        Sheet().Cells(y0 + 5, 1).SetValue("");
        Sheet().Cells(y0 + 5, 2).SetValue("OTURMA DÜZENİ VE İMZA LİSTESİ");
        Sheet().Cells(y0 + 5, L).SetValue("");
    } else {
        Sheet().Range(Area(1, y0 + 1, L, y0 + 3)).SetHorizontalAlignment(xlCenter);
        Sheet().Range(Area(1, y0 + 1, L, y0 + 3)).SetVerticalAlignment(xlCenter);
    }
}

void TSeatingWorkbook::WriteStudentCell(int col, int row, int e)
{
    Sheet().Cells(row, col).Borders().SetLineStyle(xlContinuous);
    Sheet().Cells(row, col).SetHorizontalAlignment(xlCenter);
    const ExamType& exam = CurrentExam();
    const StudentType* st = EntryStudent(exam, e);
    if (st == nullptr) return;
    ++ExportCounter;
    Sheet().Cells(row, col).Font().SetSize(8);
    Sheet().Cells(row, col).SetValue("İMZA\n" + st->Id.Get() + " " + QueryObj.ClssName(st->Clss) + "\n" +
                                     st->Name.Get() + "\n" + QueryObj.LessonName(exam.LN(e)));
}

void TSeatingWorkbook::WriteSeatCell(int r, int c, int slot)
{
    const int R = Yn + 2 * r + 5;
    const int C = 2 * c - 1;
    Sheet().Rows(R).SetRowHeight(RowHeight);
    Sheet().Rows(R + 1).SetRowHeight(12);
    Sheet().Columns(C).SetColumnWidth(13);
    Sheet().Columns(C + 1).SetColumnWidth(2);
    Sheet().Cells(R - 1, C).SetHorizontalAlignment(xlCenter);
    Sheet().Cells(R - 1, C).SetValue(IntToStrBlank(SeatNumber(slot, r, c)));
    if (TB.Usable(r, c) || TB.Seat(r, c) > 0) WriteStudentCell(C, R, TB.Seat(r, c));
}

void TSeatingWorkbook::WriteDeskCells(int r, int d, int slot)
{
    const int R = Yn + 2 * r + 5;
    const int C = 3 * d - 2;
    Sheet().Rows(R).SetRowHeight(RowHeight);
    Sheet().Rows(R + 1).SetRowHeight(12);
    Sheet().Columns(C).SetColumnWidth(14);
    Sheet().Columns(C + 1).SetColumnWidth(14);
    Sheet().Columns(C + 2).SetColumnWidth(2);
    Sheet().Cells(R - 1, C).SetValue(IntToStrBlank(SeatNumber(slot, r, 2 * d - 1)));
    Sheet().Cells(R - 1, C + 1).SetValue(IntToStrBlank(SeatNumber(slot, r, 2 * d)));
    Sheet().Range(Area(C, R - 1, C + 1, R - 1)).SetHorizontalAlignment(xlCenter);
    if (TB.Usable(r, 2 * d - 1) || TB.Seat(r, 2 * d - 1) > 0) WriteStudentCell(C, R, TB.Seat(r, 2 * d - 1));
    if (TB.Usable(r, 2 * d) || TB.Seat(r, 2 * d) > 0) WriteStudentCell(C + 1, R, TB.Seat(r, 2 * d));
}

void TSeatingWorkbook::BuildRoomCounts(int slot)
{
    RoomClassLessonCounts.clear();
    const ExamType& exam = CurrentExam();
    const TableType& tb = exam.TB(slot);
    for (int c = 1; c <= tb.Cols(); ++c)
        for (int r = 1; r <= tb.Rows(); ++r) {
            const int e = tb.Seat(r, c);
            const StudentType* st = EntryStudent(exam, e);
            if (st == nullptr) continue;
            const int level = LevelOfClass(st->Clss);
            const int lesson = exam.LN(e);
            auto it = std::find_if(RoomClassLessonCounts.begin(), RoomClassLessonCounts.end(),
                                   [&](const TRoomCount& k) { return k.Level == level && k.Lesson == lesson; });
            if (it == RoomClassLessonCounts.end())
                RoomClassLessonCounts.push_back({1, level, lesson});
            else
                ++it->Count;
        }
}

void TSeatingWorkbook::WriteBlockFooter(int slot, bool pairs)
{
    // In single seating column B is a narrow spacer: the heading spans to C,
    // and the total sits under the lesson and count columns (C, D), where it shows.
    const int lessonCol = pairs ? 2 : 3;
    const int lastCol = lessonCol + 1;
    const int R0 = Yn + 2 * TableY + 7;
    Sheet().Cells(R0, 1).SetValue("SINAVA GİRECEK ÖĞRENCİ SAYILARI :");
    Sheet().Range(Area(1, R0, lessonCol, R0)).SetMergeCells(true);
    Sheet().Cells(R0, 1).SetHorizontalAlignment(xlCenter);
    Sheet().Cells(R0, 5).SetValue("SINAVA GİRMEYEN ÖĞRENCİLER :");
    BuildRoomCounts(slot);
    const int n = static_cast<int>(RoomClassLessonCounts.size());
    lastCountRows_ = n;
    int total = 0;
    for (int k = 1; k <= n; ++k) {
        const TRoomCount& row = RoomClassLessonCounts[static_cast<std::size_t>(k - 1)];
        for (int c = 1; c <= lastCol; ++c) Sheet().Cells(R0 + k, c).Borders().SetLineStyle(xlContinuous);
        Sheet().Cells(R0 + k, 1).SetValue(QueryObj.LevelName(row.Level));
        Sheet().Cells(R0 + k, 1).SetHorizontalAlignment(xlCenter);
        Sheet().Cells(R0 + k, lessonCol).SetValue(QueryObj.LessonName(row.Lesson));
        // A long level or lesson name shows whole, smaller, beside the count.
        Sheet().Range(Area(1, R0 + k, lessonCol, R0 + k)).SetShrinkToFit(true);
        Sheet().Cells(R0 + k, lastCol).SetValue(row.Count);
        Sheet().Cells(R0 + k, lastCol).SetHorizontalAlignment(xlCenter);
        total += row.Count;
    }
    Sheet().Cells(R0 + n + 1, lessonCol).SetValue("   TOPLAM");
    Sheet().Cells(R0 + n + 1, lessonCol).Borders().SetLineStyle(xlContinuous);
    Sheet().Cells(R0 + n + 1, lastCol).SetValue(total);
    Sheet().Cells(R0 + n + 1, lastCol).Borders().SetLineStyle(xlContinuous);
    Sheet().Cells(R0 + n + 1, lastCol).SetHorizontalAlignment(xlCenter);
    Sheet().Cells(R0 + n + 2, 1).SetValue("Sınavla ilgili görüş ve düşünceler :");
    Sheet().Cells(R0 + n + 1, 6).SetValue("Gözcü Öğretmen :");
    const int teacher = CurrentExam().T1(slot);
    if (teacher > 0) Sheet().Cells(R0 + n + 2, 6).SetValue(QueryObj.TeacherName(teacher));
}

void TSeatingWorkbook::WritePairRoomBlock(int slot)
{
    WriteRoomSheetHeader(Yn, slot);
    for (int d = 1; d <= TableX; ++d)
        for (int r = 1; r <= TableY; ++r) {
            WriteDeskCells(r, d, slot);
            Tick();
        }
    WriteBlockFooter(slot, true);
}

void TSeatingWorkbook::WriteSingleRoomBlock(int slot)
{
    WriteRoomSheetHeader(Yn, slot);
    for (int c = 1; c <= TableX; ++c)
        for (int r = 1; r <= TableY; ++r) {
            WriteSeatCell(r, c, slot);
            Tick();
        }
    WriteBlockFooter(slot, false);
}

void TSeatingWorkbook::WritePairRooms()
{
    Yn = 0;
    const ExamType& exam = CurrentExam();
    for (int s = 1; s <= exam.SlotCount(); ++s) {
        TB = exam.TB(s);
        if (TB.B != 2) continue;
        CurSheet = 1;
        TableX = TB.Cols() / 2;
        TableY = TB.Rows();
        WritePairRoomBlock(s);
        Yn += BlockRows(TableY, lastCountRows_);
        Sheet().HPageBreaks().Add(Sheet().Range("A" + std::to_string(Yn + 1)));
    }
}

void TSeatingWorkbook::WriteSingleRooms()
{
    Yn = 0;
    const ExamType& exam = CurrentExam();
    for (int s = 1; s <= exam.SlotCount(); ++s) {
        TB = exam.TB(s);
        if (TB.B != 1) continue;
        CurSheet = 2;
        TableX = TB.Cols();
        TableY = TB.Rows();
        WriteSingleRoomBlock(s);
        Yn += BlockRows(TableY, lastCountRows_);
        Sheet().HPageBreaks().Add(Sheet().Range("A" + std::to_string(Yn + 1)));
    }
}

void TSeatingWorkbook::WriteNoticeGroup(int g)
{
    const TClassLessonGroup& group = GroupTable.at(static_cast<std::size_t>(g - 1));
    const ExamType& exam = CurrentExam();
    const int c = group.Count;
    const int last = Yn + 6 + c;
    WriteRoomSheetHeader(Yn, 0);
    Sheet().Cells(Yn + 4, 1).SetValue("Sınıf :" + QueryObj.ClssName(group.Clss));
    Sheet().Cells(Yn + 5, 1).SetValue("Ders :" + QueryObj.LessonName(group.Lesson));
    // Class and lesson run on over the empty B and C, up to the date in D; a name
    // too long for that is written in smaller letters that still end before D.
    for (int row : {Yn + 4, Yn + 5}) {
        const int size = FontSizeToFit(Sheet().Cells(row, 1).Value(), NoticeNameWidthPixels);
        if (size > 0) Sheet().Cells(row, 1).Font().SetSize(size);
    }
    Sheet().Range(Area(1, Yn + 4, 5, Yn + 5)).SetVerticalAlignment(xlCenter);
    Sheet().Cells(Yn + 4, 4).SetValue("Sınav Tarihi :" + SheetDateText(exam.ExDate));
    Sheet().Cells(Yn + 5, 4).SetValue("Sınav Saati :" + exam.ExHour.Get());
    Sheet().Rows(Yn + 4).SetRowHeight(20);
    Sheet().Rows(Yn + 5).SetRowHeight(20);
    const char* headings[5] = {"Sıra No", "Öğrenci No", "Adı Soyadı", "Sınav Yeri", "Yer Sıra No"};
    for (int k = 0; k < 5; ++k) Sheet().Cells(Yn + 6, k + 1).SetValue(headings[k]);
    Sheet().Range(Area(1, Yn + 6, 5, last)).Borders().SetLineStyle(xlContinuous);
    Sheet().Range(Area(1, Yn + 6, 2, last)).SetHorizontalAlignment(xlCenter);
    Sheet().Range(Area(4, Yn + 6, 5, last)).SetHorizontalAlignment(xlCenter);
    Sheet().Range(Area(1, Yn + 6, 5, last)).SetVerticalAlignment(xlCenter);
    // Number, name and room may be longer than their columns: shown smaller, never cut.
    if (c > 0) Sheet().Range(Area(2, Yn + 7, 4, last)).SetShrinkToFit(true);
    for (int k = 1; k <= c; ++k) {
        const int row = Yn + 6 + k;
        const int e = group.St.at(static_cast<std::size_t>(k - 1));
        const StudentType* st = EntryStudent(exam, e);
        ++ExportCounter;
        Sheet().Cells(row, 1).SetValue(k);
        Sheet().Cells(row, 2).SetValue(st != nullptr ? st->Id.Get() : std::string());
        Sheet().Cells(row, 3).SetValue(st != nullptr ? st->Name.Get() : std::string());
        // An entry without a seat has no room and no seat number to show.
        const int slot = SeatedSlot(exam, e);
        if (slot > 0) {
            Sheet().Cells(row, 4).SetValue(QueryObj.RoomName(exam.RN(slot)));
            Sheet().Cells(row, 5).SetValue(IntToStrBlank(SeatNumber(slot, exam.KY(e), exam.KX(e))));
        }
    }
    for (int k = 2; k <= 4; ++k) Sheet().Range(Area(4, last + k, 5, last + k)).SetMergeCells(true);
}

void TSeatingWorkbook::WriteNoticeBoard()
{
    Yn = 0;
    BuildClassLessonGroups();
    Sheet().Columns(1).SetColumnWidth(10);
    Sheet().Columns(2).SetColumnWidth(10);
    Sheet().Columns(3).SetColumnWidth(30);
    Sheet().Columns(4).SetColumnWidth(15);
    Sheet().Columns(5).SetColumnWidth(10);
    for (int g = 1; g <= GroupCount; ++g) {
        Tick();
        WriteNoticeGroup(g);
        Yn += GroupTable.at(static_cast<std::size_t>(g - 1)).Count + 10;
        Sheet().HPageBreaks().Add(Sheet().Range("A" + std::to_string(Yn + 1)));
    }
}

void TSeatingWorkbook::WriteStudentCounts()
{
    const ExamType& exam = CurrentExam();
    const int RX = exam.SlotCount();
    // Seated entries by (level, slot) and (class, slot); levels and classes with any entry.
    std::map<std::pair<int, int>, int> byLevel, byClss;
    std::map<int, int> firstLessonOfClss;
    std::map<int, bool> levelSeen, clssSeen;
    for (int i = 1; i <= exam.EntryCount(); ++i) {
        const StudentType* st = EntryStudent(exam, i);
        if (st == nullptr) continue;
        const int level = LevelOfClass(st->Clss);
        levelSeen[level] = true;
        clssSeen[st->Clss] = true;
        firstLessonOfClss.emplace(st->Clss, exam.LN(i));
        const int slot = SeatedSlot(exam, i);
        if (slot == 0) continue;
        ++byLevel[{level, slot}];
        ++byClss[{st->Clss, slot}];
    }
    LevelItems.clear();
    for (const LevelType& l : LevelList)
        if (levelSeen.count(l.No) != 0) LevelItems.push_back(l.No);
    ClssItems.clear();
    for (const ClssType& c : ClssList)
        if (clssSeen.count(c.No) != 0) ClssItems.push_back(c.No);
    auto count = [](const std::map<std::pair<int, int>, int>& m, int key, int slot) {
        const auto it = m.find({key, slot});
        return it == m.end() ? 0 : it->second;
    };

    const int nL = static_cast<int>(LevelItems.size());
    Sheet().Range(Area(1, 1, nL + 1, 1)).SetMergeCells(true);
    Sheet().Cells(1, 1).SetValue("ÖĞRENCİ SAYILARI");
    Sheet().Cells(1, 1).SetHorizontalAlignment(xlCenter);
    Sheet().Cells(1, 1).Font().SetSize(14);
    Sheet().Range(Area(1, 3, nL + 1, RX + 3)).Borders().SetLineStyle(xlContinuous);
    for (int k = 1; k <= nL; ++k) {
        const int level = LevelItems[static_cast<std::size_t>(k - 1)];
        Sheet().Columns(k).SetColumnWidth(10);
        Sheet().Cells(3, k + 1).SetValue(QueryObj.LevelName(level) + ".Sınıf");
        Sheet().Cells(3, k + 1).SetShrinkToFit(true);
        for (int r = 1; r <= RX; ++r) {
            Sheet().Cells(r + 3, 1).SetValue(QueryObj.RoomName(exam.RN(r)));
            Sheet().Cells(r + 3, 1).SetShrinkToFit(true);
            Sheet().Cells(r + 3, k + 1).SetValue(IntToStrBlank(count(byLevel, level, r)));
        }
    }

    const int nC = static_cast<int>(ClssItems.size());
    Sheet().Range(Area(1, RX + 6, nC + 1, 2 * RX + 6)).Borders().SetLineStyle(xlContinuous);
    for (int k = 1; k <= nC; ++k) {
        const int clss = ClssItems[static_cast<std::size_t>(k - 1)];
        const ClssType* rec = ClssList.ByNo(clss);
        const LessonType* lesson = LessonList.ByNo(firstLessonOfClss[clss]);
        Sheet().Columns(k).SetColumnWidth(10);
        Sheet()
            .Cells(RX + 6, k + 1)
            .SetValue((rec != nullptr ? rec->Clss.Get() : std::string()) + "\n" +
                      (lesson != nullptr ? lesson->SLesson.Get() : std::string()));
        for (int r = 1; r <= RX; ++r) {
            Sheet().Cells(RX + 6 + r, 1).SetValue(QueryObj.RoomName(exam.RN(r)));
            Sheet().Cells(RX + 6 + r, 1).SetShrinkToFit(true);
            Sheet().Cells(RX + 6 + r, k + 1).SetValue(IntToStrBlank(count(byClss, clss, r)));
        }
    }
}

void TSeatingWorkbook::Export(const std::string& path)
{
    OpenExcelWorkbook();
    ExcelApp->SetChildRunner(Runner);
    try {
        // Each sheet gets its margins once it is written.
        WriteSingleRooms();
        ExcelApp->WorkSheets(2).PageSetup().SetLeftMargin(20);
        ExcelApp->WorkSheets(2).PageSetup().SetRightMargin(20);
        WritePairRooms();
        ExcelApp->WorkSheets(1).PageSetup().SetBottomMargin(10);
        ExcelApp->WorkSheets(1).PageSetup().SetLeftMargin(20);
        ExcelApp->WorkSheets(1).PageSetup().SetRightMargin(20);
        CurSheet = 3;
        WriteNoticeBoard();
        ExcelApp->WorkSheets(3).PageSetup().SetLeftMargin(20);
        ExcelApp->WorkSheets(3).PageSetup().SetRightMargin(20);
        CurSheet = 4;
        WriteStudentCounts();
        ExcelApp->WorkSheets(4).PageSetup().SetLeftMargin(20);
        ExcelApp->WorkSheets(4).PageSetup().SetRightMargin(20);
        ExcelApp->ActiveWorkBook().SaveAs(path);
    } catch (...) {
        CloseExcel();
        throw;
    }
    CloseExcel();
}
