#pragma once
// A CUPS scheduler of a test's own, for tests of real print queues.

#include <arpa/inet.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QPrinter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FileUtil.h"

// Whether a CUPS scheduler answers an IPP request on the socket: connected, and an
// answer read, whatever its status. Nothing listening, or a listener that closes
// without an answer, is no scheduler.
inline bool SchedulerAnswers(const std::string& socket)
{
    http_t* http = httpConnect2(socket.c_str(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 30000, nullptr);
    if (http == nullptr) return false;
    ipp_t* response = cupsDoRequest(http, ippNewRequest(IPP_OP_CUPS_GET_PRINTERS), "/");
    const bool answered = response != nullptr;
    ippDelete(response);
    httpClose(http);
    return answered;
}

// A CUPS scheduler of the test's own, on a socket in a folder of its own, so no
// printer of the machine is touched; stopped when the object ends.
class TOwnCups {
public:
    explicit TOwnCups(const std::string& folder) : folder_(folder)
    {
        for (const char* sub : {"root", "spool", "tmp", "cache", "state", "log", "run"}) ForceDirs(folder + sub);
        socket_ = folder + "run/cups.sock";
        Write("cupsd.conf", "LogLevel warn\nListen " + socket_ +
                                "\nBrowsing Off\nDefaultAuthType None\nWebInterface No\n"
                                "<Location />\n Order allow,deny\n Allow all\n</Location>\n"
                                "<Location /admin>\n Order allow,deny\n Allow all\n</Location>\n"
                                "<Policy default>\n <Limit All>\n Order deny,allow\n </Limit>\n</Policy>\n");
        Write("cups-files.conf", "FileDevice Yes\nServerRoot " + folder + "root\nRequestRoot " + folder +
                                     "spool\nTempDir " + folder + "tmp\nCacheDir " + folder + "cache\nStateDir " +
                                     folder + "state\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\nErrorLog " +
                                     folder + "log/error_log\nAccessLog " + folder + "log/access_log\nPageLog " +
                                     folder + "log/page_log\nSystemGroup root\n");
        process_.setProgram(QStringLiteral("cupsd"));
        process_.setArguments({QStringLiteral("-f"), QStringLiteral("-c"),
                               QString::fromStdString(folder + "cupsd.conf"), QStringLiteral("-s"),
                               QString::fromStdString(folder + "cups-files.conf")});
        process_.start();
        if (!process_.waitForStarted(-1)) return;
        // Up once the scheduler answers a request on its socket ("lpstat -r" would not
        // do: it ends well also when it says the scheduler is not running). The count
        // only ends a start that never comes up; a busy machine just takes more looks.
        for (int look = 0; look < 6000 && process_.state() == QProcess::Running; ++look) {
            if (SchedulerAnswers(socket_)) break;
            QThread::msleep(20);
        }
        qputenv("CUPS_SERVER", QByteArray::fromStdString(socket_));
        cupsSetServer(nullptr); // read again from the environment
        up_ = process_.state() == QProcess::Running && SchedulerAnswers(socket_);
    }
    ~TOwnCups()
    {
        qunsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(60000)) process_.kill();
            process_.waitForFinished(5000);
        }
    }
    bool Up() const { return up_; }
    // Runs a CUPS command against this scheduler; true when it succeeded.
    bool Run(const QStringList& command)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CUPS_SERVER"), QString::fromStdString(socket_));
        p.setProcessEnvironment(env);
        p.start(command.front(), command.mid(1));
        // The limit only ends a command that hangs; a busy machine is slow, not failed.
        const bool ok = p.waitForFinished(300000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (!ok) lastFailure_ = command.join(QLatin1Char(' ')) + QStringLiteral(": ") + p.readAllStandardError();
        return ok;
    }
    // What the last command that failed said, for a test's failure message.
    std::string LastFailure() const { return lastFailure_.toStdString(); }
    // Adds a queue that takes jobs, on a device (by default one that throws them
    // away), with lpadmin's further arguments; true when it was added.
    bool AddQueue(const QString& name, const QString& device = QStringLiteral("file:///dev/null"),
                  const QStringList& more = {})
    {
        return Run(QStringList{QStringLiteral("/usr/sbin/lpadmin"), QStringLiteral("-p"), name, QStringLiteral("-E"),
                               QStringLiteral("-v"), device} +
                   more);
    }
    // Titles of every job the queue has taken.
    QStringList JobTitles(const char* printer)
    {
        cups_job_t* jobs = nullptr;
        const int n = cupsGetJobs(&jobs, printer, 0, CUPS_WHICHJOBS_ALL);
        QStringList titles;
        for (int i = 0; i < n; ++i) titles << QString::fromUtf8(jobs[i].title);
        cupsFreeJobs(n, jobs);
        titles.sort();
        return titles;
    }

    // A job attribute of every job the queue has taken, in job order ("" where the job has none).
    QStringList JobAttribute(const char* printer, const char* name)
    {
        cups_job_t* jobs = nullptr;
        const int n = cupsGetJobs(&jobs, printer, 0, CUPS_WHICHJOBS_ALL);
        QStringList values;
        for (int i = 0; i < n; ++i) {
            ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
            const std::string uri = "ipp://localhost/jobs/" + std::to_string(jobs[i].id);
            ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
            ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
            ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
            ipp_attribute_t* attr = response != nullptr ? ippFindAttribute(response, name, IPP_TAG_ZERO) : nullptr;
            QString value;
            if (attr != nullptr && ippGetValueTag(attr) == IPP_TAG_RANGE) {
                int upper = 0;
                const int lower = ippGetRange(attr, 0, &upper);
                value = QStringLiteral("%1-%2").arg(lower).arg(upper);
            } else if (attr != nullptr && ippGetValueTag(attr) == IPP_TAG_INTEGER) {
                value = QString::number(ippGetInteger(attr, 0));
            } else if (attr != nullptr) {
                value = QString::fromUtf8(ippGetString(attr, 0, nullptr));
            }
            values << value;
            ippDelete(response);
        }
        cupsFreeJobs(n, jobs);
        return values;
    }

    // Waits, counting looks, until the backend of the queue's device has said why it
    // cannot reach the device: the first words on the printer other than "connecting".
    bool BackendHasSpoken(const char* queue)
    {
        for (int look = 0; look < 3000; ++look) {
            const QString message = PrinterAttribute(queue, "printer-state-message");
            if (!message.isEmpty() && !message.contains(QStringLiteral("onnecting"))) return true;
            QThread::msleep(100);
        }
        return false;
    }
    // How many jobs of the queue are not yet done.
    int ActiveJobs(const char* printer)
    {
        cups_job_t* jobs = nullptr;
        const int n = cupsGetJobs(&jobs, printer, 0, CUPS_WHICHJOBS_ACTIVE);
        cupsFreeJobs(n, jobs);
        return n;
    }
    // A printer attribute of the queue as text ("" where it has none).
    QString PrinterAttribute(const char* printer, const char* name)
    {
        ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
        const std::string uri = std::string("ipp://localhost/printers/") + printer;
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
        ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
        ipp_attribute_t* attr = response != nullptr ? ippFindAttribute(response, name, IPP_TAG_ZERO) : nullptr;
        char text[2048] = "";
        if (attr != nullptr) ippAttributeString(attr, text, sizeof text);
        ippDelete(response);
        return QString::fromUtf8(text);
    }

