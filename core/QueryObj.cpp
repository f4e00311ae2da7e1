#include "QueryObj.h"

#include "Codepage1254.h"

TQueryObj QueryObj;

namespace {

bool StartsWith(const std::string& name, const std::string& prefix)
{
    return name.size() >= prefix.size() && name.compare(0, prefix.size(), prefix) == 0;
}

// A student's level through his class; 0 when either is missing.
int LevelOfStudent(int studentNo)
{
    const StudentType* st = StudentList.ByNo(studentNo);
    if (st == nullptr) return 0;
    const ClssType* cl = ClssList.ByNo(st->Clss);
    return cl != nullptr ? cl->level : 0;
}

bool StudentInClass(int studentNo, int clssNo)
{
    const StudentType* st = StudentList.ByNo(studentNo);
    return st != nullptr && st->Clss == clssNo;
}

} // namespace

int TQueryObj::FindStudentByIdName(const std::string& id, const std::string& name) const
{
    for (const StudentType& s : StudentList)
        if (s.Id.Get() == id && s.Name.Get() == name) return s.No;
    return 0;
}

int TQueryObj::FindLessonByName(const std::string& text) const
{
    for (const LessonType& r : LessonList)
        if (r.Lesson.Get() == text) return r.No;
    return 0;
}

int TQueryObj::FindClssByName(const std::string& text) const
{
    for (const ClssType& r : ClssList)
        if (r.Clss.Get() == text) return r.No;
    return 0;
}

int TQueryObj::FindLevelByName(const std::string& text) const
{
    for (const LevelType& r : LevelList)
        if (r.Level.Get() == text) return r.No;
    return 0;
}

int TQueryObj::FindLessonByPrefix(const std::string& text) const
{
    for (const LessonType& r : LessonList)
        if (StartsWith(r.Lesson.Get(), text)) return r.No;
    return 0;
}

int TQueryObj::FindStudentByPrefix(const std::string& text) const
{
    for (const StudentType& r : StudentList)
        if (StartsWith(r.Name.Get(), text)) return r.No;
    return 0;
}

std::string TQueryObj::ClssName(int no) const
{
    const ClssType* r = ClssList.ByNo(no);
    return r != nullptr ? r->Clss.Get() : std::string();
}

std::string TQueryObj::LevelName(int no) const
{
    const LevelType* r = LevelList.ByNo(no);
    return r != nullptr ? r->Level.Get() : std::string();
}

std::string TQueryObj::LessonName(int no) const
{
    const LessonType* r = LessonList.ByNo(no);
    return r != nullptr ? r->Lesson.Get() : std::string();
}

std::string TQueryObj::RoomName(int no) const
{
    const RoomType* r = RoomList.ByNo(no);
    return r != nullptr ? r->Room.Get() : std::string();
}

std::string TQueryObj::TeacherName(int no) const
{
    const TeacherType* r = TeacherList.ByNo(no);
    return r != nullptr ? r->Name.Get() : std::string();
}

int TQueryObj::UsableSeats(const TableType& tb)
{
    int count = 0;
    for (int r = 1; r <= tb.Rows(); ++r)
        for (int c = 1; c <= tb.Cols(); ++c)
            if (tb.Usable(r, c)) ++count;
    return count;
}

int TQueryObj::RoomSeatCount(int roomNo) const
{
    const RoomType* r = RoomList.ByNo(roomNo);
    return r != nullptr ? UsableSeats(r->TB) : 0;
}

int TQueryObj::CountClassLessonStudents(int clssNo, int lessonNo) const
{
    int count = 0;
    for (const CommonType& c : CommonList)
        if (c.le == lessonNo && StudentInClass(c.st, clssNo)) ++count;
    return count;
}

int TQueryObj::CountLevelLessonStudents(int levelNo, int lessonNo) const
{
    int count = 0;
    for (const CommonType& c : CommonList)
        if (c.le == lessonNo && LevelOfStudent(c.st) == levelNo && levelNo != 0) ++count;
    return count;
}

int TQueryObj::CountExamClassLesson(int examNo, int clssNo, int lessonNo) const
{
    const ExamType* e = ExamList.ByNo(examNo);
    if (e == nullptr) return 0;
    int count = 0;
    for (int i = 1; i <= e->EntryCount(); ++i)
        if (e->LN(i) == lessonNo && StudentInClass(e->SN(i), clssNo)) ++count;
    return count;
}

int TQueryObj::CountExamLevel(int examNo, int levelNo) const
{
    const ExamType* e = ExamList.ByNo(examNo);
    if (e == nullptr || levelNo == 0) return 0;
    int count = 0;
    for (int i = 1; i <= e->EntryCount(); ++i)
        if (LevelOfStudent(e->SN(i)) == levelNo) ++count;
    return count;
}

void TQueryObj::UpdateRoomCapacity(int roomNo) const
{
    RoomType* r = RoomList.ByNo(roomNo);
    if (r != nullptr) r->Cp = UsableSeats(r->TB);
}

void TQueryObj::UpdateAllRoomCapacities() const
{
    for (RoomType& r : RoomList) r.Cp = UsableSeats(r.TB);
}

std::string TQueryObj::ShortNameOf(const std::string& shortName, const std::string& fullName)
{
    if (!shortName.empty()) return shortName;
    const std::u32string full = Utf8ToU32(fullName);
    std::u32string text = full;
    const auto blank = full.rfind(U' ');
    if (blank != std::u32string::npos) text = full.substr(0, 1) + U"." + full.substr(blank + 1);
    return U32ToUtf8(std::u32string_view(text).substr(0, 6));
}
