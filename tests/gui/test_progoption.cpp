// "AYARLAR": the placement switches shown as coloured neighbour boxes, turned
// over by double-clicks, and the three check boxes; rendered offscreen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "DialogSeam.h"
#include "IOFiles.h"
#include "OptionRec.h"
#include "ProgOptionForm.h"

namespace {

// Every neighbour box with the switch it shows.
struct BoxSwitch {
    const char* box;
    std::uint8_t TOptionRec::*field;
};

const std::vector<BoxSwitch>& Boxes()
{
    static const std::vector<BoxSwitch> boxes = {
        {"SnlLt", &TOptionRec::AllowSingleDiagonal},
        {"SnlRt", &TOptionRec::AllowSingleDiagonal},
        {"SnlLb", &TOptionRec::AllowSingleDiagonal},
        {"SnlRb", &TOptionRec::AllowSingleDiagonal},
        {"snltp", &TOptionRec::AllowSingleFrontBack},
        {"SnlBt", &TOptionRec::AllowSingleFrontBack},
        {"SnlLf", &TOptionRec::AllowSingleSide},
        {"SnlRg", &TOptionRec::AllowSingleSide},
        {"StaticText11", &TOptionRec::AllowPairMate},
        {"StaticText12", &TOptionRec::AllowPairMateDiagonal},
        {"StaticText10", &TOptionRec::AllowPairMateDiagonal},
        {"StaticText13", &TOptionRec::AllowPairFrontBack},
        {"StaticText9", &TOptionRec::AllowPairFrontBack},
        {"StaticText19", &TOptionRec::AllowPairAcross},
        {"StaticText17", &TOptionRec::AllowPairAcrossDiagonal},
        {"StaticText15", &TOptionRec::AllowPairAcrossDiagonal},
    };
    return boxes;
}

class ProgOptionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = OptionRec;
        std::memset(&OptionRec, 0, sizeof OptionRec);
        IO.DefaultOption();
        form_ = std::make_unique<TProgOptionForm>();
    }
    void TearDown() override
    {
        form_.reset();
        OptionRec = saved_;
    }

    void Open()
    {
        form_->show();
        QApplication::processEvents();
    }

    // Colour in the middle of a box as painted.
    QColor ColorOf(const char* name)
    {
        QLabel* box = form_->Box(name);
        if (box == nullptr) throw std::runtime_error(std::string("no box ") + name);
        QApplication::processEvents();
        const QImage img = form_->grab().toImage();
        return img.pixelColor(box->geometry().center());
    }

    void DoubleClick(const char* name) { QTest::mouseDClick(form_->Box(name), Qt::LeftButton); }

    static QColor Green() { return QColor(0xC0, 0xDC, 0xC0); }
    static QColor Red() { return QColor(0xFF, 0, 0); }
    static QColor Silver() { return QColor(0xC0, 0xC0, 0xC0); }

    TOptionRec saved_{};
    std::unique_ptr<TProgOptionForm> form_;
};

TEST_F(ProgOptionTest, DefaultSwitchesPaintDiagonalsFrontBackAndAisleDiagonalsGreenTheRestRed)
{
    Open();
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("AYARLAR"));
    const std::vector<const char*> green = {"SnlLt",        "SnlRt",       "SnlLb",        "SnlRb",
                                            "StaticText13", "StaticText9", "StaticText17", "StaticText15"};
    for (const BoxSwitch& b : Boxes()) {
        const bool isGreen = std::find_if(green.begin(), green.end(),
                                          [&](const char* g) { return std::strcmp(g, b.box) == 0; }) != green.end();
        EXPECT_EQ(ColorOf(b.box), isGreen ? Green() : Red()) << b.box;
    }
    for (const char* name : {"StaticText18", "StaticText16", "StaticText14"})
        EXPECT_EQ(ColorOf(name), Silver()) << name;
    EXPECT_TRUE(form_->CheckBox1()->isChecked());
    EXPECT_FALSE(form_->CheckBox2()->isVisible());
    EXPECT_TRUE(form_->CheckBox3()->isChecked());
}

TEST_F(ProgOptionTest, DoubleClickOnABoxTurnsItsSwitchAndRepaintsEveryBoxOfIt)
{
    Open();
    for (const BoxSwitch& b : Boxes()) {
        SCOPED_TRACE(b.box);
        const std::uint8_t before = OptionRec.*b.field;
        const TOptionRec other = OptionRec;
        DoubleClick(b.box);
        EXPECT_EQ(OptionRec.*b.field, before == 0 ? 1 : 0);
        // No other byte of the record changed.
        TOptionRec expected = other;
        expected.*b.field = OptionRec.*b.field;
        EXPECT_EQ(std::memcmp(&expected, &OptionRec, sizeof OptionRec), 0);
        for (const BoxSwitch& same : Boxes())
            if (same.field == b.field) {
                EXPECT_EQ(ColorOf(same.box), before == 0 ? Green() : Red()) << same.box;
            }
        DoubleClick(b.box);
        EXPECT_EQ(OptionRec.*b.field, before);
    }
}