private:
    void Write(const std::string& name, const std::string& text)
    {
        WriteFileAtomic(folder_ + name, text);
        WriteFileAtomic(folder_ + "root/" + name, text);
    }
    std::string folder_, socket_;
    QString lastFailure_;
    QProcess process_;
    bool up_ = false;
};

// Root, cupsd and lpadmin: what a test of a real print queue needs.
inline bool OwnCupsPossible()
{
    return ::geteuid() == 0 &&
           !QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin")}).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("lpadmin"), {QStringLiteral("/usr/sbin")}).isEmpty();
}

// The private print server of a test with one queue that takes jobs and throws
// them away, as the tests of real print queues start it. Null where none can run
// here, with why in skip; otherwise a server whose Up() and the queue's
// QueueAdded() the test asserts.
class TOwnCupsWithQueue {
public:
    static std::unique_ptr<TOwnCupsWithQueue> Start(const std::string& folder, const QString& queue, std::string& skip)
    {
        if (!OwnCupsPossible()) {
            skip = "needs root, cupsd and lpadmin (cups, cups-client)";
            return nullptr;
        }
        return std::unique_ptr<TOwnCupsWithQueue>(new TOwnCupsWithQueue(folder, queue));
    }
    TOwnCups& Cups() { return cups_; }
    bool Up() const { return cups_.Up(); }
    bool QueueAdded() const { return added_; }
    std::string Failure() const { return cups_.LastFailure(); }
    const QString& Queue() const { return queue_; }
    // Points the printer at the queue through Qt's print support; false when Qt
    // does not see the queue (the test is then skipped).
    bool UseFor(QPrinter& printer) const
    {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(queue_);
        return printer.outputFormat() == QPrinter::NativeFormat && printer.printerName() == queue_;
    }

private:
    TOwnCupsWithQueue(const std::string& folder, const QString& queue) : cups_(folder), queue_(queue)
    {
        added_ = cups_.Up() && cups_.AddQueue(queue);
    }
    TOwnCups cups_;
    QString queue_;
    bool added_ = false;
};

