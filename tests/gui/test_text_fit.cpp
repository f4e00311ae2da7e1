// Every dialog of the program, opened offscreen in the program's style: each
// button caption, one-line label, grid heading and fixed-format grid value fits
// its width, and every entry field, combo box and grid row shows the whole
// glyph of every Turkish capital and of the letters below the line.

// Before any Qt header: the fixture has members named like Qt's keywords.
#include "SmallSchool.h"
#include "DataSetFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "AppForms.h"
#include "BaseForm.h"
#include "DialogScript.h"
#include "GridSetup.h"
#include "IOFiles.h"
#include "TextFit.h"
#include "ViewObj.h"
#include "VisualStyle.h"

namespace {

// Cedillas first: a narrow field (one letter's worth) still shows both kinds of marks.
const QString Capitals = QStringLiteral("ŞĞÇÜÖİ");
const QString Plain = QStringLiteral("SGCUOI");

QString Name(const QWidget& w)
{
    return w.window()->objectName() + "/" + (w.objectName().isEmpty() ? w.metaObject()->className() : w.objectName());
}

QString Caption(QString t)
{
    t.replace("&&", "\x01");
    t.remove('&');
    t.replace('\x01', '&');
    return t;
}

// First and last pixel rows where the picture differs from the blank one.
struct Ink {
    int top = -1;
    int bottom = -1;
};

Ink InkOf(const QImage& picture, const QImage& blank)
{
    Ink ink;
    for (int y = 0; y < picture.height() && y < blank.height(); ++y)
        for (int x = 0; x < picture.width() && x < blank.width(); ++x)
            if (picture.pixel(x, y) != blank.pixel(x, y)) {
                if (ink.top < 0) ink.top = y;
                ink.bottom = y;
                break;
            }
    return ink;
}

// The marks of the capitals and the cedillas are drawn whole: the ink of the text
// is as tall as when the widget has room to spare (render(text, true)), and the
// dots and breves rise above the plain capitals.
void ExpectWholeGlyphs(const QString& where, const std::function<QImage(const QString&, bool)>& render)
{
    const std::string w = where.toStdString();
    const Ink plain = InkOf(render(Plain, false), render(QString(), false));
    const Ink marked = InkOf(render(Capitals, false), render(QString(), false));
    const Ink free = InkOf(render(Capitals, true), render(QString(), true));
    ASSERT_GE(plain.top, 0) << w << ": no text drawn";
    ASSERT_GE(free.top, 0) << w << ": no text drawn with room to spare";
    EXPECT_LT(marked.top, plain.top) << w << ": dots and breves missing";
    EXPECT_GT(marked.bottom, plain.bottom) << w << ": cedillas missing";
    EXPECT_EQ(marked.bottom - marked.top, free.bottom - free.top) << w << ": the glyphs are cut";
}

class TextFitTest : public DataSetFixture {
protected:
    void SetUp() override
    {
        DataSetFixture::SetUp();
        IO.LoadAll();
        BuildSmallSchoolKeepingDataSets();
        for (ExamType& e : ExamList) {
            e.ExDate = EncodeDate(2024, 12, 24);
            e.ExHour.Set("09:00");
        }
        qApp->setStyleSheet(VisualStyleSheet());
        CreateAllForms();
    }
    void TearDown() override
    {
        for (TBaseForm* f : Dialogs())
            if (f->isVisible()) f->done(mrCancel);
        FreeAllForms();
        qApp->setStyleSheet(QString());
        script.Clear();
        DataSetFixture::TearDown();
    }

    // Every dialog created at start, by object name.
    static std::vector<TBaseForm*> Dialogs()
    {
        std::vector<TBaseForm*> out;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* f = qobject_cast<TBaseForm*>(w); f != nullptr && f->isWindow()) out.push_back(f);
        std::sort(out.begin(), out.end(), [](TBaseForm* a, TBaseForm* b) { return a->objectName() < b->objectName(); });
        return out;
    }

