// Loading and saving a whole data set, the data-set rules and the options record.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>

#include "DataSetFixture.h"
#include "DecimalText.h"
#include "Functions.h"
#include "SparseFile.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const std::string& path)
{
    std::string s;
    EXPECT_EQ(ReadFileBytes(path, s), ReadResult::Ok) << path;
    return s;
}

void WriteProgs(const std::vector<std::pair<int, int>>& noCurrent)
{
    std::string bytes;
    int rec = 0;
    for (const auto& [no, current] : noCurrent) {
        ProgType p{};
        p.No = no;
        p.RecNo = ++rec;
        p.Name.Set("SET " + std::to_string(no));
        p.Current = current;
        bytes.append(reinterpret_cast<const char*>(&p), sizeof p);
    }
    WriteFileAtomic(BasePath + "prog.plr2", bytes);
}

} // namespace

class LoadAll : public DataSetFixture {
protected:
    void SetUp() override
    {
        DataSetFixture::SetUp();
        fs::remove_all(root_.Path() / "Mirsol");
        std::memset(&OptionRec, 0, sizeof OptionRec);
    }
};

TEST_F(LoadAll, EmptyRootGetsTheDefaultDataSet)
{
    IO.LoadAll();
    EXPECT_TRUE(DirExists(BasePath));
    const std::string prog = ReadAll(BasePath + "prog.plr2");
    ASSERT_EQ(prog.size(), 176u);
    ProgType p;
    std::memcpy(&p, prog.data(), sizeof p);
    EXPECT_EQ(p.No, 1);
    EXPECT_EQ(p.Name.Get(), "ORTAK SINAV-1");
    EXPECT_EQ(p.Current, 1);
    for (auto b : p.Reserved) EXPECT_EQ(b, 0);

    EXPECT_EQ(DataPath, BasePath + "01/");
    EXPECT_EQ(CurrentProgNo, 1);
    EXPECT_TRUE(DirExists(DataPath + "yedekler"));
    for (const char* f : {"lesson.plr2", "clss.plr2", "level.plr2", "student.plr2", "teacher.plr2", "room.plr2",
                          "exam.plr2", "common.plr2"})
        EXPECT_EQ(ReadAll(DataPath + f).size(), 0u) << f;

    const std::string opt = ReadAll(DataPath + "option.plr2");
    ASSERT_EQ(opt.size(), 3468u);
    const auto u = [&](std::size_t i) { return static_cast<unsigned char>(opt[i]); };
    const auto i32 = [&](std::size_t off) {
        Int32 v;
        std::memcpy(&v, opt.data() + off, 4);
        return v;
    };
    EXPECT_EQ(u(0), 4);
    EXPECT_EQ(opt.substr(1, 4), "T.C.");
    const unsigned char switches[] = {0, 0, 1, 0, 0, 1, 0, 1};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(u(452 + k), switches[k]) << k;
    EXPECT_EQ(u(500), 1);
    EXPECT_EQ(u(501), 0);
    EXPECT_EQ(u(504), 1);
    EXPECT_EQ(i32(464), 2);
    EXPECT_EQ(i32(476), 9);
    EXPECT_EQ(i32(532), 100);
    EXPECT_EQ(OptionRec.Header2.Get(), "KADIKÖY KAYMAKAMLIĞI");
    EXPECT_EQ(OptionRec.FontName(4).Get(), "Arial");
}

TEST_F(LoadAll, WhichDataSetIsCurrent)
{
    struct Case {
        std::vector<std::pair<int, int>> progs;
        int expectedNo;
        const char* folder;
    };
    const Case cases[] = {
        {{{1, 0}, {7, 1}, {9, 1}}, 7, "07/"}, // two current: the first in list order
        {{{3, 0}, {123, 1}}, 123, "123/"},
        {{{1, 0}, {2, 0}}, 1, "01/"}, // none current: number 1, now marked
        {{{4, 0}, {5, 0}}, 4, "04/"}, // none current and no number 1: the first
    };
    for (const auto& c : cases) {
        ForceDirs(BasePath);
        WriteProgs(c.progs);
        CurrentProgNo = 55;
        IO.LoadAll();
        EXPECT_EQ(CurrentProgNo, c.expectedNo);
        EXPECT_EQ(DataPath, BasePath + c.folder);
        EXPECT_TRUE(DirExists(DataPath + "yedekler"));
        int currents = 0;
        for (const auto& p : ProgList) currents += p.Current == 1 && p.No == c.expectedNo;
        EXPECT_EQ(currents, 1);
    }
}

