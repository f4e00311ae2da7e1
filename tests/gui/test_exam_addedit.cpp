// The exam add and edit dialogs and the calendar they take the date from.

#include "test_exam_fixture.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <cstdlib>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "DateChoiceForm.h"
#include "ExamAddForm.h"
#include "ExamDates.h"
#include "ExamEditForm.h"
#include "ExamTexts.h"

namespace {

// Creates a fresh add dialog and a fresh edit dialog for each test, and answers any calendar
// opening with 20.01.2025 unless a test registers its own answer.
class ExamAddEditTest : public ExamDialogTest {
protected:
    void SetUp() override
    {
        ExamDialogTest::SetUp();
        add_ = std::make_unique<TExamAddForm>();
        edit_ = std::make_unique<TExamEditForm>();
        // Without this answer, a click on SpeedButton2 would open the calendar with nobody to
        // close it.
        ChooseDate(QDate(2025, 1, 20));
    }
    void TearDown() override
    {
        // The forms are destroyed first, while everything the base fixture set up is still in
        // place.
        add_.reset();
        edit_.reset();
        ExamDialogTest::TearDown();
    }

    // The calendar answers with this date.
    void ChooseDate(const QDate& date)
    {
        // The date is captured by value because the lambda runs later, when a dialog opens the
        // calendar, after ChooseDate has returned.
        AnswerForm<TDateChoiceForm>("DateChoiceForm", [date](TDateChoiceForm& f) {
            f.SetDate(date);
            f.OkBtn->click();
        });
    }

    // Types text into the edit as the user does, key by key.
    static void Type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        for (const QChar ch : text) {
            // Each character is sent as a key press carrying its text, so the edit's own key
            // handling, such as upper-casing, sees it; setText would bypass that handling.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(edit, &press);
        }
    }

    // Held by unique_ptr so TearDown controls when they are destroyed.
    std::unique_ptr<TExamAddForm> add_;
    std::unique_ptr<TExamEditForm> edit_;
};

} // namespace

// Edit1 is read-only, so the date comes only from the calendar; OK turns on only while the date,
// Edit2 and Edit3 all hold text, and clearing either edit turns it off again.
TEST_F(ExamAddEditTest, AddDialogEnablesOkOnlyWithDateHourAndDescription)
{
    Show(*add_);
    EXPECT_TRUE(add_->Edit1->text().isEmpty());
    EXPECT_TRUE(add_->Edit1->isReadOnly());
    EXPECT_FALSE(add_->OkBtn->isEnabled());
    add_->SpeedButton2->click();
    EXPECT_EQ(add_->Edit1->text(), "20.01.2025");
    EXPECT_FALSE(add_->OkBtn->isEnabled());
    add_->Edit2->setText("09:00");
    EXPECT_FALSE(add_->OkBtn->isEnabled());
    add_->Edit3->setText("X");
    EXPECT_TRUE(add_->OkBtn->isEnabled());
    add_->Edit2->clear();
    EXPECT_FALSE(add_->OkBtn->isEnabled());
    add_->Edit2->setText("09:00");
    add_->Edit3->clear();
    EXPECT_FALSE(add_->OkBtn->isEnabled());
    // Cancel adds nothing.
    add_->CancelBtn->click();
    // The base fixture starts with two exams, so the count staying at 2 shows that Cancel appended
    // nothing.
    EXPECT_EQ(add_->result(), mrCancel);
    EXPECT_EQ(ExamList.Count(), 2);
}