    static void Show(TBaseForm& form)
    {
        form.show();
        QApplication::processEvents();
    }

    template <class W>
    static std::vector<W*> Visible(TBaseForm& form)
    {
        std::vector<W*> out;
        for (W* w : form.findChildren<W*>())
            if (w->window() == &form && w->isVisibleTo(&form)) out.push_back(w);
        return out;
    }

    TDialogScript script;
};

} // namespace

TEST_F(TextFitTest, EveryCaptionHeadingAndFixedFormatValueFitsItsWidth)
{
    const auto dialogs = Dialogs();
    ASSERT_GE(dialogs.size(), 15u);
    QStringList cut;
    for (TBaseForm* form : dialogs) {
        Show(*form);
        for (QAbstractButton* b : Visible<QAbstractButton>(*form)) {
            const QString text = Caption(b->text());
            if (text.isEmpty()) continue;
            const bool box = qobject_cast<QCheckBox*>(b) != nullptr || qobject_cast<QRadioButton*>(b) != nullptr;
            const bool push = qobject_cast<QPushButton*>(b) != nullptr;
            // A push button's caption has the room the style leaves inside its padding.
            const int room = push ? TTextFit::PushButtonTextWidth(*b) : b->width();
            const int needed = box ? b->sizeHint().width() : b->fontMetrics().horizontalAdvance(text) + (push ? 2 : 6);
            if (needed > room) cut << QString("%1 \"%2\" %3 > %4").arg(Name(*b), text).arg(needed).arg(room);
            if (!b->parentWidget()->rect().contains(b->geometry()))
                cut << QString("%1 \"%2\" outside its parent").arg(Name(*b), text);
        }
        // Push and tool buttons (check boxes' boxes may span free space by design).
        std::vector<QAbstractButton*> buttons;
        for (QAbstractButton* b : Visible<QAbstractButton>(*form))
            if (qobject_cast<QCheckBox*>(b) == nullptr && qobject_cast<QRadioButton*>(b) == nullptr)
                buttons.push_back(b);
        for (std::size_t i = 0; i < buttons.size(); ++i)
            for (std::size_t j = i + 1; j < buttons.size(); ++j)
                if (buttons[i]->parentWidget() == buttons[j]->parentWidget() &&
                    buttons[i]->geometry().intersects(buttons[j]->geometry()))
                    cut << QString("%1 overlaps %2").arg(Name(*buttons[i]), Name(*buttons[j]));
        for (QLabel* l : Visible<QLabel>(*form)) {
            if (l->wordWrap() || l->text().isEmpty() || l->text().contains('\n') || Qt::mightBeRichText(l->text()))
                continue;
            const int needed = l->fontMetrics().horizontalAdvance(l->text());
            if (needed > l->contentsRect().width())
                cut << QString("%1 \"%2\" %3 > %4").arg(Name(*l), l->text()).arg(needed).arg(l->contentsRect().width());
        }
        for (QTableView* g : Visible<QTableView>(*form)) {
            const QAbstractItemModel* m = g->model();
            if (m == nullptr) continue;
            const QFontMetrics fm(g->font());
            for (int c = 0; c < m->columnCount(); ++c) {
                const int width = g->columnWidth(c);
                if (g->isColumnHidden(c) || width <= 1) continue;
                const QString heading = m->headerData(c, Qt::Horizontal).toString();
                if (fm.horizontalAdvance(heading) + 2 > width)
                    cut << QString("%1 column %2 \"%3\" %4 > %5")
                               .arg(Name(*g))
                               .arg(c)
                               .arg(heading)
                               .arg(fm.horizontalAdvance(heading) + 2)
                               .arg(width);
                for (int r = 0; r < m->rowCount(); ++r) {
                    const QString text = m->data(m->index(r, c)).toString();
                    if (!TTextFit::FixedFormat(text)) continue;
                    if (fm.horizontalAdvance(text) + 6 > width)
                        cut << QString("%1 column %2 \"%3\" %4 > %5")
                                   .arg(Name(*g))
                                   .arg(c)
                                   .arg(text)
                                   .arg(fm.horizontalAdvance(text) + 6)
                                   .arg(width);
                }
            }
        }
        form->done(mrCancel);
    }
    EXPECT_TRUE(cut.isEmpty()) << cut.join("\n").toStdString();
}

