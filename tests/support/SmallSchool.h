#pragma once
// A small data set written straight into the global lists, so tests of the
// seat map and the cascades start from one known state.
//
//   levels   1 "9"           2 "10"
//   classes  1 "9-A" (L1)    2 "9-B" (L1)    3 "10-A" (L2)
//   students 1,2 in class 1; 3,4 in class 2; 5,6 in class 3
//   lessons  1 "MATEMATİK"   2 "FİZİK"       3 "KİMYA"
//   teachers 1..4
//   assignments (No: student, lesson)
//     1:1,1  2:2,1  3:3,1  4:4,1  5:5,1  6:6,1      every student takes lesson 1
//     7:1,2  8:2,2  9:3,2  10:4,2                   classes 1 and 2 take lesson 2
//     11:5,3 12:6,3 13:1,3                          class 3 and student 1 take lesson 3
//   rooms    1 "A101" 2x2    2 "A102" 3 cols x 2 rows    3 "A103" 2x2, every seat usable
//
//   exam 1 (lesson 1, all six students), slots: room 1 (T 1,2), room 2 (T 3,4), room 3 (T 2,1)
//     entry 1 st1 -> slot 1 r1 c1     entry 2 st2 -> slot 2 r1 c1    entry 3 st3 -> slot 3 r1 c1
//     entry 4 st4 -> slot 1 r1 c2     entry 5 st5 -> slot 2 r2 c2    entry 6 st6 unplaced
//     commission: teacher 1 lesson 1
//   exam 2, slots: room 2 (T 4,3), room 3 (T 1,2)
//     entry 1 st1 L2 -> slot 1 r1 c1  entry 2 st2 L2 -> slot 2 r1 c1 entry 3 st3 L2 unplaced
//     entry 4 st5 L3 -> slot 2 r2 c1  entry 5 st6 L3 -> slot 1 r1 c2
//     commission: teacher 1 lesson 2, teacher 2 lesson 3

#include <map>
#include <ostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "DataTypes.h"

namespace small_school {

inline void Finish()
{
    LevelList.Reindex();
    LevelList.RenumberRecNo();
    ClssList.Reindex();
    ClssList.RenumberRecNo();
    StudentList.Reindex();
    StudentList.RenumberRecNo();
    LessonList.Reindex();
    LessonList.RenumberRecNo();
    TeacherList.Reindex();
    TeacherList.RenumberRecNo();
    RoomList.Reindex();
    RoomList.RenumberRecNo();
    CommonList.Reindex();
    CommonList.RenumberRecNo();
    ExamList.Reindex();
    ExamList.RenumberRecNo();
    int next = 1;
    for (const CommonType& c : CommonList) next = c.No >= next ? c.No + 1 : next;
    CommonNextNo = next;
}

inline void AddLevel(int no, const std::string& name)
{
    LevelType r{};
    r.No = no;
    r.MaxNo = no;
    r.Color = 1;
    r.Level.Set(name);
    LevelList.Append(r);
}

inline void AddClss(int no, int level, const std::string& name)
{
    ClssType r{};
    r.No = no;
    r.MaxNo = no;
    r.level = level;
    r.Clss.Set(name);
    ClssList.Append(r);
}

inline void AddStudent(int no, int clss, const std::string& name)
{
    StudentType r{};
    r.No = no;
    r.MaxNo = no;
    r.Clss = clss;
    r.Id.Set(std::to_string(100 + no));
    r.Name.Set(name);
    r.Sex.Set("E");
    StudentList.Append(r);
}

inline void AddLesson(int no, const std::string& name)
{
    LessonType r{};
    r.No = no;
    r.MaxNo = no;
    r.Lesson.Set(name);
    LessonList.Append(r);
}

inline void AddTeacher(int no, const std::string& name)
{
    TeacherType r{};
    r.No = no;
    r.MaxNo = no;
    r.Name.Set(name);
    TeacherList.Append(r);
}

inline TableType MakeTable(int cols, int rows)
{
    TableType t{};
    t.X = cols;
    t.Y = rows;
    t.B = 1;
    t.D = 1;
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c) t.SetUsable(r, c, true);
    return t;
}

inline void AddRoom(int no, const std::string& name, int cols, int rows)
{
    RoomType r{};
    r.No = no;
    r.MaxNo = no;
    r.Room.Set(name);
    r.TB = MakeTable(cols, rows);
    r.Cp = cols * rows;
    RoomList.Append(r);
}

inline void AddCommon(int no, int st, int le)
{
    CommonType r{};
    r.No = no;
    r.MaxNo = no;
    r.st = st;
    r.le = le;
    CommonList.Append(r);
}

// A new exam record (zeroed) appended to the list; returns the stored record.
inline ExamType& AddExam(int no, const std::string& text)
{
    auto e = std::make_unique<ExamType>();
    e->No = no;
    e->MaxNo = no;
    e->Id = no;
    e->ExImp.Set(text);
    ExamList.Append(*e);
    ExamList.Reindex();
    return *ExamList.ByNo(no);
}

