// "Destek talebi oluştur.": the request against a local HTTPS server that the
// test starts: path, content type and the exact JSON for a table of inputs,
// the certificate check, the hour limit with an injected clock, the message on
// an error status, answers of every shape (huge, deeply nested, not JSON, cut
// off, none) and transfers that never end, each bounded by a limit the test
// makes small.

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QDateTime>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <ostream>
#include <string>

#include "DataTypes.h"
#include "DialogScript.h"
#include "LocalHttpsServer.h"
#include "LogCapture.h"
#include "PropIni.h"
#include "Support.h"
#include "SupportRequest.h"
#include "SupportSettings.h"
#include "TempFolder.h"

namespace {

// A listening socket on 127.0.0.1 that nobody serves: the system takes the
// connection, and no byte ever comes back, not even the TLS greeting.
class TMuteListener {
public:
    TMuteListener() : fd_(::socket(AF_INET, SOCK_STREAM, 0))
    {
        // The value-initialised address leaves the port at zero, so bind lets the system pick a
        // free loopback port, and getsockname reads back which one it picked.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        // Any failed step returns early with port_ still 0, which the test rejects with its check
        // that the port is above zero. With a backlog of 4 and no accept call, the system
        // completes the handshake but nothing ever reads or writes on the connection.
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 4) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &size) != 0)
            return;
        port_ = ntohs(a.sin_port);
    }
    ~TMuteListener()
    {
        // The descriptor is closed only if socket() succeeded, because a failed call left it
        // negative.
        if (fd_ >= 0) ::close(fd_);
    }
    // Copying is deleted so that two objects never close the same descriptor.
    TMuteListener(const TMuteListener&) = delete;
    TMuteListener& operator=(const TMuteListener&) = delete;

    int Port() const { return port_; }

private:
    int fd_;
    int port_ = 0;
};

// The fixed time that the injected clock starts at. A request sent at this time stores an expiry
// of "07.03.2024 11:00:00", which the hour-limit test checks.
const QDateTime TenOClock(QDate(2024, 3, 7), QTime(10, 0, 0));

class SupportTest : public ::testing::Test {
protected:
    // One HTTPS server serves the whole suite. SetUp clears its recorded requests, its status and
    // its answer kind before each test, so settings one test changes do not reach the next.
    static void SetUpTestSuite() { server = std::make_unique<LocalHttpsServer>(); }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(server->Ok()) << server->Error();
        server->ClearRequests();
        server->SetStatus(200);
        server->SetAnswer(LocalHttpsServer::Answer::Json);
        // Each test object has its own TempFolder, so every test starts from a settings file that
        // holds no expiry key.
        iniPath = QString::fromStdString(folder.Str()) + "pelorin_prop.ini";
        // The slash after BaseUrl is part of the stored service address; the request path the body
        // test expects is "/api/services/app/UserRequest/Create".
        QSettings(iniPath, QSettings::IniFormat).setValue("Services/SupportServiceUrl", server->BaseUrl() + "/");
        ProgList.Clear();
        // Data set 1 with institution code 974512. The form shows this code and sends it as
        // "schoolCode".
        ProgType p{};
        p.No = 1;
        p.Kurum_Kodu.Set("974512");
        ProgList.Append(p);
        ProgList.Reindex();
        // The form is built only after the settings file and the program list are in place.
        form = MakeForm();
    }
    void TearDown() override
    {
        // The form is destroyed before the program list is cleared.
        form.reset();
        ProgList.Clear();
    }

    std::unique_ptr<TfrmSupport> MakeForm()
    {
        auto f = std::make_unique<TfrmSupport>();
        f->IniPath = iniPath;
        f->CaFile = server->CertFile();
        f->ProgramName = "PELORIN";
        // The lambda captures this and reads now on every call, so a test moves the form's clock
        // just by assigning now.
        f->Now = [this] { return now; };
        return f;
    }

    void Open()
    {
        form->show();
        QApplication::processEvents();
    }

    // Fills the fields and presses "Gönder"; the message is answered OK.
    void Send(const QString& name, const QString& phone, const QString& text)
    {
        form->edtYetkili->setText(name);
        form->edtTelefon->setText(phone);
        form->rcDesc->setPlainText(text);
        // The answer is queued before the click because the click shows a message, and the script
        // answers it with OK.
        script.Then(mrOk);
        form->OkBtn->click();
    }

    QString StoredExpiry() const
    {
        // An empty string means the key is absent, which happens when no request was accepted.
        return QSettings(iniPath, QSettings::IniFormat).value("ExpireVals/SendSupportClickExpireDate").toString();
    }

    static std::unique_ptr<LocalHttpsServer> server;
    TempFolder folder;
    QString iniPath;
    QDateTime now = TenOClock;
    TDialogScript script;
    std::unique_ptr<TfrmSupport> form;
};

