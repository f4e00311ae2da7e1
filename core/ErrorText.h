#pragma once
// The text of a caught exception as the user may read it. The program's own
// exceptions carry Turkish texts and pass unchanged; the standard library's
// carry English ones ("std::bad_alloc", "vector::_M_range_check") that never
// reach a message box: they become a Turkish sentence that says what kind of
// failure it was (out of memory, a file operation, a fault of the program).

#include <exception>
#include <string>
#include <system_error>

// The user's text of the exception; a general Turkish text for anything unknown.
std::string UserErrorText(const std::exception_ptr& error);
// The same for the exception being handled (call inside a catch block).
std::string UserErrorText();

// The program's own Turkish text of a system error ("klasör boş değil"), the same whatever
// the locale: std::error_code::message() and strerror speak the user's locale (or English
// under "C"), and neither reaches a message or the log.
std::string SystemErrorText(const std::error_code& code);

// An exception's own words for the log ("filesystem error: cannot remove: ... [path]"), with
// the C library's text of a system error, which follows the locale, in the program's words.
std::string LibraryErrorText(const std::exception& error);

// The text of an out-of-memory failure.
extern const char* const OutOfMemoryText;
