// Closing the main window: saving and the day's archive run beside a progress
// window that keeps drawing, and an archive that could not be written is told
// with its cause and with the news that the data themselves are saved.

#include <QApplication>
#include <QLabel>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "DataArchive.h"
#include "FaultFileOps.h"
#include "FileCommit.h"
#include "FileUtil.h"
#include "MainFormFixture.h"
#include "SparseFile.h"

namespace {

// What the user saw of the program while a file was being written.
struct Sighting {
    bool uiRan = false;    // the window's thread ran a posted call meanwhile
    bool onWorker = false; // the write ran on another thread than the window's
    QString caption, step; // of the progress window then
    bool progressShown = false;
};

QWidget* ProgressWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "ClosingProgress" && w->isVisible()) return w;
    return nullptr;
}

// The real file steps; the first write of a file whose path holds the given part
// waits until the window's thread has run a call posted to it, and notes what it saw.
class TWatchingOps : public TFileOps {
public:
    TWatchingOps(std::map<std::string, Sighting>& seen, std::function<void()> duringArchive)
        : seen_(seen), duringArchive_(std::move(duringArchive))
    {}

    int Create(const std::string& path, int& fd) override
    {
        const int err = TFileOps::Create(path, fd);
        std::lock_guard lock(mutex_);
        if (err == 0) paths_[fd] = path;
        return err;
    }
    int Write(int fd, const char* data, std::size_t size) override
    {
        std::string path;
        {
            std::lock_guard lock(mutex_);
            path = paths_[fd];
        }
        for (const char* part : {"lesson.plr2", "2024x03x07.zip"})
            if (path.find(part) != std::string::npos && !seen_.count(part)) Watch(part);
        return TFileOps::Write(fd, data, size);
    }

private:
    void Watch(const std::string& part)
    {
        Sighting& s = seen_[part];
        s.onWorker = QThread::currentThread() != qApp->thread();
        if (!s.onWorker) return; // the window's own thread cannot draw while it writes
        std::promise<void> ran;
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                s.uiRan = true;
                if (QWidget* w = ProgressWindow()) {
                    s.progressShown = true;
                    s.caption = w->windowTitle();
                    s.step = w->findChild<QLabel*>("lblStep")->text();
                }
                if (part == "2024x03x07.zip" && duringArchive_) duringArchive_();
                ran.set_value();
            },
            Qt::QueuedConnection);
        // Only a guard against hanging: a frozen window never runs the call.
        ran.get_future().wait_for(std::chrono::minutes(2));
    }

    std::map<std::string, Sighting>& seen_;
    std::function<void()> duringArchive_;
    std::mutex mutex_;
    std::map<int, std::string> paths_;
};

class MainFormClose : public MainFormFixture {};

} // namespace

TEST_F(MainFormClose, SavingAndTheArchiveRunBesideAProgressWindowThatKeepsDrawing)
{
    int updateChecks = 0;
    form->UpdateCheck = [&](const std::string&) { ++updateChecks; };
    Show();
    AddLessonInMemory(1, "BİRİNCİ");
    std::map<std::string, Sighting> seen;
    // The update timer and an update found while closing offer nothing to a closing window.
    TWatchingOps ops(seen, [&] {
        form->tmrDownloadTimer();
        form->UpdateChecked(true, "pelorin");
    });
    {
        TFileOpsOverride use(ops);
        EXPECT_TRUE(form->close());
    }
    const std::map<std::string, QString> steps = {{"lesson.plr2", "Veriler kaydediliyor..."},
                                                  {"2024x03x07.zip", "Günlük yedek alınıyor..."}};
    for (const auto& [part, step] : steps) {
        SCOPED_TRACE(part);
        ASSERT_TRUE(seen.count(part));
        const Sighting& s = seen.at(part);
        EXPECT_TRUE(s.onWorker) << "written on the window's thread";
        EXPECT_TRUE(s.uiRan) << "the window did not draw while the file was written";
        EXPECT_TRUE(s.progressShown);
        EXPECT_EQ(s.caption, "Program kapatılıyor");
        EXPECT_EQ(s.step, step);
    }
    EXPECT_EQ(ProgressWindow(), nullptr) << "the progress window stayed";
    EXPECT_EQ(updateChecks, 0);
    EXPECT_EQ(script.Count(DialogKind::Ask), 0);
    EXPECT_EQ(script.Count(DialogKind::Warning), 0);
    EXPECT_TRUE(Exists(ArchivePath()));
    EXPECT_FALSE(form->isVisible());
}

