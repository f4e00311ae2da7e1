#include "OldFormat.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <memory>
#include <vector>

#include "DecimalText.h"
#include "FileUtil.h"
#include "IOError.h"
#include "IOFiles.h"

namespace {

const char* const kOldFiles[] = {"lesson.plr", "level.plr",   "Clss.plr",   "student.plr",
                                 "room.plr",   "teacher.plr", "common.plr", "exam.plr"};

// The old file's bytes; an empty string when the file is missing. A file longer than
// maxRecords records of recordSize could not be converted into its list: it is refused
// before it is read.
std::string ReadOld(const char* name, int maxRecords, std::size_t recordSize)
{
    const std::string path = ResolvePath(DataPath + name);
    std::string bytes;
    const std::uint64_t bound = static_cast<std::uint64_t>(maxRecords) * recordSize;
    switch (ReadFileBytes(path, bytes, bound)) {
    case ReadResult::Error: throw EIOError("\"" + path + "\" dosyası okunamadı.", path);
    case ReadResult::TooLarge:
        throw EIOError("\"" + path + "\" dosyası bozuk: bu dosya en çok " + GroupedNumber(maxRecords) + " kayıt (" +
                           GroupedNumber(static_cast<std::int64_t>(bound)) +
                           " bayt) olabilir. Hiçbir dosya dönüştürülmedi.",
                       path);
    case ReadResult::Missing:
    case ReadResult::Ok: break;
    }
    return bytes;
}

// An old file of the records of obj's kind, bounded by what obj's list can hold.
template <class T, class Obj>
std::string ReadOldOf(const char* name, const Obj& obj)
{
    return ReadOld(name, obj.MaxNo(), sizeof(T));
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

template <class Obj>
void CheckFits(const Obj& obj, std::size_t count)
{
    if (count > static_cast<std::size_t>(obj.MaxNo()))
        throw EIOError("Eski dosyadaki kayıtlar listeye sığmıyor: \"" + obj.FileName() + "\" en fazla " +
                           GroupedNumber(obj.MaxNo()) + " kayıt alır.",
                       DataPath);
}

// The eight lists and the next assignment number, moved aside while a conversion
// fills the lists, and moved back when it fails.
class TListsAside {
public:
    // Swapped, never moved from: a list keeps its whole index either way.
    TListsAside() { SwapAll(); }
    void Restore() { SwapAll(); }

private:
    void SwapAll()
    {
        std::swap(LessonList, lessons_);
        std::swap(LevelList, levels_);
        std::swap(ClssList, classes_);
        std::swap(StudentList, students_);
        std::swap(RoomList, rooms_);
        std::swap(TeacherList, teachers_);
        std::swap(CommonList, commons_);
        std::swap(ExamList, exams_);
        std::swap(CommonNextNo, commonNextNo_);
    }

    RecordList<LessonType> lessons_;
    RecordList<LevelType> levels_;
    RecordList<ClssType> classes_;
    RecordList<StudentType> students_;
    RecordList<RoomType> rooms_;
    RecordList<TeacherType> teachers_;
    RecordList<CommonType> commons_;
    RecordList<ExamType> exams_;
    int commonNextNo_ = 1;
};

// Brings an old exam's damaged values into their ranges, as loading clamps them:
// counts to the arrays, table sizes to 0..20, and every seat that does not stand
// (outside its slot or table, or not named back by its cell) is taken away, the
// entry left unseated. True when anything changed.
bool MendOldExam(ExamType& e)
{
    bool changed = false;
    const auto clampTo = [&changed](Int32& v, int lo, int hi) {
        const Int32 c = std::clamp<Int32>(v, lo, hi);
        if (c != v) changed = true;
        v = c;
    };
    clampTo(e.SX, 0, MaxEntries);
    clampTo(e.RX, 0, MaxRoomSlots);
    clampTo(e.TX, 0, MaxRoomSlots);
    for (int s = 1; s <= e.RX; ++s) {
        clampTo(e.TB(s).X, 0, MaxTableSize);
        clampTo(e.TB(s).Y, 0, MaxTableSize);
    }
    for (int i = 1; i <= e.SX; ++i) {
        const int kr = e.KR(i), ky = e.KY(i), kx = e.KX(i);
        const bool stands = e.PT(i) && kr >= 1 && kr <= e.RX && e.TB(kr).InRoom(ky, kx) && e.TB(kr).Seat(ky, kx) == i;
        if (stands) continue;
        if (e.PT(i) || kr != 0 || ky != 0 || kx != 0) changed = true;
        e.SetPT(i, false);
        e.KR(i) = 0;
        e.KY(i) = 0;
        e.KX(i) = 0;
    }
    for (int s = 1; s <= e.RX; ++s)
        for (int r = 1; r <= MaxTableSize; ++r)
            for (int c = 1; c <= MaxTableSize; ++c) {
                const int k = e.TB(s).Seat(r, c);
                if (k == 0) continue;
                if (k >= 1 && k <= e.SX && e.PT(k) && e.KR(k) == s && e.KY(k) == r && e.KX(k) == c) continue;
                e.TB(s).SetSeat(r, c, 0);
                changed = true;
            }
    return changed;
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
    return LessonList.Empty() && LevelList.Empty() && ClssList.Empty() && StudentList.Empty() && CommonList.Empty() &&
           RoomList.Empty() && ExamList.Empty() && TeacherList.Empty();
}

void ConvertOldFiles()
{
    // Every file is read and checked before a list changes.
    const auto lessons = Records<LessonType>(ReadOldOf<LessonType>("lesson.plr", IO.LessonObj));
    const auto levels = Records<LevelType>(ReadOldOf<LevelType>("level.plr", IO.LevelObj));
    const auto classes = Records<ClssType>(ReadOldOf<ClssType>("Clss.plr", IO.ClssObj));
    const auto students = Records<StudentType>(ReadOldOf<StudentType>("student.plr", IO.StudentObj));
    const auto rooms = Records<RoomType>(ReadOldOf<RoomType>("room.plr", IO.RoomObj));
    const auto teachers = Records<TeacherType>(ReadOldOf<TeacherType>("teacher.plr", IO.TeacherObj));
    const auto commons = Records<CommonType>(ReadOldOf<CommonType>("common.plr", IO.CommonObj));
    CheckFits(IO.LessonObj, LessonList.Count() + lessons.size());
    CheckFits(IO.LevelObj, LevelList.Count() + levels.size());
    CheckFits(IO.ClssObj, ClssList.Count() + classes.size());
    CheckFits(IO.StudentObj, StudentList.Count() + students.size());
    CheckFits(IO.RoomObj, RoomList.Count() + rooms.size());
    CheckFits(IO.TeacherObj, TeacherList.Count() + teachers.size());
    CheckFits(IO.CommonObj, CommonList.Count() + commons.size());
    // Classes before students: each student added sorts the list by class.
    AddAll(IO.LessonObj, lessons);
    AddAll(IO.LevelObj, levels);
    AddAll(IO.ClssObj, classes);
    AddAll(IO.StudentObj, students);
    AddAll(IO.RoomObj, rooms);
    AddAll(IO.TeacherObj, teachers);
    AddAll(IO.CommonObj, commons);
}

int ConvertOldExams()
{
    const std::string exams = ReadOld("exam.plr", IO.ExamObj.MaxNo(), OldExamSize);
    const std::size_t examCount = exams.size() / OldExamSize;
    CheckFits(IO.ExamObj, ExamList.Count() + examCount);
    int mended = 0;
    auto exam = std::make_unique<ExamType>();
    for (std::size_t i = 0; i < examCount; ++i) {
        const char* old = exams.data() + i * OldExamSize;
        std::memset(exam.get(), 0, sizeof(ExamType));
        // Up to and including the seat tables the layouts agree; the old record
        // has no commission. The description is kept, not dropped.
        std::memcpy(exam.get(), old, offsetof(ExamType, CX));
        std::memset(exam->Pad1, 0, sizeof exam->Pad1);
        if (MendOldExam(*exam)) ++mended;
        if (!IO.ExamObj.Add(*exam)) throw EIOError("Eski sınav dosyasındaki sınavlar listeye sığmıyor.", DataPath);
    }
    return mended;
}

int ConvertOldDataSet()
{
    // Converted into empty lists with the lists as they were set aside; any
    // failure, a file that cannot be read or saving included, puts them back.
    TListsAside aside;
    try {
        ConvertOldFiles();
        const int mended = ConvertOldExams();
        IO.SaveAll();
        return mended;
    } catch (...) {
        aside.Restore();
        throw;
    }
}

int ReadOldTeachers()
{
    const auto teachers = Records<TeacherType>(ReadOldOf<TeacherType>("teacher.plr", IO.TeacherObj));
    CheckFits(IO.TeacherObj, TeacherList.Count() + teachers.size());
    AddAll(IO.TeacherObj, teachers);
    return static_cast<int>(teachers.size());
}
