// The timetable product's files: exact offsets, the importers, and damaged files.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>

#include "CvtFiles.h"
#include "DataSetFixture.h"
#include "GridRows.h"
#include "IOError.h"
#include "QueryObj.h"
#include "DecimalText.h"
#include "SparseFile.h"
#include "StudentObj.h"
#include "TransObj.h"

namespace fs = std::filesystem;

namespace {

// The fixture creates a programme folder under the timetable root and points TransObj.Path at it,
// with no progress callback. TearDown empties Path and the three Cvt lists, which are globals and
// would otherwise carry into the next test.
class TransObjTest : public DataSetFixture {
protected:
    void SetUp() override
    {
        DataSetFixture::SetUp();
        corvantis_ = root_.Str() + "Mirsol/Corvantis/";
        folder_ = corvantis_ + "03/";
        fs::create_directories(folder_);
        TransObj.Path = folder_;
        TransObj.ProcessMessages = nullptr;
    }
    void TearDown() override
    {
        TransObj.Path.clear();
        CvtClssList.Assign({});
        CvtTeacherList.Assign({});
        CvtCommonList.Assign({});
        DataSetFixture::TearDown();
    }
    // Writes the records to a timetable file, followed by optional raw tail bytes.
    void Write(const std::string& name, const std::vector<CvtRecord>& recs, const std::string& tail = {})
    {
        WriteCvtFile(folder_ + name, recs, tail);
    }
    // Adds a student through TStudentObj with InitRec's defaults and returns s.No as it stands
    // after Add.
    int AddStudent(const std::string& name, int clss)
    {
        StudentType s{};
        TStudentObj obj;
        obj.InitRec(s);
        s.Name.Set(name);
        s.Clss = clss;
        obj.Add(s);
        return s.No;
    }
    std::vector<std::string> LevelNames() const
    {
        std::vector<std::string> out;
        for (const auto& l : LevelList) out.push_back(l.Level.Get());
        return out;
    }