// The static member is defined here; the suite's set-up fills it and its tear-down resets it.
std::unique_ptr<LocalHttpsServer> SupportTest::server;

struct BodyCase {
    const char* name;
    const char* person;
    const char* phone;
    const char* text;
    const char* json; // the exact body
};

void PrintTo(const BodyCase& c, std::ostream* os) { *os << c.name; }

class SupportBodyTest : public SupportTest, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(SupportBodyTest, PostsExactlyThisJson)
{
    const BodyCase& c = GetParam();
    Open();
    ASSERT_TRUE(form->OkBtn->isEnabled());
    EXPECT_EQ(form->edtKurumKodu->text(), "974512") << "the institution code of data set 1";
    Send(QString::fromUtf8(c.person), QString::fromUtf8(c.phone), QString::fromUtf8(c.text));

    const auto requests = server->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Path, "/api/services/app/UserRequest/Create");
    EXPECT_EQ(requests[0].ContentType, "application/json");
    // The whole body is compared as a string, so key order, the fixed requestType "3", the
    // "PELORIN:\r\n" prefix and the escaping must all match exactly.
    EXPECT_EQ(requests[0].Body.toStdString(), std::string(c.json));
    EXPECT_EQ(script.Texts(DialogKind::Warning), QStringList{"Talep başarılı bir şekilde gönderildi."});
    EXPECT_FALSE(form->isVisible()) << "the dialog closes after a request that went through";
    EXPECT_EQ(form->result(), mrOk);
    EXPECT_EQ(form->rcDesc->toPlainText(), QString::fromUtf8(c.text)) << "the description stays as typed";
}

// In "Quotes", a phone of `", "requestType": "1` is escaped into the string value, so it adds no
// key. In "Backslashes", each backslash is doubled. In "EmptyDescription", the description is
// still "PELORIN:\r\n". In "ControlCharacters", a tab becomes the escape \t.
INSTANTIATE_TEST_SUITE_P(
    Inputs, SupportBodyTest,
    ::testing::Values(
        BodyCase{"EmptyDescription", "Ali Veli", "0555 111 22 33", "",
                 R"({"authorizedName":"Ali Veli","phoneNumber":"0555 111 22 33","schoolCode":"974512",)"
                 R"("requestType":"3","description":"PELORIN:\r\n"})"},
        BodyCase{"LinesEndWithCrLf", "Ali", "1", "Yazıcı çıktısı kayık.\nAcil değil.",
                 R"({"authorizedName":"Ali","phoneNumber":"1","schoolCode":"974512","requestType":"3",)"
                 R"("description":"PELORIN:\r\nYazıcı çıktısı kayık.\r\nAcil değil.\r\n"})"},
        BodyCase{"Quotes", R"(Ali "Deli" Veli)", R"(", "requestType": "1)", R"(a"}, "x": {")",
                 R"({"authorizedName":"Ali \"Deli\" Veli","phoneNumber":"\", \"requestType\": \"1",)"
                 R"("schoolCode":"974512","requestType":"3","description":"PELORIN:\r\na\"}, \"x\": {\"\r\n"})"},
        BodyCase{"Backslashes", R"(C:\ad\)", R"(\")", R"(yol C:\n\t\\ sonu\)",
                 R"({"authorizedName":"C:\\ad\\","phoneNumber":"\\\"","schoolCode":"974512","requestType":"3",)"
                 R"("description":"PELORIN:\r\nyol C:\\n\\t\\\\ sonu\\\r\n"})"},
        BodyCase{"TurkishLetters", "Şükrü Çağlar Işık İğdeli", "ğüşıöç ĞÜŞİÖÇ", "Öğretmenler odası",
                 R"({"authorizedName":"Şükrü Çağlar Işık İğdeli","phoneNumber":"ğüşıöç ĞÜŞİÖÇ",)"
                 R"("schoolCode":"974512","requestType":"3","description":"PELORIN:\r\nÖğretmenler odası\r\n"})"},
        BodyCase{"ControlCharacters", "a\tb", "<script>", "x\ty",
                 R"({"authorizedName":"a\tb","phoneNumber":"<script>","schoolCode":"974512","requestType":"3",)"
                 R"("description":"PELORIN:\r\nx\ty\r\n"})"}),
    [](const ::testing::TestParamInfo<BodyCase>& info) { return std::string(info.param.name); });

