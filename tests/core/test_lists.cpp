// The list objects: numbers, append, uniqueness, delete, sorts and their files.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <limits>

#include "DataSetFixture.h"
#include "Functions.h"

namespace {

std::string ReadAll(const std::string& path)
{
    std::string s;
    EXPECT_EQ(ReadFileBytes(path, s), ReadResult::Ok) << path;
    return s;
}

int AddLesson(const std::string& name, const std::string& shortName = "")
{
    TLessonObj obj;
    LessonType r{};
    obj.InitRec(r);
    r.Lesson.Set(name);
    r.SLesson.Set(shortName.empty() ? name.substr(0, 3) : shortName);
    EXPECT_TRUE(obj.Add(r));
    return r.No;
}

int AddClass(const std::string& name)
{
    TClssObj obj;
    ClssType r{};
    obj.InitRec(r);
    r.Clss.Set(name);
    EXPECT_TRUE(obj.Add(r));
    return r.No;
}

int AddStudent(const std::string& name, int clss)
{
    TStudentObj obj;
    StudentType r{};
    obj.InitRec(r);
    r.Name.Set(name);
    r.Clss = clss;
    EXPECT_TRUE(obj.Add(r));
    return r.No;
}

std::vector<std::string> LessonNames()
{
    std::vector<std::string> v;
    for (const auto& l : LessonList) v.push_back(l.Lesson.Get());
    return v;
}

} // namespace

class Lists : public DataSetFixture {};

TEST_F(Lists, FreeNoFillsGapsAndReportsAFullList)
{
    TLessonObj obj;
    AddLesson("A");
    AddLesson("B");
    AddLesson("C");
    obj.Delete(3);
    AddLesson("D"); // takes 3 again
    LessonList.At(2).No = 4;
    obj.Reindex();
    EXPECT_EQ(obj.FreeNo(), 3);
    obj.Delete(1);
    EXPECT_EQ(obj.FreeNo(), 1);

    // Every level number taken: 0, so the caller can refuse.
    TLevelObj levels;
    for (int i = 1; i <= MaxLevelNo; ++i) {
        LevelType r{};
        r.No = i;
        r.RecNo = i;
        LevelList.Append(r);
    }
    levels.Reindex();
    EXPECT_EQ(levels.FreeNo(), 0);
    LevelType extra{};
    levels.InitRec(extra);
    EXPECT_EQ(extra.No, 0);
    EXPECT_FALSE(levels.Add(extra));
    EXPECT_EQ(LevelList.Count(), MaxLevelNo);
}

TEST_F(Lists, DeleteKeepsOrderAndRenumbers)
{
    struct Case {
        int remove;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {1, {"B", "C"}},
        {2, {"A", "C"}},
        {3, {"A", "B"}},
        {9, {"A", "B", "C"}},
    };
    for (const auto& c : cases) {
        ClearDataLists();
        AddLesson("A");
        AddLesson("B");
        AddLesson("C");
        LessonList.At(0).RecNo = 5; // a stale display position is renumbered too
        TLessonObj().Delete(c.remove);
        EXPECT_EQ(LessonNames(), c.left) << c.remove;
        for (int i = 0; i < LessonList.Count(); ++i) EXPECT_EQ(LessonList.At(i).RecNo, i + 1);
        EXPECT_EQ(LessonList.ByNo(c.remove), nullptr);
        for (const auto& l : LessonList) EXPECT_EQ(LessonList.ByNo(l.No), &l);
    }
    ClearDataLists();
    AddLesson("ONLY");
    TLessonObj().Delete(1);
    EXPECT_EQ(LessonList.Count(), 0);
    EXPECT_EQ(LessonList.ByNo(1), nullptr);
}

