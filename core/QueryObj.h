#pragma once
// Read-only questions on the global lists: names by number, numbers by name,
// and the counts that the grids show. A number that names no record gives the
// empty name or a count of 0, so a deleted record is never read.

#include <string>

#include "DataTypes.h"

class TQueryObj {
public:
    // Lookups by text: the No of the first record from the head of the list
    // whose name matches exactly (case-sensitive, no trimming), 0 when none.
    int FindStudentByIdName(const std::string& id, const std::string& name) const;
    int FindLessonByName(const std::string& text) const;
    int FindClssByName(const std::string& text) const;
    int FindLevelByName(const std::string& text) const;
    // The first record whose name begins with the text; the empty text matches the first record.
    int FindLessonByPrefix(const std::string& text) const;
    int FindStudentByPrefix(const std::string& text) const;

    // Names by number; empty for a number below 1 or one that names no record.
    std::string ClssName(int no) const;
    std::string LevelName(int no) const;
    std::string LessonName(int no) const;
    std::string RoomName(int no) const;
    std::string TeacherName(int no) const;

    // Usable seats of the room's table within its rows and columns.
    int RoomSeatCount(int roomNo) const;
    // Lesson assignments of the lesson whose student is in the class / whose student's class has the level.
    int CountClassLessonStudents(int clssNo, int lessonNo) const;
    int CountLevelLessonStudents(int levelNo, int lessonNo) const;
    // Entries of the exam of the class and lesson / of the level.
    int CountExamClassLesson(int examNo, int clssNo, int lessonNo) const;
    int CountExamLevel(int examNo, int levelNo) const;

    // Keeps the room's Cp equal to its number of usable seats.
    void UpdateRoomCapacity(int roomNo) const;
    void UpdateAllRoomCapacities() const;

    // The short name when given; else from the full name: its first character,
    // ".", and the part after its last blank, cut to six characters.
    static std::string ShortNameOf(const std::string& shortName, const std::string& fullName);

    // Usable seats within the table's own rows and columns.
    static int UsableSeats(const TableType& tb);
};

extern TQueryObj QueryObj;
