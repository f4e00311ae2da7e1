#include "TransObj.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <unordered_map>

#include "ClssObj.h"
#include "Codepage1254.h"
#include "CommonObj.h"
#include "DecimalText.h"
#include "FileUtil.h"
#include "Functions.h"
#include "GridRows.h"
#include "IOError.h"
#include "LessonObj.h"
#include "LevelObj.h"
#include "QueryObj.h"
#include "RoomObj.h"
#include "TeacherObj.h"

TCvtList<CvtClssRec> CvtClssList;
TCvtList<CvtTeacherRec> CvtTeacherList;
TCvtList<CvtCommonRec> CvtCommonList;
TTransObj TransObj;

namespace {

// 32-bit little-endian integer at offset; 0 when it would lie outside the record.
int IntAt(std::string_view rec, std::size_t offset)
{
    if (offset + 4 > rec.size()) return 0;
    std::uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(rec[offset + static_cast<std::size_t>(k)]);
    return static_cast<int>(static_cast<std::int32_t>(v));
}

// Length-prefixed text at offset, its length clamped to the field's capacity and
// to the record, then cut to take characters; converted to UTF-8.
std::string TextAt(std::string_view rec, std::size_t offset, std::size_t capacity, std::size_t take)
{
    if (offset >= rec.size()) return {};
    std::size_t len = static_cast<unsigned char>(rec[offset]);
    len = std::min({len, capacity, take, rec.size() - offset - 1});
    // The record fields hold one line: a stray line break or control byte is no part of a name.
    return OneLineText(Cp1254ToUtf8(rec.substr(offset + 1, len)));
}

} // namespace

// Everything an import of assignments looks up, read once instead of once per match.
struct TTransObj::Tables {
    std::vector<CvtClssRec> classes;
    std::vector<CvtLessonRec> lessons;
    std::vector<CvtCommonRec> commons;
    bool commonsRead = false;

    std::string ClssName(int no) const
    {
        for (const auto& c : classes)
            if (c.No == no) return c.Name;
        return {};
    }
    std::string LessonName(int no) const
    {
        for (const auto& l : lessons)
            if (l.No == no) return l.Name;
        return {};
    }
};

namespace {

template <class T, class Parse>
std::vector<T> ParseAll(const std::vector<std::string>& recs, Parse parse)
{
    std::vector<T> out;
    out.reserve(recs.size());
    for (const auto& r : recs) out.push_back(parse(r));
    return out;
}

} // namespace

int CvtTeacherRec::Lesson(int day, int period) const
{
    if (day < 1 || day > CvtDays || period < 1 || period > CvtPeriods) return 0;
    return Schedule.at(static_cast<std::size_t>(day - 1)).at(static_cast<std::size_t>(period - 1));
}

CvtProgRec ParseCvtProg(std::string_view rec)
{
    CvtProgRec p;
    p.No = IntAt(rec, 0);
    p.Name = TextAt(rec, 8, 100, 100);
    p.Current = IntAt(rec, 112) == 1;
    return p;
}

CvtLessonRec ParseCvtLesson(std::string_view rec)
{
    CvtLessonRec l;
    l.No = IntAt(rec, 0);
    l.Name = TextAt(rec, 29, 30, 30);
    l.SName = TextAt(rec, 60, 255, 12);
    return l;
}

CvtClssRec ParseCvtClss(std::string_view rec)
{
    CvtClssRec c;
    c.No = IntAt(rec, 0);
    c.Name = TextAt(rec, 29, 255, 60);
    return c;
}

CvtTeacherRec ParseCvtTeacher(std::string_view rec)
{
    CvtTeacherRec t;
    t.No = IntAt(rec, 0);
    t.Name = TextAt(rec, 29, 30, 30);
    t.SName = TextAt(rec, 60, 255, 12);
    for (int d = 1; d <= CvtDays; ++d)
        for (int p = 1; p <= CvtPeriods; ++p)
            t.Schedule.at(static_cast<std::size_t>(d - 1)).at(static_cast<std::size_t>(p - 1)) =
                IntAt(rec, static_cast<std::size_t>(CvtScheduleOffset(d, p)));
    return t;
}

CvtCommonRec ParseCvtCommon(std::string_view rec)
{
    CvtCommonRec c;
    c.No = IntAt(rec, 0);
    c.Lesson = IntAt(rec, 8);
    const int n = std::clamp(IntAt(rec, 52), 0, CvtMaxClasses);
    c.Classes.reserve(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) c.Classes.push_back(IntAt(rec, 56 + 4 * static_cast<std::size_t>(k)));
    return c;
}

