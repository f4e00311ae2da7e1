// Automatic seating runs driven from the workbench: the buttons, the lock of
// the window while a run goes on, "Durdur", a close request during a run, the
// switches restored afterwards, and the run host's message rounds and ticks.

#include "test_workbench_fixture.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "GenObj.h"
#include "WorkbenchRunHost.h"

namespace {

// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
    int Paints = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++Paints;
        return QObject::eventFilter(watched, event);
    }
};

class WorkbenchRunTest : public WorkbenchTest {
protected:
    void SetUp() override
    {
        WorkbenchTest::SetUp();
        // Exam 3: the six students of the small school writing lesson 1 in one
        // 4 x 4 room, nobody seated yet.
        small_school::AddRoom(4, "B201", 4, 4);
        RoomList.Reindex();
        ExamType& e = small_school::AddExam(3, "3. YAZILI");
        for (int st = 1; st <= 6; ++st) small_school::AddEntry(e, st, 1);
        small_school::AddSlot(e, 4, 0, 0);
    }

    // Runs the action at the first round of pending messages inside the run.
    void DuringTheRun(std::function<void()> action)
    {
        ranDuring_ = lockedDuring_ = runningDuring_ = false;
        QTimer::singleShot(0, form_.get(), [this, action] {
            ranDuring_ = true;
            lockedDuring_ = !Button("OtoBtn")->isEnabled() && Button("StopBtn")->isEnabled() &&
                            !form_->ExamGrid->isEnabled() && !form_->StudentGrid->isEnabled() &&
                            !form_->Grid1->isEnabled() && !Button("CloseBtn")->isEnabled() &&
                            !Button("SpeedButton2")->isEnabled() && !Button("SpeedButton3")->isEnabled();
            runningDuring_ = form_->Running();
            action();
        });
    }

    bool Unlocked() const
    {
        for (QWidget* w : std::initializer_list<QWidget*>{Button("OtoBtn"), Button("SpeedButton4"), Button("ClearBtn"),
                                                          Button("CloseBtn"), Button("OptionBtn"), form_->ExamGrid,
                                                          form_->RoomGrid, form_->StudentGrid, form_->Grid1,
                                                          Button("SpeedButton2"), Button("SpeedButton3")})
            if (!w->isEnabled()) return false;
        return !Button("StopBtn")->isEnabled();
    }

    static std::vector<unsigned char> FileBytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    bool ranDuring_ = false;
    bool lockedDuring_ = false;
    bool runningDuring_ = false;
};

