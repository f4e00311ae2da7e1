#pragma once
// The text of a caught exception as the user may read it. The program's own
// exceptions carry Turkish texts and pass unchanged; the standard library's
// carry English ones ("std::bad_alloc", "vector::_M_range_check") that never
// reach a message box: they become a Turkish sentence that says what kind of
// failure it was (out of memory, a file operation, a fault of the program).

#include <exception>
#include <string>

// The user's text of the exception; a general Turkish text for anything unknown.
std::string UserErrorText(const std::exception_ptr& error);
// The same for the exception being handled (call inside a catch block).
std::string UserErrorText();

// The text of an out-of-memory failure.
extern const char* const OutOfMemoryText;
