#pragma once
// Conversion of a data set written by the previous generation of the program
// (".plr" files) into the current lists and files.

#include <string>

// True when at least one old data file lies in DataPath.
bool OldFilesExist();
// True when the current data set holds no records at all, so a conversion loses nothing.
bool DataSetEmpty();

// Reads the seven old files other than the exam file into the lists (each
// record through its list's Add) and saves all. Every old file is read before
// a list is touched, so a file that cannot be read leaves the data set as it was.
void ConvertOldFiles();
// Appends the exams of "exam.plr" (old record of 311,376 bytes, no commission).
void ConvertOldExams();
// Appends the teachers of "teacher.plr" to the teacher list; returns how many.
int ReadOldTeachers();

constexpr std::size_t OldExamSize = 311376;
