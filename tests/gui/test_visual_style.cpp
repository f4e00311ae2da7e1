// What the visual style draws that the user needs to see: the arrows of the
// spin boxes (the preview's "Yatay" and "Dikey" scales, the date boxes), a
// mark on the button that has the focus (the main window's top buttons), and
// a greyed look on every box that takes no input (the preview's "Belge Tarihi").
// To look at them: PELORIN_DIALOGS_PNG=/tmp/dialogs ./gui_tests --gtest_filter='VisualStyle*'

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionSpinBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <ostream>
#include <vector>

#include "MainFormFixture.h"
#include "PixelLook.h"
#include "PreviewForm.h"
#include "VisualStyle.h"

namespace {

// Per pixel row of the rectangle, the number of dark pixels: an arrow's ink.
std::vector<int> InkRows(const QImage& image, const QRect& rect)
{
    std::vector<int> rows;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        int ink = 0;
        for (int x = rect.left(); x <= rect.right(); ++x) ink += qGray(image.pixel(x, y)) < 90 ? 1 : 0;
        if (ink > 0) rows.push_back(ink);
    }
    return rows;
}

// The dark pixels of the rectangle: a caption's letters.
std::vector<QPoint> Ink(const QImage& image, const QRect& rect)
{
    std::vector<QPoint> ink;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (qGray(image.pixel(x, y)) < 90) ink.emplace_back(x, y);
    return ink;
}

// The spin box's own style option, to ask the style where its buttons are.
template <class Box>
class TOpenBox : public Box {
public:
    QRect ButtonRect(QStyle::SubControl control) const
    {
        QStyleOptionSpinBox option;
        this->initStyleOption(&option);
        return this->style()->subControlRect(QStyle::CC_SpinBox, &option, control, this);
    }
};

struct SpinCase {
    const char* name;
    std::function<std::unique_ptr<QWidget>(QWidget* parent)> make;
    std::function<QRect(QWidget&, QStyle::SubControl)> button;
};

void PrintTo(const SpinCase& c, std::ostream* os) { *os << c.name; }

class SpinArrowsTest : public ::testing::TestWithParam<SpinCase> {};

TEST_P(SpinArrowsTest, BothArrowsAreDrawnAndPointTheirWay)
{
    QWidget window;
    window.setStyleSheet(VisualStyleSheet());
    window.resize(200, 60);
    std::unique_ptr<QWidget> box = GetParam().make(&window);
    box->setGeometry(50, 18, 70, 24); // the size of the preview's scales
    window.show();
    QApplication::processEvents();
    const QImage image = box->grab().toImage();
    SavePng(image, QStringLiteral("spin_") + GetParam().name);
    const std::vector<int> up = InkRows(image, GetParam().button(*box, QStyle::SC_SpinBoxUp));
    const std::vector<int> down = InkRows(image, GetParam().button(*box, QStyle::SC_SpinBoxDown));
    // A triangle: at least three rows, widening towards the base.
    ASSERT_GE(up.size(), 3u) << "no up arrow";
    ASSERT_GE(down.size(), 3u) << "no down arrow";
    EXPECT_LT(up.front(), up.back()) << "the up arrow points up";
    EXPECT_GT(down.front(), down.back()) << "the down arrow points down";
}

INSTANTIATE_TEST_SUITE_P(VisualStyle, SpinArrowsTest,
                         ::testing::Values(SpinCase{"SpinBox",
                                                    [](QWidget* parent) {
                                                        auto box = std::make_unique<TOpenBox<QSpinBox>>();
                                                        box->setParent(parent);
                                                        box->setRange(20, 200);
                                                        box->setValue(100);
                                                        return std::unique_ptr<QWidget>(std::move(box));
                                                    },
                                                    [](QWidget& w, QStyle::SubControl c) {
                                                        return static_cast<TOpenBox<QSpinBox>&>(w).ButtonRect(c);
                                                    }},
                                           SpinCase{"DateEdit",
                                                    [](QWidget* parent) {
                                                        auto box = std::make_unique<TOpenBox<QDateEdit>>();
                                                        box->setParent(parent);
                                                        box->setDate(QDate(2026, 12, 14));
                                                        return std::unique_ptr<QWidget>(std::move(box));
                                                    },
                                                    [](QWidget& w, QStyle::SubControl c) {
                                                        return static_cast<TOpenBox<QDateEdit>&>(w).ButtonRect(c);
                                                    }}),
                         [](const ::testing::TestParamInfo<SpinCase>& info) { return std::string(info.param.name); });

