#pragma once
// A data set of a chosen size written straight into the global lists, for the
// tests and the benchmark of saving. Variants differ in a field of every record
// of every file (and in the options and the data set's name), so a folder that
// mixes two variants' files is told apart from either of them.

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "DataTypes.h"
#include "FileUtil.h"
#include "OptionRec.h"

namespace commit_data {

struct Size {
    int students;
    int rooms;
    int exams;
};

inline constexpr Size Small{40, 3, 2};
inline constexpr Size Large{3000, 60, 200};

// Replaces the eight data lists and the options' third header line; renames
// the first data set. ProgList must hold at least one data set.
inline void Fill(Size size, int variant)
{
    const std::string v = " V" + std::to_string(variant);
    ClearDataLists();
    constexpr int levels = 4;
    constexpr int lessons = 10;
    constexpr int teachers = 40;
    const int classes = size.students / 30 + 1;
    for (int i = 1; i <= levels; ++i) {
        LevelType r{};
        r.No = r.RecNo = r.MaxNo = i;
        r.Level.Set(std::to_string(8 + i) + v);
        r.Color = i;
        LevelList.Append(r);
    }
    for (int i = 1; i <= classes; ++i) {
        ClssType r{};
        r.No = r.RecNo = r.MaxNo = i;
        r.level = (i - 1) % levels + 1;
        r.Clss.Set("SINIF " + std::to_string(i) + v);
        ClssList.Append(r);
    }
    for (int i = 1; i <= lessons; ++i) {
        LessonType r{};
        r.No = r.RecNo = r.MaxNo = i;
        r.Lesson.Set("DERS " + std::to_string(i) + v);
        r.SLesson.Set("D" + std::to_string(i));
        LessonList.Append(r);
    }
    for (int i = 1; i <= teachers; ++i) {
        TeacherType r{};
        r.No = r.RecNo = r.MaxNo = i;
        r.Name.Set("ÖĞRETMEN " + std::to_string(i) + v);
        TeacherList.Append(r);
    }
    for (int i = 1; i <= size.students; ++i) {
        StudentType r{};
        r.No = r.RecNo = i;
        r.MaxNo = size.students;
        r.Id.Set(std::to_string(1000 + i));
        r.Name.Set("ÖĞRENCİ " + std::to_string(i) + v);
        r.Clss = (i - 1) / 30 + 1;
        r.Sex.Set(i % 2 ? "E" : "K");
        StudentList.Append(r);
    }
    int common = 0;
    for (int s = 1; s <= size.students; ++s)
        for (int l = 1; l <= 5; ++l) {
            CommonType r{};
            r.No = r.RecNo = ++common;
            r.MaxNo = common + variant; // differs between variants
            r.st = s;
            r.le = (s + l) % lessons + 1;
            CommonList.Append(r);
        }
    for (int i = 1; i <= size.rooms; ++i) {
        RoomType r{};
        r.No = r.RecNo = r.MaxNo = i;
        r.Room.Set("SALON " + std::to_string(i) + v);
        r.Cp = 30;
        r.TB.X = 6;
        r.TB.Y = 5;
        r.TB.B = 2;
        r.TB.D = 1;
        for (int row = 1; row <= 5; ++row)
            for (int col = 1; col <= 6; ++col) r.TB.SetUsable(row, col, true);
        RoomList.Append(r);
    }
    auto exam = std::make_unique<ExamType>();
    for (int i = 1; i <= size.exams; ++i) {
        *exam = ExamType{};
        exam->No = exam->RecNo = exam->MaxNo = exam->Id = i;
        exam->ExImp.Set(std::to_string(i) + ". YAZILI" + v);
        exam->ExHour.Set("09:00");
        exam->SX = std::min(size.students, 300);
        for (int e = 1; e <= exam->SX; ++e) {
            exam->SN(e) = (i * 7 + e) % size.students + 1;
            exam->LN(e) = i % lessons + 1;
        }
        ExamList.Append(*exam);
    }
    LevelList.Reindex();
    ClssList.Reindex();
    LessonList.Reindex();
    TeacherList.Reindex();
    StudentList.Reindex();
    CommonList.Reindex();
    RoomList.Reindex();
    ExamList.Reindex();
    CommonNextNo = common + 1;
    OptionRec.Header3.Set("OKUL" + v);
    ProgList.At(0).Name.Set("ORTAK SINAV" + v);
}

// Every regular file of a folder by name (sub-folders are left out).
inline std::map<std::string, std::string> ReadFolder(const std::string& folder)
{
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        std::string bytes;
        ReadFileBytes(it->path().string(), bytes);
        files[it->path().filename().string()] = std::move(bytes);
    }
    return files;
}

} // namespace commit_data
