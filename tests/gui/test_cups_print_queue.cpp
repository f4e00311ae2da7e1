// A printer that takes no jobs, as the user is told of it: a reason an
// administrator gave is shown as written; a state that the printing system set
// (a device that cannot be reached or failed) is told in the program's own
// Turkish words, its English text kept in the log. First the decision from the
// printer's attributes, case by case; then a private print server whose device
// fails, and the same queue stopped by an administrator with a reason.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CupsPrintQueue.h"
#include "LogCapture.h"
#include "OwnCups.h"
#include "PrinterStateWords.h"
#include "TempFolder.h"

namespace {

struct StateCase {
    const char* Name;
    TPrinterStateFacts Facts;
    TPrinterStateCause Cause;
    const char* Text; // what the user reads of the printer "Ofis"
};

void PrintTo(const StateCase& c, std::ostream* os) { *os << c.Name; }

TPrinterStateFacts Refusing(QStringList reasons, QString message, QStringList jobs = {})
{
    return {false, false, std::move(reasons), std::move(message), std::move(jobs)};
}

TPrinterStateFacts Stopped(QStringList reasons, QString message, QStringList jobs = {})
{
    return {true, true, std::move(reasons), std::move(message), std::move(jobs)};
}

const char* const RefusesText = "\"Ofis\" yazıcısı iş kabul etmiyor.";
const char* const StoppedText = "\"Ofis\" yazıcısı durdurulmuş; gönderilen işler yazdırılmaz.";
const QString NotResponding = QStringLiteral("The printer is not responding.");

class PrinterStateTest : public ::testing::TestWithParam<StateCase> {};

TEST_P(PrinterStateTest, TheUserIsToldWhoStoppedThePrinterAndWhy)
{
    const StateCase& c = GetParam();
    EXPECT_EQ(PrinterStateCause(c.Facts), c.Cause);
    const QString text = PrinterRefusalText(QStringLiteral("Ofis"), c.Facts);
    EXPECT_EQ(text, QString::fromUtf8(c.Text));
    // The printing system's own words are never shown: only an administrator's reason is.
    if (c.Cause != TPrinterStateCause::Administrator && !c.Facts.Message.trimmed().isEmpty()) {
        EXPECT_FALSE(text.contains(c.Facts.Message.trimmed())) << text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrinterStateTest,
    ::testing::Values(
        // "cupsreject" and "cupsdisable" without a reason: CUPS writes its own word.
        StateCase{"RejectedWithoutAReason", Refusing({"none"}, "Rejecting Jobs"), TPrinterStateCause::NoReason,
                  RefusesText},
        StateCase{"PausedWithoutAReason", Stopped({"paused"}, "Paused"), TPrinterStateCause::NoReason, StoppedText},
        StateCase{"StoppedWithNoTextAtAll", Stopped({"paused"}, ""), TPrinterStateCause::NoReason, StoppedText},
        // "cupsreject -r" and "cupsdisable -r": the administrator's words, as written.
        StateCase{"RejectedWithATypedReason", Refusing({"none"}, "Toner bitti, yarın takılacak"),
                  TPrinterStateCause::Administrator,
                  "\"Ofis\" yazıcısı iş kabul etmiyor. Gerekçe: \"Toner bitti, yarın takılacak\"."},
        StateCase{"PausedWithATypedReason", Stopped({"paused"}, "Bakımda; Pazartesi gelir"),
                  TPrinterStateCause::Administrator,
                  "\"Ofis\" yazıcısı durdurulmuş; gönderilen işler yazdırılmaz. Gerekçe: \"Bakımda; Pazartesi "
                  "gelir\"."},
        StateCase{"PausedWithATypedReasonBesideATonerWarning", Stopped({"paused", "toner-low-warning"}, "Bakımda"),
                  TPrinterStateCause::Administrator,
                  "\"Ofis\" yazıcısı durdurulmuş; gönderilen işler yazdırılmaz. Gerekçe: \"Bakımda\"."},
        // A reason typed after the device had failed: the job keeps the backend's words, the printer the typed ones.
        StateCase{"ATypedReasonAfterTheDeviceFailed", Stopped({"paused"}, "Teknik servis bekleniyor", {NotResponding}),
                  TPrinterStateCause::Administrator,
                  "\"Ofis\" yazıcısı durdurulmuş; gönderilen işler yazdırılmaz. Gerekçe: \"Teknik servis "
                  "bekleniyor\"."},
        // The "stop-printer" error policy after a backend failed: CUPS stops the printer as "cupsdisable" does.
        StateCase{"StoppedByABackendThatCouldNotConnect", Stopped({"paused"}, NotResponding, {NotResponding}),
                  TPrinterStateCause::Unreachable,
                  "\"Ofis\" yazıcısı durdurulmuş; gönderilen işler yazdırılmaz. Yazıcıya ulaşılamıyor: kapalı ya "
                  "da bağlantısı kopmuş olabilir."},
        StateCase{"ASwitchedOffPrinterWhoseJobWasCancelled",
                  Stopped({"paused"}, "Unable to connect to printer; will retry in 30 seconds..."),
                  TPrinterStateCause::Unreachable,
                  "\"Ofis\" yazıcısı durdurulmuş; gönderilen işler yazdırılmaz. Yazıcıya ulaşılamıyor: kapalı ya "
                  "da bağlantısı kopmuş olabilir."},
        StateCase{"AnOfflineReportWithTheBackendsOwnLanguage",
                  Stopped({"paused", "offline-report"}, "Drucker ist ausgeschaltet"), TPrinterStateCause::Unreachable,
                  "\"Ofis\" yazıcısı durdurulmuş; gönderilen işler yazdırılmaz. Yazıcıya ulaşılamıyor: kapalı ya "
                  "da bağlantısı kopmuş olabilir."},
        StateCase{"StillConnectingWhenRejected",
                  Refusing({"connecting-to-device"}, "Waiting for printer to become available."),
                  TPrinterStateCause::Unreachable,
                  "\"Ofis\" yazıcısı iş kabul etmiyor. Yazıcıya ulaşılamıyor: kapalı ya da bağlantısı kopmuş "
                  "olabilir."},
        StateCase{"ABackendThatCrashed", Stopped({"paused"}, "/usr/lib/cups/backend/hp failed"),
                  TPrinterStateCause::DeviceError,
                  "\"Ofis\" yazıcısı durdurulmuş; gönderilen işler yazdırılmaz. Yazıcı bir hatadan sonra durdu."},
        StateCase{"ABackendsOwnTextThatTheJobCarriesToo",
                  Stopped({"paused"}, "Zieldrucker existiert nicht!", {"Zieldrucker existiert nicht!"}),
                  TPrinterStateCause::DeviceError,
                  "\"Ofis\" yazıcısı durdurulmuş; gönderilen işler yazdırılmaz. Yazıcı bir hatadan sonra durdu."},
        StateCase{"APaperJam", Stopped({"paused", "media-jam-error"}, "Paper jam in tray 2"),
                  TPrinterStateCause::DeviceError,
                  "\"Ofis\" yazıcısı durdurulmuş; gönderilen işler yazdırılmaz. Yazıcı bir hatadan sonra durdu."},
        StateCase{"RejectedWithAnErrorOfTheDevice", Refusing({"cover-open-error"}, "Rejecting Jobs"),
                  TPrinterStateCause::DeviceError, "\"Ofis\" yazıcısı iş kabul etmiyor. Yazıcı bir hata bildiriyor."},
        // A report says the device still prints: beside it a typed reason stays the administrator's.
        StateCase{"PausedWithATypedReasonBesideAMediaLowReport", Stopped({"paused", "media-low-report"}, "Bakımda"),
                  TPrinterStateCause::Administrator,
                  "\"Ofis\" yazıcısı durdurulmuş; gönderilen işler yazdırılmaz. Gerekçe: \"Bakımda\"."},
        StateCase{"RejectedWithATypedReasonBesideATonerReportAndADoorReport",
                  Refusing({"toner-low-report", "door-open-report"}, "Kapak tamirde"),
                  TPrinterStateCause::Administrator, "\"Ofis\" yazıcısı iş kabul etmiyor. Gerekçe: \"Kapak tamirde\"."},
        // Stopped by the administrator after the device went off line: the job keeps the backend's words.
        StateCase{"ATypedReasonBesideAnOfflineReportAfterTheDeviceFailed",
                  Stopped({"paused", "offline-report"}, "Teknik servis bekleniyor", {NotResponding}),
                  TPrinterStateCause::Administrator,
                  "\"Ofis\" yazıcısı durdurulmuş; gönderilen işler yazdırılmaz. Gerekçe: \"Teknik servis "
                  "bekleniyor\"."}),
    [](const auto& info) { return std::string(info.param.Name); });

// A printer that takes jobs while its backend keeps trying to reach the device
// (CUPS's usual "retry-job" policy neither stops nor refuses it).
struct ReachCase {
    const char* Name;
    TPrinterStateFacts Facts;
    bool CannotBeReached;
};

void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.Name; }

TPrinterStateFacts Taking(QStringList reasons, QString message, QStringList jobs = {})
{
    return {true, false, std::move(reasons), std::move(message), std::move(jobs)};
}

class DeviceReachTest : public ::testing::TestWithParam<ReachCase> {};

TEST_P(DeviceReachTest, OnlyAFailedConnectionOrAnOfflineDeviceIsTakenForOneThatCannotBeReached)
{
    EXPECT_EQ(DeviceCannotBeReached(GetParam().Facts), GetParam().CannotBeReached);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceReachTest,
    ::testing::Values(
        ReachCase{"Idle", Taking({"none"}, ""), false},
        // Every job begins so, also on a printer that is on.
        ReachCase{"ConnectingAtTheStartOfAJob",
                  Taking({"connecting-to-device"}, "Connecting to printer.", {"Connecting to printer."}), false},
        ReachCase{"SendingTheJob", Taking({"none"}, "Sending data to printer.", {"Sending data to printer."}), false},
        ReachCase{"AMediaLowReport", Taking({"media-low-report"}, "Ready to print."), false},
        ReachCase{"AnAdministratorsText", Taking({"none"}, "Bakımda"), false},
        // A refused connection, as the socket backend says it while it retries.
        ReachCase{"ARefusedConnectionRetried",
                  Taking({"none"}, "The printer may not exist or is unavailable at this time.",
                         {"The printer may not exist or is unavailable at this time."}),
                  true},
        ReachCase{"NotRespondingWhileConnecting", Taking({"connecting-to-device"}, NotResponding), true},
        ReachCase{"AnOfflineReportInTheBackendsLanguage", Taking({"offline-report"}, "Drucker ist ausgeschaltet"),
                  true},
        ReachCase{"TimedOut", Taking({"timed-out-report"}, ""), true},
        ReachCase{"OnlyTheJobSaysIt", Taking({"none"}, "", {"Unable to connect to printer; will retry."}), true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(PrinterState, APrinterThatTakesJobsIsNoRefusalWhateverItsText)
{
    TPrinterStateFacts facts;
    facts.Reasons = {QStringLiteral("connecting-to-device")};
    facts.Message = QStringLiteral("The printer is in use.");
    EXPECT_TRUE(PrinterRefusalText(QStringLiteral("Ofis"), facts).isEmpty());
}

bool QueueStopped(const char* queue)
{
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue, nullptr);
    if (dest == nullptr) return false;
    const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
    const bool stopped = state != nullptr && std::string(state) == "5";
    cupsFreeDests(1, dest);
    return stopped;
}

} // namespace

// The common case of a printer switched off: the device's address refuses the
// connection, the backend gives up and the printing system stops the queue.
TEST(CupsPrintQueueOwnServer, AQueueWhoseDeviceCannotBeReachedIsToldInTurkishAndATypedReasonAsWritten)
{
    TempFolder folder;
    OWN_CUPS_WITH_QUEUE_OR_SKIP(own, folder.Str() + "cups/", QStringLiteral("Ofis"));
    TOwnCups& cups = own->Cups();
    const int port = ClosedLoopbackPort();
    ASSERT_GT(port, 0);
    // The backend tries for a second ("contimeout"), then fails; the queue's policy stops it then.
    ASSERT_TRUE(cups.AddQueue(QStringLiteral("Kapali"), QStringLiteral("socket://127.0.0.1:%1/?contimeout=1").arg(port),
                              {QStringLiteral("-o"), QStringLiteral("printer-error-policy=stop-printer")}))
        << cups.LastFailure();
    const std::string job = folder.Str() + "is.txt";
    WriteFileAtomic(job, "deneme\n");
    ASSERT_TRUE(cups.Run({QStringLiteral("lp"), QStringLiteral("-d"), QStringLiteral("Kapali"), QStringLiteral("-o"),
                          QStringLiteral("raw"), QString::fromStdString(job)}));
    // Waits for the event, the queue stopped by the printing system, however long the machine takes.
    int looks = 0;
    while (!QueueStopped("Kapali") && looks < 3000) {
        QThread::msleep(100);
        ++looks;
    }
    ASSERT_TRUE(QueueStopped("Kapali")) << "the printing system did not stop the queue";

    TCupsPrintQueue queue;
    std::vector<std::string> logged;
    QString refusal;
    {
        LogCapture log;
        refusal = queue.Refusal(QStringLiteral("Kapali"));
        logged = log.Lines("TCupsPrintQueue");
    }
    EXPECT_EQ(refusal, QStringLiteral("\"Kapali\" yazıcısı durdurulmuş; gönderilen işler yazdırılmaz. Yazıcıya "
                                      "ulaşılamıyor: kapalı ya da bağlantısı kopmuş olabilir."));
    // The printing system's English words are in the log, not in the message.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("printer-state-message=The printer"), std::string::npos) << logged[0];
    EXPECT_FALSE(refusal.contains(QStringLiteral("printer"))) << refusal.toStdString();

    // The administrator stops the same queue with a reason: that reason is shown as written.
    ASSERT_TRUE(cups.Run({QStringLiteral("/usr/sbin/cupsdisable"), QStringLiteral("-r"),
                          QStringLiteral("Teknik servis bekleniyor"), QStringLiteral("Kapali")}));
    EXPECT_EQ(queue.Refusal(QStringLiteral("Kapali")),
              QStringLiteral("\"Kapali\" yazıcısı durdurulmuş; gönderilen işler yazdırılmaz. Gerekçe: \"Teknik servis "
                             "bekleniyor\"."));
    // And refused with one: the same.
    ASSERT_TRUE(cups.Run({QStringLiteral("/usr/sbin/cupsreject"), QStringLiteral("-r"), QStringLiteral("Kağıt yok"),
                          QStringLiteral("Ofis")}));
    EXPECT_EQ(queue.Refusal(QStringLiteral("Ofis")),
              QStringLiteral("\"Ofis\" yazıcısı iş kabul etmiyor. Gerekçe: \"Kağıt yok\"."));
}

// The private print server's start waits for an answer of the scheduler itself:
// "lpstat -r" ends well also when it says the scheduler is not running.
TEST(OwnCupsStart, ASocketWhereNoSchedulerAnswersIsNotTakenForOneAndAStartedOneTakesAQueueAtOnce)
{
    TempFolder folder;
    EXPECT_FALSE(SchedulerAnswers(folder.Str() + "nothing.sock"));
    // A socket file whose owner does not listen: connections are refused.
    const std::string bound = folder.Str() + "bound.sock";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", bound.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    EXPECT_FALSE(SchedulerAnswers(bound));
    ::close(fd);
    if (!OwnCupsPossible()) GTEST_SKIP() << "needs root, cupsd and lpadmin (cups, cups-client)";
    TOwnCups cups(folder.Str() + "cups/");
    ASSERT_TRUE(cups.Up());
    // The first administration request after the start is taken.
    EXPECT_TRUE(cups.AddQueue(QStringLiteral("Ilk"))) << cups.LastFailure();
}

namespace {

bool SendJob(TOwnCups& cups, const char* queue, const std::string& file)
{
    return cups.Run({QStringLiteral("lp"), QStringLiteral("-d"), QString::fromUtf8(queue), QStringLiteral("-o"),
                     QStringLiteral("raw"), QString::fromStdString(file)});
}

} // namespace

// Under the printing system's usual error policy ("retry-job") a printer that
// is switched off is neither stopped nor refusing: its jobs wait. The jobs of a
// run that wait are counted apart from those that waited before; the jobs of a
// printer that is on and busy are not taken for waiting.
TEST(CupsPrintQueueOwnServer, JobsWaitingForADeviceThatCannotBeReachedAreCountedAndThoseOfABusyOneAreNot)
{
    TempFolder folder;
    OWN_CUPS_WITH_QUEUE_OR_SKIP(own, folder.Str() + "cups/", QStringLiteral("Ofis"));
    TOwnCups& cups = own->Cups();
    TListeningDevice device;
    ASSERT_EQ(AddSwitchedOffAndBusyQueues(cups, device), "");
    const std::string job = folder.Str() + "is.txt";
    WriteFileAtomic(job, "deneme\n");

    TCupsPrintQueue queue;
    queue.BeginRun(QStringLiteral("Kapali"));
    ASSERT_TRUE(SendJob(cups, "Kapali", job)) << cups.LastFailure();
    ASSERT_TRUE(cups.BackendHasSpoken("Kapali")) << "the backend said nothing";
    EXPECT_TRUE(queue.Refusal(QStringLiteral("Kapali")).isEmpty()); // neither stopped nor refusing
    const QString ask = QStringLiteral("yazıcıyı açın ya da bağlantısını denetleyin. İşler yazıcıya ulaşılınca "
                                       "yazdırılır.");
    EXPECT_EQ(queue.Waiting(QStringLiteral("Kapali")),
              QStringLiteral("\"Kapali\" yazıcısına ulaşılamıyor: gönderilen 1 iş yazıcıyı bekliyor; ") + ask);

    // The next run sends two more, behind the one that waits.
    queue.BeginRun(QStringLiteral("Kapali"));
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(SendJob(cups, "Kapali", job)) << cups.LastFailure();
    std::vector<std::string> logged;
    QString waiting;
    {
        LogCapture log;
        waiting = queue.Waiting(QStringLiteral("Kapali"));
        logged = log.Lines("TCupsPrintQueue");
    }
    EXPECT_EQ(waiting, QStringLiteral("\"Kapali\" yazıcısına ulaşılamıyor: gönderilen 2 iş, kuyrukta önceden bekleyen "
                                      "1 işle birlikte yazıcıyı bekliyor; ") +
                           ask);
    // The printing system's English words are in the log, not in the message.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("printer-state-message=The printer"), std::string::npos) << logged[0];

    // A run whose jobs went out before the device was asked for: none of them waits.
    queue.BeginRun(QStringLiteral("Ofis"));
    EXPECT_TRUE(queue.Waiting(QStringLiteral("Kapali")).isEmpty());

    // A printer that is on, busy with the first job: its jobs are not waiting for an unreachable device.
    queue.BeginRun(QStringLiteral("Acik"));
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(SendJob(cups, "Acik", job)) << cups.LastFailure();
    for (int look = 0; look < 3000 && device.Connections() == 0; ++look) QThread::msleep(100);
    ASSERT_EQ(device.Connections(), 1);
    EXPECT_EQ(cups.ActiveJobs("Acik"), 2); // the run's jobs are not done: asking about them says something
    EXPECT_TRUE(queue.Waiting(QStringLiteral("Acik")).isEmpty()) << queue.Waiting(QStringLiteral("Acik")).toStdString();
}