// The name and telephone fields hold one line: a pasted line break or tab is
// sent as a blank, as the field shows it.
TEST_F(SupportTest, PastedLineBreaksAndTabsAreSentAsBlanks)
{
    Open();
    int pasted = 0;
    // Only visible, enabled, editable line edits receive the paste. The clipboard is set again
    // before each paste, so every field gets the same text.
    for (QLineEdit* edit : form->findChildren<QLineEdit*>()) {
        if (!edit->isVisible() || !edit->isEnabled() || edit->isReadOnly()) continue;
        QGuiApplication::clipboard()->setText(QStringLiteral("Ali\nVeli\tX"));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        ++pasted;
    }
    // A count of 2 means every other line edit on the form was skipped by the checks above.
    EXPECT_EQ(pasted, 2) << "the name and the telephone";
    form->rcDesc->setPlainText(QStringLiteral("Yazıcı"));
    script.Then(mrOk);
    form->OkBtn->click();
    const auto requests = server->Requests();
    ASSERT_EQ(requests.size(), 1u);
    // Both fields were pasted "Ali\nVeli\tX", and each is sent as "Ali Veli X".
    EXPECT_EQ(requests[0].Body.toStdString(),
              R"({"authorizedName":"Ali Veli X","phoneNumber":"Ali Veli X","schoolCode":"974512",)"
              R"("requestType":"3","description":"PELORIN:\r\nYazıcı\r\n"})");
}

TEST_F(SupportTest, AfterARequestTheButtonWaits59MinutesAlsoAfterARestart)
{
    EXPECT_TRUE(StoredExpiry().isEmpty()) << "a settings file without the key";
    Open();
    EXPECT_TRUE(form->OkBtn->isEnabled()) << "no key: sending at once";
    Send("Ali", "1", "");
    ASSERT_EQ(server->Requests().size(), 1u);
    // The request was sent at 10:00, and the expiry stored is one hour later.
    EXPECT_EQ(StoredExpiry(), "07.03.2024 11:00:00");

    struct Moment {
        QTime time;
        bool enabled;
    };
    // The button is still held at 10:59:00 and free at 10:59:30 and at 12:00.
    for (const Moment& m :
         {Moment{QTime(10, 30, 0), false}, Moment{QTime(10, 58, 0), false}, Moment{QTime(10, 59, 0), false},
          Moment{QTime(10, 59, 30), true}, Moment{QTime(12, 0, 0), true}}) {
        now = QDateTime(TenOClock.date(), m.time);
        // A fresh form reads the expiry only from the settings file, just as a restarted program
        // would.
        form = MakeForm(); // a new run reads the settings file
        Open();
        EXPECT_EQ(form->OkBtn->isEnabled(), m.enabled) << m.time.toString().toStdString();
        EXPECT_EQ(form->OkBtn->toolTip().isEmpty(), m.enabled) << "a held-back button says why";
        if (!m.enabled) {
            // Calling the handler directly gets past the disabled button; the request count
            // staying at 1 shows the handler checks the hold itself.
            form->OkBtnClick(); // not even when called directly
            EXPECT_EQ(server->Requests().size(), 1u);
        }
        // Each form is closed before the next iteration builds a new one.
        form->close();
    }
}

