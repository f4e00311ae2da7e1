#pragma once
// Conversion of a data set written by the previous generation of the program
// (".plr" files) into the current lists and files.

#include <string>

// True when at least one old data file lies in DataPath.
bool OldFilesExist();
// True when the current data set holds no records at all, so a conversion loses nothing.
bool DataSetEmpty();

// Converts the eight old files into the lists (each record through its list's Add;
// exams from the old record of 311,376 bytes, which has no commission) and saves
// the whole data set. Every old file is read and checked first, the lists are
// filled with the lists as they were set aside, and any failure (saving included)
// puts those back and throws EIOError, so the conversion can be run again. Damaged
// exam values are brought into their ranges and seats that cannot stand are taken
// away (their entries left unseated); returns how many exam records were mended.
int ConvertOldDataSet();
// Appends the teachers of "teacher.plr" to the teacher list; returns how many.
// A file with more teachers than the list can take changes nothing.
int ReadOldTeachers();

constexpr std::size_t OldExamSize = 311376;