    std::string corvantis_;
    std::string folder_;
};

TEST_F(TransObjTest, TeacherScheduleEntriesLieAtTheirOffsets)
{
    // A teacher's schedule cell lies at 512 + 4×(18×day + hour): (1,1) gives 512 + 4×19 = 588, and
    // (7,18) gives 512 + 4×144 = 1088. Day 6, hour 3 is 956, written below. Days past 7, hours
    // past 18 and day 0 all read as 0.
    EXPECT_EQ(CvtScheduleOffset(1, 1), 588);
    EXPECT_EQ(CvtScheduleOffset(7, 18), 1088);
    CvtRecord t = CvtTeacher(4, "AYŞE ÖZTÜRK", "AÖ");
    t.Int(588, 11).Int(1088, 22).Int(512 + 4 * (18 * 6 + 3), 33);
    const CvtTeacherRec rec = ParseCvtTeacher(t.Bytes());
    EXPECT_EQ(rec.No, 4);
    EXPECT_EQ(rec.Name, "AYŞE ÖZTÜRK");
    EXPECT_EQ(rec.SName, "AÖ");
    EXPECT_EQ(rec.Lesson(1, 1), 11);
    EXPECT_EQ(rec.Lesson(7, 18), 22);
    EXPECT_EQ(rec.Lesson(6, 3), 33); // a Saturday exam reads day 6
    EXPECT_EQ(rec.Lesson(0, 1), 0);
    EXPECT_EQ(rec.Lesson(1, 19), 0);
    EXPECT_EQ(rec.Lesson(8, 1), 0);
}

TEST_F(TransObjTest, LevelsAndClassesFromClassNames)
{
    Write("clss.cvt",
          {CvtClss(1, "9/A"), CvtClss(2, "9/B"), CvtClss(3, "9-C"), CvtClss(4, "HAZIRLIK"), CvtClss(5, "10/A")});
    // 9/A, 9/B and 9-C share one level "9", HAZIRLIK gets a level with an empty name, and 10/A
    // gets "10". Levels appear once each, in the order first met.
    TransObj.TransLevels();
    EXPECT_EQ(LevelNames(), (std::vector<std::string>{"9", "", "10"}));
    TransObj.TransClasses();
    ASSERT_EQ(ClssList.Count(), 5);
    EXPECT_EQ(QueryObj.LevelName(ClssList.ByNo(QueryObj.FindClssByName("9-C"))->level), "9");
    EXPECT_EQ(QueryObj.LevelName(ClssList.ByNo(QueryObj.FindClssByName("HAZIRLIK"))->level), "");
    EXPECT_EQ(QueryObj.LevelName(ClssList.ByNo(QueryObj.FindClssByName("10/A"))->level), "10");

    // A second import gives the same lists, and classes keep their numbers (students stay).
    const int nine_b = QueryObj.FindClssByName("9/B");
    const int student = AddStudent("ALİ", nine_b);
    TransObj.TransLevels();
    TransObj.TransClasses();
    EXPECT_EQ(LevelNames(), (std::vector<std::string>{"9", "", "10"}));
    EXPECT_EQ(ClssList.Count(), 5);
    EXPECT_EQ(QueryObj.ClssName(StudentList.ByNo(student)->Clss), "9/B");
}

TEST_F(TransObjTest, AssignmentsPerOccurrenceAndMissingLessonsGiveZero)
{
    Write("clss.cvt", {CvtClss(7, "9/A"), CvtClss(8, "9/B")});
    Write("lesson.cvt", {CvtLesson(1, "MATEMATİK", "MAT"), CvtLesson(2, "FİZİK", "FİZ")});
    // Record 1 lists 9/A twice; record 3 names a lesson that lesson.cvt lacks.
    Write("common.cvt", {CvtCommon(1, 1, {7, 7}), CvtCommon(2, 2, {8}), CvtCommon(3, 99, {7})});
    TransObj.TransLessons();
    ASSERT_EQ(LessonList.Count(), 2);
    TransObj.TransLevels();
    TransObj.TransClasses();
    const int a = AddStudent("ALİ", QueryObj.FindClssByName("9/A"));
    const int b = AddStudent("AYŞE", QueryObj.FindClssByName("9/B"));
    AddStudent("VELİ", 0); // no class: no assignments
    int calls = 0;
    TransObj.ProcessMessages = [&] { ++calls; };
    TransObj.TransCommons();
    EXPECT_EQ(TransObj.Count, 3);
    std::vector<std::pair<int, int>> got;
    for (const auto& c : CommonList) got.emplace_back(c.st, c.le);
    const int mat = QueryObj.FindLessonByName("MATEMATİK");
    const int fiz = QueryObj.FindLessonByName("FİZİK");
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{a, mat}, {a, mat}, {a, 0}, {b, fiz}}));
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(TransObj.CvtClssName(8), "9/B");
    EXPECT_EQ(TransObj.CvtLessonName(2), "FİZİK");
    EXPECT_EQ(TransObj.CvtLessonName(99), "");
}

// Each assignment is appended without re-indexing the whole list: the import's
// time grows with the number of assignments, not with its square.
TEST_F(TransObjTest, TheAssignmentImportReindexesTheListAFixedNumberOfTimes)
{
    Write("clss.cvt", {CvtClss(7, "9/A"), CvtClss(8, "9/B")});
    Write("lesson.cvt", {CvtLesson(1, "MATEMATİK", "MAT"), CvtLesson(2, "FİZİK", "FİZ")});
    Write("common.cvt", {CvtCommon(1, 1, {7, 8}), CvtCommon(2, 2, {7}), CvtCommon(3, 1, {8, 7})});
    TransObj.TransLessons();
    TransObj.TransLevels();
    TransObj.TransClasses();
    const int nineA = QueryObj.FindClssByName("9/A");
    const int nineB = QueryObj.FindClssByName("9/B");
    std::vector<std::int64_t> rebuilds;
    int students = 0;
    // With 4 students the import yields 2×3 + 2×2 = 10 assignments, and with 44 it yields 22×3 +
    // 22×2 = 110. The list is rebuilt, not added to. The index-rebuild count is the same both
    // times and at most 4, so it does not grow with the list.
    for (const int more : {4, 40}) {
        for (int i = 0; i < more; ++i, ++students)
            AddStudent("ÖĞRENCİ " + std::to_string(students), i % 2 == 0 ? nineA : nineB);
        const std::int64_t before = CommonList.IndexRebuilds();
        TransObj.TransCommons();
        rebuilds.push_back(CommonList.IndexRebuilds() - before);
        // 9/A has three assignments, 9/B two; the numbers run on without a gap.
        ASSERT_EQ(CommonList.Count(), students / 2 * 3 + students / 2 * 2);
        EXPECT_EQ(CommonNextNo, CommonList.Count() + 1);
        for (int no = 1; no <= CommonList.Count(); ++no) ASSERT_NE(CommonList.ByNo(no), nullptr) << no;
        for (const CommonType& c : CommonList) EXPECT_EQ(c.MaxNo, CommonList.Count());
    }
    EXPECT_EQ(rebuilds.front(), rebuilds.back());
    EXPECT_LE(rebuilds.back(), 4);
}

