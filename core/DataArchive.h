#pragma once
// The data archive: the nine data files of one data-set folder packed into one
// zlib stream (RFC 1950, level 9, 32 KiB window, memory level 8, default
// strategy). The inflated stream is the 80-byte sizes record followed by the
// files, whole and in archive order; the sizes record alone gives their lengths.
// The file name ends in ".zip" although the archive is no ZIP container.
//
// Packing:   SetBackupFileNames(folder); WriteSizesFile(folder); PackDataFiles(archive);
// Restoring: UnpackDataFiles(folder, archive);
// Folders are UTF-8 paths ending with '/'. Every failure throws DataArchiveError,
// whose what() is a Turkish text fit to be shown to the user.

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "DataTypes.h"

class DataArchiveError : public std::runtime_error {
public:
    explicit DataArchiveError(const std::string& message) : std::runtime_error(message), cause_(message) {}
    DataArchiveError(const std::string& message, std::string cause)
        : std::runtime_error(message), cause_(std::move(cause))
    {}
    // Why, in a few words ("diskte yeterli yer yok") when the system gave the reason,
    // else the whole message.
    const std::string& Cause() const { return cause_; }

private:
    std::string cause_;
};

// The sizes record: [0] = 80, [1..9] = byte sizes of the nine data files in
// archive order (-1 when the file could not be opened), [10..19] reserved, 0.
using TBackupSizes = std::array<Int32, 20>;

constexpr int BackupListSize = 10; // sizes file + nine data files
constexpr Int32 SizesRecordSize = 80;
constexpr const char* SizesFileName = "sizes.plr2";

extern int BackupFileCount;                                     // always 10 once set
extern std::array<std::string, BackupListSize> BackupFileNames; // full paths, index 0 = sizes file
extern TBackupSizes BackupSizes;                                // last record written or read

// The most bytes a sound archive can take: every list at its largest, the options file at
// its bound, packed without any gain (zlib's worst case). Downloads of archives stop there.
std::int64_t MaxArchiveBytes();

// Sets BackupFileCount to 10 and BackupFileNames to folder + each name of BackupNames.
void SetBackupFileNames(const std::string& folder);

// Size of the file in bytes; -1 when it cannot be opened or its size does not fit a 32-bit record field.
Int32 GetFileSizeByName(const std::string& path);

// Fills BackupSizes from the nine data files of the folder and writes it to folder + "sizes.plr2".
void WriteSizesFile(const std::string& folder);

// Reads folder + "sizes.plr2" into BackupSizes.
void ReadSizesFile(const std::string& folder);

// Writes the archive of the ten files of BackupFileNames to archivePath. The files are read
// whole and deflated in one piece at level 9 (the stream's header says level 9, 78 DA), which
// is many times faster than a streamed zlib deflate at that level; memory use is about the
// size of the data set. The archive goes to its temporary file (OwnTempPath), locked while it is written,
// synced, and renamed over archivePath only when complete, so a failed pack or a power cut
// leaves an existing archive of that name as it was.
void PackDataFiles(const std::string& archivePath);

// Restores the sizes file and the nine data files of the folder from the archive. The whole
// archive is checked first (sizes record, stream integrity and checksum, lengths, nothing
// after the stream); only a sound archive replaces the files, all ten as one synced set
// (CommitFiles), so a bad archive, a failed write or a stop part-way leaves every file of the
// folder as it was, or, once the set is committed, the next load finishes the restore.
void UnpackDataFiles(const std::string& folder, const std::string& archivePath);

// Reads the whole archive without writing anything: sizes record, stream integrity and
// checksum, lengths, nothing after the stream. Throws DataArchiveError whose Cause() is
// the reason in a few words (no path) when it would not restore.
void CheckDataArchive(const std::string& archivePath);

// Removes the temporary archives (this program's own, "*.zip" with the mark of
// OwnTempPath) that a pack or a download stopped part-way left in the data
// folder and in its "yedekler", except those a running pack still writes. Returns how many.
int RemoveAbandonedArchives(const std::string& folder);

// The archives that closing the program writes into a data set's "yedekler" folder, a
// sequence for each day: "2024x03x07.zip", then "2024x03x07-2.zip", "2024x03x07-3.zip" ...
// A close replaces the day's newest, so the folder keeps the state of the day's last close.
// After a load that found a file of the data set damaged, the close starts the day's next
// one instead: every archive taken before stays as it was, and so does the one of the day
// that a damaged file would otherwise have emptied, in this close and in every later one.
struct TDayArchive {
    std::string Path; // where the close writes
    std::string Kept; // the day's newest archive, kept as it was in favour of Path; empty when none
};

// folder: the "yedekler" folder (ending with '/'); dayName: "2024x03x07.zip".
TDayArchive ChooseDayArchive(const std::string& folder, const std::string& dayName, bool keepEarlier);

// The newest archive of the folder that a close wrote on a day before dayName's (the day's
// sequence counted), or "" when there is none.
std::string LatestDayArchiveBefore(const std::string& folder, const std::string& dayName);