TEST_F(Lists, UniquenessFoldsOnlyLatinLetters)
{
    AddLesson("MATEMATIK", "MAT");
    TLessonObj obj;
    struct Case {
        const char* name;
        const char* shortName;
        bool unique;
    };
    const Case cases[] = {
        {"matematik", "X1", false},
        {"MATEMATİK", "X2", true},
        {"FİZİK", "mat", false},
        {"FİZİK", "FİZ", true},
    };
    for (const auto& c : cases) {
        LessonType r{};
        obj.InitRec(r);
        r.Lesson.Set(c.name);
        r.SLesson.Set(c.shortName);
        EXPECT_EQ(obj.IsUnique(r), c.unique) << c.name << "/" << c.shortName;
    }
    // Two lessons without a short name clash; a record never clashes with itself.
    ClearDataLists();
    AddLesson("A", "");
    LessonList.At(0).SLesson.Clear();
    LessonType r{};
    obj.InitRec(r);
    r.Lesson.Set("B");
    EXPECT_FALSE(obj.IsUnique(r));
    EXPECT_TRUE(obj.IsUnique(LessonList.At(0)));
}

TEST_F(Lists, SortsAreStableAndUseTheirOwnOrder)
{
    AddLesson("DİN", "D1");
    AddLesson("ÇİZİM", "C1");
    AddLesson("ZZ", "Z1");
    AddLesson("10A", "T1");
    AddLesson("ÇİZİM", "C2");
    TLessonObj().SortByName();
    EXPECT_EQ(LessonNames(), (std::vector<std::string>{"ÇİZİM", "ÇİZİM", "DİN", "ZZ", "10A"}));
    EXPECT_EQ(LessonList.At(0).SLesson.Get(), "C1"); // equal keys keep their order
    EXPECT_EQ(LessonList.At(4).RecNo, 5);

    // Classes compare the stored bytes: "DİN" (0x44) before "ÇİZİM" (0xC7).
    AddClass("ÇİZİM");
    AddClass("DİN");
    AddClass("abc");
    AddClass("DI");
    TClssObj().SortByName();
    std::vector<std::string> classes;
    for (const auto& c : ClssList) classes.push_back(c.Clss.Get());
    EXPECT_EQ(classes, (std::vector<std::string>{"DI", "DİN", "abc", "ÇİZİM"}));

    // Sort by display position: lessons keep their RecNo values, exams renumber.
    LessonList.At(0).RecNo = 30;
    LessonList.At(1).RecNo = 10;
    TLessonObj().SortByRecNo();
    EXPECT_EQ(LessonList.At(4).RecNo, 30);
}

TEST_F(Lists, StudentNumbersAndClassOrder)
{
    const int c1 = AddClass("9-A");
    const int c2 = AddClass("9-B");
    EXPECT_EQ(AddStudent("ALİ", c2), 2);
    EXPECT_EQ(AddStudent("AYŞE", c1), 3);
    EXPECT_EQ(AddStudent("CAN", c2), 4);
    // Grouped by the class's display position, students of a class in arrival order.
    std::vector<std::string> names;
    for (const auto& s : StudentList) names.push_back(s.Name.Get());
    EXPECT_EQ(names, (std::vector<std::string>{"AYŞE", "ALİ", "CAN"}));
    for (const auto& s : StudentList) EXPECT_EQ(s.MaxNo, 4);
    // Deleting does not give a number back.
    TStudentObj().Delete(4);
    EXPECT_EQ(AddStudent("DENİZ", c1), 5);
    // A student of an absent class sorts first and nothing breaks.
    EXPECT_EQ(AddStudent("EMRE", 0), 6);
    EXPECT_EQ(AddStudent("FATMA", 999), 7);
    EXPECT_EQ(StudentList.At(0).Name.Get(), "EMRE");
    EXPECT_EQ(StudentList.At(1).Name.Get(), "FATMA");
    EXPECT_TRUE(TStudentObj().Exists(5));
    EXPECT_EQ(TStudentObj().FindByIdName("", "DENİZ"), 5);
    EXPECT_EQ(StudentList.At(0).Sex.Get(), "E");
    EXPECT_EQ(StudentList.At(0).Boo, 1);
}

TEST_F(Lists, CommonNextNoAndExamIds)
{
    TCommonObj commons;
    EXPECT_EQ(CommonNextNo, 1);
    for (int i = 0; i < 3; ++i) {
        CommonType c{};
        commons.InitRec(c);
        EXPECT_EQ(c.No, i + 1);
        commons.Add(c);
    }
    EXPECT_EQ(CommonNextNo, 4);
    commons.Delete(3); // numbers freed at the top come back
    EXPECT_EQ(CommonNextNo, 3);
    commons.Delete(1);
    EXPECT_EQ(CommonNextNo, 3);

    TExamObj exams;
    auto e = std::make_unique<ExamType>();
    exams.InitRec(*e);
    EXPECT_EQ(e->Id, 1);
    e->Id = 3;
    exams.Add(*e);
    exams.InitRec(*e);
    e->Id = 7;
    exams.Add(*e);
    exams.InitRec(*e);
    EXPECT_EQ(e->Id, 8);
    EXPECT_EQ(e->No, 3);
    EXPECT_EQ(e->MaxNo, 3);
}