TEST_F(TransObjTest, MissingFilesReadAsEmptyAndAreNeverCreated)
{
    // With no timetable files, each list loads empty and the lesson import leaves the existing
    // lesson alone. The folder stays empty, so nothing is created.
    LessonType keep{};
    keep.No = 1;
    keep.Lesson.Set("TÜRKÇE");
    LessonList.Append(keep);
    LessonList.Reindex();
    TransObj.LoadCvtClssList();
    TransObj.LoadCvtTeacherList();
    TransObj.LoadCvtCommonList();
    TransObj.TransLessons();
    EXPECT_EQ(CvtClssList.Count(), 0);
    EXPECT_EQ(CvtTeacherList.Count(), 0);
    EXPECT_EQ(LessonList.Count(), 1); // left unchanged
    EXPECT_TRUE(fs::is_empty(folder_));

    // Without a current timetable programme nothing is read, and the working folder stays clean.
    const auto cwd = fs::current_path();
    fs::current_path(root_.Path());
    TransObj.Path.clear();
    TransObj.LoadCvtClssList();
    TransObj.LoadCvtTeacherList();
    fs::current_path(cwd);
    EXPECT_FALSE(fs::exists(root_.Path() / "clss.cvt"));
    EXPECT_FALSE(fs::exists(root_.Path() / "teacher.cvt"));
}

TEST_F(TransObjTest, DamagedRecordsNeverReadOutsideTheirFields)
{
    // Length bytes beyond their fields, a class count beyond the record, numbers outside the indexes, a cut record.
    CvtRecord clss = CvtClss(150, "9/A");
    clss.Text(29, std::string(80, 'X'), 255);
    CvtRecord lesson = CvtLesson(2, "KİMYA", "KİM");
    lesson.Text(29, std::string(40, 'L'), 250).Text(60, std::string(20, 'S'), 255);
    CvtRecord common = CvtCommon(7000, 2, {1, 2, 3});
    common.Int(52, 100000);
    CvtRecord negative = CvtCommon(3, 2, {});
    negative.Int(52, -5);
    Write("clss.cvt", {clss, CvtClss(-3, "X")}, std::string(100, '\x7f'));
    Write("lesson.cvt", {lesson});
    Write("common.cvt", {common, negative});

    TransObj.LoadCvtClssList();
    TransObj.IndexCvtClssList();
    ASSERT_EQ(CvtClssList.Count(), 2);
    EXPECT_EQ(CvtClssList.Items()[0].Name.size(), 60u);
    EXPECT_EQ(CvtClssList.ByNo(150), &CvtClssList.Items()[0]);
    EXPECT_EQ(CvtClssList.ByNo(-3), nullptr);
    // The overlong class name spills into no short-name slot.
    for (int i = 1; i <= CvtClssSName.Size(); ++i) EXPECT_TRUE(CvtClssSName[i].empty());

    const CvtLessonRec l = ParseCvtLesson(lesson.Bytes());
    EXPECT_EQ(l.Name, std::string(30, 'L'));
    EXPECT_EQ(l.SName, std::string(12, 'S'));

    TransObj.LoadCvtCommonList();
    TransObj.IndexCvtCommonList();
    ASSERT_EQ(CvtCommonList.Count(), 2);
    EXPECT_EQ(CvtCommonList.Items()[0].Classes.size(), static_cast<std::size_t>(CvtMaxClasses));
    EXPECT_TRUE(CvtCommonList.Items()[1].Classes.empty());
    EXPECT_EQ(CvtCommonList.ByNo(7000), nullptr);
    EXPECT_EQ(CvtCommonList.ByNo(3), &CvtCommonList.Items()[1]);

    // A record cut short reads as nothing.
    EXPECT_EQ(ParseCvtTeacher(std::string(10, '\xff')).Lesson(7, 18), 0);
}

