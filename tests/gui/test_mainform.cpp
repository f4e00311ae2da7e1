// The main window: its tiles and their conditions, loading once, the reloads,
// closing with the save and the day's archive, the update timer, the layout.

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

#include "BaseForm.h"
#include "DataArchive.h"
#include "FaultFileOps.h"
#include "Functions.h"
#include "MainFormFixture.h"
#include "Tile.h"
#include "TileImage.h"

namespace {

void AddStudent(int no)
{
    StudentType s{};
    s.No = no;
    s.MaxNo = no;
    s.Name.Set("ÖĞRENCİ");
    StudentList.Append(s);
    StudentList.Reindex();
}

void AddRoom(int no)
{
    RoomType r{};
    r.No = no;
    r.MaxNo = no;
    r.Room.Set("A101");
    RoomList.Append(r);
    RoomList.Reindex();
}

void AddCommon(int no)
{
    CommonType c{};
    c.No = no;
    c.st = 1;
    c.le = 1;
    CommonList.Append(c);
    CommonList.Reindex();
}

void AddExam(int no)
{
    auto e = std::make_unique<ExamType>();
    e->No = no;
    ExamList.Append(*e);
    ExamList.Reindex();
}

class MainFormTest : public MainFormFixture {
protected:
    TTile* Tile(const char* name) { return form->findChild<TTile*>(name); }

    // Each opener counts its calls and answers the given result.
    std::map<QString, int> calls;
    void Count(const QString& name, int result = mrCancel)
    {
        form->SetOpener(name, [this, name, result] {
            ++calls[name];
            return result;
        });
    }
};

} // namespace

TEST_F(MainFormTest, LayoutAsDesigned)
{
    Show();
    EXPECT_EQ(form->size(), QSize(800, 680));
    EXPECT_EQ(form->windowTitle(), "Pelorin");
    EXPECT_EQ(form->findChild<QLabel*>("st_version")->text(), "V" + QString::fromStdString(GetVersionString()));
    EXPECT_FALSE(form->findChild<QLabel*>("lblTest")->isVisible());
    const struct {
        const char* panel;
        const char* caption;
        QPoint at;
    } tiles[] = {
        {"LessonPanel", "Dersler", {103, 178}},      {"ClssPanel", "Sınıflar", {346, 178}},
        {"RoomPanel", "Öğrenciler", {589, 178}},     {"TeacherPanel", "Öğrencilere\nDers Atanması", {103, 328}},
        {"DLCPanel", "Öğretmenler", {346, 328}},     {"ClLePanel", "Sınav Salonları", {589, 328}},
        {"TeDisPanel", "Sınav Tanımla", {103, 478}}, {"ClDisPanel", "Tarnivex", {346, 478}},
        {"BackupPanel", "Yedekleme", {589, 478}},
    };
    for (const auto& t : tiles) {
        SCOPED_TRACE(t.panel);
        TTile* tile = Tile(t.panel);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->geometry(), QRect(t.at, QSize(135, 139)));
        EXPECT_EQ(tile->Caption()->text(), t.caption);
    }
    const std::pair<const char*, const char*> buttons[] = {
        {"ProgBtn", "Programlar"},
        {"MaintenanceBtn", "Dosya Bakımı"},
        {"OptionBtn", "Ayarlar"},
        {"NetBtn", "Net Yedekleme"},
        {"ExitBtn", "Programdan Çıkış"},
        {"btnCommunication", "İletişim"},
        {"btnSupport", "Destek Talebi Oluştur"},
    };
    for (const auto& [name, caption] : buttons) {
        auto* b = form->findChild<QAbstractButton*>(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->text(), caption);
    }
    const auto items = form->findChild<QMenu*>("PopupMenu1")->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), "VERİ AL");
    EXPECT_EQ(items[1]->text(), "x");
}

TEST_F(MainFormTest, FirstShowingLoadsOrCreatesTheDataSet)
{
    Show();
    ASSERT_TRUE(IO.Loaded());
    EXPECT_EQ(BasePath, Root() + "Mirsol/Pelorin/");
    EXPECT_EQ(CorvantisPath, Root() + "Mirsol/Corvantis/");
    EXPECT_EQ(DataPath, Root() + "Mirsol/Pelorin/01/");
    EXPECT_TRUE(Exists(BasePath + "prog.plr2"));
    EXPECT_TRUE(Exists(DataPath + "yedekler"));
    EXPECT_EQ(form->findChild<QLabel*>("lblProgramAdi")->text(), "ORTAK SINAV-1");
}