inline int AddEntry(ExamType& e, int st, int le)
{
    ++e.SX;
    e.SN(e.SX) = st;
    e.LN(e.SX) = le;
    e.KX(e.SX) = 0;
    e.KY(e.SX) = 0;
    e.KR(e.SX) = 0;
    e.SetPT(e.SX, false);
    return e.SX;
}

// A slot with a copy of the room's table (no occupants) and its invigilators.
inline int AddSlot(ExamType& e, int room, int t1, int t2)
{
    ++e.RX;
    e.RN(e.RX) = room;
    e.T1(e.RX) = t1;
    e.T2(e.RX) = t2;
    const RoomType* r = RoomList.ByNo(room);
    e.TB(e.RX) = r != nullptr ? r->TB : TableType{};
    return e.RX;
}

// Seats entry i written directly into the record, both ways.
inline void Seat(ExamType& e, int i, int slot, int row, int col)
{
    e.TB(slot).SetSeat(row, col, i);
    e.KR(i) = slot;
    e.KY(i) = row;
    e.KX(i) = col;
    e.SetPT(i, true);
}

// The exam with that number; a test that asks for a missing one fails loudly.
inline ExamType& Exam(int no)
{
    ExamType* e = ExamList.ByNo(no);
    if (e == nullptr) throw std::runtime_error("exam missing");
    return *e;
}

inline void AddMember(ExamType& e, int teacher, int lesson)
{
    ++e.CX;
    e.CN(e.CX) = teacher;
    e.CL(e.CX) = lesson;
}

} // namespace small_school

// Replaces every global list with the small school.
inline void BuildSmallSchool()
{
    using namespace small_school;
    ClearDataLists();
    ProgList.Clear();

    AddLevel(1, "9");
    AddLevel(2, "10");
    AddClss(1, 1, "9-A");
    AddClss(2, 1, "9-B");
    AddClss(3, 2, "10-A");
    AddStudent(1, 1, "ALİ ARSLAN");
    AddStudent(2, 1, "AYŞE BULUT");
    AddStudent(3, 2, "CEM ÇELİK");
    AddStudent(4, 2, "DENİZ DOĞAN");
    AddStudent(5, 3, "EMRE ERDEM");
    AddStudent(6, 3, "FATMA GÜNEŞ");
    AddLesson(1, "MATEMATİK");
    AddLesson(2, "FİZİK");
    AddLesson(3, "KİMYA");
    AddTeacher(1, "HASAN KAYA");
    AddTeacher(2, "İPEK ŞAHİN");
    AddTeacher(3, "KEMAL ÖZ");
    AddTeacher(4, "LEYLA UÇAR");
    AddRoom(1, "A101", 2, 2);
    AddRoom(2, "A102", 3, 2);
    AddRoom(3, "A103", 2, 2);
    const int commons[][2] = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {1, 2},
                              {2, 2}, {3, 2}, {4, 2}, {5, 3}, {6, 3}, {1, 3}};
    int no = 0;
    for (const auto& c : commons) AddCommon(++no, c[0], c[1]);
    Finish(); // rooms must be indexed before the slots copy their tables

    ExamType& e1 = AddExam(1, "1. YAZILI MATEMATİK");
    for (int st = 1; st <= 6; ++st) AddEntry(e1, st, 1);
    AddSlot(e1, 1, 1, 2);
    AddSlot(e1, 2, 3, 4);
    AddSlot(e1, 3, 2, 1);
    Seat(e1, 1, 1, 1, 1);
    Seat(e1, 2, 2, 1, 1);
    Seat(e1, 3, 3, 1, 1);
    Seat(e1, 4, 1, 1, 2);
    Seat(e1, 5, 2, 2, 2);
    AddMember(e1, 1, 1);

    ExamType& e2 = AddExam(2, "1. YAZILI FİZİK KİMYA");
    AddEntry(e2, 1, 2);
    AddEntry(e2, 2, 2);
    AddEntry(e2, 3, 2);
    AddEntry(e2, 5, 3);
    AddEntry(e2, 6, 3);
    AddSlot(e2, 2, 4, 3);
    AddSlot(e2, 3, 1, 2);
    Seat(e2, 1, 1, 1, 1);
    Seat(e2, 2, 2, 1, 1);
    Seat(e2, 4, 2, 2, 1);
    Seat(e2, 5, 1, 1, 2);
    AddMember(e2, 1, 2);
    AddMember(e2, 2, 3);

    Finish();
}

// ---- Views of the data for comparing whole states ----------------------------

