#pragma once
// Stateless helpers shared by the whole program: Turkish upper case and
// collation, number texts, the executable's version and name, days of the week.
// The grid helpers that need widgets live with the grid views.

#include <string>
#include <string_view>

#include "DataTypes.h"
#include "FileIdentity.h"

// Row count for a grid with one heading row: 2 for no rows (one empty row), else n + 1.
int GridRowCount(int n);

bool HasText(std::string_view text);

// One character upper-cased by the Turkish rules (i to İ, ı to I, ç ğ ö ş ü and a-z).
char32_t TurkishUpCase(char32_t ch);
// Whole text through TurkishUpCase, for pasted text.
std::string TurkishUpCaseText(std::string_view utf8);

// A text as a one-line field holds it: each line break (CR LF counted as one)
// and each tab becomes one blank; other control characters are dropped.
std::string OneLineText(std::string_view utf8);
// The first letter of a sex text upper-cased by the Turkish rules ("kız" gives
// "K", "erkek" "E"); blanks around it ignored, empty for an empty text.
std::string SexLetter(std::string_view utf8);

// Collation code of one character as decimal text: twice its code, Turkish capitals just after their base.
std::string TurkishSortCode(char32_t ch);
// Collation key of a text; keys compare as plain strings.
std::string TurkishSortKey(std::string_view utf8);

// Trimmed text as a whole number; empty gives 0. Throws std::invalid_argument when not a number.
int StrToIntZero(std::string_view text);
// Empty text for 0, else the decimal text.
std::string IntToStrBlank(int n);
int IMax(int a, int b);
// Decimal text of n with at most twelve zeros put in front up to width.
std::string ZeroPad(int n, int width);
std::string BoolMark(bool flag);

// Row comparisons of the online-backup list; direction as the list view passes it.
int CompareIntItems(std::string_view a, std::string_view b, int direction);
int CompareTextItems(std::string_view a, std::string_view b, int direction);
// Dates as "dd.MM.yyyy HH:mm:ss" (seconds optional); throws std::invalid_argument on unreadable text.
int CompareDateItems(std::string_view a, std::string_view b, int direction);

// The executable's version, four parts joined by ".".
std::string GetVersionString();
// File name of the running executable without its folder.
std::string ExeFileName();
// Full path of the running executable, as it was at the first call (the program makes that
// call at start), so a program that an update replaced still names its own file.
std::string ExePath();
// The identity of the running executable's file, taken at the same first call as ExePath:
// what lies at ExePath() is no longer the program that runs when it differs.
TFileIdentity StartedExeIdentity();
// Folder of the running executable, ending with '/'.
std::string ExeDir();

// Day of the week with Monday = 1 ... Sunday = 7.
int DayOfWeekMon(TDate date);