namespace {

struct ArchiveFault {
    const char* name;
    const char* pathPart; // the file whose step fails
    int step;             // counted among that file's steps
    int error;
    const char* cause;
};

void PrintTo(const ArchiveFault& f, std::ostream* os) { *os << f.name; }

class DayArchiveFails : public MainFormClose, public ::testing::WithParamInterface<ArchiveFault> {};

} // namespace

TEST_P(DayArchiveFails, TheUserIsToldWhyAndThatTheDataAreSaved)
{
    const ArchiveFault& f = GetParam();
    Show();
    AddLessonInMemory(1, "BİRİNCİ");
    TFaultFileOps ops;
    ops.OnlyPathsContaining(f.pathPart);
    ops.Arm(f.step, TFaultFileOps::Mode::Fail, f.error);
    {
        TFileOpsOverride use(ops);
        EXPECT_TRUE(form->close());
    }
    ASSERT_EQ(script.Count(DialogKind::Warning), 1);
    const QString text = script.Texts(DialogKind::Warning)[0];
    EXPECT_EQ(text, QString("Günlük yedek oluşturulamadı: bugünün yedeği (2024x03x07.zip) yazılmadı.\nNeden: ") +
                        f.cause + ".\nVerileriniz kaydedildi; yalnızca günlük yedek alınamadı.");
    EXPECT_FALSE(Exists(ArchivePath()));
    EXPECT_FALSE(Exists(ArchivePath() + ".pelorin.tmp"));
    // The data themselves are on disk.
    IO.Reset();
    ClearDataLists();
    ProgList.Clear();
    IO.LoadAll();
    EXPECT_TRUE(HasLesson("BİRİNCİ"));
}