TEST_F(LoadAll, SaveThenLoadKeepsEveryByte)
{
    IO.LoadAll();
    LessonType l{};
    IO.LessonObj.InitRec(l);
    l.Lesson.Set("MATEMATİK");
    l.SLesson.Set("MAT");
    IO.LessonObj.Add(l);
    RoomType r{};
    IO.RoomObj.InitRec(r);
    r.Room.Set("SALON 1");
    IO.RoomObj.Add(r);
    auto e = std::make_unique<ExamType>();
    IO.ExamObj.InitRec(*e);
    e->ExImp.Set("1. YAZILI");
    e->SX = 1;
    e->SN(1) = 2;
    IO.ExamObj.Add(*e);
    OptionRec.SignName2.Set("AYŞE");
    IO.SaveAll();

    std::map<std::string, std::string> before;
    for (const auto& f : fs::directory_iterator(DataPath))
        if (f.is_regular_file()) before[f.path().filename().string()] = ReadAll(f.path().string());
    const std::string progBefore = ReadAll(BasePath + "prog.plr2");

    IO.LoadAll();
    EXPECT_EQ(LessonList.At(0).Lesson.Get(), "MATEMATİK");
    EXPECT_EQ(ExamList.At(0).SN(1), 2);
    IO.SaveAll();
    for (const auto& [name, bytes] : before) EXPECT_EQ(ReadAll(DataPath + name), bytes) << name;
    EXPECT_EQ(ReadAll(BasePath + "prog.plr2"), progBefore);
    EXPECT_EQ(ReadAll(DataPath + "exam.plr2").size(), sizeof(ExamType));
}

TEST_F(LoadAll, FailedLoadClearsTheListsAndRefusesToSave)
{
    IO.LoadAll();
    LessonType l{};
    IO.LessonObj.InitRec(l);
    l.Lesson.Set("TARİH");
    IO.LessonObj.Add(l);
    IO.SaveAll();

    // Data set 2 has a teacher file that cannot be read.
    WriteProgs({{1, 0}, {2, 1}});
    ForceDirs(BasePath + "02/teacher.plr2");
    EXPECT_THROW(IO.LoadAll(), EIOError);
    EXPECT_EQ(LessonList.Count(), 0);
    EXPECT_FALSE(IO.Loaded());
    EXPECT_THROW(IO.SaveAll(), EIOError);
    EXPECT_FALSE(FileExists(BasePath + "02/lesson.plr2") && ReadAll(BasePath + "02/lesson.plr2").size() > 0);
    EXPECT_EQ(ReadAll(BasePath + "01/lesson.plr2").size(), sizeof(LessonType));
}

TEST_F(LoadAll, OptionsFileRules)
{
    IO.LoadAll();
    // A short options file is replaced by the defaults.
    WriteFileAtomic(DataPath + "option.plr2", std::string(100, 'x'));
    OptionRec.AutoSettings = 0;
    IO.LoadOption();
    EXPECT_EQ(ReadAll(DataPath + "option.plr2").size(), 3468u);
    EXPECT_EQ(OptionRec.AutoSettings, 1);

    // Fields without a default carry over from the data set loaded before.
    OptionRec.SignTitle2.Set("MÜDÜR YRD.");
    IO.SaveAll();
    WriteProgs({{1, 0}, {2, 1}});
    IO.LoadAll();
    EXPECT_EQ(CurrentProgNo, 2);
    EXPECT_EQ(OptionRec.SignTitle2.Get(), "MÜDÜR YRD.");

    // Saving keeps bytes beyond the record.
    std::string longer = ReadAll(DataPath + "option.plr2") + "TAIL";
    WriteFileAtomic(DataPath + "option.plr2", longer);
    OptionRec.Header3.Set("OKUL");
    IO.SaveOption();
    const std::string after = ReadAll(DataPath + "option.plr2");
    EXPECT_EQ(after.size(), 3472u);
    EXPECT_EQ(after.substr(3468), "TAIL");

    // The print defaults.
    OptionRec.Notes(2, 3).Set("not");
    OptionRec.FontSize(1) = 12;
    IO.DefaultPrintOptions();
    for (int s = 1; s <= 4; ++s)
        for (int l = 1; l <= 4; ++l) EXPECT_TRUE(OptionRec.Notes(s, l).Empty());
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(OptionRec.FontName(k).Get(), "Arial");
        EXPECT_EQ(OptionRec.FontSize(k), 8);
    }
}