// With Ids 3 and 7, the new exam takes 8, one more than the largest Id; count + 1 would give 3 and
// clash with an existing Id. RecNo 3 is its position in the list.
TEST_F(ExamAddEditTest, AddDialogAppendsAnExamWithTheNextIdWhateverTheCount)
{
    Exam(1).Id = 3;
    Exam(2).Id = 7;
    Show(*add_);
    add_->SpeedButton2->click();
    Type(add_->Edit2, "ögle");
    Type(add_->Edit3, "ıi dönem çalışma");
    // Typed letters are upper-cased by Turkish rules: ö becomes Ö, dotless ı becomes I, dotted i
    // becomes İ.
    EXPECT_EQ(add_->Edit2->text(), "ÖGLE");
    EXPECT_EQ(add_->Edit3->text(), "Iİ DÖNEM ÇALIŞMA");
    add_->OkBtn->click();
    EXPECT_EQ(add_->result(), mrOk);
    ASSERT_EQ(ExamList.Count(), 3);
    const ExamType& e = ExamList.At(2);
    EXPECT_EQ(e.Id, 8);
    EXPECT_EQ(e.RecNo, 3);
    EXPECT_EQ(e.ExDate, EncodeDate(2025, 1, 20));
    EXPECT_EQ(e.ExHour.Get(), "ÖGLE");
    EXPECT_EQ(e.ExImp.Get(), "Iİ DÖNEM ÇALIŞMA");
    EXPECT_EQ(e.SX + e.RX + e.CX, 0);
    // A second showing starts empty again.
    Show(*add_);
    EXPECT_TRUE(add_->Edit2->text().isEmpty());
    EXPECT_FALSE(add_->OkBtn->isEnabled());
}

// With exam 2's Id at INT_MAX no larger Id exists, so OK must warn exactly once with
// NoExamNumberLeft and append nothing.
TEST_F(ExamAddEditTest, AddDialogRefusesWithAMessageWhenNoExamIdIsLeft)
{
    Exam(2).Id = std::numeric_limits<int>::max();
    Show(*add_);
    add_->SpeedButton2->click();
    Type(add_->Edit2, "ÖĞLE");
    Type(add_->Edit3, "DÖNEM");
    add_->OkBtn->click();
    EXPECT_NE(add_->result(), mrOk);
    EXPECT_EQ(ExamList.Count(), 2);
    EXPECT_EQ(Script().Texts(DialogKind::Warning), QStringList{exam_texts::NoExamNumberLeft()});
}

// Enter acts as OK and Esc as Cancel. On the second showing, Edit3 starts empty, so OK stays
// disabled and Enter leaves the dialog open.
TEST_F(ExamAddEditTest, EnterIsOkAndEscIsCancelInTheAddDialog)
{
    Show(*add_);
    add_->SpeedButton2->click();
    add_->Edit2->setText("08:30");
    add_->Edit3->setText("DENEME");
    QTest::keyClick(add_->Edit3, Qt::Key_Return);
    EXPECT_EQ(add_->result(), mrOk);
    EXPECT_EQ(ExamList.Count(), 3);
    Show(*add_);
    add_->Edit2->setText("08:30");
    QTest::keyClick(add_->Edit2, Qt::Key_Return); // OK is disabled: nothing happens
    EXPECT_TRUE(add_->isVisible());
    QTest::keyClick(add_->Edit2, Qt::Key_Escape);
    EXPECT_EQ(add_->result(), mrCancel);
    EXPECT_EQ(ExamList.Count(), 3);
}

// The answer records the date the calendar opened with, which must be today; Cancel leaves Edit1
// empty.
TEST_F(ExamAddEditTest, TheCalendarOfTheAddDialogStartsAtToday)
{
    QDate shown;
    AnswerForm<TDateChoiceForm>("DateChoiceForm", [&](TDateChoiceForm& f) {
        shown = f.Date();
        f.CancelBtn->click();
    });
    Show(*add_);
    add_->SpeedButton2->click();
    EXPECT_EQ(shown, QDate::currentDate());
    EXPECT_TRUE(add_->Edit1->text().isEmpty()); // cancelled
}

// The edit dialog shows the date as dd.MM.yyyy and the Id as text. On OK, Edit2 is stored exactly
// as typed, Edit3 upper-cased, and Edit4's " 21 " as 21 once the spaces are dropped.
TEST_F(ExamAddEditTest, EditDialogShowsAndStoresTheExam)
{
    ExamType& e = Exam(2);
    e.ExDate = EncodeDate(2024, 3, 7);
    e.ExHour.Set("10:40");
    e.Id = 12;
    edit_->ExamNo = 2;
    Show(*edit_);
    EXPECT_EQ(edit_->Edit1->text(), "07.03.2024");
    EXPECT_EQ(edit_->Edit2->text(), "10:40");
    EXPECT_EQ(edit_->Edit3->text(), "1. YAZILI FİZİK KİMYA");
    EXPECT_EQ(edit_->Edit4->text(), "12");
    EXPECT_TRUE(edit_->OkBtn->isEnabled());

    edit_->SpeedButton2->click();
    edit_->Edit2->clear();
    Type(edit_->Edit2, "öğle"); // taken as typed
    edit_->Edit3->clear();
    Type(edit_->Edit3, "fizik ı"); // upper-cased
    edit_->Edit4->setText(" 21 ");
    edit_->OkBtn->click();
    EXPECT_EQ(edit_->result(), mrOk);
    EXPECT_EQ(e.ExDate, EncodeDate(2025, 1, 20));
    EXPECT_EQ(e.ExHour.Get(), "öğle");
    EXPECT_EQ(e.ExImp.Get(), "FİZİK I");
    EXPECT_EQ(e.Id, 21);
}