TEST_F(ProgOptionTest, SilverBoxesAndTheSeatPicturesHaveNoDoubleClick)
{
    Open();
    const TOptionRec before = OptionRec;
    for (const char* name : {"StaticText18", "StaticText16", "StaticText14"}) DoubleClick(name);
    for (const char* name : {"TeDisImage", "Image1"})
        QTest::mouseDClick(form_->findChild<QLabel*>(name), Qt::LeftButton);
    EXPECT_EQ(std::memcmp(&before, &OptionRec, sizeof OptionRec), 0);
    EXPECT_TRUE(form_->CheckBox2()->isHidden());
}

TEST_F(ProgOptionTest, SwitchBytesOtherThanZeroAndOneFromOldFilesCountAsOne)
{
    OptionRec.AllowPairMate = 2;
    OptionRec.AllowSingleSide = 255;
    OptionRec.SeparateClasses = 7;
    OptionRec.SameSexMates = 3;
    OptionRec.AutoSettings = 2;
    Open();
    EXPECT_EQ(ColorOf("StaticText11"), Green());
    EXPECT_EQ(ColorOf("SnlLf"), Green());
    EXPECT_TRUE(form_->CheckBox1()->isChecked());
    EXPECT_TRUE(form_->CheckBox2()->isChecked());
    EXPECT_TRUE(form_->CheckBox3()->isChecked());
    // Turned over they become 0, never 1 - 2.
    DoubleClick("StaticText11");
    DoubleClick("SnlRg");
    EXPECT_EQ(OptionRec.AllowPairMate, 0);
    EXPECT_EQ(OptionRec.AllowSingleSide, 0);
    EXPECT_EQ(ColorOf("StaticText11"), Red());
    DoubleClick("StaticText11");
    EXPECT_EQ(OptionRec.AllowPairMate, 1);
}

TEST_F(ProgOptionTest, CheckBoxesStoreTheirStateInTheirSwitches)
{
    OptionRec.SameSexMates = 0;
    Open();
    form_->FormDblClick();
    ASSERT_TRUE(form_->CheckBox2()->isVisible());
    struct Case {
        QCheckBox* box;
        std::uint8_t TOptionRec::*field;
    };
    for (const Case& c :
         {Case{form_->CheckBox1(), &TOptionRec::SeparateClasses}, Case{form_->CheckBox2(), &TOptionRec::SameSexMates},
          Case{form_->CheckBox3(), &TOptionRec::AutoSettings}}) {
        const bool was = c.box->isChecked();
        QTest::mouseClick(c.box, Qt::LeftButton, {}, QPoint(8, 10));
        EXPECT_EQ(OptionRec.*c.field, was ? 0 : 1) << c.box->text().toStdString();
        QTest::mouseClick(c.box, Qt::LeftButton, {}, QPoint(8, 10));
        EXPECT_EQ(OptionRec.*c.field, was ? 1 : 0) << c.box->text().toStdString();
    }
}

TEST_F(ProgOptionTest, DoubleClickOnTheFreeAreaShowsAndHidesTheSameSexBoxWithoutChangingIt)
{
    OptionRec.SameSexMates = 1;
    Open();
    EXPECT_FALSE(form_->CheckBox2()->isVisible());
    QTest::mouseDClick(form_.get(), Qt::LeftButton, {}, QPoint(230, 300));
    ASSERT_TRUE(form_->CheckBox2()->isVisible());
    EXPECT_EQ(form_->CheckBox2()->text(), QStringLiteral("E-E, K-K "));
    EXPECT_TRUE(form_->CheckBox2()->isChecked());
    QTest::mouseDClick(form_.get(), Qt::LeftButton, {}, QPoint(230, 300));
    EXPECT_FALSE(form_->CheckBox2()->isVisible());
    EXPECT_EQ(OptionRec.SameSexMates, 1);

    // Made visible, it stays visible at the next opening of the same dialog.
    form_->FormDblClick();
    form_->hide();
    Open();
    EXPECT_TRUE(form_->CheckBox2()->isVisible());
}

TEST_F(ProgOptionTest, CancelKeepsTheChangesAndBothButtonsOnlyClose)
{
    struct Case {
        QPushButton* (TProgOptionForm::*button)() const;
        int result;
    };
    for (const Case& c : {Case{&TProgOptionForm::CancelBtn, mrCancel}, Case{&TProgOptionForm::OkBtn, mrOk}}) {
        Open();
        const std::uint8_t before = OptionRec.AllowPairMate;
        DoubleClick("StaticText11");
        QTest::mouseClick((form_.get()->*c.button)(), Qt::LeftButton);
        EXPECT_EQ(form_->ModalResult(), c.result);
        EXPECT_FALSE(form_->isVisible());
        EXPECT_EQ(OptionRec.AllowPairMate, before == 0 ? 1 : 0);
    }
}

} // namespace
