#pragma once
// Data files that are not whole records of their kind, kept so that nothing of
// them is lost:
// - a file whose length is not a whole number of records: its whole records are
//   loaded, and before the next save can drop the bytes left over, a copy of the
//   file as it was is kept in the "yedekler" folder beside it;
// - a file longer than the most records its kind can hold: it is not read at all
//   (such a file was never written by the program), but moved whole into
//   "yedekler", an empty file taking its place. Moved, not copied: a file of
//   gigabytes costs neither memory nor a second copy on the disk.

#include <cstddef>
#include <cstdint>
#include <string>

// Writes bytes (the damaged file as read) to "<folder of path>/yedekler/<name>.bozuk"
// (".bozuk-2", ... when that exists already, so no earlier copy is replaced) and returns
// the message for the user. Throws EIOError when the copy cannot be written: the
// load must then fail, or the next save would lose the bytes for good.
std::string KeepDamagedCopy(const std::string& path, const std::string& bytes, std::size_t recordSize);

// What takes the place of a file set aside, as the message tells the user: the record files
// of a data set start empty; the options file gets the default settings; the list of data
// sets gets the one default data set "ORTAK SINAV-1" (its loader fills the empty file).
enum class TInPlace { EmptyRecords, DefaultOptions, DefaultDataSets };

// Moves the file at path (longer than the maxBytes its kind can reach; maxRecords records,
// 0 for a kind not counted in records) to "<folder of path>/yedekler/<name>.bozuk"
// (or the next free ".bozuk-N"), puts an empty file in its place and returns the message for
// the user: what was put in place, what must be entered again and where the data can come
// back from. Throws EIOError when the file cannot be moved: it then stays where it was and
// the load must fail.
std::string SetOversizedFileAside(const std::string& path, std::uint64_t maxBytes, std::uint64_t maxRecords,
                                  TInPlace inPlace = TInPlace::EmptyRecords);
