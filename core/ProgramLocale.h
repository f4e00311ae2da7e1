#pragma once
// The C library's locale as the program and every program of the project
// (its helpers, its test programs) set it: the user's locale for letters and
// messages (LC_CTYPE stays UTF-8 Turkish on a Turkish desktop), but numbers
// with a decimal point (LC_NUMERIC "C"), so libraries that print or read
// numbers with printf/strtod write the same files in every locale.
//
// Call it first in main, while no other thread runs, and again right after a
// Qt application object is made (which sets LC_ALL from the environment).

// False when the environment names a locale that is not installed: the C
// library then runs in "C" and the user's letters are not known to it.
bool UseProgramLocale();
