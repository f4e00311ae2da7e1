#pragma once
// The nine data files of a data-set folder filled with known bytes, and a
// comparison of the folder's files with what was written.

#include <map>
#include <string>

#include "DataArchive.h"
#include "DataTypes.h"
#include "FileUtil.h"
#include "OptionRec.h"

inline constexpr const char* DataFileNames[] = {"option.plr2",  "lesson.plr2", "level.plr2",
                                                "teacher.plr2", "clss.plr2",   "exam.plr2",
                                                "room.plr2",    "common.plr2", "student.plr2"};

inline constexpr std::size_t DataRecordSizes[] = {sizeof(TOptionRec),  sizeof(LessonType), sizeof(LevelType),
                                                  sizeof(TeacherType), sizeof(ClssType),   sizeof(ExamType),
                                                  sizeof(RoomType),    sizeof(CommonType), sizeof(StudentType)};

// Writes each data file as whole records (one options record, a few of the others) of
// bytes that depend on the file and the seed; returns what was written.
inline std::map<std::string, std::string> WriteDataFiles(const std::string& folder, const std::string& seed)
{
    std::map<std::string, std::string> written;
    std::size_t n = 0;
    for (const char* name : DataFileNames) {
        const std::size_t records = n == 0 ? 1 : 1 + n % 3;
        std::string bytes;
        const std::string pattern = seed + name;
        for (std::size_t i = 0; i < records * DataRecordSizes[n]; ++i)
            bytes += pattern[(i * 7 + i / 13) % pattern.size()];
        WriteFileAtomic(folder + name, bytes);
        written[name] = bytes;
        ++n;
    }
    return written;
}

inline std::map<std::string, std::string> ReadDataFiles(const std::string& folder)
{
    std::map<std::string, std::string> read;
    for (const char* name : DataFileNames) {
        std::string bytes;
        if (ReadFileBytes(folder + name, bytes) == ReadResult::Ok) read[name] = bytes;
    }
    return read;
}
