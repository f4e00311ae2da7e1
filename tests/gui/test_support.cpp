// "Destek talebi oluştur.": the request against a local HTTPS server that the
// test starts: path, content type and the exact JSON for a table of inputs,
// the certificate check, the hour limit with an injected clock, and the
// message on an error status.

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "DataTypes.h"
#include "DialogScript.h"
#include "LocalHttpsServer.h"
#include "Support.h"
#include "SupportRequest.h"
#include "SupportSettings.h"
#include "TempFolder.h"

namespace {

const QDateTime TenOClock(QDate(2024, 3, 7), QTime(10, 0, 0));

class SupportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = std::make_unique<LocalHttpsServer>(); }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(server->Ok()) << server->Error();
        server->ClearRequests();
        server->SetStatus(200);
        iniPath = QString::fromStdString(folder.Str()) + "pelorin_prop.ini";
        QSettings(iniPath, QSettings::IniFormat).setValue("Services/SupportServiceUrl", server->BaseUrl() + "/");
        ProgList.Clear();
        ProgType p{};
        p.No = 1;
        p.Kurum_Kodu.Set("974512");
        ProgList.Append(p);
        ProgList.Reindex();
        form = MakeForm();
    }
    void TearDown() override
    {
        form.reset();
        ProgList.Clear();
    }

    std::unique_ptr<TfrmSupport> MakeForm()
    {
        auto f = std::make_unique<TfrmSupport>();
        f->IniPath = iniPath;
        f->CaFile = server->CertFile();
        f->ProgramName = "PELORIN";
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
        script.Then(mrOk);
        form->OkBtn->click();
    }

    QString StoredExpiry() const
    {
        return QSettings(iniPath, QSettings::IniFormat).value("ExpireVals/SendSupportClickExpireDate").toString();
    }

    static std::unique_ptr<LocalHttpsServer> server;
    TempFolder folder;
    QString iniPath;
    QDateTime now = TenOClock;
    TDialogScript script;
    std::unique_ptr<TfrmSupport> form;
};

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
    EXPECT_EQ(requests[0].Body.toStdString(), std::string(c.json));
    EXPECT_EQ(script.Texts(DialogKind::Warning), QStringList{"Talep başarılı bir şekilde gönderildi."});
    EXPECT_FALSE(form->isVisible()) << "the dialog closes after a request that went through";
    EXPECT_EQ(form->result(), mrOk);
    EXPECT_EQ(form->rcDesc->toPlainText(), QString::fromUtf8(c.text)) << "the description stays as typed";
}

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

TEST_F(SupportTest, AfterARequestTheButtonWaits59MinutesAlsoAfterARestart)
{
    EXPECT_TRUE(StoredExpiry().isEmpty()) << "a settings file without the key";
    Open();
    EXPECT_TRUE(form->OkBtn->isEnabled()) << "no key: sending at once";
    Send("Ali", "1", "");
    ASSERT_EQ(server->Requests().size(), 1u);
    EXPECT_EQ(StoredExpiry(), "07.03.2024 11:00:00");

    struct Moment {
        QTime time;
        bool enabled;
    };
    for (const Moment& m :
         {Moment{QTime(10, 30, 0), false}, Moment{QTime(10, 58, 0), false}, Moment{QTime(10, 59, 0), false},
          Moment{QTime(10, 59, 30), true}, Moment{QTime(12, 0, 0), true}}) {
        now = QDateTime(TenOClock.date(), m.time);
        form = MakeForm(); // a new run reads the settings file
        Open();
        EXPECT_EQ(form->OkBtn->isEnabled(), m.enabled) << m.time.toString().toStdString();
        EXPECT_EQ(form->OkBtn->toolTip().isEmpty(), m.enabled) << "a held-back button says why";
        if (!m.enabled) {
            form->OkBtnClick(); // not even when called directly
            EXPECT_EQ(server->Requests().size(), 1u);
        }
        form->close();
    }
}

TEST_F(SupportTest, AnErrorStatusShowsItsTextStoresNothingAndKeepsTheDialog)
{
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
    EXPECT_TRUE(server->Requests().empty()) << "the body went to an unchecked peer";
    EXPECT_EQ(script.Texts(DialogKind::Warning), QStringList{"Talep gönderilemedi! Hata:"});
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

TEST(SupportRequest, NoServiceGivesCodeZeroAndNoText)
{
    TSupportEndpoint endpoint;
    endpoint.BaseUrl = "https://127.0.0.1:1";
    endpoint.ConnectTimeoutSec = 5;
    TMyRestResponse response;
    response.StatusCode = 7;
    response.StatusText = "eski";
    PostBodyValRestApi(endpoint, "{}", response);
    EXPECT_EQ(response.StatusCode, 0);
    EXPECT_TRUE(response.StatusText.empty());

    endpoint.BaseUrl = "http://127.0.0.1:1"; // never in clear text
    PostBodyValRestApi(endpoint, "{}", response);
    EXPECT_EQ(response.StatusCode, 0);
    EXPECT_NE(response.Status, 0);
}

} // namespace

TEST(SupportSettings, AHoldFurtherAheadThanAnHourIsIgnored)
{
    QTemporaryDir dir;
    const TSupportSettings settings(QDir(dir.path()).filePath("pelorin_prop.ini"));
    const QDateTime now = QDateTime::fromString("13.12.2026 10:30:00", "dd.MM.yyyy HH:mm:ss");
    EXPECT_EQ(settings.ExpireDate(now), now); // nothing stored
    settings.SetExpireDate(now.addSecs(TSupportSettings::HoldSeconds));
    EXPECT_EQ(settings.ExpireDate(now), now.addSecs(TSupportSettings::HoldSeconds));
    settings.SetExpireDate(now.addDays(400)); // written under a clock that was wrong
    EXPECT_EQ(settings.ExpireDate(now), now);
}
