#pragma once
// A chosen file's path as a record keeps it: in the Windows-1254 bytes of the
// data files, in a field of a fixed number of bytes. A path longer than the
// field, or with a character the code page lacks, would name another file once
// stored; such a path is refused when it is chosen, with a message that says
// why, and nothing is stored. The question files, the students' photos and the
// Word templates are chosen through here.

#include <QString>

#include <cstddef>

// The number of bytes the record takes for the path (one per character of the code page).
std::size_t StoredPathLength(const QString& path);

// Why the path cannot be stored in a field of capacity bytes; empty when it can.
// what names the thing chosen ("Fotoğraf"), as the start of the sentence.
QString StoredPathProblem(const QString& path, std::size_t capacity, const QString& what);

// True when the path can be stored as it is; otherwise the message above is
// shown (with caption) and false returned.
bool PathFitsRecord(const QString& path, std::size_t capacity, const QString& what, const QString& caption);
