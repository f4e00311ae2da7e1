#pragma once
// What the printed pages list, gathered from the exams in list order. The
// lists grow with the data; nothing is cut at a fixed number of rows.

#include <vector>

// An exam of a student: the exam and the student's first entry in it.
struct TStudentExam {
    int Exam = 0;
    int Entry = 0;
};

constexpr int DutyInvigilator = 1;
constexpr int DutyCommission = 2;

// One duty of a teacher: an invigilation (a room, no lesson) or a commission
// seat (a lesson, no room).
struct TDutyRow {
    int Exam = 0;
    int Lesson = 0;
    int Room = 0;
    int Kind = 0; // DutyInvigilator or DutyCommission
};

// A lesson that a class's students write on a date, with the exam where it first occurs.
struct TClassExam {
    int Exam = 0;
    int Lesson = 0;
    double Date = 0;
};

// Per exam the first entry of the student; exams without one are skipped.
std::vector<TStudentExam> CollectStudentExams(int studentNo);
// Per exam first the room slots the teacher invigilates (once per slot), then the commission seats.
std::vector<TDutyRow> CollectTeacherDuties(int teacherNo);
// One row per lesson and date that the class's students write.
std::vector<TClassExam> CollectClassExams(int clssNo);
// True when some exam names the teacher as invigilator or commission member.
bool TeacherHasDuty(int teacherNo);
// "Gözetmen", "Komisyon", or the empty text.
const char* DutyKindName(int kind);