// OK depends only on the date, hour and description; an empty Edit4 is allowed and stores Id 0.
TEST_F(ExamAddEditTest, EditDialogOkFollowsTheThreeTextsNotTheNumber)
{
    Exam(1).ExHour.Set("09:00");
    edit_->ExamNo = 1;
    Show(*edit_);
    edit_->Edit4->clear();
    EXPECT_TRUE(edit_->OkBtn->isEnabled());
    edit_->Edit2->clear();
    EXPECT_FALSE(edit_->OkBtn->isEnabled());
    edit_->Edit2->setText("09:00");
    edit_->Edit3->clear();
    EXPECT_FALSE(edit_->OkBtn->isEnabled());
    edit_->Edit3->setText("A");
    edit_->OkBtn->click();
    EXPECT_EQ(Exam(1).Id, 0); // an empty number stores 0
}

// Letters, a fraction, a value above 2147483647 and a lone minus each raise one warning, four in
// all. The dialog stays open, and date, hour, text and Id are all unchanged, so the number is
// checked before any field is stored.
TEST_F(ExamAddEditTest, EditDialogRefusesANumberThatIsNotAWholeNumberBeforeStoringAnything)
{
    ExamType& e = Exam(1);
    e.ExHour.Set("09:00");
    const ExamType before = e;
    edit_->ExamNo = 1;
    for (const char* bad : {"12a", "1.5", "99999999999", "-"}) {
        Show(*edit_);
        edit_->SpeedButton2->click();
        edit_->Edit2->setText("11:11");
        edit_->Edit3->setText("YENİ");
        edit_->Edit4->setText(QString::fromLatin1(bad));
        edit_->OkBtn->click();
        EXPECT_TRUE(edit_->isVisible()) << bad; // stays open
        EXPECT_EQ(e.ExDate, before.ExDate) << bad;
        EXPECT_EQ(e.ExHour.Get(), "09:00") << bad;
        EXPECT_EQ(e.ExImp.Get(), before.ExImp.Get()) << bad;
        EXPECT_EQ(e.Id, before.Id) << bad;
        edit_->CancelBtn->click();
        EXPECT_EQ(edit_->result(), mrCancel);
    }
    EXPECT_EQ(Script().Texts(DialogKind::Warning).size(), 4);
    EXPECT_EQ(Script().Texts(DialogKind::Warning).front(), "Sınav No bir tam sayı olmalıdır !");
}

// Stored texts longer than the edits accept, 80 letters and a 15-character hour here, survive an
// OK that edits nothing.
TEST_F(ExamAddEditTest, EditDialogKeepsAStoredTextLongerThanTheEditsLimit)
{
    ExamType& e = Exam(1);
    const std::string longText(80, 'A');
    e.ExImp.Set(longText);
    e.ExHour.Set("123456789012345");
    edit_->ExamNo = 1;
    Show(*edit_);
    edit_->OkBtn->click();
    EXPECT_EQ(e.ExImp.Get(), longText);
    EXPECT_EQ(e.ExHour.Get(), "123456789012345");
}

TEST_F(ExamAddEditTest, EditDialogCancelLeavesTheRecord)
{
    edit_->ExamNo = 1;
    Show(*edit_);
    edit_->Edit3->setText("BAŞKA");
    // Esc is sent to the dialog itself, not to one of its edits.
    QTest::keyClick(edit_.get(), Qt::Key_Escape);
    EXPECT_EQ(edit_->result(), mrCancel);
    EXPECT_EQ(Exam(1).ExImp.Get(), "1. YAZILI MATEMATİK");
}

