// "AYARLAR" (institution code, headers and signatures) and the settings file.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <string>

#include "FileUtil.h"
#include "../gui/MainFormFixture.h"
#include "OptionForm.h"
#include "OptionRec.h"
#include "PropIni.h"
#include "TempFolder.h"

namespace {

// Each test gets the main form with its data set loaded and a fresh option form on top. TearDown
// destroys the option form before the base fixture's teardown runs.
class OptionFormTest : public MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        Show(); // loads the data set
        // If loading failed, the test stops here, before any option form is built over missing
        // records.
        ASSERT_TRUE(IO.Loaded());
        options = std::make_unique<TOptionForm>();
        options->show();
        // Lets the events queued by show() run, so the form is fully shown before keystrokes or
        // inserts reach its fields.
        QApplication::processEvents();
    }
    void TearDown() override
    {
        options.reset();
        MainFormFixture::TearDown();
    }
    // Returns a file's raw bytes, so the prog and option files can be compared byte for byte
    // before and after a button press. The read result is ignored.
    std::string Bytes(const std::string& path) const
    {
        std::string s;
        ReadFileBytes(path, s);
        return s;
    }

    std::unique_ptr<TOptionForm> options;
};

// Tamam is enabled only while the code field holds something. A typed letter is dropped and leaves
// the field empty, so the button stays disabled; one digit is enough to enable it.
TEST_F(OptionFormTest, CodeTakesDigitsOnlyAndEnablesTamam)
{
    options->edtKurumKodu->clear();
    EXPECT_FALSE(options->OkBtn->isEnabled());
    QTest::keyClicks(options->edtKurumKodu, "a");
    EXPECT_EQ(options->edtKurumKodu->text(), "");
    EXPECT_FALSE(options->OkBtn->isEnabled());
    QTest::keyClicks(options->edtKurumKodu, "7");
    EXPECT_TRUE(options->OkBtn->isEnabled());
    // Pasted text keeps its digits, at most twelve.
    options->edtKurumKodu->clear();
    // The pasted text has fourteen digits, 12345678901234; the spaces, dash and slash go, and only
    // the first twelve digits, 123456789012, are kept.
    options->edtKurumKodu->insert("12 345-678/901234");
    EXPECT_EQ(options->edtKurumKodu->text(), "123456789012");
}

TEST_F(OptionFormTest, SchoolNamesAreUpperCasedTheTurkishWay)
{
    options->edtOkuladi1->clear();
    options->edtOkuladi1->insert(QString::fromUtf8("ışık lisesi"));
    EXPECT_EQ(options->edtOkuladi1->text(), QString::fromUtf8("IŞIK LİSESİ"));
}

TEST_F(OptionFormTest, TamamStoresAndCancelLeavesTheFilesAlone)
{
    const std::string progFile = BasePath + "prog.plr2";
    const std::string optionFile = DataPath + "option.plr2";
    const std::string progBefore = Bytes(progFile);
    const std::string optionBefore = Bytes(optionFile);
    options->edtKurumKodu->setText("998877");
    options->edtOkuladi1->setText("DENEME LİSESİ");
    options->edtUnvan21->setText("Müdür");
    // Cancel must write neither the program record file nor the option file, even after all three
    // fields were edited.
    options->CancelBtn->click();
    EXPECT_EQ(options->ModalResult(), mrCancel);
    EXPECT_EQ(Bytes(progFile), progBefore);
    EXPECT_EQ(Bytes(optionFile), optionBefore);

    options->show();
    QApplication::processEvents();
    // Showing the form again refills the fields from the records, so the code edited before Cancel
    // is gone.
    EXPECT_EQ(options->edtKurumKodu->text(), ""); // loaded again from the records
    options->edtKurumKodu->setText("998877");
    options->edtOkuladi1->setText("DENEME LİSESİ");
    options->edtUnvan21->setText("Müdür");
    options->OkBtn->click();
    EXPECT_EQ(options->ModalResult(), mrOk);
    // Reloads every record so the checks below see what Tamam stored, not what the form still
    // holds. The code goes into program record 1; the header and the signature title go into
    // OptionRec.
    IO.LoadAll();
    ASSERT_NE(ProgList.ByNo(1), nullptr);
    EXPECT_EQ(ProgList.ByNo(1)->Kurum_Kodu.Get(), "998877");
    EXPECT_EQ(OptionRec.Header1.Get(), "DENEME LİSESİ");
    EXPECT_EQ(OptionRec.SignTitle2.Get(), "Müdür");
}

