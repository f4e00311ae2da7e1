#pragma once
// What the exam papers are made of, apart from the dialog: the (level, lesson)
// pairs of an exam and their template slots, the six placeholders of one
// student's paper, and the names of the merged room files. Plain C++.

#include <array>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "DataTypes.h"

// Find/Replace settings of a paper; every caller passes wrfReplaceAll.
enum TWordReplaceFlag : unsigned { wrfReplaceAll = 1u, wrfMatchCase = 2u, wrfMatchWildcards = 4u };
using TWordReplaceFlags = unsigned;

struct TPaperPair {
    int Level = 0;  // level No
    int Lesson = 0; // lesson No
};

// The level of the class of the entry's student, 0 when there is none.
int EntryLevel(const ExamType& exam, int entry);
// The distinct (level, lesson) pairs of the exam's entries in the order of their first entry.
std::vector<TPaperPair> CollectPaperPairs(const ExamType& exam);
// The pair (1-based) whose template serves the entry: the last pair of its level
// and lesson, pair 1 when none is.
int PaperPairOf(const std::vector<TPaperPair>& pairs, const ExamType& exam, int entry);
// The stored template path of pair k; empty for a pair beyond the exam's template slots.
std::string PaperTemplate(const ExamType& exam, int pair);
// The template file of the entry's paper on this machine (a path written on
// Windows resolved), or the empty text when the slot is empty, beyond the slots,
// or names no existing file.
std::string PaperTemplateFile(const std::vector<TPaperPair>& pairs, const ExamType& exam, int entry);

// The placeholders in the order they are replaced, with the values for entry
// `entry` seated at column x, row y of room slot `slot`.
using TPaperValues = std::array<std::pair<std::string, std::string>, 6>;
TPaperValues PaperValues(const ExamType& exam, int entry, int slot, int x, int y);

// A text that can stand as (part of) a file name: "/" and the characters that
// file systems refuse ("\\", ":", "*", "?", "\"", "<", ">", "|", control characters) become "-".
std::string CleanFileNamePart(const std::string& text);
// The longest name part (whole UTF-8 characters) that with the extension fits in maxBytes.
std::string FitFileName(const std::string& namePart, const std::string& extension, std::size_t maxBytes);
// The longest file name the folder's file system allows (255 when it does not say).
std::size_t FileNameLimit(const std::string& folder);
// Removes the temporary room files that a killed export left in the folder:
// only this program's own ("Oda_….docx" with the mark of OwnTempPath), never a
// user's "Oda_….docx.tmp"; one that a running export holds locked stays. The number removed.
int SweepRoomFileTemps(const std::string& folder);
// "Oda_<room>_<description>_<hour>_<ddmmyyyyhhMMss>.docx" in the folder, cleaned and cut to fit.
// When that file exists already (two rooms of one name in the same second), "_2", "_3" ... is
// added before ".docx", so no room's file replaces another's.
std::string RoomFileName(const std::string& folder, const std::string& room, const std::string& description,
                         const std::string& hour, const std::tm& when);