TEST_F(LoadAll, AFileCutInARecordIsReportedKeptInYedeklerAndItsWholeRecordsLoad)
{
    IO.LoadAll();
    for (int i = 0; i < 3; ++i) {
        auto e = std::make_unique<ExamType>();
        IO.ExamObj.InitRec(*e);
        e->ExImp.Set("YAZILI " + std::to_string(i + 1));
        IO.ExamObj.Add(*e);
    }
    LessonType l{};
    IO.LessonObj.InitRec(l);
    l.Lesson.Set("TÜRKÇE");
    IO.LessonObj.Add(l);
    IO.SaveAll();
    EXPECT_TRUE(IO.LoadWarnings().empty());

    // The exam file cut in the middle of its third exam, the lesson file with a stray tail.
    const std::string examPath = DataPath + "exam.plr2";
    const std::string cutExams = ReadAll(examPath).substr(0, 2 * sizeof(ExamType) + 1000);
    WriteFileAtomic(examPath, cutExams);
    const std::string lessonPath = DataPath + "lesson.plr2";
    const std::string longLessons = ReadAll(lessonPath) + "xyz";
    WriteFileAtomic(lessonPath, longLessons);

    IO.LoadAll();
    EXPECT_EQ(ExamList.Count(), 2);
    EXPECT_EQ(ExamList.At(1).ExImp.Get(), "YAZILI 2");
    EXPECT_EQ(LessonList.Count(), 1);
    ASSERT_EQ(IO.LoadWarnings().size(), 2u);
    const std::string lessonWarning = IO.LoadWarnings().at(0);
    const std::string examWarning = IO.LoadWarnings().at(1);
    EXPECT_NE(lessonWarning.find(lessonPath), std::string::npos) << lessonWarning;
    EXPECT_NE(lessonWarning.find(" 3 bayt"), std::string::npos) << lessonWarning;
    EXPECT_NE(examWarning.find(examPath), std::string::npos) << examWarning;
    EXPECT_NE(examWarning.find(" 1.000 bayt"), std::string::npos) << examWarning;
    EXPECT_NE(examWarning.find("2 tam kayıt"), std::string::npos) << examWarning;

    // The copies hold the files as they were, and survive the save that drops the tails.
    EXPECT_EQ(ReadAll(DataPath + "yedekler/exam.plr2.bozuk"), cutExams);
    EXPECT_EQ(ReadAll(DataPath + "yedekler/lesson.plr2.bozuk"), longLessons);
    IO.SaveAll();
    EXPECT_EQ(ReadAll(examPath).size(), 2 * sizeof(ExamType));
    EXPECT_EQ(ReadAll(DataPath + "yedekler/exam.plr2.bozuk"), cutExams);

    // A later damage keeps the earlier copy.
    WriteFileAtomic(lessonPath, ReadAll(lessonPath) + "q");
    IO.LoadAll();
    EXPECT_EQ(ReadAll(DataPath + "yedekler/lesson.plr2.bozuk"), longLessons);
    EXPECT_EQ(ReadAll(DataPath + "yedekler/lesson.plr2.bozuk-2").size(), sizeof(LessonType) + 1);
    ASSERT_EQ(IO.LoadWarnings().size(), 1u);

    // When no copy can be kept the load fails, so no save can drop the bytes.
    fs::remove_all(DataPath + "yedekler");
    WriteFileAtomic(DataPath + "yedekler", std::string("not a folder"));
    EXPECT_THROW(IO.LoadAll(), EIOError);
    EXPECT_THROW(IO.SaveAll(), EIOError);
    EXPECT_EQ(ReadAll(lessonPath).size(), sizeof(LessonType) + 1);
}

namespace {

// A sparse file of the given length with a mark at its start; its inode.
ino_t MakeSparse(const std::string& path, std::uint64_t length) { return MakeSparseFile(path, "BOZUK", length); }

} // namespace