std::string TTransObj::TooLongText(const std::string& path, int recSize)
{
    return "\"" + path + "\" ders programı dosyası bozuk: " + GroupedNumber(RegularFileSize(path)) +
           " bayt uzunluğunda, oysa bu dosya en çok " + GroupedNumber(CvtMaxRecords) + " kayıt (" +
           GroupedNumber(static_cast<std::int64_t>(CvtMaxRecords) * recSize) + " bayt) olabilir. Dosya okunmadı.";
}

TTransObj::TRead TTransObj::ReadRecords(const std::string& name, int recSize, std::vector<std::string>& out,
                                        std::string& why) const
{
    out.clear();
    why.clear();
    // Without a timetable programme there is no folder to read; the working folder is never used.
    if (Path.empty()) return TRead::Unreadable;
    const std::string path = ResolvePath(WithSlash(Path) + name);
    std::string bytes;
    const std::uint64_t bound = static_cast<std::uint64_t>(CvtMaxRecords) * static_cast<std::uint64_t>(recSize);
    switch (ReadFileBytes(path, bytes, bound)) {
    case ReadResult::Ok: break;
    case ReadResult::TooLarge: why = TooLongText(path, recSize); return TRead::TooLong;
    case ReadResult::Missing:
    case ReadResult::Error: return TRead::Unreadable;
    }
    const std::size_t size = static_cast<std::size_t>(recSize);
    out.reserve(bytes.size() / size);
    for (std::size_t i = 0; i + size <= bytes.size(); i += size) out.push_back(bytes.substr(i, size));
    return TRead::Ok;
}

bool TTransObj::ImportRecords(const std::string& name, int recSize, std::vector<std::string>& out) const
{
    std::string why;
    switch (ReadRecords(name, recSize, out, why)) {
    case TRead::Ok: return true;
    case TRead::TooLong: throw EIOError(why + " Aktarım yapılmadı; listeler değiştirilmedi.", WithSlash(Path) + name);
    case TRead::Unreadable: break;
    }
    return false;
}

void TTransObj::LoadRecords(const std::string& name, int recSize, std::vector<std::string>& out)
{
    std::string why;
    if (ReadRecords(name, recSize, out, why) == TRead::TooLong) Damage.push_back(why);
}

void TTransObj::LoadCvtClssList()
{
    std::vector<std::string> recs;
    LoadRecords("clss.cvt", CvtClssRecSize, recs);
    CvtClssList.Assign(ParseAll<CvtClssRec>(recs, ParseCvtClss));
}

void TTransObj::IndexCvtClssList()
{
    CvtClssList.Index();
    CvtClssSName.Fill(std::string());
    for (const auto& c : CvtClssList.Items()) {
        if (c.No < 1 || c.No > CvtClssSName.Size()) continue;
        // Twelve characters of the code page, as the grids show them.
        CvtClssSName[c.No] = Cp1254ToUtf8(Utf8ToCp1254(c.Name).substr(0, 12));
    }
}

void TTransObj::LoadCvtTeacherList()
{
    std::vector<std::string> recs;
    LoadRecords("teacher.cvt", CvtTeacherRecSize, recs);
    CvtTeacherList.Assign(ParseAll<CvtTeacherRec>(recs, ParseCvtTeacher));
}

void TTransObj::IndexCvtTeacherList() { CvtTeacherList.Index(); }

void TTransObj::LoadCvtCommonList()
{
    std::vector<std::string> recs;
    LoadRecords("common.cvt", CvtCommonRecSize, recs);
    CvtCommonList.Assign(ParseAll<CvtCommonRec>(recs, ParseCvtCommon));
}

void TTransObj::IndexCvtCommonList() { CvtCommonList.Index(); }

namespace {

// Empties one of the program's lists through its list object, so the index goes with it.
template <class T>
void EmptyList(RecordList<T>& list)
{
    list.Clear();
    list.Reindex();
}

[[noreturn]] void ListFull(const char* what)
{
    throw std::runtime_error(std::string(what) + " listesinde yer kalmadığından aktarım tamamlanamadı.");
}

} // namespace

void TTransObj::TransLessons()
{
    std::vector<std::string> recs;
    if (!ImportRecords("lesson.cvt", CvtLessonRecSize, recs)) return;
    EmptyList(LessonList);
    TLessonObj lessons;
    for (const auto& raw : recs) {
        const CvtLessonRec l = ParseCvtLesson(raw);
        LessonType rec{};
        rec.Lesson.Set(l.Name);
        // Looked up as it will be stored, so a long name is not added twice.
        if (QueryObj.FindLessonByName(rec.Lesson.Get()) != 0) continue;
        lessons.InitRec(rec);
        rec.Lesson.Set(l.Name);
        rec.SLesson.Set(l.SName);
        if (rec.No == 0 || !lessons.Add(rec)) ListFull("Ders");
    }
}