TEST_F(MainFormTest, FoldersAreFoundWhateverTheirCase)
{
    std::filesystem::create_directories(Root() + "MIRSOL/pelorin");
    std::filesystem::create_directories(Root() + "MIRSOL/CORVANTIS");
    Show();
    EXPECT_EQ(BasePath, Root() + "MIRSOL/pelorin/");
    EXPECT_EQ(CorvantisPath, Root() + "MIRSOL/CORVANTIS/");
}

TEST_F(MainFormTest, TilesOpenOnlyWhenTheirConditionHolds)
{
    Show();
    struct Case {
        const char* what;
        const char* tile;
        std::function<void()> data;
        bool opens;
    };
    const Case cases[] = {
        {"lessons, always", "LessonPanel", [] {}, true},
        {"classes, always", "ClssPanel", [] {}, true},
        {"students, always", "RoomPanel", [] {}, true},
        {"teachers, always", "DLCPanel", [] {}, true},
        {"rooms, always", "ClLePanel", [] {}, true},
        {"assignment without students", "TeacherPanel", [] { AddLessonInMemory(1, "MATEMATİK"); }, false},
        {"assignment without lessons", "TeacherPanel", [] { AddStudent(1); }, false},
        {"assignment with students and lessons", "TeacherPanel",
         [] {
             AddStudent(1);
             AddLessonInMemory(1, "MATEMATİK");
         },
         true},
        {"exams without rooms", "TeDisPanel", [] { AddCommon(1); }, false},
        {"exams without assignments", "TeDisPanel", [] { AddRoom(1); }, false},
        {"exams with assignments and rooms", "TeDisPanel",
         [] {
             AddCommon(1);
             AddRoom(1);
         },
         true},
        {"seating without exams", "ClDisPanel",
         [] {
             AddRoom(1);
             AddCommon(1);
         },
         false},
        {"seating with an exam", "ClDisPanel", [] { AddExam(1); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearDataLists();
        c.data();
        TTile* tile = Tile(c.tile);
        ASSERT_NE(tile, nullptr);
        // The panel, its caption and its picture all count as the tile.
        for (QWidget* target : {static_cast<QWidget*>(tile), static_cast<QWidget*>(tile->Caption()),
                                static_cast<QWidget*>(tile->Image())}) {
            calls.clear();
            Count(c.tile);
            QTest::mouseClick(target, Qt::LeftButton);
            EXPECT_EQ(calls[c.tile], c.opens ? 1 : 0) << target->objectName().toStdString();
        }
    }
    EXPECT_EQ(script.Count(DialogKind::Warning), 0); // a tile that does not open says nothing
}

TEST_F(MainFormTest, TilesWithoutADialogOpenNothing)
{
    Show();
    for (const char* name : {"LessonPanel", "BackupPanel"}) QTest::mouseClick(Tile(name), Qt::LeftButton);
    for (const char* name : {"ProgBtn", "MaintenanceBtn", "OptionBtn", "NetBtn", "btnSupport", "btnCommunication"})
        form->findChild<QAbstractButton*>(name)->click();
    EXPECT_TRUE(script.Requests().empty());
    EXPECT_TRUE(form->isVisible());
}

TEST_F(MainFormTest, LoadsOnceNotWhenADialogClosesOrTheWindowComesBack)
{
    Show();
    AddLessonInMemory(1, "YALNIZ BELLEKTE");
    TBaseForm dialog;
    dialog.setObjectName("LessonForm");
    form->SetOpener("LessonPanel", [&] { return ShowModal(dialog); });
    script.OnForm("LessonForm", [](QDialog&) { return mrOk; });
    QTest::mouseClick(Tile("LessonPanel"), Qt::LeftButton);
    EXPECT_EQ(script.Texts(DialogKind::Form), QStringList{"LessonForm"});
    form->hide();
    form->show();
    QApplication::processEvents();
    EXPECT_TRUE(HasLesson("YALNIZ BELLEKTE")); // never read again from disk
}

TEST_F(MainFormTest, EveryReloadSavesFirstAndClearsTheOnlineBackupLeftovers)
{
    struct Case {
        const char* what;
        const char* opener; // registered under this name
        int result;
        std::function<void(TMainForm&)> trigger;
        bool reloads;
    };
    const Case cases[] = {
        {"programs OK", "ProgBtn", mrOk, [](TMainForm& f) { f.ProgBtn->click(); }, true},
        {"programs cancelled", "ProgBtn", mrCancel, [](TMainForm& f) { f.ProgBtn->click(); }, false},
        {"maintenance OK", "MaintenanceBtn", mrOk, [](TMainForm& f) { f.MaintenanceBtn->click(); }, true},
        {"maintenance cancelled", "MaintenanceBtn", mrCancel, [](TMainForm& f) { f.MaintenanceBtn->click(); }, false},
        {"options OK", "OptionBtn", mrOk, [](TMainForm& f) { f.OptionBtn->click(); }, true},
        {"options cancelled", "OptionBtn", mrCancel, [](TMainForm& f) { f.OptionBtn->click(); }, false},
        {"backup", "BackupPanel", mrCancel, [](TMainForm& f) { QTest::mouseClick(f.BackupPanel, Qt::LeftButton); },
         true},
        {"online backup", "NetBtn", mrCancel, [](TMainForm& f) { f.NetBtn->click(); }, true},
        {"make-up exam import", "VERAL1", mrOk, [](TMainForm& f) { f.VERAL1->trigger(); }, true},
        {"conversion with lessons present", "", 0, [](TMainForm& f) { f.x1->trigger(); }, true},
    };
    Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        if (*c.opener != '\0') Count(c.opener, c.result);
        AddLessonInMemory(LessonList.Count() + 1, c.what);
        Touch(DataPath + "tmpNetBackup.Zip");
        Touch(DataPath + "tmpNetBackup.txt");
        c.trigger(*form);
        if (*c.opener != '\0') {
            EXPECT_EQ(calls[c.opener], 1);
        }
        EXPECT_EQ(Exists(DataPath + "tmpNetBackup.Zip"), !c.reloads);
        EXPECT_EQ(Exists(DataPath + "tmpNetBackup.txt"), !c.reloads);
        EXPECT_TRUE(HasLesson(c.what)) << "a change kept only in memory was lost";
        EXPECT_EQ(script.Count(DialogKind::Error), 0) << script.Texts(DialogKind::Error).join("|").toStdString();
        if (*c.opener != '\0') form->SetOpener(c.opener, nullptr);
    }
}

TEST_F(MainFormTest, OpeningAnotherDataSetShowsItsName)
{
    Show();
    ProgType p{};
    p.No = 2;
    p.Name.Set("YAZ OKULU");
    ProgList.Append(p);
    ProgList.Reindex();
    IO.SaveAll();
    form->SetOpener("ProgBtn", [] {
        // What the data sets dialog does on "Programı Aç".
        IO.LoadAll();
        for (ProgType& q : ProgList) q.Current = q.No == 2 ? 1 : 0;
        IO.SaveAll();
        return mrOk;
    });
    form->ProgBtn->click();
    EXPECT_EQ(form->lblProgramAdi->text(), "YAZ OKULU");
    EXPECT_EQ(DataPath, BasePath + "02/");
    EXPECT_TRUE(Exists(DataPath + "lesson.plr2"));
}

TEST_F(MainFormTest, ConversionRunsWhileTheDataSetHasNoLessons)
{
    Show();
    // An old lesson file: records as today, under the old name.
    LessonType old{};
    old.No = 5;
    old.MaxNo = 5;
    old.Lesson.Set("ESKİ DERS");
    QFile f(QString::fromStdString(DataPath + "lesson.plr"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(&old), sizeof old);
    f.close();
    script.Then(mrOk); // the question before converting
    form->x1->trigger();
    EXPECT_TRUE(HasLesson("ESKİ DERS"));
    ASSERT_NE(LessonList.ByNo(5), nullptr);
}

TEST_F(MainFormTest, ClosingSavesAndWritesTheDayArchiveWhichASecondClosingReplaces)
{
    Show();
    AddLessonInMemory(1, "BİRİNCİ");
    EXPECT_TRUE(form->close());
    ASSERT_TRUE(Exists(ArchivePath()));
    EXPECT_EQ(TMainForm::ArchiveName(today), "2024x03x07.zip");

    auto lessonsInArchive = [&] {
        const std::string out = Root() + "acilan/";
        std::filesystem::create_directories(out);
        UnpackDataFiles(out, ArchivePath());
        return std::filesystem::file_size(out + "lesson.plr2") / sizeof(LessonType);
    };
    EXPECT_EQ(lessonsInArchive(), 1u);

    form->show();
    AddLessonInMemory(2, "İKİNCİ");
    EXPECT_TRUE(form->close());
    EXPECT_EQ(lessonsInArchive(), 2u); // the state of the last closing
    int archives = 0;
    for (const auto& e : std::filesystem::directory_iterator(DataPath + "yedekler")) {
        (void)e;
        ++archives;
    }
    EXPECT_EQ(archives, 1);

    today = QDate(2024, 3, 8);
    form->show();
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(Exists(DataPath + "yedekler/2024x03x08.zip"));
}

TEST_F(MainFormTest, ADataSetWithALongOptionsFileClosesWithItsArchiveWhichRestoresItByteForByte)
{
    Show();
    // An options file of two records: saving keeps what follows the first.
    const std::string option = DataPath + "option.plr2";
    std::string bytes;
    ASSERT_EQ(ReadFileBytes(option, bytes), ReadResult::Ok);
    ASSERT_EQ(bytes.size(), 3468u);
    for (int i = 0; i < 3468; ++i) bytes.push_back(static_cast<char>(i * 7));
    WriteFileAtomic(option, std::string_view(bytes));
    AddLessonInMemory(1, "ÜÇÜNCÜ");

    EXPECT_TRUE(form->close());
    EXPECT_EQ(script.Texts(DialogKind::Warning), QStringList{});
    ASSERT_TRUE(Exists(ArchivePath()));
    EXPECT_EQ(std::filesystem::file_size(option), 6936u);

    const std::string out = Root() + "acilan/";
    std::filesystem::create_directories(out);
    UnpackDataFiles(out, ArchivePath());
    for (const char* name : {"sizes.plr2", "option.plr2", "lesson.plr2", "level.plr2", "teacher.plr2", "clss.plr2",
                             "exam.plr2", "room.plr2", "common.plr2", "student.plr2"}) {
        std::string saved;
        std::string restored;
        ASSERT_EQ(ReadFileBytes(DataPath + name, saved), ReadResult::Ok) << name;
        ASSERT_EQ(ReadFileBytes(out + name, restored), ReadResult::Ok) << name;
        EXPECT_TRUE(saved == restored) << name;
    }
}

TEST_F(MainFormTest, AFailedSaveOnClosingAsksAndWritesNoArchive)
{
    Show();
    // A folder where the lesson file should be makes every save of it fail.
    std::filesystem::remove(DataPath + "lesson.plr2");
    std::filesystem::create_directory(DataPath + "lesson.plr2");

    script.Then(mrCancel);
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(script.Count(DialogKind::Ask), 1);
    EXPECT_TRUE(script.Texts(DialogKind::Ask)[0].contains("Program yine de kapatılsın mı?"));

    script.Then(mrOk);
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(Exists(ArchivePath()));
}

TEST_F(MainFormTest, AFullDiskOnClosingNamesTheFileAndLeavesTheDataSetAsItWas)
{
    Show();
    AddLessonInMemory(1, "BİRİNCİ");
    std::string before;
    ReadFileBytes(DataPath + "lesson.plr2", before);
    TFaultFileOps ops;
    TFileOpsOverride override(ops);
    ops.OnlyPathsContaining("exam.plr2");
    ops.Arm(1, TFaultFileOps::Mode::Fail, ENOSPC); // the write of the exam file

    script.Then(mrCancel);
    EXPECT_FALSE(form->close());
    ASSERT_EQ(script.Count(DialogKind::Ask), 1);
    const QString text = script.Texts(DialogKind::Ask)[0];
    EXPECT_TRUE(text.contains(QString::fromStdString("\"" + DataPath + "exam.plr2\""))) << text.toStdString();
    EXPECT_TRUE(text.contains("diskte yeterli yer yok")) << text.toStdString();
    EXPECT_TRUE(text.contains("Hiçbir dosya değiştirilmedi")) << text.toStdString();
    EXPECT_TRUE(text.contains("Program yine de kapatılsın mı?")) << text.toStdString();
    std::string after;
    ReadFileBytes(DataPath + "lesson.plr2", after);
    EXPECT_EQ(after, before);
    EXPECT_FALSE(Exists(DataPath + "lesson.plr2.tmp"));

    ops.Disarm();
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(Exists(ArchivePath()));
}

TEST_F(MainFormTest, AFailedArchiveIsShownButDoesNotKeepTheWindowOpen)
{
    Show();
    std::filesystem::create_directories(ArchivePath() + "/dolu"); // a folder in the archive's place
    EXPECT_TRUE(form->close());
    ASSERT_EQ(script.Count(DialogKind::Warning), 1);
    EXPECT_TRUE(script.Texts(DialogKind::Warning)[0].startsWith("Günlük yedek oluşturulamadı"));
}

TEST_F(MainFormTest, ALoadThatFailsIsShownAndClosingThenTouchesNoFile)
{
    // An unreadable list file: a folder of that name.
    std::filesystem::create_directories(Root() + "Mirsol/Pelorin/01/student.plr2");
    Show();
    EXPECT_FALSE(IO.Loaded());
    EXPECT_EQ(script.Count(DialogKind::Error), 1);
    EXPECT_EQ(form->lblProgramAdi->text(), QString());
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(Exists(Root() + "Mirsol/Pelorin/01/yedekler/2024x03x07.zip"));
}

TEST_F(MainFormTest, UpdateTimerChecksOnceAndOffersToClose)
{
    Show();
    int checks = 0;
    form->UpdateCheck = [&](const std::string& base) {
        ++checks;
        EXPECT_EQ(base, BasePath);
        form->UpdateChecked(true, "pelorin");
    };
    script.Then(mrCancel).Then(mrOk);
    form->tmrDownloadTimer();
    EXPECT_FALSE(form->tmrDownload->isActive());
    EXPECT_EQ(form->tmrDownload->interval(), 60000);
    EXPECT_TRUE(form->isVisible()); // the user chose to go on
    ASSERT_EQ(script.Count(DialogKind::Ask), 1);
    EXPECT_EQ(script.Texts(DialogKind::Ask)[0],
              "pelorin güncellendi. Güncel uygulamayı kullanmak için uygulamayı kapatıp açmanız gerekmektedir. "
              "Uygulamayı şimdi kapatmak istiyormusunuz?");
    form->tmrDownloadTimer();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(checks, 2);
}

// A package upgrade replaced the program's file while it ran: the user is told once that the
// program was updated outside and should be restarted.
TEST_F(MainFormTest, AProgramUpdatedOutsideAsksOnceToRestart)
{
    Show();
    script.Then(mrCancel);
    form->ProgramReplacedOutside("pelorin");
    form->ProgramReplacedOutside("pelorin"); // a later check finds the same
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(script.Count(DialogKind::Ask), 1);
    EXPECT_EQ(script.Texts(DialogKind::Ask)[0],
              "pelorin bu program açıkken bilgisayarda başka bir yoldan (örneğin bir paket güncellemesiyle) "
              "güncellendi; sunucudaki sürüm kurulmadı. Güncel uygulamayı kullanmak için uygulamayı kapatıp "
              "açmanız gerekmektedir. Uygulamayı şimdi kapatmak istiyor musunuz?");
}

TEST_F(MainFormTest, WithoutAnUpdateTheTimerSaysNothing)
{
    Show();
    form->tmrDownloadTimer();
    EXPECT_TRUE(script.Requests().empty());
    EXPECT_FALSE(form->tmrDownload->isActive());
}

TEST_F(MainFormTest, ExitButtonClosesTheWindow)
{
    Show();
    form->ExitBtn->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(Exists(ArchivePath()));
}

TEST_F(MainFormTest, ADamagedFileIsNamedAfterLoading)
{
    // A student file cut in its second record.
    StudentType s{};
    s.No = 1;
    s.MaxNo = 1;
    s.Name.Set("ÖĞRENCİ");
    std::string bytes(reinterpret_cast<const char*>(&s), sizeof s);
    bytes.append(100, 'x');
    const std::string folder = Root() + "Mirsol/Pelorin/01/";
    ForceDirs(folder);
    WriteFileAtomic(folder + "student.plr2", std::string_view(bytes));
    Show();
    const QStringList warnings = script.Texts(DialogKind::Warning);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.at(0).contains("student.plr2")) << warnings.at(0).toStdString();
    EXPECT_TRUE(warnings.at(0).contains("100 bayt")) << warnings.at(0).toStdString();
    EXPECT_EQ(StudentList.Count(), 1);
}