// A new calendar shows today. After OK, it shows the chosen day again on the next showing,
// ChosenDate returns that day encoded, and Cancel does not change it.
TEST_F(ExamAddEditTest, TheCalendarKeepsTheDateChosenLast)
{
    Script().Clear();
    TDateChoiceForm calendar;
    EXPECT_EQ(calendar.Date(), QDate::currentDate());
    Show(calendar);
    calendar.MonthCalendar1->setSelectedDate(QDate(2026, 2, 2));
    calendar.OkBtn->click();
    EXPECT_EQ(calendar.result(), mrOk);
    Show(calendar);
    EXPECT_EQ(calendar.Date(), QDate(2026, 2, 2));
    EXPECT_EQ(calendar.ChosenDate(), EncodeDate(2026, 2, 2));
    calendar.CancelBtn->click();
    EXPECT_EQ(calendar.result(), mrCancel);
    EXPECT_EQ(calendar.windowTitle(), "TARİH SEÇ");
}

namespace {

// The window as the window manager gives it back: active, its focus where it was.
void Activate(QWidget& window)
{
    // Shows the window if it is hidden, makes it the active window, and processes events so that
    // focus has arrived before any key is sent.
    if (!window.isVisible()) window.show();
    QApplication::setActiveWindow(&window);
    window.activateWindow();
    QApplication::processEvents();
}

// A key pressed and released on whatever has the focus.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* focus = QApplication::focusWidget();
    // ASSERT ends only this helper, but the failure is still recorded for the test.
    ASSERT_NE(focus, nullptr) << "nothing has the focus";
    QTest::keyClick(focus, key, modifiers);
}

void TypeText(const QString& text)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "nothing has the focus";
    QTest::keyClicks(focus, text);
}

} // namespace

// Builds an exam with keys alone: the calendar opens by Alt+Down from the date field, by Space on
// SpeedButton2 and by Enter on it, and Tab moves between the fields.
TEST_F(ExamAddEditTest, AnExamIsCreatedWithTheKeyboardAlone)
{
    const int before = ExamList.Count();
    // Each opening of the calendar is answered with keys: the first takes the day after
    // next, the second is left with Esc, the third takes the day before.
    std::vector<std::vector<Qt::Key>> answers{
        {Qt::Key_Right, Qt::Key_Right, Qt::Key_Return}, {Qt::Key_Escape}, {Qt::Key_Left, Qt::Key_Return}};
    std::vector<QDate> opened;
    // Opening n, counted from 0, is answered with answers[n]. If no key closed the calendar, it is
    // cancelled so the modal call returns; the dialog's result is handed back as the calendar's
    // answer.
    Script().OnForm(QStringLiteral("DateChoiceForm"), [&](QDialog& d) {
        Activate(d);
        opened.push_back(static_cast<TDateChoiceForm&>(d).Date());
        const std::size_t n = opened.size() - 1;
        if (n < answers.size())
            for (const Qt::Key key : answers[n]) Press(key);
        if (d.isVisible()) d.done(mrCancel); // a key that did nothing
        return d.result();
    });
    Activate(*add_);
    ASSERT_EQ(QApplication::focusWidget(), add_->Edit1);

    Press(Qt::Key_Down, Qt::AltModifier); // the calendar, from the date field
    ASSERT_EQ(opened.size(), 1u);
    // Right, Right, Return picks two days after the day the calendar opened on, e.g. 10.03 becomes
    // 12.03.
    EXPECT_EQ(add_->Edit1->text(), exam_dates::DateText(exam_dates::FromQDate(opened[0].addDays(2))));
    // After each calendar closes, focus is given back to the add dialog as a window manager would
    // give it back.
    Activate(*add_);
    Press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), add_->SpeedButton2);
    Press(Qt::Key_Space); // the calendar again, left with Esc: the date stays
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(add_->Edit1->text(), exam_dates::DateText(exam_dates::FromQDate(opened[0].addDays(2))));
    Activate(*add_);
    ASSERT_EQ(QApplication::focusWidget(), add_->SpeedButton2);
    // Enter on the focused SpeedButton2 opens the calendar instead of triggering the dialog's
    // default OK, so the dialog stays open.
    Press(Qt::Key_Return); // opens the calendar, does not answer the dialog
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_TRUE(add_->isVisible());
    // Left, Return picks the day before the day of the third opening.
    const QDate date = opened[2].addDays(-1);
    EXPECT_EQ(add_->Edit1->text(), exam_dates::DateText(exam_dates::FromQDate(date)));
    Activate(*add_);

    Press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), add_->Edit2);
    TypeText(QStringLiteral("09:00"));
    Press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), add_->Edit3);
    TypeText(QStringLiteral("fizik"));
    // On Edit3 Enter is the default OK, and "fizik" is stored upper-cased as "FİZİK".
    Press(Qt::Key_Return); // "Tamam"

    EXPECT_EQ(add_->result(), mrOk);
    ASSERT_EQ(ExamList.Count(), before + 1);
    // The new exam is looked up by the number held in the dialog's EXM, not by its position in the
    // list.
    const ExamType* e = ExamList.ByNo(add_->EXM->No);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->ExDate, exam_dates::FromQDate(date));
    EXPECT_EQ(e->ExHour.Get(), "09:00");
    EXPECT_EQ(e->ExImp.Get(), "FİZİK");
}

