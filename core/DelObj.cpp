/*
 * Carries out the cascading deletes on the global lists. The delete objects take records out of
 * their lists, and SeatObj takes entries, seats and room slots out of the exams. DelClss goes
 * through DelStudent, and DelLesson and DelStudent go through DelCommon, so every assignment
 * removed also loses its exam entries.
 */
#include "DelObj.h"

#include <vector>

#include "SeatObj.h"

TDelObj DelObj;

void TDelObj::DelLesson(int lessonNo)
{
    // A pair assigned twice is collected twice. FindCommon finds only the first, so each DelCommon
    // call removes one of them.
    std::vector<int> students;
    for (const CommonType& c : CommonList)
        if (c.le == lessonNo) students.push_back(c.st);
    for (int st : students) DelCommon(st, lessonNo);
    lessonObj_.Delete(lessonNo);
}

void TDelObj::DelClss(int clssNo)
{
    std::vector<int> students;
    for (const StudentType& s : StudentList)
        if (s.Clss == clssNo) students.push_back(s.No);
    for (int st : students) DelStudent(st);
    clssObj_.Delete(clssNo);
}

void TDelObj::DelStudent(int studentNo)
{
    std::vector<int> lessons;
    for (const CommonType& c : CommonList)
        if (c.st == studentNo) lessons.push_back(c.le);
    for (int le : lessons) DelCommon(studentNo, le);
    studentObj_.Delete(studentNo);
}

void TDelObj::DelCommon(int studentNo, int lessonNo)
{
    const int a = FindCommon(studentNo, lessonNo);
    // With no assignment the exams are left alone, even when they hold an entry for the pair.
    if (a == 0) return;
    commonObj_.Delete(a);
    for (ExamType& e : ExamList) {
        const int n = e.EntryCount();
        for (int i = 1; i <= n; ++i)
            if (e.SN(i) == studentNo && e.LN(i) == lessonNo) {
                // The matching entry itself, even should the student have another one before it.
                SeatObj.RemoveExamEntry(e.No, i);
                // Only one entry per exam is removed, and the count n was taken before the
                // removal.
                break;
            }
    }
}

void TDelObj::DelClassCommons(int clssNo, int lessonNo)
{
    std::vector<int> students;
    // A student is collected once for each assignment of any lesson, and DelCommon returns at once
    // for calls that find no assignment of this lesson. Assignments whose student is not in
    // StudentList are skipped.
    for (const CommonType& c : CommonList) {
        const StudentType* s = StudentList.ByNo(c.st);
        if (s != nullptr && s->Clss == clssNo) students.push_back(c.st);
    }
    for (int st : students) DelCommon(st, lessonNo);
}

void TDelObj::DelRoom(int roomNo)
{
    for (ExamType& e : ExamList)
        if (RoomSlot(e.No, roomNo) > 0) RemoveRoomFromExam(e.No, roomNo);
    roomObj_.Delete(roomNo);
}

int TDelObj::FindCommon(int studentNo, int lessonNo) const
{
    for (const CommonType& c : CommonList)
        if (c.st == studentNo && c.le == lessonNo) return c.No;
    return 0;
}

void TDelObj::RemoveStudentFromExam(int examNo, int studentNo) { SeatObj.RemoveExamStudent(examNo, studentNo); }

void TDelObj::ClearRoomSeats(int examNo, int roomNo)
{
    const ExamType* e = ExamList.ByNo(examNo);
    if (e == nullptr) return;
    for (int s = 1; s <= e->SlotCount(); ++s) {
        if (e->RN(s) != roomNo) continue;
        // Each cell is cleared where it is: an occupant that does not sit there keeps its own seat.
        for (int r = 1; r <= MaxTableSize; ++r)
            for (int c = 1; c <= MaxTableSize; ++c)
                if (e->TB(s).Seat(r, c) != 0) SeatObj.ClearSeat(examNo, s, r, c);
    }
}

void TDelObj::RemoveRoomFromExam(int examNo, int roomNo)
{
    // The slot is looked up again from the start after each removal, so the loop ends only when no
    // slot of the exam holds the room.
    for (int s = RoomSlot(examNo, roomNo); s > 0; s = RoomSlot(examNo, roomNo)) SeatObj.RemoveRoomSlot(examNo, s);
}

int TDelObj::RoomSlot(int examNo, int roomNo) const
{
    const ExamType* e = ExamList.ByNo(examNo);
    if (e == nullptr) return 0;
    for (int s = 1; s <= e->SlotCount(); ++s)
        if (e->RN(s) == roomNo) return s;
    return 0;
}
