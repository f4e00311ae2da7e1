#pragma once
// Reader of the weekly timetable product's data files ("prog.cvt", "lesson.cvt",
// "clss.cvt", "teacher.cvt", "common.cvt"): raw lists for the invigilator dialog
// and importers into the program's own lists for the timetable import.
//
// The files belong to the other product and are only ever read: a missing or
// unreadable file reads as empty and is never created. A file longer than
// CvtMaxRecords records is told as damaged before any of it is read: an importer
// refuses with the message (EIOError) and changes nothing, a raw loader leaves its
// list empty and keeps the message in Damage. Every number, count and length byte
// taken from them is range-checked, so a damaged file never makes the reader look
// outside a record or outside an index.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "CommonObj.h"
#include "DataTypes.h"

// Record sizes of the timetable product's files.
constexpr int CvtProgRecSize = 176;
constexpr int CvtLessonRecSize = 292;
constexpr int CvtClssRecSize = 1364;
constexpr int CvtTeacherRecSize = 7060;
constexpr int CvtCommonRecSize = 2764;

constexpr int CvtDays = 7;         // Monday .. Sunday
constexpr int CvtPeriods = 18;     // lessons per day
constexpr int CvtMaxClasses = 677; // class numbers that fit in one common.cvt record
constexpr int CvtIndexSize = 5000;
// The most records a timetable file is read with: the raw lists index the numbers
// 1..5000, and no school's timetable holds more programmes, lessons, classes,
// teachers or lesson assignments. A longer file is damaged and is not read at all.
constexpr int CvtMaxRecords = CvtIndexSize;

// Byte offset in a teacher.cvt record of the schedule entry of day d, period p.
constexpr int CvtScheduleOffset(int day, int period) { return 512 + 4 * (CvtPeriods * day + period); }

struct CvtClssRec {
    int No = 0;
    std::string Name; // at most 60 characters
};

struct CvtTeacherRec {
    int No = 0;
    std::string Name;  // at most 30 characters
    std::string SName; // at most 12 characters
    // Number of the common.cvt record of the lesson given at (day, period), 0 for none.
    std::array<std::array<int, CvtPeriods>, CvtDays> Schedule{};
    // 0 for a day or period outside 1..7 / 1..18.
    int Lesson(int day, int period) const;
};

struct CvtCommonRec {
    int No = 0;
    int Lesson = 0;
    std::vector<int> Classes; // at most 677
};

struct CvtLessonRec {
    int No = 0;
    std::string Name;  // at most 30 characters
    std::string SName; // at most 12 characters
};

struct CvtProgRec {
    int No = 0;
    std::string Name;
    bool Current = false;
};

// The raw lists in file order and their indexes by record number (1..5000).
template <class T>
class TCvtList {
public:
    const std::vector<T>& Items() const { return items_; }
    int Count() const { return static_cast<int>(items_.size()); }
    void Assign(std::vector<T> items)
    {
        items_ = std::move(items);
        index_.assign(CvtIndexSize + 1, -1);
    }
    void Index()
    {
        index_.assign(CvtIndexSize + 1, -1);
        for (std::size_t i = 0; i < items_.size(); ++i) {
            const int no = items_[i].No;
            if (no >= 1 && no <= CvtIndexSize) index_[static_cast<std::size_t>(no)] = static_cast<int>(i);
        }
    }
    // The indexed record of that number, or nullptr.
    const T* ByNo(int no) const
    {
        if (no < 1 || no > CvtIndexSize || index_.empty()) return nullptr;
        const int i = index_[static_cast<std::size_t>(no)];
        return i < 0 ? nullptr : &items_[static_cast<std::size_t>(i)];
    }

private:
    std::vector<T> items_;
    std::vector<int> index_;
};

extern TCvtList<CvtClssRec> CvtClssList;
extern TCvtList<CvtTeacherRec> CvtTeacherList;
extern TCvtList<CvtCommonRec> CvtCommonList;

// Record readers, exposed for tests: one record's bytes (exactly the record size) to fields.
CvtProgRec ParseCvtProg(std::string_view rec);
CvtLessonRec ParseCvtLesson(std::string_view rec);
CvtClssRec ParseCvtClss(std::string_view rec);
CvtTeacherRec ParseCvtTeacher(std::string_view rec);
CvtCommonRec ParseCvtCommon(std::string_view rec);

// Teacher names are matched with the timetable's whatever their case and
// whether Turkish letters were typed: a..z to A..Z, I i İ ı î to I, Ç to C,
// Ğ to G, Ö to O, Ş to S, Ü to U, â to A; the rest unchanged.
char32_t FoldTurkishChar(char32_t ch);
std::string FoldTurkishText(const std::string& utf8);

class TTransObj {
public:
    std::string Path; // folder of one timetable programme, ends with '/'
    int Count = 0;    // students processed so far by TransCommons

    // Called at every match while lesson assignments are imported, so a window can stay live.
    std::function<void()> ProcessMessages;

    // Messages about timetable files too long to be read, from the raw loaders and
    // FindTimetableDataFolder, for the window to show; TakeDamage empties them.
    std::vector<std::string> Damage;
    std::vector<std::string> TakeDamage() { return std::exchange(Damage, {}); }

    // The message for a timetable file longer than its kind can be, with its length.
    static std::string TooLongText(const std::string& path, int recSize);

    void LoadCvtClssList();
    void IndexCvtClssList();
    void LoadCvtTeacherList();
    void IndexCvtTeacherList();
    void LoadCvtCommonList();
    void IndexCvtCommonList();

    // Importers; each leaves the program's list unchanged when its file cannot be read.
    void TransLessons();
    void TransLevels();
    void TransClasses();
    void TransTeachers();
    void TransRooms();
    void TransCommons();
    void TransStudentCommons(int studentNo);

    std::string CvtClssName(int no) const;
    std::string CvtLessonName(int no) const;
    static std::string DigitsOnly(const std::string& text);

    // Folder of the timetable programme marked current in "prog.cvt" under the
    // product's folder, or "" when there is none.
    static std::string FindTimetableDataFolder(const std::string& corvantisPath);

private:
    struct Tables;
    Tables ReadTables() const;
    struct ClassLessons;
    void StudentCommons(int studentNo, const Tables& tables, const ClassLessons& byClass,
                        TCommonObj::TAppender& commons);
    enum class TRead { Ok, Unreadable, TooLong };
    // The whole file split into records (nothing unless Ok); TooLong: longer than
    // CvtMaxRecords records, not read, why says so.
    TRead ReadRecords(const std::string& name, int recSize, std::vector<std::string>& out, std::string& why) const;
    // For the importers: false when the file cannot be read; throws EIOError when it is too long.
    bool ImportRecords(const std::string& name, int recSize, std::vector<std::string>& out) const;
    // For the raw loaders: a file too long is kept in Damage and reads as empty.
    void LoadRecords(const std::string& name, int recSize, std::vector<std::string>& out);
};

extern TTransObj TransObj;
