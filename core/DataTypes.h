#pragma once
// The data model: the fixed-size records that are at the same time the layout
// of the data files, byte for byte, and the global lists that hold them.
//
// Arrays in the records are 1-based in the program's terms; the helpers below
// take those 1-based indexes and check them, so a number read from a file never
// reaches outside an array.

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "RecordList.h"
#include "ShortString.h"

using Int32 = std::int32_t;
using TDate = double; // days since 30 December 1899, the fraction is the time of day

constexpr int MaxRecordNo = 50000; // index range of every list
constexpr int MaxLevelNo = 5000;
constexpr int MaxExamNo = 5000;
constexpr int MaxEntries = 5000;   // entries of one exam
constexpr int MaxRoomSlots = 100;  // room slots of one exam
constexpr int MaxCommission = 100; // commission members of one exam
constexpr int MaxTableSize = 20;   // rows and columns of a seat table
constexpr int MaxPapers = 12;

struct ProgType {
    Int32 No;
    Int32 RecNo;
    ShortString<100> Name;
    std::uint8_t Pad1[3];
    Int32 Current;
    std::uint8_t Reserved[44];
    ShortString<12> Kurum_Kodu;
    std::uint8_t Pad2[3];
};

struct LessonType {
    Int32 No;
    Int32 RecNo;
    Int32 MaxNo;
    ShortString<20> Id;
    ShortString<60> Lesson;
    ShortString<12> SLesson;
    std::uint8_t Pad1[1];
};

struct LevelType {
    Int32 No;
    Int32 RecNo;
    Int32 MaxNo;
    ShortString<20> Id;
    ShortString<60> Level;
    ShortString<13> SLevel;
    Int32 Color;
};

struct ClssType {
    Int32 No;
    Int32 RecNo;
    Int32 MaxNo;
    Int32 level;
    ShortString<20> Id;
    ShortString<60> Clss;
    ShortString<250> filepathstr;
    std::uint8_t Pad1[3];
};

struct StudentType {
    Int32 No;
    Int32 RecNo;
    Int32 MaxNo;
    ShortString<20> Id;
    ShortString<60> Name;
    std::uint8_t Pad1[2];
    Int32 Clss;
    ShortString<1> Sex;
    std::uint8_t Boo;
    ShortString<250> photo;
    std::uint8_t Pad2[2];
};

struct TeacherType {
    Int32 No;
    Int32 RecNo;
    Int32 MaxNo;
    Int32 hvx;
    ShortString<20> Id;
    ShortString<60> Name;
    ShortString<12> SName;
    ShortString<20> Branch;
};

// A seat table of up to 20 rows by 20 columns. Row r, column c are 1-based.
struct TableType {
    Int32 X; // columns
    Int32 Y; // rows
    Int32 B; // 1 single seats, 2 pairs
    Int32 D;
    Int32 PUT;
    std::uint8_t MV[MaxTableSize][MaxTableSize]; // [row-1][col-1], not 0 = usable
    Int32 ST[MaxTableSize][MaxTableSize];        // [row-1][col-1], occupant entry index, 0 = empty

    static bool InRange(int row, int col) { return row >= 1 && row <= MaxTableSize && col >= 1 && col <= MaxTableSize; }
    // Inside the room's own rows and columns (and inside the arrays).
    bool InRoom(int row, int col) const { return InRange(row, col) && row <= Y && col <= X; }
    bool Usable(int row, int col) const { return InRange(row, col) && MV[row - 1][col - 1] != 0; }
    void SetUsable(int row, int col, bool on)
    {
        CheckCell(row, col);
        MV[row - 1][col - 1] = on ? 1 : 0;
    }
    Int32 Seat(int row, int col) const { return InRange(row, col) ? ST[row - 1][col - 1] : 0; }
    void SetSeat(int row, int col, Int32 entry)
    {
        CheckCell(row, col);
        ST[row - 1][col - 1] = entry;
    }
    // Columns and rows clamped to the table's array, for values read from files.
    int Cols() const { return X < 0 ? 0 : (X > MaxTableSize ? MaxTableSize : X); }
    int Rows() const { return Y < 0 ? 0 : (Y > MaxTableSize ? MaxTableSize : Y); }

private:
    static void CheckCell(int row, int col)
    {
        if (!InRange(row, col)) throw std::out_of_range("seat outside the table");
    }
};

struct RoomType {
    Int32 No;
    Int32 RecNo;
    Int32 MaxNo;
    ShortString<20> Id;
    ShortString<60> Room;
    ShortString<12> SRoom;
    std::uint8_t Pad1[1];
    Int32 Cp;
    ShortString<10> Build;
    ShortString<5> nci;
    std::uint8_t Pad2[3];
    TableType TB;
};

struct CommonType {
    Int32 No;
    Int32 RecNo;
    Int32 MaxNo;
    Int32 st;
    Int32 le;
};

