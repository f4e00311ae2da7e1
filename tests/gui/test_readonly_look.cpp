// A box that shows a value but takes no typing looks it, in the real dialogs
// under the visual style: a grey ground unlike the white box typed into, dark
// text unlike a box that is off, a tooltip that says what fills it, and that
// tooltip shown when something is typed into it. The preview's orientation
// radios, which only show the stored choice, are drawn grey the same way.
// To look at them: PELORIN_DIALOGS_PNG=/tmp/dialogs ./gui_tests --gtest_filter='VisualStyle/ReadOnly*'

#include "test_exam_fixture.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolTip>

#include <functional>
#include <memory>
#include <ostream>

#include "DataLoadForm.h"
#include "ExamAddForm.h"
#include "ExamEditForm.h"
#include "ImportForm.h"
#include "PixelLook.h"
#include "PreviewForm.h"
#include "PreviewPages.h"
#include "VisualStyle.h"

namespace {

// The real dialog that holds the box, shown under the visual style.
struct Shown {
    std::unique_ptr<QDialog> dialog;
    QWidget* box = nullptr;
};

struct ReadOnlyCase {
    const char* name;
    std::function<Shown()> open;
    const char* filledBy; // a part of the tooltip: what fills the box
};

void PrintTo(const ReadOnlyCase& c, std::ostream* os) { *os << c.name; }

template <class Form>
Shown Open(std::function<void(Form&)> ready, std::function<QWidget*(Form&)> box)
{
    auto form = std::make_unique<Form>();
    form->setStyleSheet(VisualStyleSheet());
    ready(*form);
    form->show();
    QApplication::processEvents();
    QWidget* b = box(*form);
    return Shown{std::move(form), b};
}

Shown OpenPreview(std::function<QWidget*(TPreviewForm&)> box)
{
    return Open<TPreviewForm>(
        [](TPreviewForm& f) {
            f.PrinterAvailable = [] { return false; };
            PrintKind = DocKind::StudentProgram;
            f.exam_no = 1;
        },
        std::move(box));
}

// Inside the edge, away from it.
QRect Inside(const QWidget& w) { return QRect(3, 3, w.width() - 6, w.height() - 6); }
// A short text starts at the left: the ground shows at the right end.
QRect RightEnd(const QWidget& w) { return QRect(w.width() - 14, 5, 8, w.height() - 10); }

QRect RadioIndicator(QWidget& w)
{
    QStyleOptionButton option;
    option.initFrom(&w);
    return w.style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, &w);
}

// The indicator's ground, inside its round edge.
QRect IndicatorGround(QWidget& w) { return RadioIndicator(w).adjusted(3, 3, -3, -3); }

QRect RadioText(QWidget& w)
{
    const int left = RadioIndicator(w).right() + 4;
    return QRect(left, 2, w.width() - left - 2, w.height() - 4);
}

class ReadOnlyLookTest : public ExamDialogTest, public ::testing::WithParamInterface<ReadOnlyCase> {
protected:
    void TearDown() override
    {
        QToolTip::hideText();
        PrintKind = 0;
        ExamDialogTest::TearDown();
    }
};

} // namespace

