#pragma once
// File helpers: whole-file reads, writes through a temporary file and a rename
// (so a failure never leaves a half-written file), and the mapping of the
// program's Windows-style folder names onto this machine.

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

enum class ReadResult { Ok, Missing, Error };

// Reads a whole file. Missing: it does not exist. Error: it exists but cannot be read.
ReadResult ReadFileBytes(const std::string& path, std::string& out);

// Writes through "<path>.tmp" in the same folder, syncs it and renames it over
// path (CommitFile of FileCommit.h). Throws EIOError when anything fails; the
// previous file is then untouched. The message names the file and the cause
// only: the writers here are exports and files made afresh, not data saves.
void WriteFileAtomic(const std::string& path, const std::function<void(std::ostream&)>& writer);
void WriteFileAtomic(const std::string& path, std::string_view bytes);

bool FileExists(const std::string& path);
bool DirExists(const std::string& path);
// Creates one folder level; true when it exists afterwards.
bool CreateDir(const std::string& path);
bool ForceDirs(const std::string& path);

// Root of the "current drive": PELORIN_DRIVE when set, else the home folder. Ends with '/'.
std::string RootFolder();

// A path with "\" or "/" separators and any letter case, matched component by
// component, case-insensitively, against what exists. Components that do not
// exist keep the spelling given. A drive prefix ("C:") is replaced by the root.
std::string ResolvePath(std::string_view path);

// Ensures a trailing '/'.
std::string WithSlash(std::string path);