TEST_F(TextFitTest, EveryEntryFieldAndComboBoxShowsWholeTurkishCapitals)
{
    int checked = 0;
    for (TBaseForm* form : Dialogs()) {
        Show(*form);
        for (QLineEdit* e : Visible<QLineEdit>(*form)) {
            if (qobject_cast<QComboBox*>(e->parentWidget()) != nullptr) continue;
            const QString before = e->text();
            const int maxLength = e->maxLength();
            e->setMaxLength(32767);
            ExpectWholeGlyphs(Name(*e), [e](const QString& t, bool tall) {
                const QSize size = e->size();
                const QSize minimum = e->minimumSize();
                const QSize maximum = e->maximumSize();
                if (tall) {
                    e->setMinimumSize(0, 0);
                    e->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
                    e->resize(size.width(), size.height() + 40);
                }
                e->setText(t);
                e->setCursorPosition(0);
                e->deselect();
                const QImage picture = e->grab().toImage();
                e->setMinimumSize(minimum);
                e->setMaximumSize(maximum);
                e->resize(size);
                return picture;
            });
            e->setMaxLength(maxLength);
            e->setText(before);
            ++checked;
        }
        for (QComboBox* b : Visible<QComboBox>(*form)) {
            const int index = b->currentIndex();
            ExpectWholeGlyphs(Name(*b), [b](const QString& t, bool tall) {
                const QSize size = b->size();
                const QSize minimum = b->minimumSize();
                const QSize maximum = b->maximumSize();
                if (tall) {
                    b->setMinimumSize(0, 0);
                    b->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
                    b->resize(size.width(), size.height() + 40);
                }
                b->insertItem(0, t);
                b->setCurrentIndex(0);
                const QImage picture = b->grab().toImage();
                b->removeItem(0);
                b->setMinimumSize(minimum);
                b->setMaximumSize(maximum);
                b->resize(size);
                return picture;
            });
            b->setCurrentIndex(index);
            ++checked;
        }
        form->done(mrCancel);
    }
    EXPECT_GE(checked, 20);
}

TEST_F(TextFitTest, GridRowsShowWholeTurkishCapitals)
{
    for (const int size : {8, 9, 10}) {
        SCOPED_TRACE(size);
        FillGridHeadings();
        TViewObj v;
        v.Kind = ViewKind::Lessons;
        v.Headings = LessonHd;
        v.ColKind = {0, 1, 2};
        QTableView grid;
        v.Bind(&grid, 3);
        SetupGrid(&grid, size);
        grid.setColumnWidth(1, 150);
        grid.resize(300, 120);
        v.HasRows = 1;
        v.Items[1] = 1;
        grid.show();
        const int rowHeight = grid.rowHeight(0);
        ExpectWholeGlyphs(QString("grid of %1 points").arg(size), [&](const QString& t, bool tall) {
            grid.setRowHeight(0, tall ? rowHeight + 40 : rowHeight);
            LessonList.ByNo(1)->Lesson.Set(t.toStdString());
            v.Refresh();
            QApplication::processEvents();
            return grid.viewport()->grab(grid.visualRect(grid.model()->index(0, 1))).toImage();
        });
    }
}