TEST_P(ReadOnlyLookTest, ABoxThatTakesNoTypingLooksIt)
{
    const ReadOnlyCase& c = GetParam();
    Shown shown = c.open();
    QWidget& box = *shown.box;
    ASSERT_TRUE(box.isVisible());
    auto* edit = qobject_cast<QLineEdit*>(&box);
    auto* radio = qobject_cast<QRadioButton*>(&box);
    ASSERT_TRUE(edit != nullptr || radio != nullptr);

    // The same kind of box beside it that takes input, in the same dialog.
    std::unique_ptr<QWidget> open;
    if (edit != nullptr) {
        ASSERT_TRUE(edit->isReadOnly());
        if (edit->text().isEmpty()) edit->setText("14.12.2026");
        edit->deselect(); // its text as it reads, not as a selection
        auto plain = std::make_unique<QLineEdit>(edit->text(), shown.dialog.get());
        open = std::move(plain);
    } else {
        radio->setChecked(false);
        if (radio->isChecked()) { // the group keeps one ticked: tick the other
            for (auto* other : radio->parentWidget()->findChildren<QRadioButton*>())
                if (other != radio) other->setChecked(true);
        }
        ASSERT_FALSE(radio->isChecked());
        open = std::make_unique<QRadioButton>(radio->text(), shown.dialog.get());
    }
    open->resize(box.size());
    open->move(0, 0);
    open->show();
    QApplication::processEvents();

    const QImage readOnly = box.grab().toImage();
    const QImage typed = open->grab().toImage();
    SavePng(readOnly, QStringLiteral("readonly_") + c.name);
    ASSERT_EQ(readOnly.size(), typed.size());
    const QRect ground = edit != nullptr ? RightEnd(box) : IndicatorGround(box);
    const QRect text = edit != nullptr ? Inside(box) : RadioText(box);
    const QRgb grey = Ground(readOnly, ground);
    const QRgb white = Ground(typed, edit != nullptr ? RightEnd(*open) : IndicatorGround(*open));
    // A grey ground: another colour than the box typed into, and a darker one.
    EXPECT_GE(Distance(grey, white), 24) << std::hex << "ground " << grey << " beside " << white;
    EXPECT_LT(qGray(grey), qGray(white)) << std::hex << "ground " << grey << " beside " << white;
    // The text is read as easily as in the box typed into.
    const int ink = Darkest(readOnly, text);
    EXPECT_LT(ink, 90) << "ink " << ink;

    // Unlike a box that is off, whose letters fade.
    box.setEnabled(false);
    QApplication::processEvents();
    const QImage off = box.grab().toImage();
    box.setEnabled(true);
    EXPECT_GE(Darkest(off, text) - ink, 60) << "ink " << ink << " and off " << Darkest(off, text);

    // What fills it is told; with the radios, on their group, which the pointer reaches.
    const QString tip = edit != nullptr ? box.toolTip() : radio->parentWidget()->toolTip();
    EXPECT_TRUE(tip.contains(QString::fromUtf8(c.filledBy))) << tip.toStdString();
    if (edit != nullptr) {
        // Typing changes nothing, and shows where the value comes from.
        const QString before = edit->text();
        shown.dialog->activateWindow();
        QApplication::setActiveWindow(shown.dialog.get());
        edit->setFocus();
        QTest::keyClicks(edit, "5");
        EXPECT_EQ(edit->text(), before);
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text(), tip);
    } else {
        // The choice shown stays readable: the ticked radio's mark is dark.
        radio->setChecked(true);
        QApplication::processEvents();
        const QImage ticked = box.grab().toImage();
        EXPECT_LT(qGray(ticked.pixel(RadioIndicator(box).center())), 90) << "no mark on the ticked radio";
    }
    shown.dialog->hide();
}

INSTANTIATE_TEST_SUITE_P(
    VisualStyle, ReadOnlyLookTest,
    ::testing::Values(
        ReadOnlyCase{"SinavEkleTarihi",
                     [] { return Open<TExamAddForm>([](TExamAddForm&) {}, [](TExamAddForm& f) { return f.Edit1; }); },
                     "takvim"},
        ReadOnlyCase{"SinavDuzeltTarihi",
                     [] {
                         return Open<TExamEditForm>([](TExamEditForm& f) { f.ExamNo = 1; },
                                                    [](TExamEditForm& f) { return f.Edit1; });
                     },
                     "takvim"},
        ReadOnlyCase{"OnizlemeYaziFontu", [] { return OpenPreview([](TPreviewForm& f) { return f.Edit1; }); },
                     "kayıtlı yazdırma ayarı"},
        ReadOnlyCase{"OnizlemeYaziBoyu", [] { return OpenPreview([](TPreviewForm& f) { return f.Edit2; }); },
                     "kayıtlı yazdırma ayarı"},
        ReadOnlyCase{"OnizlemeSolBosluk", [] { return OpenPreview([](TPreviewForm& f) { return f.Edit3; }); },
                     "kayıtlı yazdırma ayarı"},
        ReadOnlyCase{"OnizlemeUstBosluk", [] { return OpenPreview([](TPreviewForm& f) { return f.Edit4; }); },
                     "kayıtlı yazdırma ayarı"},
        ReadOnlyCase{"OnizlemeDikey", [] { return OpenPreview([](TPreviewForm& f) { return f.PortraitBtn; }); },
                     "kayıtlı yazdırma ayarı"},
        ReadOnlyCase{"OnizlemeYatay", [] { return OpenPreview([](TPreviewForm& f) { return f.LandscapeBtn; }); },
                     "kayıtlı yazdırma ayarı"},
        ReadOnlyCase{"ExceldenVeriAlKlasoru",
                     [] {
                         return Open<TDataLoadForm>([](TDataLoadForm&) {},
                                                    [](TDataLoadForm& f) {
                                                        f.Edit1->setText("/okul/listeler");
                                                        return f.Edit1;
                                                    });
                     },
                     "\"Bul\""},
        ReadOnlyCase{"DortCalismaKitabiDersler",
                     [] {
                         return Open<TImportForm>([](TImportForm&) {},
                                                  [](TImportForm& f) {
                                                      f.Edit1->setText("/okul/dersler.xlsx");
                                                      return f.Edit1;
                                                  });
                     },
                     "\"Bul\""}),
    [](const ::testing::TestParamInfo<ReadOnlyCase>& info) { return std::string(info.param.name); });
