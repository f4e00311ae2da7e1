#include "GenObj.h"

#include <set>
#include <utility>
#include <vector>

#include "ClssObj.h"
#include "CommonObj.h"
#include "DelObj.h"
#include "ExamObj.h"
#include "LevelObj.h"
#include "ProgObj.h"
#include "SeatObj.h"
#include "StudentObj.h"
#include "TeacherObj.h"

TGenObj GenObj;

namespace {

int ClassOfStudent(int studentNo)
{
    const StudentType* s = StudentList.ByNo(studentNo);
    return s != nullptr ? s->Clss : 0;
}

} // namespace

void TGenObj::DelProg(int progNo) { TProgObj{}.Delete(progNo); }

void TGenObj::DelLevel(int levelNo)
{
    std::vector<int> classes;
    for (const ClssType& c : ClssList)
        if (c.level == levelNo) classes.push_back(c.No);
    for (int c : classes) DelClss(c);
    TLevelObj{}.Delete(levelNo);
}

void TGenObj::DelClss(int clssNo)
{
    std::vector<int> students;
    for (const StudentType& s : StudentList)
        if (s.Clss == clssNo) students.push_back(s.No);
    for (int s : students) DelStudent(s);
    TClssObj{}.Delete(clssNo);
}

void TGenObj::DelStudent(int studentNo)
{
    std::vector<int> commons;
    for (const CommonType& c : CommonList)
        if (c.st == studentNo) commons.push_back(c.No);
    for (int a : commons) DelCommon(a);
    TStudentObj{}.Delete(studentNo);
}

void TGenObj::DelCommon(int commonNo)
{
    RemoveCommonFromExams(commonNo);
    TCommonObj{}.Delete(commonNo);
}

void TGenObj::RemoveCommonFromExams(int commonNo)
{
    const CommonType* a = CommonList.ByNo(commonNo);
    if (a == nullptr) return;
    const int st = a->st;
    const int le = a->le;
    for (ExamType& e : ExamList) {
        // From the back, so the removals do not shift entries still to be tested.
        for (int i = e.EntryCount(); i >= 1; --i)
            if (e.SN(i) == st && e.LN(i) == le) SeatObj.RemoveExamEntry(e.No, i);
    }
}

void TGenObj::DelExam(int examNo)
{
    ExamType* e = ExamList.ByNo(examNo);
    if (e == nullptr) return;
    SeatObj.ClearExamStudents(examNo);
    e->RX = 0;
    TExamObj{}.Delete(examNo);
}

void TGenObj::DelTeacher(int teacherNo) { TTeacherObj{}.Delete(teacherNo); }

bool TGenObj::ExamLacksStudent(int examNo, int studentNo, int /*lessonNo*/) const
{
    const ExamType* e = ExamList.ByNo(examNo);
    if (e == nullptr) return false;
    for (int i = 1; i <= e->EntryCount(); ++i)
        if (e->SN(i) == studentNo) return false;
    return true;
}

bool TGenObj::AddStudentToExam(int examNo, int studentNo, int lessonNo)
{
    ExamType* e = ExamList.ByNo(examNo);
    if (e == nullptr || !ExamLacksStudent(examNo, studentNo, lessonNo)) return false;
    const int n = e->EntryCount();
    if (n >= MaxEntries) return false;
    const int i = n + 1;
    e->SX = i;
    e->SN(i) = studentNo;
    e->LN(i) = lessonNo;
    e->SetPT(i, false);
    e->KR(i) = 0;
    e->KX(i) = 0;
    e->KY(i) = 0;
    return true;
}

bool TGenObj::ExamLacksRoom(int examNo, int roomNo) const
{
    const ExamType* e = ExamList.ByNo(examNo);
    if (e == nullptr) return false;
    for (int s = 1; s <= e->SlotCount(); ++s)
        if (e->RN(s) == roomNo) return false;
    return true;
}

bool TGenObj::AddRoomToExam(int examNo, int roomNo)
{
    ExamType* e = ExamList.ByNo(examNo);
    if (e == nullptr || !ExamLacksRoom(examNo, roomNo)) return false;
    const int n = e->SlotCount();
    if (n >= MaxRoomSlots) return false;
    const int s = n + 1;
    e->RX = s;
    e->RN(s) = roomNo;
    e->T1(s) = 0;
    e->T2(s) = 0;
    // The place may still hold the table of a slot removed earlier, with its occupants.
    e->TB(s) = TableType{};
    return true;
}

void TGenObj::RemoveRoomFromList(int examNo, int roomNo) { DelObj.RemoveRoomFromExam(examNo, roomNo); }

bool TGenObj::ExamLacksTeacher(int examNo, int teacherNo) const
{
    const ExamType* e = ExamList.ByNo(examNo);
    if (e == nullptr) return false;
    for (int m = 1; m <= e->MemberCount(); ++m)
        if (e->CN(m) == teacherNo) return false;
    return true;
}