TEST_F(TransObjTest, RoomsAndTeachersAreImportedWhole)
{
    // Each class becomes a room with the full name, a 12-character short name and capacity 30.
    // Teachers are taken as they come, so two with the same name are both kept.
    Write("clss.cvt", {CvtClss(1, "11/FEN BİLİMLERİ A")});
    Write("teacher.cvt", {CvtTeacher(1, "MEHMET ŞAHİN", "MŞ"), CvtTeacher(2, "MEHMET ŞAHİN", "MŞ")});
    TransObj.TransRooms();
    TransObj.TransTeachers();
    ASSERT_EQ(RoomList.Count(), 1);
    const RoomType& r = RoomList.At(0);
    EXPECT_EQ(r.Room.Get(), "11/FEN BİLİMLERİ A");
    EXPECT_EQ(r.SRoom.Get(), "11/FEN BİLİM");
    EXPECT_EQ(r.Cp, 30);
    EXPECT_EQ(TeacherList.Count(), 2); // no duplicate test for teachers
    EXPECT_NE(TeacherList.ByNo(2), nullptr);
}

TEST_F(TransObjTest, NamesHoldOneLine)
{
    // Line breaks and tabs in a name become blanks; other control bytes are dropped.
    Write("clss.cvt", {CvtClss(1, "11/FEN\r\nBİLİMLERİ\tA")});
    Write("teacher.cvt", {CvtTeacher(1, "MEHMET\nŞAHİN\x01", "M\x7fŞ")});
    TransObj.TransRooms();
    TransObj.TransTeachers();
    ASSERT_EQ(RoomList.Count(), 1);
    EXPECT_EQ(RoomList.At(0).Room.Get(), "11/FEN BİLİMLERİ A");
    ASSERT_EQ(TeacherList.Count(), 1);
    EXPECT_EQ(TeacherList.At(0).Name.Get(), "MEHMET ŞAHİN");
    EXPECT_EQ(TeacherList.At(0).SName.Get(), "MŞ");
}

TEST_F(TransObjTest, CurrentProgrammeFolderIsFoundWhateverItsCase)
{
    // The folder path and PROG.CVT are matched whatever their case, and the result uses the
    // spelling on disk. The programme flagged current, number 7, names the folder "07/". A root
    // with no programme list gives "".
    fs::create_directories(root_.Path() / "Mirsol" / "Corvantis" / "07");
    WriteCvtFile(corvantis_ + "PROG.CVT", {CvtProg(3, "2025 GÜZ", false), CvtProg(7, "2026 BAHAR", true)});
    EXPECT_EQ(TTransObj::FindTimetableDataFolder(root_.Str() + "mirsol/CORVANTIS/"), corvantis_ + "07/");
    EXPECT_EQ(TTransObj::FindTimetableDataFolder(root_.Str() + "elsewhere/"), "");
}

} // namespace

namespace {

TEST(FoldTurkishText, MatchesNamesWhateverTheirCaseAndLetters)
{
    EXPECT_EQ(FoldTurkishText("Ayşe Öztürk"), "AYSE OZTURK");
    EXPECT_EQ(FoldTurkishText("AYŞE ÖZTÜRK"), "AYSE OZTURK");
    EXPECT_EQ(FoldTurkishText("ayse ozturk"), "AYSE OZTURK");
    EXPECT_EQ(FoldTurkishText("İsmail Işık ığdır îman"), "ISMAIL ISIK IGDIR IMAN");
    EXPECT_EQ(FoldTurkishText("Çağrı Hâlâ"), "CAGRI HALA");
    EXPECT_EQ(FoldTurkishText("9/A-x"), "9/A-X");
}

} // namespace

