#pragma once
// State shared by the seating workbook, the exam papers and the four-workbook
// import: the workbook application of the current export, the exam being
// exported, the sheet being written, the size of the room being written, the
// sequence number of every seat of the exam's rooms, and the exam's entries
// grouped by class and lesson. User-interface thread only.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "DataTypes.h"
#include "ExcelApplication.h"

// The application of the current export, between OpenExcelWorkbook and CloseExcel.
extern std::unique_ptr<TExcelApplication> ExcelApp;
// No of the exam that is numbered and exported.
extern int CurExamNo;
// Sheet (1..4) that the writers address.
extern int CurSheet;
// Columns (desk columns in pair seating) and rows of the room being numbered or written.
extern int TableX;
extern int TableY;

// Sequence number of each seat of each room slot of CurExamNo, [slot-1][row-1][col-1]; 0 = no number.
// Room for every slot an exam can hold.
using TSeatNoTable = std::array<std::array<std::array<int, MaxTableSize>, MaxTableSize>, MaxRoomSlots>;
extern TSeatNoTable SeatNoTable;
// The number of a seat; 0 for a slot, row or column outside the table.
int SeatNumber(int slot, int row, int col);

// The exam's entries of one class and lesson: entry indexes in ascending order.
struct TClassLessonGroup {
    int Clss = 0;
    int Lesson = 0;
    int Count = 0;
    std::vector<int> St;
};
extern std::vector<TClassLessonGroup> GroupTable; // GroupTable[g-1] is group g
extern int GroupCount;
// Students written by the current seating workbook export (seat cells and notice-board rows).
extern int ExportCounter;

// A new application with a new workbook of four named sheets in ExcelApp.
void OpenExcelWorkbook();
// No prompts, then Quit; nothing happens when no application was opened.
void CloseExcel();

// "A".."Z" for 1..26, "AA".."AZ" for 27..52, "BA".."BZ" for 53..78; empty for any other n.
std::string ExcelColumnLetters(int n);
// The name of column n (1 "A", 27 "AA", 703 "AAA" ... 16384 "XFD"); empty outside 1..16384.
std::string ExcelColumnName(int n);

// Fills SeatNoTable for every room slot of the exam CurExamNo.
void NumberRoomSeats();
// Fills GroupTable and GroupCount from the exam CurExamNo: groups in the order of the
// class list, then the lesson list; an entry whose student is in no listed class is in no group.
void BuildClassLessonGroups();

// The exam CurExamNo; throws EExcelError when there is none.
const ExamType& CurrentExam();