TEST_F(SupportTest, AnErrorStatusShowsItsTextStoresNothingAndKeepsTheDialog)
{
    // With status 500, the message ends with the status text, no expiry is written and the button
    // stays usable. The 200 that follows is accepted and then writes the expiry.
    server->SetStatus(500);
    Open();
    Send("Ali", "1", "Sorun");
    ASSERT_EQ(server->Requests().size(), 1u);
    EXPECT_EQ(script.Texts(DialogKind::Warning), QStringList{"Talep gönderilemedi! Hata:Internal Server Error"});
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(StoredExpiry().isEmpty());
    EXPECT_TRUE(form->OkBtn->isEnabled()) << "a new attempt is allowed at once";

    server->SetStatus(200);
    Send("Ali", "1", "Sorun");
    EXPECT_EQ(server->Requests().size(), 2u);
    EXPECT_FALSE(StoredExpiry().isEmpty());
}

TEST_F(SupportTest, AnUntrustedCertificateSendsNothing)
{
    form->CaFile.clear(); // the system's store does not know the test's certificate
    Open();
    Send("Ali", "1", "Sorun");
    // No request reached the server, so the body was never read by the peer whose certificate
    // failed.
    EXPECT_TRUE(server->Requests().empty()) << "the body went to an unchecked peer";
    EXPECT_EQ(script.Texts(DialogKind::Warning),
              QStringList{"Talep gönderilemedi! Hata:Sunucunun sertifikası doğrulanamadı; bağlantı reddedildi."});
    EXPECT_TRUE(StoredExpiry().isEmpty());
}

TEST_F(SupportTest, AServiceAddressWithoutHttpsIsRefusedBeforeSending)
{
    const QString plain = "http://127.0.0.1:" + server->BaseUrl().section(':', -1);
    QSettings(iniPath, QSettings::IniFormat).setValue("Services/SupportServiceUrl", plain);
    Open();
    Send("Ali", "1", "Sorun");
    EXPECT_TRUE(server->Requests().empty());
    ASSERT_EQ(script.Count(DialogKind::Warning), 1);
    EXPECT_TRUE(script.Texts(DialogKind::Warning).front().contains("https://"));
    EXPECT_TRUE(form->isVisible());
}

TEST_F(SupportTest, WithoutAConnectionTheMessageSaysWhy)
{
    // Port 1 on the loopback address, where the test expects no listener, so the connection fails
    // and the form shows its connection message.
    QSettings(iniPath, QSettings::IniFormat).setValue("Services/SupportServiceUrl", "https://127.0.0.1:1");
    Open();
    Send("Ali", "1", "Sorun");
    EXPECT_EQ(script.Texts(DialogKind::Warning),
              QStringList{"Talep gönderilemedi! Hata:Sunucuya bağlanılamadı; internet bağlantınızı denetleyin."});
    EXPECT_TRUE(StoredExpiry().isEmpty());
    EXPECT_TRUE(form->OkBtn->isEnabled()) << "a new attempt is allowed at once";
}

TEST_F(SupportTest, AServerThatNeverSpeaksEndsAtTheConnectLimit)
{
    TMuteListener mute;
    ASSERT_GT(mute.Port(), 0);
    QSettings(iniPath, QSettings::IniFormat)
        .setValue("Services/SupportServiceUrl", QStringLiteral("https://127.0.0.1:%1").arg(mute.Port()));
    // A one-second connect limit keeps the test short. The listener takes the connection but never
    // sends the TLS greeting, so the limit is what ends the wait.
    form->Transfer.ConnectTimeoutSec = 1;
    Open();
    Send("Ali", "1", "Sorun");
    EXPECT_EQ(script.Texts(DialogKind::Warning),
              QStringList{"Talep gönderilemedi! Hata:Sunucu zamanında yanıt vermedi."});
    EXPECT_TRUE(StoredExpiry().isEmpty());
    EXPECT_TRUE(form->isVisible());
}