// One written exam. Entry i (1..SX) and room slot r (1..RX) are 1-based; use the
// accessors, which check the index, rather than the raw arrays.
struct ExamType {
    Int32 No;
    Int32 RecNo;
    Int32 MaxNo;
    std::uint8_t Pad1[4];
    TDate ExDate;
    ShortString<15> ExHour;
    ShortString<100> ExImp;
    ShortString<2> Dure;
    ShortString<250> paper[MaxPapers];
    Int32 Id;
    Int32 SX;
    Int32 SN_[MaxEntries];
    Int32 LN_[MaxEntries];
    Int32 KX_[MaxEntries];
    Int32 KY_[MaxEntries];
    Int32 KR_[MaxEntries];
    std::uint8_t PT_[MaxEntries];
    Int32 RX;
    Int32 RN_[MaxRoomSlots];
    Int32 TX;
    Int32 T1_[MaxRoomSlots];
    Int32 T2_[MaxRoomSlots];
    TableType TB_[MaxRoomSlots];
    Int32 CX;
    Int32 CN_[MaxCommission];
    Int32 CL_[MaxCommission];
    Int32 CC_[MaxCommission];

    static int Entry(int i) { return Checked(i, MaxEntries, "entry"); }
    static int Slot(int r) { return Checked(r, MaxRoomSlots, "room slot"); }
    static int Member(int m) { return Checked(m, MaxCommission, "commission member"); }

    Int32& SN(int i) { return SN_[Entry(i)]; }
    Int32& LN(int i) { return LN_[Entry(i)]; }
    Int32& KX(int i) { return KX_[Entry(i)]; }
    Int32& KY(int i) { return KY_[Entry(i)]; }
    Int32& KR(int i) { return KR_[Entry(i)]; }
    Int32 SN(int i) const { return SN_[Entry(i)]; }
    Int32 LN(int i) const { return LN_[Entry(i)]; }
    Int32 KX(int i) const { return KX_[Entry(i)]; }
    Int32 KY(int i) const { return KY_[Entry(i)]; }
    Int32 KR(int i) const { return KR_[Entry(i)]; }
    bool PT(int i) const { return PT_[Entry(i)] != 0; }
    void SetPT(int i, bool on) { PT_[Entry(i)] = on ? 1 : 0; }

    Int32& RN(int r) { return RN_[Slot(r)]; }
    Int32& T1(int r) { return T1_[Slot(r)]; }
    Int32& T2(int r) { return T2_[Slot(r)]; }
    TableType& TB(int r) { return TB_[Slot(r)]; }
    Int32 RN(int r) const { return RN_[Slot(r)]; }
    Int32 T1(int r) const { return T1_[Slot(r)]; }
    Int32 T2(int r) const { return T2_[Slot(r)]; }
    const TableType& TB(int r) const { return TB_[Slot(r)]; }

    Int32& CN(int m) { return CN_[Member(m)]; }
    Int32& CL(int m) { return CL_[Member(m)]; }
    Int32& CC(int m) { return CC_[Member(m)]; }
    Int32 CN(int m) const { return CN_[Member(m)]; }
    Int32 CL(int m) const { return CL_[Member(m)]; }

    ShortString<250>& Paper(int k) { return paper[Checked(k, MaxPapers, "paper")]; }
    const ShortString<250>& Paper(int k) const { return paper[Checked(k, MaxPapers, "paper")]; }

    // Counts read from a file, clamped to the arrays.
    int EntryCount() const { return SX < 0 ? 0 : (SX > MaxEntries ? MaxEntries : SX); }
    int SlotCount() const { return RX < 0 ? 0 : (RX > MaxRoomSlots ? MaxRoomSlots : RX); }
    int MemberCount() const { return CX < 0 ? 0 : (CX > MaxCommission ? MaxCommission : CX); }

private:
    static int Checked(int i, int max, const char* what)
    {
        if (i < 1 || i > max) throw std::out_of_range(std::string(what) + " index out of range");
        return i - 1;
    }
};