void TTransObj::TransLevels()
{
    std::vector<std::string> recs;
    if (!ImportRecords("clss.cvt", CvtClssRecSize, recs)) return;
    // Levels already present keep their numbers, so their classes and students stay with them.
    // Class names such as 9/A, 9/B and 9-C give one level "9"; names without digits the level "".
    TLevelObj levels;
    for (const auto& raw : recs) {
        LevelType rec{};
        rec.Level.Set(DigitsOnly(ParseCvtClss(raw).Name));
        if (QueryObj.FindLevelByName(rec.Level.Get()) != 0) continue;
        levels.InitRec(rec);
        if (rec.No == 0 || !levels.Add(rec)) ListFull("Düzey");
    }
}

void TTransObj::TransClasses()
{
    std::vector<std::string> recs;
    if (!ImportRecords("clss.cvt", CvtClssRecSize, recs)) return;
    // A class already present (same name) keeps its number and so its students;
    // only its level follows the timetable. New classes are added.
    TClssObj classes;
    for (const auto& raw : recs) {
        const CvtClssRec c = ParseCvtClss(raw);
        LevelType levelName{};
        levelName.Level.Set(DigitsOnly(c.Name));
        const int level = QueryObj.FindLevelByName(levelName.Level.Get());
        if (level == 0) continue;
        ClssType rec{};
        rec.Clss.Set(c.Name);
        if (const int existing = QueryObj.FindClssByName(rec.Clss.Get()); existing != 0) {
            if (ClssType* cl = ClssList.ByNo(existing)) cl->level = level;
            continue;
        }
        classes.InitRec(rec);
        rec.Clss.Set(c.Name);
        rec.level = level;
        if (rec.No == 0 || !classes.Add(rec)) ListFull("Sınıf");
    }
}

void TTransObj::TransTeachers()
{
    std::vector<std::string> recs;
    if (!ImportRecords("teacher.cvt", CvtTeacherRecSize, recs)) return;
    EmptyList(TeacherList);
    TTeacherObj teachers;
    for (const auto& raw : recs) {
        const CvtTeacherRec t = ParseCvtTeacher(raw);
        TeacherType rec{};
        teachers.InitRec(rec);
        rec.Name.Set(t.Name);
        rec.SName.Set(t.SName);
        if (rec.No == 0 || !teachers.Add(rec)) ListFull("Öğretmen");
    }
}

void TTransObj::TransRooms()
{
    std::vector<std::string> recs;
    if (!ImportRecords("clss.cvt", CvtClssRecSize, recs)) return;
    EmptyList(RoomList);
    TRoomObj rooms;
    for (const auto& raw : recs) {
        const CvtClssRec c = ParseCvtClss(raw);
        RoomType rec{};
        rooms.InitRec(rec);
        rec.Room.Set(c.Name);
        rec.SRoom.Set(c.Name);
        if (rec.No == 0 || !rooms.Add(rec)) ListFull("Salon");
    }
}

TTransObj::Tables TTransObj::ReadTables() const
{
    Tables t;
    std::vector<std::string> recs;
    ImportRecords("clss.cvt", CvtClssRecSize, recs);
    t.classes = ParseAll<CvtClssRec>(recs, ParseCvtClss);
    ImportRecords("lesson.cvt", CvtLessonRecSize, recs);
    t.lessons = ParseAll<CvtLessonRec>(recs, ParseCvtLesson);
    t.commonsRead = ImportRecords("common.cvt", CvtCommonRecSize, recs);
    t.commons = ParseAll<CvtCommonRec>(recs, ParseCvtCommon);
    return t;
}

// The lessons the timetable gives each class, by the class's name, in the
// order its assignments are made: every occurrence of the class in an
// assignment record gives one, records in file order. Made in one pass over
// the records, not once per student.
struct TTransObj::ClassLessons {
    std::map<std::string, std::vector<Int32>> lessons;

    explicit ClassLessons(const Tables& tables)
    {
        // A number names the first class record that carries it.
        std::unordered_map<int, const std::string*> names;
        for (const auto& c : tables.classes) names.try_emplace(c.No, &c.Name);
        for (const auto& rec : tables.commons) {
            LessonType lessonName{};
            lessonName.Lesson.Set(tables.LessonName(rec.Lesson));
            const Int32 lesson = QueryObj.FindLessonByName(lessonName.Lesson.Get());
            for (int k : rec.Classes) {
                const auto name = names.find(k);
                // A student without a class name gets nothing, so nameless classes are left out.
                if (name == names.end() || name->second->empty()) continue;
                lessons[*name->second].push_back(lesson);
            }
        }
    }
};

