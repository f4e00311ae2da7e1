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

// Writes a file in any folder, beside files of the user's: through "<path>" with
// the program's mark (OwnTempPath), held locked while it is written, synced and
// renamed over path (CommitLockedFile of FileCommit.h), so a user's own
// "<name>.tmp" is never written over or taken, and a sweep after a kill knows the
// file as the program's. Throws EIOError when anything fails; the previous file
// is then untouched. The message names the file and the cause only: the
// writers here are exports and files made afresh, not data saves.
void WriteFileAtomic(const std::string& path, const std::function<void(std::ostream&)>& writer);
void WriteFileAtomic(const std::string& path, std::string_view bytes);

// A finished file (made in a private folder) put in place at path as WriteFileAtomic
// writes one: copied in pieces, never read whole. Throws EIOError when from cannot be
// read or path cannot be written; path is then as it was.
void CopyFileAtomic(const std::string& from, const std::string& path);

// The same as WriteFileAtomic for a file of the program's own folders (a data set's folder and its
// "yedekler", the base folder): through "<path>.tmp" (CommitFile), which the
// folder's recovery before the next load removes when a stop left it.
void WriteDataFileAtomic(const std::string& path, std::string_view bytes);

// Creates one folder level; true when it exists afterwards.
bool CreateDir(const std::string& path);
bool ForceDirs(const std::string& path);

// Root of the "current drive": PELORIN_DRIVE when set, else the home folder. Ends with '/'.
std::string RootFolder();

// A path with "\" or "/" separators and any letter case, matched component by
// component, case-insensitively (a letter written with a combining mark matching
// its one-character form), against what exists. Components that do not
// exist keep the spelling given. A drive prefix ("C:") is replaced by the root.
std::string ResolvePath(std::string_view path);
