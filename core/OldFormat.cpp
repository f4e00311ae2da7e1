#include "OldFormat.h"

#include <cstring>
#include <memory>
#include <vector>

#include "FileUtil.h"
#include "IOError.h"
#include "IOFiles.h"

namespace {

const char* const kOldFiles[] = {"lesson.plr", "level.plr", "Clss.plr", "student.plr",
                                 "room.plr",   "teacher.plr", "common.plr", "exam.plr"};

// The old file's bytes; an empty string when the file is missing.
std::string ReadOld(const char* name)
{
    const std::string path = ResolvePath(DataPath + name);
    std::string bytes;
    if (ReadFileBytes(path, bytes) == ReadResult::Error)
        throw EIOError("\"" + path + "\" dosyası okunamadı.", path);
    return bytes;
}

template <class T>
std::vector<T> Records(const std::string& bytes)
{
    std::vector<T> out(bytes.size() / sizeof(T));
    for (std::size_t i = 0; i < out.size(); ++i) std::memcpy(&out[i], bytes.data() + i * sizeof(T), sizeof(T));
    return out;
}

template <class Obj, class T>
void AddAll(Obj& obj, const std::vector<T>& recs)
{
    for (const T& r : recs)
        if (!obj.Add(r)) throw EIOError("Eski dosyadaki kayıtlar listeye sığmıyor.", DataPath);
}

} // namespace

bool OldFilesExist()
{
    for (const char* f : kOldFiles)
        if (FileExists(ResolvePath(DataPath + f))) return true;
    return false;
}

bool DataSetEmpty()
{
    return LessonList.Empty() && LevelList.Empty() && ClssList.Empty() && StudentList.Empty() && CommonList.Empty()
        && RoomList.Empty() && ExamList.Empty() && TeacherList.Empty();
}

void ConvertOldFiles()
{
    const auto lessons = Records<LessonType>(ReadOld("lesson.plr"));
    const auto levels = Records<LevelType>(ReadOld("level.plr"));
    const auto classes = Records<ClssType>(ReadOld("Clss.plr"));
    const auto students = Records<StudentType>(ReadOld("student.plr"));
    const auto rooms = Records<RoomType>(ReadOld("room.plr"));
    const auto teachers = Records<TeacherType>(ReadOld("teacher.plr"));
    const auto commons = Records<CommonType>(ReadOld("common.plr"));

    ClearDataLists();
    AddAll(IO.LessonObj, lessons);
    AddAll(IO.LevelObj, levels);
    AddAll(IO.ClssObj, classes);
    AddAll(IO.StudentObj, students);
    AddAll(IO.RoomObj, rooms);
    AddAll(IO.TeacherObj, teachers);
    AddAll(IO.CommonObj, commons);
    IO.SaveAll();
}

void ConvertOldExams()
{
    const std::string bytes = ReadOld("exam.plr");
    const std::size_t n = bytes.size() / OldExamSize;
    auto exam = std::make_unique<ExamType>();
    for (std::size_t i = 0; i < n; ++i) {
        const char* old = bytes.data() + i * OldExamSize;
        std::memset(exam.get(), 0, sizeof(ExamType));
        // Up to and including the seat tables the layouts agree; the old record
        // has no commission. The description is kept, not dropped.
        std::memcpy(exam.get(), old, offsetof(ExamType, CX));
        std::memset(exam->Pad1, 0, sizeof exam->Pad1);
        if (!IO.ExamObj.Add(*exam)) throw EIOError("Eski sınav dosyasındaki sınavlar listeye sığmıyor.", DataPath);
    }
}

int ReadOldTeachers()
{
    const auto teachers = Records<TeacherType>(ReadOld("teacher.plr"));
    AddAll(IO.TeacherObj, teachers);
    return static_cast<int>(teachers.size());
}