struct ModeCase {
    const char* name;
    std::uint8_t autoSettings;
    const char* lastDepth; // the depth box after a run: the last depth level of the passes
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class WorkbenchModeTest : public WorkbenchRunTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(WorkbenchModeTest, OtomatSeatsTheExamLockedAndRestoresTheSwitches)
{
    OptionRec.AutoSettings = GetParam().autoSettings;
    OptionRec.AllowPairFrontBack = 1;
    OptionRec.SeparateClasses = 1;
    const TOptionRec before = OptionRec;
    Open();
    SelectExam(3);
    DuringTheRun([] {});
    PaintCounter paints;
    form_->Grid1->viewport()->installEventFilter(&paints);
    Button("OtoBtn")->click();

    const ExamType& e = Exam(3);
    for (int i = 1; i <= 6; ++i) EXPECT_TRUE(e.PT(i)) << "entry " << i;
    EXPECT_TRUE(SeatingInvariantHolds(e));
    EXPECT_EQ(std::memcmp(&before, &OptionRec, sizeof OptionRec), 0);
    EXPECT_TRUE(ranDuring_);
    EXPECT_TRUE(lockedDuring_);
    EXPECT_TRUE(runningDuring_);
    EXPECT_TRUE(Unlocked());
    EXPECT_FALSE(form_->Running());
    EXPECT_FALSE(form_->RunHost().Timer1().isActive());
    // The seat grid was painted while the run went on, and shows its end.
    QApplication::processEvents();
    EXPECT_GE(paints.Paints, 1);
    // The window shows the result.
    EXPECT_EQ(form_->ExamNo, 3);
    EXPECT_EQ(form_->StaticText30->text(), QStringLiteral("6"));
    EXPECT_EQ(form_->StaticText1->text(), QStringLiteral("6"));
    EXPECT_EQ(form_->StaticText2->text(), QString());
    EXPECT_EQ(form_->StaticText3->text(), QString::fromLatin1(GetParam().lastDepth));
    EXPECT_EQ(form_->ex_obj.Items2[3], 0);
    for (int row = 1; row <= 6; ++row) EXPECT_EQ(ViewCellText(form_->st_obj, row, 5), QStringLiteral("X"));
    EXPECT_EQ(std::memcmp(&*form_->Grid1->Table(), &e.TB(form_->Ro), sizeof(TableType)), 0);
    // Other exams are untouched.
    EXPECT_TRUE(AllSeatingInvariantsHold());
    EXPECT_FALSE(Exam(1).PT(6));
}

INSTANTIATE_TEST_SUITE_P(Modes, WorkbenchModeTest,
                         ::testing::Values(ModeCase{"staged", 1, "3"}, ModeCase{"plain", 0, "6"},
                                           ModeCase{"old byte 2", 2, "3"}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_P(WorkbenchModeTest, DurdurEndsTheWholeRunWithTheMapUnchanged)
{
    OptionRec.AutoSettings = GetParam().autoSettings;
    const TOptionRec before = OptionRec;
    Open();
    SelectExam(3);
    DuringTheRun([this] { Button("StopBtn")->click(); });
    Button("OtoBtn")->click();

    EXPECT_TRUE(ranDuring_);
    EXPECT_TRUE(lockedDuring_);
    EXPECT_EQ(StopKey, StopKeyEscape);
    // Stopped at the first room visit: no entry was seated, no later stage or series ran.
    for (int i = 1; i <= 6; ++i) EXPECT_FALSE(Exam(3).PT(i)) << "entry " << i;
    EXPECT_TRUE(SeatingInvariantHolds(3));
    EXPECT_EQ(std::memcmp(&before, &OptionRec, sizeof OptionRec), 0);
    EXPECT_TRUE(Unlocked());
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(form_->StaticText2->text(), QStringLiteral("6"));
}

TEST_F(WorkbenchRunTest, CloseDuringARunWaitsUntilTheRunHasStoppedAndUnlocked)
{
    struct Way {
        const char* name;
        std::function<void(TTableForm&)> close;
    };
    const std::vector<Way> ways = {
        {"title bar", [](TTableForm& f) { f.close(); }},
        {"Esc", [](TTableForm& f) { QTest::keyClick(&f, Qt::Key_Escape); }},
        {"reject", [](TTableForm& f) { f.reject(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        OptionRec.AutoSettings = 1;
        OptionRec.AllowPairFrontBack = 1;
        for (int i = 1; i <= 6; ++i) SeatObj.ClearSeat(3, 1, Exam(3).KY(i), Exam(3).KX(i));
        Open();
        SelectExam(3);
        bool visibleAfterClose = false;
        bool pending = false;
        DuringTheRun([&] {
            way.close(*form_);
            visibleAfterClose = form_->isVisible();
            pending = form_->ClosePending();
        });
        Button("OtoBtn")->click();

        EXPECT_TRUE(lockedDuring_);
        // Refused while the run went on ...
        EXPECT_TRUE(visibleAfterClose);
        EXPECT_TRUE(pending);
        // ... and done once it had stopped and unlocked.
        EXPECT_FALSE(form_->isVisible());
        EXPECT_FALSE(form_->ClosePending());
        EXPECT_FALSE(form_->Running());
        EXPECT_TRUE(Unlocked());
        for (int i = 1; i <= 6; ++i) EXPECT_FALSE(Exam(3).PT(i));

        // What was saved is the map after the run, with the user's switches.
        const auto option = FileBytes(DataPath + "option.plr2");
        ASSERT_EQ(option.size(), OptionRecSize);
        EXPECT_EQ(option[457], 1); // AllowPairFrontBack, 0 during stage 1
        const auto exams = FileBytes(DataPath + "exam.plr2");
        EXPECT_EQ(exams.size(), 3 * sizeof(ExamType));
        IO.LoadAll();
        EXPECT_TRUE(AllSeatingInvariantsHold());
        ASSERT_NE(ExamList.ByNo(3), nullptr);
        EXPECT_EQ(Exam(3).SX, 6);
        EXPECT_FALSE(Exam(1).PT(6));
    }
}

// ---- The views during a run -------------------------------------------------

class WorkbenchViewsTest : public WorkbenchRunTest {
protected:
    void SetUp() override
    {
        WorkbenchRunTest::SetUp();
        // Exam 6: every student of the small school writing all three lessons,
        // eighteen entries in one 6 x 6 room; classes and groups side by side
        // make the engine repair now and then.
        small_school::AddRoom(6, "B301", 6, 6);
        RoomList.Reindex();
        ExamType& e = small_school::AddExam(6, "6. YAZILI");
        for (int le = 1; le <= 3; ++le)
            for (int st = 1; st <= 6; ++st) small_school::AddEntry(e, st, le);
        small_school::AddSlot(e, 6, 0, 0);
        OptionRec.AutoSettings = 1;
    }

    // The views show the exam as it is now.
    ::testing::AssertionResult ViewsShowTheExam()
    {
        const ExamType& e = Exam(6);
        int open = 0;
        for (int i = 1; i <= e.SX; ++i) {
            if (!e.PT(i)) ++open;
            if (ViewCellText(form_->st_obj, i, 5) != (e.PT(i) ? QStringLiteral("X") : QString()))
                return ::testing::AssertionFailure() << "entry " << i << " is marked wrongly";
        }
        if (form_->StaticText1->text() != QString::number(e.SX - open))
            return ::testing::AssertionFailure() << "Yerleşen shows " << form_->StaticText1->text().toStdString();
        if (!form_->Grid1->Table() || std::memcmp(&*form_->Grid1->Table(), &e.TB(form_->Ro), sizeof(TableType)) != 0)
            return ::testing::AssertionFailure() << "the seat grid shows another table";
        return ::testing::AssertionSuccess();
    }
};

// A frozen clock lets messages through only at the first room visit: the views
// are brought up to date there and once at the end, however many entries the
// run seats in between, and the seat grid is not painted once per placement.
TEST_F(WorkbenchViewsTest, ViewsFollowTheRunOncePerRoundOfMessages)
{
    Open();
    SelectExam(6);
    form_->RunHost().SetMonotonicClock([] { return std::int64_t{1000}; });
    PaintCounter seatPaints, listPaints;
    form_->Grid1->viewport()->installEventFilter(&seatPaints);
    form_->StudentGrid->viewport()->installEventFilter(&listPaints);
    const int updatesBefore = form_->RunViewUpdates();
    const int roundsBefore = form_->RunHost().MessageRounds();
    Button("OtoBtn")->click();
    const int rounds = form_->RunHost().MessageRounds() - roundsBefore;
    const int updates = form_->RunViewUpdates() - updatesBefore;

    const ExamType& e = Exam(6);
    int placed = 0;
    for (int i = 1; i <= e.SX; ++i) placed += e.PT(i) ? 1 : 0;
    EXPECT_GE(placed, 12);
    EXPECT_EQ(rounds, 1);
    EXPECT_LE(updates, rounds + 1);
    // Painting happens only while messages are let through.
    EXPECT_LE(seatPaints.Paints, rounds);
    EXPECT_LE(listPaints.Paints, rounds);
    QApplication::processEvents();
    EXPECT_TRUE(ViewsShowTheExam());
    EXPECT_TRUE(SeatingInvariantHolds(e));
}

// A clock that lets messages through every third room visit, so that entries
// are tried and seated between two rounds: at every round the views show the
// map as it stands whenever no attempt is half way through a repair, they are
// brought up to date at most once per round, and the seat grid stays on the
// room it showed, as it did when it followed every entry tried.
TEST_F(WorkbenchViewsTest, AtEveryRoundTheViewsShowASettledMap)
{
    // A second room, so that entries are seated in a room the grid does not show.
    small_school::AddSlot(Exam(6), 4, 0, 0);
    Open();
    SelectExam(6);
    const int roomShown = form_->Ro;
    ASSERT_GE(roomShown, 1);
    std::int64_t now = 1000;
    form_->RunHost().SetMonotonicClock([&] { return now += 7; });
    int checked = 0, settled = 0, wrong = 0;
    std::string firstWrong;
    std::vector<int> selected;
    std::vector<int> rooms;
    QTimer everyRound;
    everyRound.setInterval(0);
    QObject::connect(&everyRound, &QTimer::timeout, [&] {
        if (!form_->Running()) return;
        ++checked;
        if (selected.empty() || selected.back() != form_->So) selected.push_back(form_->So);
        if (form_->Ro != roomShown) rooms.push_back(form_->Ro);
        if (!SeatMapSettled()) return;
        ++settled;
        if (const auto shown = ViewsShowTheExam(); !shown) {
            if (wrong++ == 0) firstWrong = shown.message();
        }
    });
    everyRound.start();
    const int updatesBefore = form_->RunViewUpdates();
    const int roundsBefore = form_->RunHost().MessageRounds();
    Button("OtoBtn")->click();
    everyRound.stop();
    const int rounds = form_->RunHost().MessageRounds() - roundsBefore;

    EXPECT_GT(settled, 5);
    EXPECT_EQ(wrong, 0) << firstWrong;
    EXPECT_GE(checked, rounds - 1);
    EXPECT_LE(form_->RunViewUpdates() - updatesBefore, rounds + 1);
    // The entry list followed the entries being tried; the seat grid kept its room.
    EXPECT_GT(selected.size(), 3u);
    EXPECT_TRUE(rooms.empty()) << rooms.size() << " rounds showed room slot " << rooms.front();
    for (int i = 1; i <= Exam(6).SX; ++i) EXPECT_TRUE(Exam(6).PT(i)) << "entry " << i;
    QApplication::processEvents();
    EXPECT_TRUE(ViewsShowTheExam());
}

// The double-click seats the entry in the emptiest room: the run's end brings
// the list and the counts up to date, and the seat grid stays on its room.
TEST_F(WorkbenchViewsTest, ADoubleClickedEntrySeatedElsewhereLeavesTheGridOnItsRoom)
{
    small_school::AddSlot(Exam(6), 4, 0, 0);
    Open();
    SelectExam(6);
    ClickRow(form_->StudentGrid, 1);
    ClickRow(form_->RoomGrid, 2);
    ASSERT_EQ(form_->Ro, 2);
    ASSERT_EQ(form_->So, 1);
    form_->StudentGridDblClick();
    const ExamType& e = Exam(6);
    ASSERT_TRUE(e.PT(1));
    EXPECT_EQ(e.KR(1), 1);
    EXPECT_EQ(form_->Ro, 2);
    EXPECT_EQ(std::memcmp(&*form_->Grid1->Table(), &e.TB(2), sizeof(TableType)), 0);
    EXPECT_EQ(ViewCellText(form_->st_obj, 1, 5), QStringLiteral("X"));
    EXPECT_EQ(form_->StaticText1->text(), QStringLiteral("1"));
}

TEST_F(WorkbenchRunTest, RemainingEntriesAreSeatedWithoutMovingAnyone)
{
    Open();
    SelectExam(1);
    std::vector<small_school::EntryView> before = small_school::Entries(Exam(1));
    Button("SpeedButton4")->click();
    const auto after = small_school::Entries(Exam(1));
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i + 1 < after.size(); ++i) EXPECT_EQ(after[i], before[i]) << "entry " << i + 1;
    EXPECT_TRUE(Exam(1).PT(6));
    EXPECT_FALSE(RepairEnabled);
    EXPECT_TRUE(SeatingInvariantHolds(1));
    EXPECT_TRUE(Unlocked());
    EXPECT_EQ(form_->ExamNo, 1);
    EXPECT_EQ(form_->ex_obj.Items2[1], 0);
    EXPECT_EQ(form_->StaticText2->text(), QString());
}

TEST_F(WorkbenchRunTest, DoubleClickOnAnEntrySeatsItOnlyWhenItIsUnplaced)
{
    Open();
    SelectExam(1);
    ClickRow(form_->StudentGrid, 2);
    const auto before = small_school::Entries(Exam(1));
    form_->StudentGridDblClick();
    EXPECT_EQ(small_school::Entries(Exam(1)), before);
    EXPECT_EQ(DepthLimit, 0);

    ClickRow(form_->StudentGrid, 6);
    QTest::mouseClick(form_->StudentGrid->viewport(), Qt::LeftButton, {},
                      form_->StudentGrid->visualRect(form_->StudentGrid->model()->index(5, 2)).center());
    QTest::mouseDClick(form_->StudentGrid->viewport(), Qt::LeftButton, {},
                       form_->StudentGrid->visualRect(form_->StudentGrid->model()->index(5, 2)).center());
    EXPECT_TRUE(Exam(1).PT(6));
    EXPECT_EQ(DepthLimit, 3);
    EXPECT_TRUE(SeatingInvariantHolds(1));
    EXPECT_TRUE(Unlocked());
    EXPECT_EQ(ViewCellText(form_->st_obj, 6, 5), QStringLiteral("X"));
    EXPECT_EQ(form_->StaticText2->text(), QString());
}

TEST_F(WorkbenchRunTest, AnExamWithoutRoomsRunsNothing)
{
    ExamType& e = small_school::AddExam(5, "SALONSUZ");
    small_school::AddEntry(e, 1, 1);
    Open();
    SelectExam(5);
    Button("OtoBtn")->click();
    Button("SpeedButton4")->click();
    EXPECT_FALSE(e.PT(1));
    EXPECT_TRUE(Unlocked());
    EXPECT_EQ(script_->Requests().size(), 0u);
}

// ---- The run host ---------------------------------------------------------------------

TEST(WorkbenchRunHost, MessagesAreProcessedAtMostEveryTwentyMilliseconds)
{
    TWorkbenchRunHost host;
    std::int64_t now = 1000;
    host.SetMonotonicClock([&] { return now; });
    int delivered = 0;
    QObject context;
    auto post = [&] { QTimer::singleShot(0, &context, [&] { ++delivered; }); };

    post();
    host.ProcessMessages(); // the first round of a run is never held back
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(host.MessageRounds(), 1);

    // A slow machine: five milliseconds from one room visit to the next. The
    // clock is read at every visit, messages are processed every fourth.
    post();
    for (int visit = 1; visit <= 3; ++visit) {
        now += 5;
        host.ProcessMessages();
    }
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(host.MessageRounds(), 1);
    now += 5;
    host.ProcessMessages();
    EXPECT_EQ(delivered, 2);
    EXPECT_EQ(host.MessageRounds(), 2);
    EXPECT_EQ(host.ClockReads(), 5);
    EXPECT_EQ(host.VisitsPerRead(), 1);

    // A new run's first visit is not held back by the last round of the run before.
    post();
    host.NewRun();
    host.ProcessMessages();
    EXPECT_EQ(delivered, 3);
    EXPECT_EQ(host.MessageRounds(), 3);
}

TEST(WorkbenchRunHost, TheClockIsReadOncePerBlockOfFastVisits)
{
    TWorkbenchRunHost host;
    std::int64_t now = 1000;
    std::int64_t reads = 0;
    host.SetMonotonicClock([&] {
        ++reads;
        return now;
    });
    // A hundred thousand visits within one millisecond: the block doubles up
    // to its largest size, and then the clock is read once per block.
    const int visits = 100000;
    for (int i = 0; i < visits; ++i) host.ProcessMessages();
    EXPECT_EQ(host.VisitsPerRead(), TWorkbenchRunHost::MaxVisitsPerRead);
    EXPECT_EQ(reads, host.ClockReads());
    EXPECT_GE(reads, visits / TWorkbenchRunHost::MaxVisitsPerRead);
    EXPECT_LE(reads, visits / TWorkbenchRunHost::MaxVisitsPerRead + 12);
    EXPECT_EQ(host.MessageRounds(), 1);

    // Once the interval has passed, messages wait at most one block of visits.
    int delivered = 0;
    QObject context;
    QTimer::singleShot(0, &context, [&] { ++delivered; });
    now += TWorkbenchRunHost::MessageIntervalMs;
    int waited = 0;
    while (delivered == 0 && waited <= TWorkbenchRunHost::MaxVisitsPerRead) {
        host.ProcessMessages();
        ++waited;
    }
    EXPECT_EQ(delivered, 1);
    EXPECT_LE(waited, TWorkbenchRunHost::MaxVisitsPerRead);
    EXPECT_EQ(host.MessageRounds(), 2);
}

TEST(WorkbenchRunHost, SlowVisitsShrinkTheBlockAtOnce)
{
    TWorkbenchRunHost host;
    std::int64_t now = 1000;
    host.SetMonotonicClock([&] { return now; });
    for (int i = 0; i < 5000; ++i) host.ProcessMessages();
    ASSERT_EQ(host.VisitsPerRead(), TWorkbenchRunHost::MaxVisitsPerRead);
    // Visits now take a millisecond each: within about one block of them the
    // block is back to one visit.
    int slowVisits = 0;
    while (host.VisitsPerRead() > 1 && slowVisits < 2 * TWorkbenchRunHost::MaxVisitsPerRead) {
        ++now;
        host.ProcessMessages();
        ++slowVisits;
    }
    EXPECT_EQ(host.VisitsPerRead(), 1);
    EXPECT_LE(slowVisits, TWorkbenchRunHost::MaxVisitsPerRead + 16);
    const std::int64_t readsBefore = host.ClockReads();
    // From then on every visit reads the clock and a round comes every twenty.
    const int rounds = host.MessageRounds();
    for (int i = 0; i < 400; ++i) {
        ++now;
        host.ProcessMessages();
    }
    EXPECT_EQ(host.ClockReads(), readsBefore + 400);
    EXPECT_GE(host.MessageRounds() - rounds, 19);
    EXPECT_LE(host.MessageRounds() - rounds, 21);
}

TEST(WorkbenchRunHost, TicksAreCountedOnlyWhileStartedAndTakenOnce)
{
    TWorkbenchRunHost host;
    EXPECT_EQ(host.Timer1().interval(), 1000);
    EXPECT_FALSE(host.Timer1().isActive());
    host.Timer1().setInterval(5);
    host.StartTicks();
    EXPECT_TRUE(host.Timer1().isActive());
    // Waits for ticks, not for a time; the limit only keeps a broken timer from hanging the run.
    int ticks = 0;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            ticks += host.TakeTicks();
            return ticks > 0;
        },
        60000));
    EXPECT_EQ(host.TakeTicks(), 0);
    host.StopTicks();
    // A timer of the same interval ticks three times meanwhile: the stopped one would have too.
    QTimer reference;
    reference.setInterval(5);
    int referenceTicks = 0;
    QObject::connect(&reference, &QTimer::timeout, [&] { ++referenceTicks; });
    reference.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return referenceTicks >= 3; }, 60000));
    EXPECT_EQ(host.TakeTicks(), 0);
}

} // namespace