// ---- The focus mark ----------------------------------------------------------

class FocusMarkTest : public MainFormFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(FocusMarkTest, TheButtonWithTheFocusIsMarked)
{
    form->setStyleSheet(VisualStyleSheet());
    Show();
    form->activateWindow();
    QApplication::setActiveWindow(form.get());
    QApplication::processEvents();
    auto* button = form->findChild<QAbstractButton*>(GetParam());
    ASSERT_NE(button, nullptr);
    // The focus is somewhere else first: on the window itself.
    form->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    ASSERT_FALSE(button->hasFocus());
    const QImage without = button->grab().toImage();
    button->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(button->hasFocus());
    const QImage with = button->grab().toImage();
    SavePng(with, QStringLiteral("focus_") + GetParam());
    ASSERT_EQ(with.size(), without.size());
    int changed = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) changed += with.pixel(x, y) != without.pixel(x, y) ? 1 : 0;
    // At least an edge around the button: half its perimeter.
    EXPECT_GE(changed, with.width() + with.height()) << GetParam() << " changes " << changed << " pixels";
    // The caption stays where it was: its ink inside the edge is the same pixels.
    const QRect inner = with.rect().adjusted(4, 4, -4, -4);
    EXPECT_EQ(Ink(with, inner), Ink(without, inner)) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(VisualStyle, FocusMarkTest,
                         ::testing::Values("ProgBtn", "MaintenanceBtn", "OptionBtn", "btnSupport", "NetBtn", "ExitBtn"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// ---- A box that takes no input looks it ---------------------------------------

struct DisabledCase {
    const char* name;
    std::function<QWidget*(QWidget* parent)> make;
    // Where the field's ground shows (no letters), and where its text is, in the widget.
    std::function<QRect(QWidget&)> ground;
    std::function<QRect(QWidget&)> text;
};

void PrintTo(const DisabledCase& c, std::ostream* os) { *os << c.name; }

class DisabledLookTest : public ::testing::TestWithParam<DisabledCase> {};

TEST_P(DisabledLookTest, ADisabledBoxIsGreyedGroundAndText)
{
    QWidget window;
    window.setStyleSheet(VisualStyleSheet());
    window.resize(240, 60);
    QWidget* box = GetParam().make(&window);
    box->setGeometry(20, 18, 150, 24); // the size of the preview's "Belge Tarihi" and "Sayı"
    window.show();
    QApplication::processEvents();
    const QImage enabled = box->grab().toImage();
    box->setEnabled(false);
    QApplication::processEvents();
    const QImage disabled = box->grab().toImage();
    SavePng(enabled, QStringLiteral("enabled_") + GetParam().name);
    SavePng(disabled, QStringLiteral("disabled_") + GetParam().name);
    ASSERT_EQ(enabled.size(), disabled.size());
    const QRect ground = GetParam().ground(*box);
    const QRect text = GetParam().text(*box);
    const QRgb on = Ground(enabled, ground);
    const QRgb off = Ground(disabled, ground);
    // The ground turns grey: another colour, and not a lighter one.
    EXPECT_GE(Distance(on, off), 24) << std::hex << "ground " << on << " and " << off;
    EXPECT_LE(qGray(off), qGray(on)) << std::hex << "ground " << on << " and " << off;
    // The letters fade: their darkest ink is much lighter than before.
    const int inkOn = Darkest(enabled, text);
    const int inkOff = Darkest(disabled, text);
    EXPECT_LT(inkOn, 90) << "the enabled text is dark";
    EXPECT_GE(inkOff - inkOn, 60) << "ink " << inkOn << " and " << inkOff;
}

QRect Inner(QWidget& w, int rightPart) { return QRect(4, 4, w.width() - 8 - rightPart, w.height() - 8); }

// The ground of a box lies right of its text (the texts are short), the text at its left.
QRect GroundRightOfText(QWidget& w, int rightPart)
{
    return QRect(w.width() / 2 + 20, 4, w.width() / 2 - 24 - rightPart, w.height() - 8);
}

QRect CheckIndicator(QWidget& w)
{
    QStyleOptionButton option;
    option.initFrom(&w);
    return w.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &w).adjusted(3, 3, -3, -3);
}

INSTANTIATE_TEST_SUITE_P(
    VisualStyle, DisabledLookTest,
    ::testing::Values(
        DisabledCase{"LineEdit",
                     [](QWidget* p) {
                         auto* edit = new QLineEdit(p);
                         edit->setText("1234/2026");
                         return edit;
                     },
                     [](QWidget& w) { return GroundRightOfText(w, 0); }, [](QWidget& w) { return Inner(w, 0); }},
        DisabledCase{"SpinBox",
                     [](QWidget* p) {
                         auto* spin = new QSpinBox(p);
                         spin->setRange(20, 200);
                         spin->setValue(100);
                         return spin;
                     },
                     [](QWidget& w) { return GroundRightOfText(w, 18); }, [](QWidget& w) { return Inner(w, 18); }},
        DisabledCase{"DateEdit",
                     [](QWidget* p) {
                         auto* date = new QDateEdit(p);
                         date->setDisplayFormat("dd.MM.yyyy");
                         date->setDate(QDate(2026, 12, 14));
                         return date;
                     },
                     [](QWidget& w) { return GroundRightOfText(w, 18); }, [](QWidget& w) { return Inner(w, 18); }},
        DisabledCase{"ComboBox",
                     [](QWidget* p) {
                         auto* combo = new QComboBox(p);
                         combo->addItems({"A4 Dikey", "A4 Yatay"});
                         return combo;
                     },
                     [](QWidget& w) { return GroundRightOfText(w, 22); }, [](QWidget& w) { return Inner(w, 22); }},
        DisabledCase{"CheckBox",
                     [](QWidget* p) {
                         auto* check = new QCheckBox(QStringLiteral("Çift Yazdır"), p);
                         return check;
                     },
                     [](QWidget& w) { return CheckIndicator(w); },
                     [](QWidget& w) {
                         const int left = CheckIndicator(w).right() + 6;
                         return QRect(left, 2, w.width() - left - 2, w.height() - 4);
                     }},
        DisabledCase{"PushButton",
                     [](QWidget* p) {
                         auto* button = new QPushButton(QStringLiteral("Yazdır"), p);
                         return button;
                     },
                     [](QWidget& w) { return QRect(4, w.height() / 2 - 2, 20, 4); },
                     [](QWidget& w) { return Inner(w, 0); }}),
    [](const ::testing::TestParamInfo<DisabledCase>& info) { return std::string(info.param.name); });

// The print preview's "Belge Tarihi" takes no input in these documents; beside
// it, "Sayı" does. The two no longer look alike.
TEST(VisualStyle, ThePreviewsDisabledDateLooksUnlikeTheNumberBesideIt)
{
    TPreviewForm preview;
    preview.setStyleSheet(VisualStyleSheet());
    preview.Edit5->setText("14.12.2026");
    preview.Edit7->setText("14.12.2026");
    ASSERT_FALSE(preview.Edit5->isEnabled());
    ASSERT_TRUE(preview.Edit7->isEnabled());
    const QImage date = preview.Edit5->grab().toImage();
    const QImage number = preview.Edit7->grab().toImage();
    const QRect ground(date.width() - 30, 4, 24, date.height() - 8);
    const QRect text(4, 4, date.width() / 2, date.height() - 8);
    EXPECT_GE(Distance(Ground(date, ground), Ground(number, ground)), 24);
    EXPECT_GE(Darkest(date, text) - Darkest(number, text), 60);
    const QRect fields = preview.Edit5->geometry().united(preview.Edit7->geometry()).adjusted(-5, -24, 5, 5);
    SavePng(preview.grab(fields).toImage(), "preview_belge_tarihi");
}

} // namespace