// The bulk appender of the timetable import against Add one after the other,
// from a list with gaps, a stale index and a number past the index.
TEST_F(Lists, TheAssignmentAppenderLeavesTheListAsAddDoes)
{
    struct Outcome {
        std::vector<std::array<Int32, 5>> records;
        int nextNo = 0;
        std::vector<int> positions; // of the record each number finds, -1 for none
    };
    auto prepare = [] {
        ClearDataLists();
        for (const Int32 no : {5, 2, 9}) {
            CommonType c{};
            c.No = no;
            c.MaxNo = no;
            c.st = 10 * no;
            CommonList.Append(c);
        }
        TCommonObj().Reindex();
        CommonType stale{}; // appended without a re-index
        stale.No = 12;
        CommonList.Append(stale);
    };
    auto added = [](int k) {
        CommonType c{};
        c.st = 100 + k;
        c.le = k;
        return c;
    };
    auto capture = [] {
        Outcome o;
        for (const CommonType& c : CommonList) o.records.push_back({c.No, c.RecNo, c.MaxNo, c.st, c.le});
        o.nextNo = CommonNextNo;
        for (int no = 0; no <= 20; ++no) {
            const CommonType* rec = CommonList.ByNo(no);
            int pos = -1;
            for (int i = 0; rec != nullptr && i < CommonList.Count(); ++i)
                if (&CommonList.At(i) == rec) pos = i;
            o.positions.push_back(pos);
        }
        return o;
    };
    // The fourth record takes a number of its own, above the others.
    auto fill = [&](auto&& init, auto&& add) {
        for (int k = 1; k <= 6; ++k) {
            CommonType c = added(k);
            init(c);
            if (k == 4) c.No = 17;
            EXPECT_TRUE(add(c));
        }
    };

    prepare();
    TCommonObj commons;
    fill([&](CommonType& c) { commons.InitRec(c); }, [&](const CommonType& c) { return commons.Add(c); });
    const Outcome one = capture();

    prepare();
    const std::int64_t rebuildsBefore = CommonList.IndexRebuilds();
    {
        TCommonObj::TAppender appender(commons);
        fill([&](CommonType& c) { appender.InitRec(c); }, [&](const CommonType& c) { return appender.Add(c); });
    }
    const Outcome bulk = capture();
    EXPECT_EQ(bulk.records, one.records);
    EXPECT_EQ(bulk.nextNo, one.nextNo);
    EXPECT_EQ(bulk.positions, one.positions);
    EXPECT_EQ(one.nextNo, 20);
    // Only the first record re-indexed the list.
    EXPECT_LE(CommonList.IndexRebuilds() - rebuildsBefore, 2);
}

TEST_F(Lists, NumbersAtTheLargestIntNeitherOverflowNorGiveAnInvalidNumber)
{
    constexpr int maxInt = std::numeric_limits<int>::max();
    // Assignments: the next number stays past the index, so none is given.
    TCommonObj commons;
    CommonType c{};
    c.No = maxInt;
    CommonList.Append(c);
    commons.Reindex();
    EXPECT_EQ(CommonNextNo, MaxRecordNo + 1);
    CommonType fresh{};
    fresh.No = 77;
    commons.InitRec(fresh);
    EXPECT_EQ(fresh.No, 0);

    // Exams: an Id at the largest int leaves no valid Id, and the new exam gets no number.
    TExamObj exams;
    auto e = std::make_unique<ExamType>();
    e->Id = maxInt;
    e->No = 1;
    ExamList.Append(*e);
    exams.Reindex();
    EXPECT_EQ(exams.NextId(), 0);
    exams.InitRec(*e);
    EXPECT_EQ(e->Id, 0);
    EXPECT_EQ(e->No, 0);

    // Students: a MaxNo at the largest int falls back to the largest number in use.
    const int clss = AddClass("9-A");
    const int first = AddStudent("ALİ", clss);
    for (StudentType& s : StudentList) s.MaxNo = maxInt;
    TStudentObj students;
    StudentType s{};
    students.InitRec(s);
    EXPECT_EQ(s.No, first + 1);
    // ... and when that is the last number of the index, none is left.
    StudentList.At(0).No = MaxRecordNo;
    StudentList.Reindex();
    students.InitRec(s);
    EXPECT_EQ(s.No, 0);
}

