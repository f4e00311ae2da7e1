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
// the whole data set: ConvertOldFiles, then ConvertOldExams, then one save, with
// the lists as they were set aside and emptied first. Any failure (a file that
// cannot be read or does not fit, saving included) puts those lists back and
// throws EIOError, so the conversion can be run again. Returns how many exam
// records were mended (ConvertOldExams).
int ConvertOldDataSet();
// Appends the records of the seven old files other than "exam.plr" to their lists,
// each through its list's Add. Every file is read and checked first: a failure
// throws EIOError with no list changed. Saves nothing.
void ConvertOldFiles();
// Appends the exams of "exam.plr" to the exam list; a missing file adds none.
// Damaged exam values are brought into their ranges and seats that cannot stand
// are taken away (their entries left unseated); returns how many exam records
// were mended. The file is read and checked first. Saves nothing.
int ConvertOldExams();
// Appends the teachers of "teacher.plr" to the teacher list; returns how many.
// A file with more teachers than the list can take changes nothing.
int ReadOldTeachers();

constexpr std::size_t OldExamSize = 311376;
