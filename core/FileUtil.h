#pragma once
// File helpers: writes through a temporary file and a rename (so a failure
// never leaves a half-written file), folder creation, and the mapping of the
// program's Windows-style folder names onto this machine. The plain reads and
// existence tests of FileBasics.h come with it.

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "FileBasics.h"

// Writes through "<path>.tmp" in the same folder, syncs it and renames it over
// path (CommitFile of FileCommit.h). Throws EIOError when anything fails; the
// previous file is then untouched. The message names the file and the cause
// only: the writers here are exports and files made afresh, not data saves.
void WriteFileAtomic(const std::string& path, const std::function<void(std::ostream&)>& writer);
void WriteFileAtomic(const std::string& path, std::string_view bytes);

// Creates one folder level; true when it exists afterwards.
bool CreateDir(const std::string& path);
bool ForceDirs(const std::string& path);

// Root of the "current drive": PELORIN_DRIVE when set, else the home folder. Ends with '/'.
std::string RootFolder();

// A path with "\" or "/" separators and any letter case, matched component by
// component, case-insensitively, against what exists. Components that do not
// exist keep the spelling given. A drive prefix ("C:") is replaced by the root.
std::string ResolvePath(std::string_view path);