// What a service may send back after it has read the request, and what it may never finish.
struct AnswerCase {
    const char* name;
    LocalHttpsServer::Answer answer;
    int status;
    // A positive value replaces the form's no-progress limit. The test uses it to end stalled and
    // silent transfers quickly.
    long noProgressSec; // the limit on time without a byte; 0: the program's own
    const char* message;
    // The expected start of the logged answer; nullptr means no ";Response: " line is expected.
    const char* logged; // how the logged answer begins; nullptr: no answer is logged
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class SupportAnswerTest : public SupportTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(SupportAnswerTest, TheStatusDecidesAndTheAnswerIsLoggedShort)
{
    const AnswerCase& c = GetParam();
    server->SetStatus(c.status);
    server->SetAnswer(c.answer);
    if (c.noProgressSec > 0) form->Transfer.NoProgressTimeoutSec = c.noProgressSec;
    // Status 200 alone is not enough: the "NeverAnswers" case has status 200 but no logged answer,
    // and it counts as a failure.
    const bool accepted = c.status == 200 && c.logged != nullptr;
    LogCapture log;
    Open();
    Send("Ali", "1", "Sorun");

    EXPECT_EQ(script.Texts(DialogKind::Warning), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(server->Requests().size(), 1u);
    // An accepted request writes an expiry, disables the button and closes the dialog. A refused
    // one does none of the three.
    EXPECT_EQ(StoredExpiry().isEmpty(), !accepted) << "an accepted request holds back the next one";
    EXPECT_EQ(form->OkBtn->isEnabled(), !accepted);
    EXPECT_EQ(form->isVisible(), !accepted);
    if (accepted) {
        // The direct call bypasses the disabled button. The count staying at 1 shows the hold
        // blocks a second send even then.
        form->OkBtnClick(); // pressed again: an accepted request never goes out twice
        EXPECT_EQ(server->Requests().size(), 1u);
    }

    std::string response;
    for (const std::string& line : log.Lines("TfrmSupport")) {
        // Every line from TfrmSupport must stay within LoggedAnswerBytes plus 200 bytes, even for
        // the multi-megabyte answers.
        EXPECT_LE(line.size(), LoggedAnswerBytes + 200) << "a log line of " << line.size() << " bytes";
        const auto at = line.find(";Response: ");
        // Only the first response line is kept. The offset 11 is the length of ";Response: ".
        if (at != std::string::npos && response.empty()) response = line.substr(at + 11);
    }
    if (c.logged == nullptr) {
        EXPECT_TRUE(response.empty()) << response;
    } else {
        // rfind with position 0 equals 0 only when response starts with c.logged.
        EXPECT_EQ(response.rfind(c.logged, 0), 0u) << "logged as received: " << response.substr(0, 80);
    }
}

// "StopsAfterTheStatus" counts as accepted because its status line arrived before the body stalled
// for 5 seconds. "NeverAnswers" sends no status within 1 second, so it fails and logs no answer.
// Error statuses still log their cut answer.
INSTANTIATE_TEST_SUITE_P(
    Answers, SupportAnswerTest,
    ::testing::Values(AnswerCase{"ManyMegabytes", LocalHttpsServer::Answer::Huge, 200, 0,
                                 "Talep başarılı bir şekilde gönderildi.", "\"xxxxxxxx"},
                      AnswerCase{"NestedFortyThousandDeep", LocalHttpsServer::Answer::Deep, 200, 0,
                                 "Talep başarılı bir şekilde gönderildi.", "[[[[[[[["},
                      AnswerCase{"NotJson", LocalHttpsServer::Answer::Text, 200, 0,
                                 "Talep başarılı bir şekilde gönderildi.", "<html><body>Bakımdayız</body></html>"},
                      // The status line came, then the body stopped: the request was taken.
                      AnswerCase{"StopsAfterTheStatus", LocalHttpsServer::Answer::Stall, 200, 5,
                                 "Talep başarılı bir şekilde gönderildi.", "{\"success\":"},
                      AnswerCase{"ErrorWithManyMegabytes", LocalHttpsServer::Answer::Huge, 500, 0,
                                 "Talep gönderilemedi! Hata:Internal Server Error", "\"xxxxxxxx"},
                      AnswerCase{"ErrorNestedDeep", LocalHttpsServer::Answer::Deep, 503, 0,
                                 "Talep gönderilemedi! Hata:Service Unavailable", "[[[[[[[["},
                      AnswerCase{"NeverAnswers", LocalHttpsServer::Answer::Silent, 200, 1,
                                 "Talep gönderilemedi! Hata:Sunucu zamanında yanıt vermedi.", nullptr}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST(SupportRequest, NoServiceGivesCodeZeroAndNoText)
{
    TSupportEndpoint endpoint;
    endpoint.BaseUrl = "https://127.0.0.1:1";
    endpoint.ConnectTimeoutSec = 5;
    TMyRestResponse response;
    // These fields are filled in advance so the test shows that a failed connection resets them to
    // 0 and an empty text.
    response.StatusCode = 7;
    response.StatusText = "eski";
    PostBodyValRestApi(endpoint, "{}", response);
    EXPECT_EQ(response.StatusCode, 0);
    EXPECT_TRUE(response.StatusText.empty());
    EXPECT_EQ(response.ErrorText, "Sunucuya bağlanılamadı; internet bağlantınızı denetleyin.");

    // A plain http address is refused before any connection. Status is then nonzero while
    // StatusCode stays 0.
    endpoint.BaseUrl = "http://127.0.0.1:1"; // never in clear text
    PostBodyValRestApi(endpoint, "{}", response);
    EXPECT_EQ(response.StatusCode, 0);
    EXPECT_NE(response.Status, 0);
    EXPECT_EQ(response.ErrorText, "Destek servisinin adresi https:// ile başlamalıdır.");
}

TEST(SupportRequest, ALongAnswerIsLoggedCutAtACharacterBoundary)
{
    EXPECT_EQ(AnswerForLog("kısa", 100), "kısa");
    const std::string turkish = "ğüşıöç"; // two bytes each
    // "ğüşıöç" is 12 bytes. A 5-byte cut would split "ş" (bytes 4 and 5), so the kept part ends at
    // 4 bytes, "ğü", followed by the full size.
    const std::string cut = AnswerForLog(turkish, 5);
    EXPECT_EQ(cut, "ğü ... (12 bayt, kısaltıldı)");
}

} // namespace

TEST(SupportSettings, TheHoldASentRequestWritesIsReadAsWritten)
{
    // A request just sent stores now + an hour; the settings operation must not take that
    // for a wrong clock and let the next request go at once.
    QTemporaryDir dir;
    const QString ini = QDir(dir.path()).filePath("pelorin_prop.ini");
    const std::string before = PropIniPath;
    // GetSupportClickExpireDate reads the file through the global PropIniPath, so the global is
    // pointed at the temporary file and set back at the end.
    PropIniPath = ini.toStdString();
    const QDateTime until = QDateTime::currentDateTime().addSecs(TSupportSettings::HoldSeconds);
    TSupportSettings(ini).SetExpireDate(until);
    // Both sides are compared as text in IniDateTimeFormat, so any part of the time that the
    // format leaves out does not count.
    EXPECT_EQ(GetSupportClickExpireDate().toString(IniDateTimeFormat), until.toString(IniDateTimeFormat));
    PropIniPath = before;
}

TEST(SupportSettings, AHoldFurtherAheadThanAnHourIsIgnored)
{
    QTemporaryDir dir;
    const TSupportSettings settings(QDir(dir.path()).filePath("pelorin_prop.ini"));
    const QDateTime now = QDateTime::fromString("13.12.2026 10:30:00", "dd.MM.yyyy HH:mm:ss");
    // With nothing stored, the expiry read is now itself, so no hold applies.
    EXPECT_EQ(settings.ExpireDate(now), now); // nothing stored
    settings.SetExpireDate(now.addSecs(TSupportSettings::HoldSeconds));
    EXPECT_EQ(settings.ExpireDate(now), now.addSecs(TSupportSettings::HoldSeconds));
    settings.SetExpireDate(now.addDays(400)); // written under a clock that was wrong
    // An expiry 400 days ahead is beyond one hour, so it is read as now and the next request is
    // allowed at once.
    EXPECT_EQ(settings.ExpireDate(now), now);
}