// Layout of the data files: every size and offset is binding.
#define PELORIN_AT(T, f, off) static_assert(offsetof(T, f) == (off), #T "." #f)
static_assert(sizeof(ProgType) == 176);
PELORIN_AT(ProgType, Name, 8);
PELORIN_AT(ProgType, Current, 112);
PELORIN_AT(ProgType, Reserved, 116);
PELORIN_AT(ProgType, Kurum_Kodu, 160);
static_assert(sizeof(LessonType) == 108);
PELORIN_AT(LessonType, MaxNo, 8);
PELORIN_AT(LessonType, Id, 12);
PELORIN_AT(LessonType, Lesson, 33);
PELORIN_AT(LessonType, SLesson, 94);
static_assert(sizeof(LevelType) == 112);
PELORIN_AT(LevelType, Id, 12);
PELORIN_AT(LevelType, Level, 33);
PELORIN_AT(LevelType, SLevel, 94);
PELORIN_AT(LevelType, Color, 108);
static_assert(sizeof(ClssType) == 352);
PELORIN_AT(ClssType, level, 12);
PELORIN_AT(ClssType, Id, 16);
PELORIN_AT(ClssType, Clss, 37);
PELORIN_AT(ClssType, filepathstr, 98);
static_assert(sizeof(StudentType) == 356);
PELORIN_AT(StudentType, Id, 12);
PELORIN_AT(StudentType, Name, 33);
PELORIN_AT(StudentType, Clss, 96);
PELORIN_AT(StudentType, Sex, 100);
PELORIN_AT(StudentType, Boo, 102);
PELORIN_AT(StudentType, photo, 103);
static_assert(sizeof(TeacherType) == 132);
PELORIN_AT(TeacherType, hvx, 12);
PELORIN_AT(TeacherType, Id, 16);
PELORIN_AT(TeacherType, Name, 37);
PELORIN_AT(TeacherType, SName, 98);
PELORIN_AT(TeacherType, Branch, 111);
static_assert(sizeof(TableType) == 2020);
PELORIN_AT(TableType, B, 8);
PELORIN_AT(TableType, PUT, 16);
PELORIN_AT(TableType, MV, 20);
PELORIN_AT(TableType, ST, 420);
static_assert(sizeof(RoomType) == 2152);
PELORIN_AT(RoomType, Id, 12);
PELORIN_AT(RoomType, Room, 33);
PELORIN_AT(RoomType, SRoom, 94);
PELORIN_AT(RoomType, Cp, 108);
PELORIN_AT(RoomType, Build, 112);
PELORIN_AT(RoomType, nci, 123);
PELORIN_AT(RoomType, TB, 132);
static_assert(sizeof(CommonType) == 20);
PELORIN_AT(CommonType, st, 12);
PELORIN_AT(CommonType, le, 16);
static_assert(sizeof(ExamType) == 312576);
PELORIN_AT(ExamType, ExDate, 16);
PELORIN_AT(ExamType, ExHour, 24);
PELORIN_AT(ExamType, ExImp, 40);
PELORIN_AT(ExamType, Dure, 141);
PELORIN_AT(ExamType, paper, 144);
PELORIN_AT(ExamType, Id, 3156);
PELORIN_AT(ExamType, SX, 3160);
PELORIN_AT(ExamType, SN_, 3164);
PELORIN_AT(ExamType, LN_, 23164);
PELORIN_AT(ExamType, KX_, 43164);
PELORIN_AT(ExamType, KY_, 63164);
PELORIN_AT(ExamType, KR_, 83164);
PELORIN_AT(ExamType, PT_, 103164);
PELORIN_AT(ExamType, RX, 108164);
PELORIN_AT(ExamType, RN_, 108168);
PELORIN_AT(ExamType, TX, 108568);
PELORIN_AT(ExamType, T1_, 108572);
PELORIN_AT(ExamType, T2_, 108972);
PELORIN_AT(ExamType, TB_, 109372);
PELORIN_AT(ExamType, CX, 311372);
PELORIN_AT(ExamType, CN_, 311376);
PELORIN_AT(ExamType, CL_, 311776);
PELORIN_AT(ExamType, CC_, 312176);
#undef PELORIN_AT

// Headings of one grid, indexed by column kind.
using gr_hd_Type = std::array<std::string, 16>;

// ---- Global data -----------------------------------------------------------

extern std::string BasePath;      // base folder, ends with '/'
extern std::string DataPath;      // folder of the current data set, ends with '/'
extern std::string CorvantisPath; // folder of the timetable product's files
extern int CurrentProgNo;
extern int CommonNextNo;

extern RecordList<ProgType> ProgList;
extern RecordList<LessonType> LessonList;
extern RecordList<ClssType> ClssList;
extern RecordList<LevelType> LevelList;
extern RecordList<TeacherType> TeacherList;
extern RecordList<StudentType> StudentList;
extern RecordList<RoomType> RoomList;
extern RecordList<ExamType> ExamList;
extern RecordList<CommonType> CommonList;

extern gr_hd_Type ProgHd, LessonHd, ClssHd, LevelHd, StudentHd, TeacherHd, RoomHd, ExamHd, CommonHd, SpareHd;

// Assigns the grid heading texts; run at the start of every load of all data.
void FillGridHeadings();

// Empties every list of the current data set (not the data-set list).
void ClearDataLists();

// Dates as day counts since 30 December 1899.
TDate EncodeDate(int year, int month, int day);
void DecodeDate(TDate date, int& year, int& month, int& day);
TDate EncodeTime(int hour, int minute, int second, int msec = 0);