TEST_F(LoadAll, AFileLongerThanItsKindCanHoldIsSetAsideUnreadAndTheDataSetOpens)
{
    LessonType l{};
    IO.LoadAll();
    IO.LessonObj.InitRec(l);
    l.Lesson.Set("TÜRKÇE");
    IO.LessonObj.Add(l);
    IO.SaveAll();
    constexpr std::uint64_t GiB = std::uint64_t{1} << 30;
    struct Case {
        const char* file;
        std::uint64_t length;
        std::uint64_t most; // the longest file of the kind
    };
    // Past the most any list of the kind can hold, by far (as a disk fault or a copy
    // tool leaves them) and by one byte; the options file past its bound.
    const std::vector<Case> cases = {
        {"student.plr2", 2 * GiB, std::uint64_t{MaxRecordNo} * sizeof(StudentType)},
        {"common.plr2", 3 * GiB, std::uint64_t{MaxRecordNo} * sizeof(CommonType)},
        {"exam.plr2", 2 * GiB, std::uint64_t{MaxExamNo} * sizeof(ExamType)},
        {"level.plr2", std::uint64_t{MaxLevelNo} * sizeof(LevelType) + 1,
         std::uint64_t{MaxLevelNo} * sizeof(LevelType)},
        {"option.plr2", 2 * GiB, static_cast<std::uint64_t>(MaxOptionFileSize)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = DataPath + c.file;
        const std::string aside = DataPath + "yedekler/" + c.file + ".bozuk";
        fs::remove(aside);
        const ino_t inode = MakeSparse(path, c.length);
        const std::int64_t peakBefore = PeakKilobytes();

        ASSERT_NO_THROW(IO.LoadAll());

        // Told, in Turkish, with the file, its length and where it went.
        ASSERT_EQ(IO.LoadWarnings().size(), 1u);
        const std::string told = IO.LoadWarnings().front();
        EXPECT_NE(told.find("\"" + path + "\" dosyası bozuk: " + GroupedNumber(static_cast<std::int64_t>(c.length)) +
                            " bayt"),
                  std::string::npos)
            << told;
        EXPECT_NE(told.find("en çok"), std::string::npos) << told;
        EXPECT_NE(told.find(GroupedNumber(static_cast<std::int64_t>(c.most)) + " bayt"), std::string::npos) << told;
        EXPECT_NE(told.find("kenara alındı: \"" + aside + "\""), std::string::npos) << told;
        // Never read: the peak memory of the process grew by far less than the file.
        EXPECT_LT((PeakKilobytes() - peakBefore) * 1024, static_cast<std::int64_t>(64) << 20);
        // Kept whole, the very file (moved, not copied), and an empty one in its place.
        struct stat st {};
        ASSERT_EQ(::stat(aside.c_str(), &st), 0);
        EXPECT_EQ(st.st_ino, inode);
        EXPECT_EQ(static_cast<std::uint64_t>(st.st_size), c.length);
        EXPECT_EQ(fs::file_size(path), std::string(c.file) == "option.plr2" ? sizeof(TOptionRec) : 0u);
        // The rest of the data set opened as it was.
        EXPECT_EQ(LessonList.Count(), 1);
        EXPECT_TRUE(IO.Loaded());
        IO.SaveAll();
        EXPECT_EQ(fs::file_size(aside), c.length);
        fs::remove(aside);
    }
    // Nothing of the files on the disk was ever made dense.
    EXPECT_FALSE(fs::exists(DataPath + "yedekler/student.plr2.bozuk-2"));
}

TEST_F(LoadAll, AnOversizedFileThatCannotBeSetAsideFailsTheLoadAndStaysWhereItIs)
{
    IO.LoadAll();
    const std::string path = DataPath + "student.plr2";
    const ino_t inode = MakeSparse(path, std::uint64_t{1} << 31);
    fs::remove_all(DataPath + "yedekler");
    WriteFileAtomic(DataPath + "yedekler", std::string("not a folder"));
    try {
        IO.LoadAll();
        ADD_FAILURE() << "the load went on";
    } catch (const EIOError& e) {
        EXPECT_NE(std::string(e.what()).find("bozuk ve kenara alınamadı"), std::string::npos) << e.what();
    }
    EXPECT_THROW(IO.SaveAll(), EIOError);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_ino, inode);
    EXPECT_EQ(st.st_size, off_t{1} << 31);
}