TEST_F(TextFitTest, AFixedFormatColumnFilledAfterShowingIsFittedToo)
{
    ClearDataLists();
    FillGridHeadings();
    TBaseForm form;
    auto* grid = new QTableView(&form);
    TViewObj v;
    v.Kind = ViewKind::Exams;
    v.Headings = ExamHd;
    v.ColKind = {0, 1, 2};
    v.Bind(grid, 3);
    SetupGrid(grid, 9);
    for (int c = 0; c < 3; ++c) grid->setColumnWidth(c, 30);
    grid->setGeometry(0, 0, 300, 200);
    form.resize(320, 220);
    v.Refresh();
    Show(form);

    small_school::AddExam(1, "1. YAZILI").ExDate = EncodeDate(2024, 12, 24);
    ExamList.At(0).ExHour.Set("09:00");
    v.HasRows = 1;
    v.Items[1] = 1;
    v.Refresh();
    const QFontMetrics fm(grid->font());
    EXPECT_GE(grid->columnWidth(1), fm.horizontalAdvance("24.12.2024") + 6);
    EXPECT_GE(grid->columnWidth(2), fm.horizontalAdvance("09:00") + 6);
    form.done(mrCancel);
}

// ---- A grid column at the edge of its text -------------------------------------

namespace {

struct ColumnFitCase {
    const char* name;
    const char* heading;
    const char* value;
    int over;     // column width minus what the text needs: -1 just too narrow
    bool widened; // the column grows to what the text needs
};

void PrintTo(const ColumnFitCase& c, std::ostream* os) { *os << c.name; }

class ColumnFitTest : public ::testing::TestWithParam<ColumnFitCase> {};

} // namespace

// One pixel short is as cut as forty: the column grows to exactly what its
// heading (or, for a fixed-format column, its widest value) needs, and a column
// with that room or more is left as it is.
TEST_P(ColumnFitTest, AColumnOnePixelShortGrowsToItsTextAndOneThatFitsStays)
{
    const ColumnFitCase& c = GetParam();
    QWidget window;
    auto* grid = new QTableView(&window);
    QStandardItemModel model(1, 2);
    model.setHorizontalHeaderLabels({QString::fromUtf8(c.heading), QStringLiteral("Ek")});
    model.setItem(0, 0, new QStandardItem(QString::fromUtf8(c.value)));
    grid->setModel(&model);
    SetupGrid(grid, 9);
    const QFontMetrics fm(grid->font());
    const int heading = fm.horizontalAdvance(QString::fromUtf8(c.heading)) + TTextFit::HeadingMargin;
    const QString value = QString::fromUtf8(c.value);
    const int cell = TTextFit::FixedFormat(value) ? fm.horizontalAdvance(value) + TTextFit::CellMargin : 0;
    const int needed = std::max(heading, cell);
    grid->setColumnWidth(0, needed + c.over);
    TTextFit::FitTexts(window);
    EXPECT_EQ(grid->columnWidth(0), c.widened ? needed : needed + c.over) << "needed " << needed;
}

INSTANTIATE_TEST_SUITE_P(
    Edges, ColumnFitTest,
    ::testing::Values(ColumnFitCase{"HeadingOnePixelWide", "Sınav Tarihi", "", -1, true},
                      ColumnFitCase{"HeadingExactlyFits", "Sınav Tarihi", "", 0, false},
                      ColumnFitCase{"HeadingWithRoomToSpare", "Sınav Tarihi", "", 1, false},
                      ColumnFitCase{"DateOnePixelWide", "T", "24.12.2024", -1, true},
                      ColumnFitCase{"DateExactlyFits", "T", "24.12.2024", 0, false},
                      ColumnFitCase{"HourOnePixelWide", "S", "09:00", -1, true},
                      ColumnFitCase{"CountOnePixelWide", "N", "100000", -1, true},
                      // Free text is cut with an ellipsis, never made to fit: only the heading counts.
                      ColumnFitCase{"FreeTextWiderThanItsHeading", "Ad", "ŞÜKRÜ ÇAĞLAYAN", -1, true}),
    [](const auto& info) { return std::string(info.param.name); });
