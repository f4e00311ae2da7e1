// The information forms: the contact card, the promotional window's choice of
// picture, and the update notice, whose link leaves the program through the
// main window's normal closing (data saved, day's archive written).

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "Communication.h"
#include "MainFormFixture.h"
#include "MakerInfo.h"
#include "Reclam.h"
#include "VersionForm.h"

namespace {

TEST(InfoForms, TheContactCardFillsTheWindow)
{
    TfrmCommunication form;
    EXPECT_EQ(form.size(), QSize(598, 499));
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("İletişim"));
    EXPECT_EQ(form.Image1->geometry(), QRect(0, 0, 598, 499));
    EXPECT_EQ(form.Shape1->geometry(), QRect(0, 0, 598, 499));
    ASSERT_FALSE(form.Image1->pixmap().isNull());
    EXPECT_EQ(form.Image1->pixmap().size(), QSize(598, 499));
}

TEST(InfoForms, ThePromotionShowsThePictureNamedByItsNumberOrNone)
{
    TReclamForm form;
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8(maker::CompanyName));
    EXPECT_EQ(form.size(), QSize(306, 285));
    struct Case {
        const char* reklam;
        int shown; // 0: none
    };
    for (const Case& c : {Case{"1", 1}, Case{"5", 5}, Case{"8", 8}, Case{"9", 0}, Case{"0", 0}, Case{"", 0},
                          Case{" 3", 0}, Case{"x", 0}}) {
        form.reklam = QString::fromLatin1(c.reklam);
        form.show();
        QApplication::processEvents();
        for (int i = 1; i <= 8; ++i)
            EXPECT_EQ(form.Images[static_cast<std::size_t>(i - 1)]->isVisible(), i == c.shown)
                << "reklam \"" << c.reklam << "\" image " << i;
        form.CloseBtn->click();
        EXPECT_FALSE(form.isVisible());
    }
}

class VersionFormTest : public MainFormFixture {};

TEST_F(VersionFormTest, TheDownloadLinkOpensThePageAndClosesTheMainWindowWithItsSave)
{
    Show();
    AddLessonInMemory(1, "MATEMATİK"); // kept only in memory until the main window saves
    TVersionForm version;
    version.QuitProgram = [this] { form->close(); };
    EXPECT_EQ(version.windowTitle(), QString::fromUtf8("GÜNCELLEME"));
    version.show();
    QApplication::processEvents();
    script.Then(mrOk); // the desktop opened the page
    QTest::mouseClick(version.lblDownload, Qt::LeftButton);
    EXPECT_EQ(script.Texts(DialogKind::OpenUrl), QStringList{QString::fromUtf8(maker::DownloadPage)});
    EXPECT_FALSE(version.isVisible());
    EXPECT_FALSE(form->isVisible()) << "the main window closed";
    EXPECT_TRUE(Exists(ArchivePath())) << "closed the normal way: the day's archive is written";
    IO.LoadAll();
    EXPECT_TRUE(HasLesson("MATEMATİK")) << "closed the normal way: the data are saved";
}

TEST_F(VersionFormTest, TheSiteLabelDoesTheSameAndCloseOnlyCloses)
{
    Show();
    TVersionForm version;
    int quits = 0;
    version.QuitProgram = [&quits] { ++quits; };
    version.show();
    QApplication::processEvents();
    version.CloseBtn->click();
    EXPECT_FALSE(version.isVisible());
    EXPECT_EQ(quits, 0);
    version.show();
    QApplication::processEvents();
    QTest::mouseClick(version.Label2, Qt::LeftButton);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(script.Count(DialogKind::OpenUrl), 1);
}

} // namespace