void TTransObj::TransCommons()
{
    Count = 0;
    // Read first: a timetable file too long to read leaves the assignments as they were.
    const Tables tables = ReadTables();
    EmptyList(CommonList);
    TCommonObj commons;
    commons.Reindex();
    std::vector<int> students;
    for (const auto& s : StudentList) students.push_back(s.No);
    const ClassLessons byClass(tables);
    // One appender for the whole import: re-indexing the list after every
    // assignment would make the import's time grow with its square.
    TCommonObj::TAppender appender(commons);
    for (int no : students) {
        ++Count;
        StudentCommons(no, tables, byClass, appender);
    }
}

void TTransObj::TransStudentCommons(int studentNo)
{
    const Tables tables = ReadTables();
    const ClassLessons byClass(tables);
    TCommonObj commons;
    TCommonObj::TAppender appender(commons);
    StudentCommons(studentNo, tables, byClass, appender);
}

void TTransObj::StudentCommons(int studentNo, const Tables& tables, const ClassLessons& byClass,
                               TCommonObj::TAppender& commons)
{
    const StudentType* student = StudentList.ByNo(studentNo);
    if (student == nullptr) return;
    const std::string clss = QueryObj.ClssName(student->Clss);
    if (clss.empty() || !tables.commonsRead) return;
    const auto found = byClass.lessons.find(clss);
    if (found == byClass.lessons.end()) return;
    for (const Int32 lesson : found->second) {
        if (ProcessMessages) ProcessMessages();
        CommonType c{};
        commons.InitRec(c);
        c.st = studentNo;
        c.le = lesson;
        if (c.No == 0 || !commons.Add(c)) ListFull("Ders ataması");
    }
}

std::string TTransObj::CvtClssName(int no) const
{
    std::vector<std::string> recs;
    std::string why;
    if (ReadRecords("clss.cvt", CvtClssRecSize, recs, why) != TRead::Ok) return {};
    for (const auto& raw : recs) {
        const CvtClssRec c = ParseCvtClss(raw);
        if (c.No == no) return c.Name;
    }
    return {};
}

std::string TTransObj::CvtLessonName(int no) const
{
    std::vector<std::string> recs;
    std::string why;
    if (ReadRecords("lesson.cvt", CvtLessonRecSize, recs, why) != TRead::Ok) return {};
    for (const auto& raw : recs) {
        const CvtLessonRec l = ParseCvtLesson(raw);
        if (l.No == no) return l.Name;
    }
    return {};
}

char32_t FoldTurkishChar(char32_t ch)
{
    switch (ch) {
    case U'i':
    case U'I':
    case U'İ':
    case U'ı':
    case U'î': return U'I';
    case U'ç':
    case U'Ç': return U'C';
    case U'ğ':
    case U'Ğ': return U'G';
    case U'ö':
    case U'Ö': return U'O';
    case U'ş':
    case U'Ş': return U'S';
    case U'ü':
    case U'Ü': return U'U';
    case U'â': return U'A';
    default: break;
    }
    if (ch >= U'a' && ch <= U'z') return ch - U'a' + U'A';
    return ch;
}

std::string FoldTurkishText(const std::string& utf8)
{
    std::u32string text = Utf8ToU32(utf8);
    for (char32_t& ch : text) ch = FoldTurkishChar(ch);
    return U32ToUtf8(text);
}

std::string TTransObj::DigitsOnly(const std::string& text)
{
    std::string out;
    for (char ch : text)
        if (ch >= '0' && ch <= '9') out.push_back(ch);
    return out;
}

std::string TTransObj::FindTimetableDataFolder(const std::string& corvantisPath)
{
    if (corvantisPath.empty()) return {};
    const std::string base = WithSlash(corvantisPath);
    std::string bytes;
    const std::string prog = ResolvePath(base + "prog.cvt");
    switch (ReadFileBytes(prog, bytes, static_cast<std::uint64_t>(CvtMaxRecords) * CvtProgRecSize)) {
    case ReadResult::Ok: break;
    case ReadResult::TooLarge: TransObj.Damage.push_back(TooLongText(prog, CvtProgRecSize)); return {};
    case ReadResult::Missing:
    case ReadResult::Error: return {};
    }
    const std::size_t size = CvtProgRecSize;
    for (std::size_t i = 0; i + size <= bytes.size(); i += size) {
        const CvtProgRec p = ParseCvtProg(std::string_view(bytes).substr(i, size));
        if (!p.Current) continue;
        if (p.No < 0) return {};
        return WithSlash(ResolvePath(base + ZeroPad(p.No, 2)));
    }
    return {};
}
