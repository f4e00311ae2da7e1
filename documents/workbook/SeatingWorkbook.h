#pragma once
// The seating workbook of the exam CurExamNo: sheet 1 the pair-seating rooms,
// sheet 2 the single-seating rooms (one block per room: header, seats as laid
// out in the room with their numbers, a cell per seat with the occupant and
// "İMZA", counts per level and lesson, remarks and the invigilator), sheet 3
// the notice board (one block per class and lesson), sheet 4 the student counts.
// Written on ExcelApp with the seat numbers of NumberRoomSeats (ExamExcel.h).

#include <functional>
#include <string>
#include <vector>

#include "DataTypes.h"

class TChildRunner;

class TSeatingWorkbook {
public:
    // Students of one level writing one lesson in the room being written.
    struct TRoomCount {
        int Count = 0;
        int Level = 0;
        int Lesson = 0;
    };

    TableType TB{};     // the exam's table of the room slot being written
    int Yn = 0;         // base row of the block being written
    int RowHeight = 65; // height of a student row, points
    // Levels and classes that have entries in the exam, as listed on the count sheet.
    std::vector<int> LevelItems;
    std::vector<int> ClssItems;
    std::vector<TRoomCount> RoomClassLessonCounts;
    // Called after every seat or desk and before every notice-board group, so a
    // window can keep its progress moving.
    std::function<void()> ProcessMessages;
    // Waits for LibreOffice when the workbook is saved as ".xls"; nullptr: on this thread.
    TChildRunner* Runner = nullptr;

    // Writes the four sheets into a new workbook and saves it at path. When any
    // step fails, nothing is saved (an earlier file at path stays), the workbook
    // application is quit and the error propagates.
    void Export(const std::string& path);

    void WritePairRooms();
    void WriteSingleRooms();
    void WritePairRoomBlock(int slot);
    void WriteSingleRoomBlock(int slot);
    // The header rows below baseRow; slot 0 for the notice board's header.
    void WriteRoomSheetHeader(int baseRow, int slot);
    void WriteDeskCells(int row, int desk, int slot);
    void WriteSeatCell(int row, int col, int slot);
    void WriteStudentCell(int sheetCol, int sheetRow, int entry);
    void BuildRoomCounts(int slot);
    void WriteNoticeBoard();
    void WriteNoticeGroup(int group);
    void WriteStudentCounts();

    // Last column of the merged header lines of the current sheet.
    int HeaderLastCol() const;
    // Rows of a room block: 2·TableY + 20, more when the count table needs them.
    static int BlockRows(int tableY, int countRows);

private:
    void WriteBlockFooter(int slot, bool pairs);
    void Tick() const;
    int lastCountRows_ = 0;
};

// The date as the sheets show it, "dd.MM.yyyy".
std::string SheetDateText(TDate date);
