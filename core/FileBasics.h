#pragma once
// The plain file questions and path text that the commit routine and the file
// helpers both need: whole-file reads, existence tests and the trailing slash.
// Kept below both, so neither has to include the other.

#include <string>

enum class ReadResult { Ok, Missing, Error };

// Reads a whole file. Missing: it does not exist. Error: it exists but cannot be read.
ReadResult ReadFileBytes(const std::string& path, std::string& out);

bool FileExists(const std::string& path);
bool DirExists(const std::string& path);

// Ensures a trailing '/'.
std::string WithSlash(std::string path);