// In a test: a private print server with one queue under the name var, or the
// test skipped where none can be started; a server that starts but takes no
// queue fails the test.
#define OWN_CUPS_WITH_QUEUE_OR_SKIP(var, folder, queue)                                                                \
    std::string var##NoServer;                                                                                         \
    const auto var = TOwnCupsWithQueue::Start(folder, queue, var##NoServer);                                           \
    if (!var) GTEST_SKIP() << var##NoServer;                                                                           \
    ASSERT_TRUE(var->Up());                                                                                            \
    ASSERT_TRUE(var->QueueAdded()) << var->Failure()

// A port on the loopback that nothing listens on: a device switched off.
inline int ClosedLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) == 0)
        port = ntohs(addr.sin_port);
    ::close(fd); // bound, never listening: a connection to it is refused
    return port;
}

// A device that is switched on: a port on the loopback that accepts every
// connection and reads what is sent, and holds the connection open until the
// object ends, as a printer busy with the job. Counts the connections taken.
class TListeningDevice {
public:
    TListeningDevice()
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof addr;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(listener_, 16) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &length) != 0)
            return;
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~TListeningDevice()
    {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        for (int fd : connections_) ::close(fd);
        for (int fd : held_) ::close(fd);
        if (listener_ >= 0) ::close(listener_);
    }
    TListeningDevice(const TListeningDevice&) = delete;
    TListeningDevice& operator=(const TListeningDevice&) = delete;

    int Port() const { return port_; }
    int Connections() const { return accepted_; }

private:
    void Serve()
    {
        char buffer[65536];
        while (!stop_) {
            std::vector<pollfd> fds{{listener_, POLLIN, 0}};
            for (int fd : connections_) fds.push_back({fd, POLLIN, 0});
            if (::poll(fds.data(), fds.size(), 50) <= 0) continue;
            if ((fds[0].revents & POLLIN) != 0) {
                const int fd = ::accept(listener_, nullptr, nullptr);
                if (fd >= 0) {
                    connections_.push_back(fd);
                    ++accepted_;
                }
            }
            for (std::size_t i = 1; i < fds.size(); ++i) {
                if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
                if (::read(fds[i].fd, buffer, sizeof buffer) > 0) continue;
                // The sender is done; the connection stays open, as a printer still printing.
                std::erase(connections_, fds[i].fd);
                held_.push_back(fds[i].fd);
            }
        }
    }
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> accepted_{0};
    std::vector<int> connections_, held_; // the serving thread's
};

// The two printers of a run under the printing system's usual error policy:
// "Kapali" on a port where nothing listens (a printer switched off) and "Acik"
// on device, which takes a job and stays busy. Empty when both were added,
// else why not.
inline std::string AddSwitchedOffAndBusyQueues(TOwnCups& cups, const TListeningDevice& device)
{
    const int closed = ClosedLoopbackPort();
    if (closed <= 0 || device.Port() <= 0) return "no port on the loopback";
    if (!cups.AddQueue(QStringLiteral("Kapali"), QStringLiteral("socket://127.0.0.1:%1").arg(closed)) ||
        !cups.AddQueue(QStringLiteral("Acik"), QStringLiteral("socket://127.0.0.1:%1").arg(device.Port())))
        return cups.LastFailure().empty() ? std::string("a queue was not added") : cups.LastFailure();
    return {};
}