namespace {

// name labels the test; chosen is the calendar's start date, typed the year entered, and taken the
// date OK must return.
struct YearCase {
    const char* name;
    QDate chosen;
    const char* typed;
    QDate taken;
};

// gtest prints a case by its name rather than as raw bytes.
void PrintTo(const YearCase& c, std::ostream* os) { *os << c.name; }

class CalendarYearTest : public ExamDialogTest, public ::testing::WithParamInterface<YearCase> {};

} // namespace

// Enter in the year box answers the calendar with OK, keeping the day and month in the typed year.
// The 29th of February 2028 becomes the 28th in 2027, which has no leap day.
TEST_P(CalendarYearTest, EnterInTheYearBoxTakesTheDayShownInThatYear)
{
    const YearCase& c = GetParam();
    Script().Clear();
    TDateChoiceForm calendar;
    calendar.SetDate(c.chosen);
    Activate(calendar);
    // The calendar's own year box, opened as a click on the year opens it.
    auto* yearButton = calendar.MonthCalendar1->findChild<QToolButton*>("qt_calendar_yearbutton");
    auto* yearBox = calendar.MonthCalendar1->findChild<QSpinBox*>("qt_calendar_yearedit");
    ASSERT_NE(yearButton, nullptr);
    ASSERT_NE(yearBox, nullptr);
    yearButton->click();
    QApplication::processEvents();
    ASSERT_TRUE(yearBox->isVisible());
    // selectAll lets the typed digits replace the year shown instead of adding to it.
    yearBox->selectAll();
    QTest::keyClicks(yearBox, QString::fromUtf8(c.typed));
    QTest::keyClick(yearBox, Qt::Key_Return);
    EXPECT_EQ(calendar.result(), mrOk);
    EXPECT_FALSE(calendar.isVisible()) << "Enter answers the calendar";
    EXPECT_EQ(calendar.Date(), c.taken) << calendar.Date().toString("dd.MM.yyyy").toStdString();
    EXPECT_FALSE(yearBox->isVisible()) << "the calendar closed its year box";
    // Shown again, it shows the year taken, with its box closed.
    Activate(calendar);
    EXPECT_EQ(calendar.MonthCalendar1->yearShown(), c.taken.year());
    EXPECT_FALSE(yearBox->isVisible());
    // As in the render tests, a PNG is saved only when the variable names a folder; the name is
    // "takvim_" plus the case name.
    if (const QByteArray dir = qgetenv("PELORIN_DIALOGS_PNG"); !dir.isEmpty())
        calendar.grab().save(QString::fromLocal8Bit(dir) + "/takvim_" + c.name + ".png");
    calendar.done(mrCancel);
}

// The name generator turns each case's name into the test name.
INSTANTIATE_TEST_SUITE_P(ExamAddEdit, CalendarYearTest,
                         ::testing::Values(YearCase{"ALaterYear", QDate(2026, 12, 14), "2028", QDate(2028, 12, 14)},
                                           YearCase{"AnEarlierYear", QDate(2026, 3, 2), "2019", QDate(2019, 3, 2)},
                                           YearCase{"TheLeapDayInAnOrdinaryYear", QDate(2028, 2, 29), "2027",
                                                    QDate(2027, 2, 28)}),
                         [](const ::testing::TestParamInfo<YearCase>& info) { return std::string(info.param.name); });

