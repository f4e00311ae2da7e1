#pragma once
// The reading of an ".xls" file with the system's library, as the helper
// pelorin-xls-reader does it in a process of its own: every sheet's name and
// every non-empty cell, as an answer in the format of XlsAnswerFormat.h.
// Never called in the program's own process: the library is not trusted with
// files from outside. The byte-buffer form is there for the fuzzing harness.

#include <string>
#include <string_view>

// The answer for the file at path.
std::string XlsAnswerFromFile(const std::string& path);
// The answer for a file's content held in memory.
std::string XlsAnswerFromBytes(std::string_view bytes);
