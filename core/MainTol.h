#pragma once
// File maintenance on the lists in memory: the repair of every exam's seat map
// and the emptying of whole groups of data. Nothing is saved here.

// True when a student of that number is in the student list.
bool StudentNoExists(int no);

// Brings every exam's seat map back to the seating invariant:
//  - an entry of a student who no longer exists is unseated (its cell emptied,
//    PT, KX, KY, KR cleared together); the entry itself stays;
//  - a cell that names no entry of the exam, or an entry that does not point
//    back to it, is emptied;
//  - a placed entry whose cell does not name it is unseated; an unplaced entry
//    gets KX, KY, KR 0;
//  - entry and slot counts outside their arrays are cut to them.
// Returns the number of cells and entries changed.
int RepairExamSeats();

// The groups of data that file maintenance can empty.
enum class TDataGroup {
    Students,    // students, their lesson assignments and the exams
    Assignments, // lesson assignments and the exams
    Exams,       // the exams
    All,         // every list of the data set
};

// Empties the lists of the group in memory (the data sets and the options stay).
void ClearDataGroup(TDataGroup group);