namespace {

// What the user does in the calendar before "Tamam": turns the month with its
// arrows (a positive count forwards), and types a year into its year box.
struct ShownCase {
    const char* name;
    QDate chosen;
    int months;        // arrow clicks before the year is typed
    const char* typed; // a year typed, not confirmed with Enter; empty for none
    QDate taken;
};

void PrintTo(const ShownCase& c, std::ostream* os) { *os << c.name; }

class CalendarShownTest : public ExamDialogTest, public ::testing::WithParamInterface<ShownCase> {};

} // namespace

// A real click on Tamam takes the shown month and year, even with a typed year not confirmed by
// Enter. For example, 31.01.2027 turned one month forward lands in February, which has no 31st, so
// the result is 28.02.2027.
TEST_P(CalendarShownTest, TamamTakesTheDayInTheMonthAndYearShown)
{
    const ShownCase& c = GetParam();
    Script().Clear();
    TDateChoiceForm calendar;
    calendar.SetDate(c.chosen);
    Activate(calendar);
    auto* next = calendar.MonthCalendar1->findChild<QToolButton*>("qt_calendar_nextmonth");
    auto* previous = calendar.MonthCalendar1->findChild<QToolButton*>("qt_calendar_prevmonth");
    auto* yearButton = calendar.MonthCalendar1->findChild<QToolButton*>("qt_calendar_yearbutton");
    auto* yearBox = calendar.MonthCalendar1->findChild<QSpinBox*>("qt_calendar_yearedit");
    ASSERT_NE(next, nullptr);
    ASSERT_NE(previous, nullptr);
    ASSERT_NE(yearButton, nullptr);
    ASSERT_NE(yearBox, nullptr);
    // The sign of months picks the arrow and its absolute value gives the clicks: -3 clicks
    // "previous" three times, so December 2026 becomes September 2026.
    for (int i = 0; i < std::abs(c.months); ++i) QTest::mouseClick(c.months > 0 ? next : previous, Qt::LeftButton);
    // An empty typed string leaves the year box closed.
    if (*c.typed != '\0') {
        yearButton->click();
        QApplication::processEvents();
        ASSERT_TRUE(yearBox->isVisible());
        yearBox->selectAll();
        QTest::keyClicks(yearBox, QString::fromUtf8(c.typed));
    }
    QTest::mouseClick(calendar.OkBtn, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(calendar.result(), mrOk);
    EXPECT_FALSE(calendar.isVisible());
    EXPECT_EQ(calendar.Date(), c.taken) << calendar.Date().toString("dd.MM.yyyy").toStdString();
    EXPECT_EQ(calendar.ChosenDate(), exam_dates::FromQDate(c.taken));
    // Shown again, it shows the day taken.
    Activate(calendar);
    // Shown again, the calendar opens on the month and year taken, with its year box closed.
    EXPECT_EQ(calendar.MonthCalendar1->yearShown(), c.taken.year());
    EXPECT_EQ(calendar.MonthCalendar1->monthShown(), c.taken.month());
    EXPECT_FALSE(yearBox->isVisible());
    calendar.done(mrCancel);
}

// MonthsThenAYear moves December 2026 one month to January 2027, and the typed 2029 then gives
// 14.01.2029.
INSTANTIATE_TEST_SUITE_P(
    ExamAddEdit, CalendarShownTest,
    ::testing::Values(ShownCase{"AYearTyped", QDate(2026, 12, 14), 0, "2028", QDate(2028, 12, 14)},
                      ShownCase{"MonthsForward", QDate(2026, 12, 14), 2, "", QDate(2027, 2, 14)},
                      ShownCase{"MonthsBack", QDate(2026, 12, 14), -3, "", QDate(2026, 9, 14)},
                      ShownCase{"MonthsThenAYear", QDate(2026, 12, 14), 1, "2029", QDate(2029, 1, 14)},
                      ShownCase{"TheLeapDayInAnOrdinaryYear", QDate(2028, 2, 29), 0, "2027", QDate(2027, 2, 28)},
                      ShownCase{"TheLastDayIntoAShorterMonth", QDate(2027, 1, 31), 1, "", QDate(2027, 2, 28)},
                      ShownCase{"NothingTurned", QDate(2026, 12, 14), 0, "", QDate(2026, 12, 14)}),
    [](const ::testing::TestParamInfo<ShownCase>& info) { return std::string(info.param.name); });