TEST_F(Lists, NewRoomDefaults)
{
    RoomType r{};
    TRoomObj().InitRec(r);
    EXPECT_EQ(r.No, 1);
    EXPECT_EQ(r.Cp, 30);
    EXPECT_EQ(r.TB.X, 6);
    EXPECT_EQ(r.TB.Y, 5);
    EXPECT_EQ(r.TB.B, 2);
    EXPECT_EQ(r.TB.D, 1);
    EXPECT_TRUE(r.TB.Usable(20, 20));
    EXPECT_EQ(r.TB.Seat(1, 1), 0);
}

TEST_F(Lists, FilesRoundTripEveryByte)
{
    // A prog record with reserved bytes set by another copy of the program.
    ProgType p{};
    TProgObj progs;
    progs.InitRec(p);
    p.Name.Set("ORTAK SINAV-1");
    p.Current = 1;
    for (int i = 0; i < 44; ++i) p.Reserved[i] = static_cast<std::uint8_t>(i + 1);
    p.Pad1[0] = 0xAA;
    progs.Add(p);
    progs.Save();
    const std::string before = ReadAll(BasePath + "prog.plr2");
    ASSERT_EQ(before.size(), 176u);
    progs.Load();
    progs.Reindex();
    progs.Save();
    EXPECT_EQ(ReadAll(BasePath + "prog.plr2"), before);

    // A 250-byte lesson file holds two lessons; the tail is ignored.
    std::string bytes(250, '\0');
    for (int i = 0; i < 250; ++i) bytes[i] = static_cast<char>(i * 7);
    LessonType l{};
    l.No = 1;
    std::memcpy(bytes.data(), &l, 4);
    l.No = 2;
    std::memcpy(bytes.data() + 108, &l, 4);
    WriteFileAtomic(DataPath + "lesson.plr2", bytes);
    TLessonObj lessons;
    lessons.Load();
    lessons.Reindex();
    EXPECT_EQ(LessonList.Count(), 2);
    lessons.Save();
    EXPECT_EQ(ReadAll(DataPath + "lesson.plr2"), bytes.substr(0, 216));
}

TEST_F(Lists, MissingFileIsCreatedUnreadableFileIsKept)
{
    TTeacherObj teachers;
    teachers.Load();
    EXPECT_TRUE(FileExists(DataPath + "teacher.plr2"));
    EXPECT_EQ(ReadAll(DataPath + "teacher.plr2").size(), 0u);

    // A folder where the file should be cannot be read: an error, never replaced.
    std::filesystem::create_directory(DataPath + "room.plr2");
    EXPECT_THROW(TRoomObj().Load(), EIOError);
    EXPECT_TRUE(DirExists(DataPath + "room.plr2"));
}

TEST_F(Lists, RecordNumbersOutsideTheIndexAreNeverIndexed)
{
    std::string bytes(3 * sizeof(LessonType), '\0');
    const Int32 nos[3] = {-5, 70000, 4};
    for (int i = 0; i < 3; ++i) std::memcpy(bytes.data() + i * sizeof(LessonType), &nos[i], 4);
    WriteFileAtomic(DataPath + "lesson.plr2", bytes);
    TLessonObj lessons;
    lessons.Load();
    lessons.Reindex();
    EXPECT_EQ(LessonList.Count(), 3);
    EXPECT_EQ(LessonList.ByNo(4), &LessonList.At(2));
    EXPECT_EQ(LessonList.ByNo(70000), nullptr);
    EXPECT_EQ(LessonList.ByNo(-5), nullptr);
    EXPECT_EQ(LessonList.ByNo(0), nullptr);
    // A stale slot is never returned for a number that left the list.
    lessons.Delete(4);
    EXPECT_EQ(LessonList.ByNo(4), nullptr);
}