namespace {

struct SetAsideCase {
    const char* name;
    const char* file; // in the data set's folder, or "prog.plr2" in the base folder
    bool inBase;
    std::vector<std::string> told; // parts of the message, in order
    std::vector<std::string> never;
    bool dataSetDamaged; // the day's archive of the data set is to be kept
};

void PrintTo(const SetAsideCase& c, std::ostream* os) { *os << c.name; }

const std::string Restore = "\"Yedekleme\" penceresinde bir yedekten geri alabilirsiniz.";

const SetAsideCase SetAsideCases[] = {
    {"Students",
     "student.plr2",
     false,
     {" dosyası bozuk: 2.147.483.648 bayt uzunluğunda, oysa bu dosya en çok 50.000 kayıt (17.800.000 bayt) olabilir.",
      "Yerine boş bir dosya açıldı: öğrenci listesi şimdilik boş.", Restore},
     {"varsayılan"},
     true},
    {"Rooms",
     "room.plr2",
     false,
     {"en çok 50.000 kayıt (107.600.000 bayt)", "Yerine boş bir dosya açıldı: sınav salonu listesi şimdilik boş.",
      Restore},
     {},
     true},
    {"Options",
     "option.plr2",
     false,
     {" dosyası bozuk: 2.147.483.648 bayt uzunluğunda, oysa bu dosya en çok 1.048.576 bayt olabilir.",
      "Yerine varsayılan ayarlar yazıldı. Şunları yeniden girmeniz gerekir: okul adı satırları ve imzalar",
      "yerleştirme kuralları", "Excel'den öğrenci alma sütunları", "yazdırma ayarları", "belge altı notları",
      "Ayarları verilerle birlikte " + Restore},
     {"boş bir dosya"},
     true},
    // The list of data sets is in no archive: nothing may promise it back from one.
    {"DataSets",
     "prog.plr2",
     true,
     {" dosyası bozuk: 2.147.483.648 bayt uzunluğunda, oysa bu dosya en çok 50.000 kayıt (8.800.000 bayt) olabilir.",
      "Yerine yalnız 1 numaralı \"ORTAK SINAV-1\" programını taşıyan yeni bir liste yazıldı.",
      "Şunları yeniden girmeniz gerekir: kurum kodu (\"Ayarlar\" penceresi) ve programların adları "
      "(\"Programlar\" penceresi).",
      "\"Yedekleme\" ile geri alınamaz"},
     {"boş bir dosya", Restore},
     false},
};

class SetAside : public LoadAll, public ::testing::WithParamInterface<SetAsideCase> {};

} // namespace

TEST_P(SetAside, TheMessageSaysWhatTookThePlaceAndWhatToEnterAgain)
{
    const SetAsideCase& c = GetParam();
    IO.LoadAll();
    WriteProgs({{1, 0}, {2, 1}});
    IO.LoadAll();
    ASSERT_NE(ProgList.ByNo(1), nullptr);
    ProgList.ByNo(1)->Kurum_Kodu.Set("765432");
    IO.SaveAll();
    const std::string dataSet = DataPath;
    MakeSparse((c.inBase ? BasePath : DataPath) + c.file, std::uint64_t{1} << 31);

    IO.LoadAll();
    ASSERT_EQ(IO.LoadWarnings().size(), 1u);
    const std::string told = IO.LoadWarnings().front();
    std::size_t at = 0;
    for (const std::string& part : c.told) {
        const std::size_t found = told.find(part, at);
        EXPECT_NE(found, std::string::npos) << "\"" << part << "\" in\n" << told;
        if (found != std::string::npos) at = found + part.size();
    }
    for (const std::string& part : c.never) EXPECT_EQ(told.find(part), std::string::npos) << part << " in\n" << told;
    // Only the data set's own files make its archive worth keeping.
    EXPECT_EQ(IO.FoundDamaged(dataSet), c.dataSetDamaged);
    if (c.inBase) {
        // As told: one data set, with the default name and no institution code.
        ASSERT_EQ(ProgList.Count(), 1);
        EXPECT_EQ(ProgList.At(0).Name.Get(), "ORTAK SINAV-1");
        EXPECT_EQ(ProgList.At(0).Kurum_Kodu.Get(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(LoadAll, SetAside, ::testing::ValuesIn(SetAsideCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadAll, ADamagedFileIsRememberedForItsDataSetForTheWholeRun)
{
    IO.LoadAll();
    WriteProgs({{1, 1}, {2, 0}});
    IO.LoadAll();
    const std::string first = DataPath;
    LessonType l{};
    IO.LessonObj.InitRec(l);
    l.Lesson.Set("TÜRKÇE");
    IO.LessonObj.Add(l);
    IO.SaveAll();
    EXPECT_FALSE(IO.FoundDamaged(first));
    // A file cut in a record: its whole records load, but the data may be less than an archive holds.
    WriteFileAtomic(first + "lesson.plr2", ReadAll(first + "lesson.plr2") + "xyz");
    IO.LoadAll();
    EXPECT_TRUE(IO.FoundDamaged(first));
    // Another data set opened, and the first again: the first stays marked, the other not.
    ProgList.ByNo(1)->Current = 0;
    ProgList.ByNo(2)->Current = 1;
    IO.SaveAll();
    IO.LoadAll();
    EXPECT_NE(DataPath, first);
    EXPECT_FALSE(IO.FoundDamaged(DataPath));
    ProgList.ByNo(1)->Current = 1;
    ProgList.ByNo(2)->Current = 0;
    IO.SaveAll();
    IO.LoadAll();
    EXPECT_TRUE(IO.LoadWarnings().empty());
    EXPECT_TRUE(IO.FoundDamaged(first));
}