INSTANTIATE_TEST_SUITE_P(
    MainForm, DayArchiveFails,
    ::testing::Values(ArchiveFault{"ArchiveWriteDiskFull", "2024x03x07.zip", 1, ENOSPC, "diskte yeterli yer yok"},
                      ArchiveFault{"ArchiveCreateDiskFull", "2024x03x07.zip", 0, ENOSPC, "diskte yeterli yer yok"},
                      ArchiveFault{"ArchiveSyncQuota", "2024x03x07.zip", 2, EDQUOT, "disk kotası doldu"},
                      ArchiveFault{"SizesFileDiskFull", "sizes.plr2", 1, ENOSPC, "diskte yeterli yer yok"},
                      ArchiveFault{"ArchiveWriteIoError", "2024x03x07.zip", 1, EIO, "disk okuma/yazma hatası"}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

std::string FileBytes(const std::string& path)
{
    std::string bytes;
    EXPECT_EQ(ReadFileBytes(path, bytes), ReadResult::Ok) << path;
    return bytes;
}

struct SetAsideClose {
    const char* name;
    int firstCloseDaysBefore; // the day of the close that took the archive with the lesson
};

void PrintTo(const SetAsideClose& c, std::ostream* os) { *os << c.name; }

class RestartingClose : public MainFormClose {
protected:
    // A new run of the program: nothing remembered of the run before.
    void Restart()
    {
        form.reset();
        ResetData();
        form = std::make_unique<TMainForm>();
        form->Today = [this] { return today; };
        Show();
    }
};

class CloseAfterSetAside : public RestartingClose, public ::testing::WithParamInterface<SetAsideClose> {};

} // namespace

// The lesson file found past its bound is set aside and the data set opens without it: the
// close must not write the archive that still holds the lesson over with the emptied data set,
// neither in that run nor in a later run of the same day, and says where the lesson can come back from.
TEST_P(CloseAfterSetAside, KeepsTheArchiveTakenBeforeAndSaysWhereTheDataAre)
{
    const SetAsideClose& c = GetParam();
    const QDate day = today;
    today = day.addDays(-c.firstCloseDaysBefore);
    Show();
    AddLessonInMemory(1, "BİRİNCİ");
    EXPECT_TRUE(form->close());
    const std::string backups = DataPath + "yedekler/";
    const std::string withLesson = backups + TMainForm::ArchiveName(today);
    const std::string lessonArchive = FileBytes(withLesson);
    today = day;
    const std::string todays = backups + "2024x03x07.zip";
    const std::string next = backups + "2024x03x07-2.zip";

    MakeSparseFile(DataPath + "lesson.plr2", "BOZUK", std::uint64_t{1} << 31);
    Restart();
    ASSERT_EQ(script.Count(DialogKind::Warning), 1); // the set-aside, on opening
    EXPECT_TRUE(script.Texts(DialogKind::Warning)[0].contains("ders listesi şimdilik boş"));
    EXPECT_FALSE(HasLesson("BİRİNCİ"));
    EXPECT_TRUE(form->close());

    ASSERT_EQ(script.Count(DialogKind::Warning), 2);
    const QString told = script.Texts(DialogKind::Warning)[1];
    EXPECT_EQ(FileBytes(withLesson), lessonArchive);
    if (c.firstCloseDaysBefore == 0) {
        // The day's archive kept; the emptied data set beside it.
        EXPECT_TRUE(Exists(next));
        EXPECT_EQ(told, "Bu veri setinin bir dosyası açılırken bozuk bulundu ve kenara alındı. Bugünün daha önceki "
                        "yedeği korundu, üzerine yazılmadı: \"" +
                            QString::fromStdString(todays) + "\".\nVerilerin şimdiki hali ayrı bir yedeğe yazıldı: \"" +
                            QString::fromStdString(next) +
                            "\".\nKenara alınan verileri \"Yedekleme\" penceresinde bu korunan yedekten geri "
                            "alabilirsiniz.");
    } else {
        // Nothing of the day to keep: the day's archive is written, and the newest earlier one named.
        EXPECT_TRUE(Exists(todays));
        EXPECT_FALSE(Exists(next));
        EXPECT_TRUE(told.contains("Bugün daha önce alınmış bir yedek yoktu")) << told.toStdString();
        EXPECT_TRUE(told.endsWith("en yenisi: \"" + QString::fromStdString(withLesson) + "\".")) << told.toStdString();
    }

    // A later run of the day loads the emptied file without damage; its close replaces the
    // day's newest archive, never the one with the lesson.
    Restart();
    EXPECT_EQ(script.Count(DialogKind::Warning), 2);
    EXPECT_TRUE(form->close());
    EXPECT_EQ(script.Count(DialogKind::Warning), 2);
    EXPECT_EQ(FileBytes(withLesson), lessonArchive);
    EXPECT_FALSE(Exists(backups + "2024x03x07-3.zip"));
}

INSTANTIATE_TEST_SUITE_P(MainForm, CloseAfterSetAside,
                         ::testing::Values(SetAsideClose{"ArchiveOfTheSameDay", 0},
                                           SetAsideClose{"ArchiveOfTheDayBefore", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RestartingClose, AfterASetAsideWithoutAnyEarlierArchiveTheCloseSaysWhereElseTheDataCanComeFrom)
{
    Show();
    MakeSparseFile(DataPath + "student.plr2", "BOZUK", std::uint64_t{1} << 31);
    Restart();
    ASSERT_EQ(script.Count(DialogKind::Warning), 1);
    EXPECT_TRUE(form->close());
    ASSERT_EQ(script.Count(DialogKind::Warning), 2);
    const QString told = script.Texts(DialogKind::Warning)[1];
    EXPECT_TRUE(told.contains("\"" + QString::fromStdString(ArchivePath()) + "\" olarak yedeklendi"))
        << told.toStdString();
    EXPECT_TRUE(told.endsWith("Bu veri setinin önceki günlerden kalmış bir günlük yedeği yok; kenara alınan veriler "
                              "ancak başka bir yerde (bir bellekte ya da \"Net Yedekleme\" ile sunucuda) alınmış "
                              "bir yedekten geri alınabilir."))
        << told.toStdString();
}