namespace small_school {

// An entry as seen from outside: who writes what, and in which room (by room No) and seat.
struct EntryView {
    int sn, ln;
    bool placed;
    int room, row, col;
    bool operator==(const EntryView&) const = default;
};

inline std::vector<EntryView> Entries(const ExamType& e)
{
    std::vector<EntryView> v;
    for (int i = 1; i <= e.EntryCount(); ++i) {
        const int room = e.PT(i) && e.KR(i) >= 1 && e.KR(i) <= e.SlotCount() ? e.RN(e.KR(i)) : 0;
        v.push_back({e.SN(i), e.LN(i), e.PT(i), room, e.KY(i), e.KX(i)});
    }
    return v;
}

// Entry view of the student's entries with their seats dropped.
inline void Unplace(std::vector<EntryView>& v, int student)
{
    for (auto& x : v)
        if (x.sn == student) x = {x.sn, x.ln, false, 0, 0, 0};
}

inline void DropStudent(std::vector<EntryView>& v, int student)
{
    std::erase_if(v, [&](const EntryView& x) { return x.sn == student; });
}

struct SlotView {
    int rn, t1, t2, x, y;
    bool operator==(const SlotView&) const = default;
};

inline std::vector<SlotView> Slots(const ExamType& e)
{
    std::vector<SlotView> v;
    for (int s = 1; s <= e.SlotCount(); ++s) v.push_back({e.RN(s), e.T1(s), e.T2(s), e.TB(s).X, e.TB(s).Y});
    return v;
}

struct MemberView {
    int cn, cl;
    bool operator==(const MemberView&) const = default;
};

template <class T>
std::vector<int> Nos(const RecordList<T>& list)
{
    std::vector<int> v;
    for (const T& r : list) v.push_back(r.No);
    return v;
}

inline void DropNo(std::vector<int>& v, int no) { std::erase(v, no); }

// Every list's record numbers and every exam's member lists.
struct Snapshot {
    std::vector<int> levels, classes, students, lessons, teachers, rooms, commons, exams;
    std::map<int, std::vector<EntryView>> entries;
    std::map<int, std::vector<SlotView>> roomSlots;
    std::map<int, std::vector<MemberView>> members;
    bool operator==(const Snapshot&) const = default;
};

inline void PrintTo(const EntryView& x, std::ostream* os)
{
    *os << "{st " << x.sn << " L" << x.ln;
    if (x.placed)
        *os << " room " << x.room << " r" << x.row << " c" << x.col;
    else
        *os << " unplaced";
    if (!x.placed && (x.room || x.row || x.col)) *os << " (" << x.room << "," << x.row << "," << x.col << ")";
    *os << "}";
}
inline void PrintTo(const SlotView& x, std::ostream* os)
{
    *os << "{room " << x.rn << " T " << x.t1 << "," << x.t2 << " " << x.x << "x" << x.y << "}";
}
inline void PrintTo(const MemberView& x, std::ostream* os) { *os << "{T" << x.cn << " L" << x.cl << "}"; }
inline void PrintTo(const Snapshot& s, std::ostream* os)
{
    auto list = [os](const char* name, const std::vector<int>& v) {
        *os << name << ":";
        for (int n : v) *os << " " << n;
        *os << "\n";
    };
    *os << "\n";
    list("levels", s.levels);
    list("classes", s.classes);
    list("students", s.students);
    list("lessons", s.lessons);
    list("teachers", s.teachers);
    list("rooms", s.rooms);
    list("commons", s.commons);
    list("exams", s.exams);
    for (const auto& [no, v] : s.entries) {
        *os << "exam " << no << " entries:";
        for (const auto& x : v) {
            *os << " ";
            PrintTo(x, os);
        }
        *os << "\n  slots:";
        if (auto it = s.roomSlots.find(no); it != s.roomSlots.end())
            for (const auto& x : it->second) {
                *os << " ";
                PrintTo(x, os);
            }
        *os << "\n  members:";
        if (auto it = s.members.find(no); it != s.members.end())
            for (const auto& x : it->second) {
                *os << " ";
                PrintTo(x, os);
            }
        *os << "\n";
    }
}

inline Snapshot Take()
{
    Snapshot s;
    s.levels = Nos(LevelList);
    s.classes = Nos(ClssList);
    s.students = Nos(StudentList);
    s.lessons = Nos(LessonList);
    s.teachers = Nos(TeacherList);
    s.rooms = Nos(RoomList);
    s.commons = Nos(CommonList);
    s.exams = Nos(ExamList);
    for (const ExamType& e : ExamList) {
        s.entries[e.No] = Entries(e);
        s.roomSlots[e.No] = Slots(e);
        for (int m = 1; m <= e.MemberCount(); ++m) s.members[e.No].push_back({e.CN(m), e.CL(m)});
    }
    return s;
}

} // namespace small_school

// The small school in the lists, keeping the loaded data-set list.
inline void BuildSmallSchoolKeepingDataSets()
{
    std::vector<ProgType> progs;
    for (const ProgType& p : ProgList) progs.push_back(p);
    BuildSmallSchool();
    for (const ProgType& p : progs) ProgList.Append(p);
    ProgList.Reindex();
}