namespace {

// A sparse file of the length with one real class record at its start; its inode.
ino_t SparseTimetableFile(const std::string& path, std::uint64_t length)
{
    return MakeSparseFile(path, CvtClss(1, "9/A").Bytes(), length);
}

} // namespace

TEST_F(TransObjTest, ATimetableFileLongerThanItsKindIsToldBeforeItIsReadAndChangesNothing)
{
    // The school's lists as they are before the import.
    Write("clss.cvt", {CvtClss(1, "9/A")});
    TransObj.TransLevels();
    TransObj.TransClasses();
    TransObj.TransRooms();
    ASSERT_EQ(ClssList.Count(), 1);
    ASSERT_EQ(RoomList.Count(), 1);

    const std::string path = folder_ + "clss.cvt";
    const std::uint64_t length = std::uint64_t{1} << 30;
    // The 1 GiB clss.cvt is over the limit of CvtMaxRecords × CvtClssRecSize bytes. Each import
    // throws EIOError before reading it. The message names the path, the file's size and that
    // limit, both as GroupedNumber writes them, and says no import was made. The lists stay as
    // they were.
    const ino_t inode = SparseTimetableFile(path, length);
    const std::int64_t peakBefore = PeakKilobytes();
    const std::string most = GroupedNumber(std::int64_t{CvtMaxRecords} * CvtClssRecSize) + " bayt";
    for (const auto& import :
         std::vector<std::function<void()>>{[] { TransObj.TransLevels(); }, [] { TransObj.TransClasses(); },
                                            [] { TransObj.TransRooms(); }, [] { TransObj.TransCommons(); }}) {
        try {
            import();
            ADD_FAILURE() << "the import went on";
        } catch (const EIOError& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find("\"" + path + "\" ders programı dosyası bozuk: " +
                             GroupedNumber(static_cast<std::int64_t>(length)) + " bayt"),
                      std::string::npos)
                << m;
            EXPECT_NE(m.find(most), std::string::npos) << m;
            EXPECT_NE(m.find("Aktarım yapılmadı"), std::string::npos) << m;
        }
    }
    EXPECT_EQ(ClssList.Count(), 1);
    EXPECT_EQ(RoomList.Count(), 1);
    EXPECT_EQ(LevelList.Count(), 1);

    // The invigilator dialog's lists read it as empty and keep the message to show.
    TransObj.LoadCvtClssList();
    EXPECT_EQ(CvtClssList.Count(), 0);
    const std::vector<std::string> damage = TransObj.TakeDamage();
    ASSERT_EQ(damage.size(), 1u);
    EXPECT_NE(damage.front().find(path), std::string::npos) << damage.front();
    EXPECT_TRUE(TransObj.TakeDamage().empty());

    // Never read whole, and the other product's file is left exactly as it was.
    EXPECT_LT((PeakKilobytes() - peakBefore) * 1024, static_cast<std::int64_t>(64) << 20);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_ino, inode);
    EXPECT_EQ(static_cast<std::uint64_t>(st.st_size), length);

    // A file of exactly the most records is read.
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(std::uint64_t{CvtMaxRecords} * CvtClssRecSize)), 0);
    TransObj.LoadCvtClssList();
    EXPECT_EQ(CvtClssList.Count(), CvtMaxRecords);
    EXPECT_TRUE(TransObj.TakeDamage().empty());
}

TEST_F(TransObjTest, AProgrammeListLongerThanItsKindIsToldAndNamesNoFolder)
{
    // An oversized programme list yields no folder and one damage message naming the file.
    const std::string prog = corvantis_ + "prog.cvt";
    SparseTimetableFile(prog, std::uint64_t{1} << 30);
    EXPECT_EQ(TTransObj::FindTimetableDataFolder(corvantis_), "");
    const std::vector<std::string> damage = TransObj.TakeDamage();
    ASSERT_EQ(damage.size(), 1u);
    EXPECT_NE(damage.front().find(prog), std::string::npos) << damage.front();
}