bool TGenObj::AddTeacherToExam(int examNo, int teacherNo)
{
    ExamType* e = ExamList.ByNo(examNo);
    if (e == nullptr || !ExamLacksTeacher(examNo, teacherNo)) return false;
    const int n = e->MemberCount();
    if (n >= MaxCommission) return false;
    const int m = n + 1;
    e->CX = m;
    e->CN(m) = teacherNo;
    e->CL(m) = 0;
    e->CC(m) = 0;
    return true;
}

void TGenObj::RemoveTeacherFromExam(int examNo, int teacherNo)
{
    ExamType* e = ExamList.ByNo(examNo);
    if (e == nullptr) return;
    const int n = e->MemberCount();
    int kept = 0;
    for (int m = 1; m <= n; ++m) {
        if (e->CN(m) == teacherNo) continue;
        ++kept;
        if (kept == m) continue;
        e->CN(kept) = e->CN(m);
        e->CL(kept) = e->CL(m);
        e->CC(kept) = e->CC(m);
    }
    e->CX = kept;
}

bool TGenObj::LacksCommon(int studentNo, int lessonNo) const
{
    for (const CommonType& c : CommonList)
        if (c.st == studentNo && c.le == lessonNo) return false;
    return true;
}

int TGenObj::CopyClassmateLessons(int studentNo)
{
    const StudentType* s = StudentList.ByNo(studentNo);
    if (s == nullptr) return 0;
    const int clss = s->Clss;
    int mate = 0;
    for (const CommonType& c : CommonList) {
        const StudentType* other = StudentList.ByNo(c.st);
        if (other != nullptr && other->Clss == clss) {
            mate = c.st;
            break;
        }
    }
    if (mate == 0) return 0;
    std::vector<int> lessons;
    for (const CommonType& c : CommonList)
        if (c.st == mate) lessons.push_back(c.le);
    TCommonObj commons;
    int added = 0;
    for (int le : lessons) {
        if (!LacksCommon(studentNo, le)) continue;
        CommonType rec{};
        commons.InitRec(rec);
        if (rec.No == 0) break; // no number left
        rec.st = studentNo;
        rec.le = le;
        if (!commons.Add(rec)) break;
        ++added;
    }
    return added;
}

bool TGenObj::CommonFitsExam(int examNo, int commonNo) const
{
    const ExamType* e = ExamList.ByNo(examNo);
    const CommonType* a = CommonList.ByNo(commonNo);
    if (e == nullptr || a == nullptr) return false;
    const StudentType* s = StudentList.ByNo(a->st);
    if (s == nullptr) return false;
    for (int i = 1; i <= e->EntryCount(); ++i)
        if (e->LN(i) == a->le && StudentList.Has(e->SN(i)) && ClassOfStudent(e->SN(i)) == s->Clss) return true;
    return false;
}

int TGenObj::AddFittingCommonsToExam(int examNo)
{
    const ExamType* e = ExamList.ByNo(examNo);
    if (e == nullptr) return 0;
    // The (class, lesson) pairs the exam holds. An entry added below is of a pair
    // already held, so the set stays the same during the walk.
    std::set<std::pair<int, int>> held;
    for (int i = 1; i <= e->EntryCount(); ++i)
        if (StudentList.Has(e->SN(i))) held.emplace(ClassOfStudent(e->SN(i)), e->LN(i));
    int added = 0;
    for (const CommonType& c : CommonList) {
        if (!StudentList.Has(c.st)) continue;
        if (held.count({ClassOfStudent(c.st), c.le}) == 0) continue;
        if (AddStudentToExam(examNo, c.st, c.le)) ++added;
    }
    return added;
}

int TGenObj::OpenEntryCount(int examNo) const
{
    const ExamType* e = ExamList.ByNo(examNo);
    if (e == nullptr) return 0;
    int count = 0;
    for (int i = 1; i <= e->EntryCount(); ++i)
        if (!e->PT(i)) ++count;
    return count;
}

void TGenObj::RefreshExamRoomTable(int examNo, int roomNo)
{
    ExamType* e = ExamList.ByNo(examNo);
    const RoomType* room = RoomList.ByNo(roomNo);
    if (e == nullptr || room == nullptr) return;
    DelObj.ClearRoomSeats(examNo, roomNo);
    for (int s = 1; s <= e->SlotCount(); ++s) {
        if (e->RN(s) != roomNo) continue;
        TableType& tb = e->TB(s);
        tb = room->TB;
        // The room's own cells name no entry of this exam.
        for (int r = 1; r <= MaxTableSize; ++r)
            for (int c = 1; c <= MaxTableSize; ++c) tb.SetSeat(r, c, 0);
    }
}

void TGenObj::RefreshRoomTableInExams(int roomNo)
{
    for (const ExamType& e : ExamList)
        if (OpenEntryCount(e.No) > 0) RefreshExamRoomTable(e.No, roomNo);
}

void TGenObj::RefreshAllRoomTables()
{
    for (const RoomType& r : RoomList) RefreshRoomTableInExams(r.No);
}
