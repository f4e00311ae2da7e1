#pragma once
// A data file whose length is not a whole number of records: its whole records
// are loaded, and before the next save can drop the bytes left over, a copy of
// the file as it was is kept in the "yedekler" folder beside it.

#include <cstddef>
#include <string>

// Writes bytes (the damaged file as read) to "<folder of path>/yedekler/<name>.bozuk"
// (".bozuk-2", ... when that exists already, so no earlier copy is replaced) and returns
// the message for the user. Throws EIOError when the copy cannot be written: the
// load must then fail, or the next save would lose the bytes for good.
std::string KeepDamagedCopy(const std::string& path, const std::string& bytes, std::size_t recordSize);