// Points PropIniPath at a file in a temporary folder for each test and puts the saved path back in
// TearDown, so no test writes the real settings file.
class PropIniTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = PropIniPath;
        PropIniPath = dir.Str() + "pelorin_prop.ini";
    }
    void TearDown() override { PropIniPath = saved; }
    TempFolder dir;
    std::string saved;
};

// The type of the default passed to ReadIniValue picks the conversion. "Metin" holds text, so
// reading it with the int default 7 gives 7, just as the missing key "Yok" does.
TEST_F(PropIniTest, ValuesReadBackAsTheTypeOfTheDefault)
{
    const QDateTime when(QDate(2024, 3, 7), QTime(14, 5, 9));
    WriteIniValue("S", "Tarih", when);
    WriteIniValue("S", "Sayi", 42);
    WriteIniValue("S", "Buyuk", qlonglong(1) << 40);
    WriteIniValue("S", "Oran", 2.5);
    WriteIniValue("S", "Acik", true);
    WriteIniValue("S", "Metin", QString::fromUtf8("Çağrı"));
    EXPECT_EQ(ReadIniValue("S", "Tarih", QDateTime()).toDateTime(), when);
    EXPECT_EQ(ReadIniValue("S", "Sayi", 0).toInt(), 42);
    EXPECT_EQ(ReadIniValue("S", "Buyuk", qlonglong(0)).toLongLong(), qlonglong(1) << 40);
    EXPECT_DOUBLE_EQ(ReadIniValue("S", "Oran", 0.0).toDouble(), 2.5);
    EXPECT_TRUE(ReadIniValue("S", "Acik", false).toBool());
    EXPECT_EQ(ReadIniValue("S", "Metin", QString()).toString(), QString::fromUtf8("Çağrı"));
    // Missing or unreadable entries give the default.
    EXPECT_EQ(ReadIniValue("S", "Yok", 7).toInt(), 7);
    EXPECT_EQ(ReadIniValue("S", "Metin", 7).toInt(), 7);
    EXPECT_TRUE(FileExists(PropIniPath));
}

TEST_F(PropIniTest, SupportExpiryFarAheadIsIgnored)
{
    const QDateTime now = QDateTime::currentDateTime();
    // With nothing stored, the expiry reads as the current time; two seconds of slack cover the
    // time between the two clock reads.
    EXPECT_LE(std::abs(GetSupportClickExpireDate().secsTo(now)), 2); // nothing stored: now
    SetSupportClickExpireDate(now.addSecs(30 * 60));
    // Compared as IniDateTimeFormat strings, so only the precision that format keeps has to
    // survive the round trip.
    EXPECT_EQ(GetSupportClickExpireDate().toString(IniDateTimeFormat),
              now.addSecs(30 * 60).toString(IniDateTimeFormat));
    SetSupportClickExpireDate(now.addDays(400)); // written under a wrong clock
    // An expiry 400 days ahead is not kept: it reads back as the current time.
    EXPECT_LE(std::abs(GetSupportClickExpireDate().secsTo(QDateTime::currentDateTime())), 2);
}

TEST(PropIniName, ExecutableNameInLowerCaseWithPropIni)
{
    // The directory stays as it is; the file name is lower-cased, its extension dropped and
    // "_prop.ini" appended, so "Prog.EXE" gives "prog_prop.ini".
    EXPECT_EQ(PropIniFileNameFor("/opt/App/Prog.EXE"), "/opt/App/prog_prop.ini");
    EXPECT_EQ(PropIniFileNameFor("/opt/app/pelorin"), "/opt/app/pelorin_prop.ini");
}

} // namespace
