// What the visual style draws that the user needs to see: the arrows of the
// spin boxes (the preview's "Yatay" and "Dikey" scales, the date boxes) and a
// mark on the button that has the focus (the main window's top buttons).
// To look at them: PELORIN_DIALOGS_PNG=/tmp/dialogs ./gui_tests --gtest_filter='VisualStyle*'

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QImage>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "MainFormFixture.h"
#include "VisualStyle.h"

namespace {

void SavePng(const QImage& image, const QString& name)
{
    const QByteArray folder = qgetenv("PELORIN_DIALOGS_PNG");
    if (folder.isEmpty()) return;
    QDir().mkpath(QString::fromLocal8Bit(folder));
    image.save(QString::fromLocal8Bit(folder) + "/" + name + ".png");
}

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

} // namespace
