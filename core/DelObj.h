#pragma once
// Deletes that keep the data consistent: deleting a lesson, class, student,
// lesson assignment or room takes with it every assignment and exam entry
// that rests on it. Each cascade collects the numbers first and deletes them
// afterwards, so no list is walked while it changes. Nothing is saved here.

#include "ClssObj.h"
#include "CommonObj.h"
#include "LessonObj.h"
#include "RoomObj.h"
#include "StudentObj.h"

class TDelObj {
public:
    // Every assignment of the lesson (with its exam entries), then the lesson.
    void DelLesson(int lessonNo);
    // Every student of the class (with everything below), then the class.
    void DelClss(int clssNo);
    // Every assignment of the student (with its exam entries), then the student.
    void DelStudent(int studentNo);
    // The assignment (student, lesson) and that entry in every exam; nothing when there is no such assignment.
    void DelCommon(int studentNo, int lessonNo);
    // DelCommon of the lesson for every student of the class.
    void DelClassCommons(int clssNo, int lessonNo);
    // The room out of every exam that uses it, then the room.
    void DelRoom(int roomNo);

    // No of the first assignment (student, lesson), 0 when none.
    int FindCommon(int studentNo, int lessonNo) const;
    // Removes the student's entry from one exam; later entries move down with their seats.
    void RemoveStudentFromExam(int examNo, int studentNo);
    // Unseats every entry seated in the room's slots of the exam.
    void ClearRoomSeats(int examNo, int roomNo);
    // Takes every slot of the room out of the exam, with its invigilators and table;
    // its entries are unseated, entries of later slots keep their seats.
    void RemoveRoomFromExam(int examNo, int roomNo);
    // First slot of the exam holding the room, 0 when none.
    int RoomSlot(int examNo, int roomNo) const;

private:
    TCommonObj commonObj_;
    TStudentObj studentObj_;
    TLessonObj lessonObj_;
    TClssObj clssObj_;
    TRoomObj roomObj_;
};

extern TDelObj DelObj;
