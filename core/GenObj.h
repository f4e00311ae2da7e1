#pragma once
// Deletes of data sets, levels, exams and teachers, and the small operations by
// which the dialogs change an exam's member lists: entries, room slots and
// commission members. Also renews exams' copies of a room's seat table, gives a
// new student a classmate's lessons and adds fitting assignments to an exam.
// Everything works on the global lists in memory; nothing is saved here.

class TGenObj {
public:
    // The data-set record only.
    void DelProg(int progNo);
    // The level with its classes, their students, their assignments and the matching exam entries.
    void DelLevel(int levelNo);
    // The class with its students, their assignments and the matching exam entries.
    void DelClss(int clssNo);
    // The student with his assignments and the matching exam entries.
    void DelStudent(int studentNo);
    // The assignment with its entries in every exam.
    void DelCommon(int commonNo);
    // Removes from every exam each entry of the assignment's student and lesson.
    void RemoveCommonFromExams(int commonNo);
    // Unseats and drops every entry, drops the room slots, deletes the exam.
    void DelExam(int examNo);
    // The teacher record only; exams keep his number, which then names no one.
    void DelTeacher(int teacherNo);

    // False for an absent exam; else True when no entry has the student (the lesson is not compared).
    bool ExamLacksStudent(int examNo, int studentNo, int lessonNo) const;
    // Appends an unplaced entry unless the student has one or the exam is full; True when added.
    bool AddStudentToExam(int examNo, int studentNo, int lessonNo);

    bool ExamLacksRoom(int examNo, int roomNo) const;
    // Appends a slot with no invigilators and an empty table (renewed later from the
    // room); refused when present or when the exam has 100 slots. True when added.
    bool AddRoomToExam(int examNo, int roomNo);
    // Takes the room's slot out, exactly as a room delete does: its entries are
    // unseated, later slots move down with their tables and their entries follow.
    void RemoveRoomFromList(int examNo, int roomNo);

    bool ExamLacksTeacher(int examNo, int teacherNo) const;
    // Appends a commission member with no lesson; refused when present or full. True when added.
    bool AddTeacherToExam(int examNo, int teacherNo);
    void RemoveTeacherFromExam(int examNo, int teacherNo);

    // True when no assignment (student, lesson) exists.
    bool LacksCommon(int studentNo, int lessonNo) const;
    // Gives the student the lessons of the first classmate with assignments; returns how many were added.
    int CopyClassmateLessons(int studentNo);
    // True when some entry of the exam has a student of the assignment's student's
    // class writing the assignment's lesson.
    bool CommonFitsExam(int examNo, int commonNo) const;
    // Adds every assignment whose class and lesson the exam already holds; returns how many entries were added.
    int AddFittingCommonsToExam(int examNo);
    // Entries with PT False.
    int OpenEntryCount(int examNo) const;

    // Renews the exam's copies of the room's table: their seats are unseated and the
    // room's table (size, seating mode, usable seats) copied with every seat empty.
    void RefreshExamRoomTable(int examNo, int roomNo);
    // RefreshExamRoomTable in every exam that has unplaced entries.
    void RefreshRoomTableInExams(int roomNo);
    void RefreshAllRoomTables();
};

extern TGenObj GenObj;
