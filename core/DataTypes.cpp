/*
 * Defines the global data of the current data set and the day-count date helpers declared in the
 * header. FillGridHeadings and ClearDataLists reset the heading arrays and the lists before a
 * load. EncodeDate and DecodeDate convert between a civil date and a day count through a
 * 1970-based day number shifted by kEpochOffset, and EncodeTime gives the fraction of a day.
 */
#include "DataTypes.h"

#include <cmath>

std::string BasePath;
std::string DataPath;
std::string CorvantisPath;
// These are the start values; ClearDataLists puts CommonNextNo back to the same 1.
int CurrentProgNo = 0;
int CommonNextNo = 1;

RecordList<ProgType> ProgList;
RecordList<LessonType> LessonList;
RecordList<ClssType> ClssList;
RecordList<LevelType> LevelList;
RecordList<TeacherType> TeacherList;
RecordList<StudentType> StudentList;
RecordList<RoomType> RoomList;
RecordList<ExamType> ExamList;
RecordList<CommonType> CommonList;

gr_hd_Type ProgHd, LessonHd, ClssHd, LevelHd, StudentHd, TeacherHd, RoomHd, ExamHd, CommonHd, SpareHd;

void FillGridHeadings()
{
    // Each array is reset to all empty strings before its texts go in, so a column kind not named
    // here shows no heading; ProgHd, CommonHd and SpareHd stay wholly empty.
    LessonHd = {};
    LessonHd[0] = "No";
    LessonHd[1] = "Dersin Adı";
    LessonHd[2] = "Kısa Adı";
    ClssHd = {};
    ClssHd[0] = "No";
    ClssHd[1] = "Sınıfın Adı";
    ClssHd[2] = "Düzeyi";
    ClssHd[7] = "Dersin Adı";
    ClssHd[8] = "Öğ.Sa.";
    LevelHd = {};
    LevelHd[0] = "No";
    LevelHd[1] = "Sınıf Düzeyi";
    LevelHd[2] = "Düzeyi";
    LevelHd[4] = "Öğ.Sa.";
    StudentHd = {};
    StudentHd[0] = "No";
    StudentHd[1] = "Öğ.No";
    StudentHd[2] = "Adı Soyadı";
    StudentHd[3] = "Sınıfı";
    StudentHd[4] = "Dersin Adı";
    StudentHd[6] = "C";
    TeacherHd = {};
    TeacherHd[0] = "No";
    TeacherHd[1] = "Adı Soyadı";
    TeacherHd[2] = "K.Adı";
    TeacherHd[3] = "Branşı";
    RoomHd = {};
    RoomHd[0] = "No";
    RoomHd[1] = "Salon Adı";
    RoomHd[2] = "K.Adı";
    RoomHd[3] = "Kap.";
    RoomHd[4] = "Ekle";
    RoomHd[5] = "Gözcü Öğretmen";
    RoomHd[6] = "Gözcü Öğretmen";
    ExamHd = {};
    ExamHd[0] = "No";
    ExamHd[1] = "Tarih";
    ExamHd[2] = "Saat";
    ExamHd[3] = "Açıklama";
    ExamHd[4] = "Ö.S.";
    ExamHd[5] = "No";
    ExamHd[6] = "Y.S.";
    ProgHd = {};
    CommonHd = {};
    SpareHd = {};
}

void ClearDataLists()
{
    // ProgList is the only list left as it is.
    LessonList.Clear();
    ClssList.Clear();
    LevelList.Clear();
    StudentList.Clear();
    CommonList.Clear();
    ExamList.Clear();
    RoomList.Clear();
    TeacherList.Clear();
    CommonNextNo = 1;
}

namespace {
// Days from 1 January 1970 of a proleptic Gregorian date (Howard Hinnant's algorithm).
long DaysFromCivil(long y, unsigned m, unsigned d)
{
    // January and February count as months 13 and 14 of the year before, so a leap day falls at
    // the end of the counted year. Month and day are not checked.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long>(doe) - 719468;
}
constexpr long kEpochOffset = 25569; // 1899-12-30 to 1970-01-01
} // namespace

TDate EncodeDate(int year, int month, int day)
{
    // Example: 1970-01-01 gives day 0 plus 25569, so 25569.
    return static_cast<TDate>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
                              kEpochOffset);
}

void DecodeDate(TDate date, int& year, int& month, int& day)
{
    // floor drops the time of day and rounds a negative count down, so -0.5 is day -1, which is 29
    // December 1899.
    long z = static_cast<long>(std::floor(date)) - kEpochOffset + 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long y = static_cast<long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

TDate EncodeTime(int hour, int minute, int second, int msec)
{
    // Example: 12:00:00 gives 43200000 / 86400000 = 0.5. No field is range-checked, so hour 24
    // gives 1.0.
    return (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + msec) / 86400000.0;
}
