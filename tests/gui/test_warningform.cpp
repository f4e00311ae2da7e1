// The warning dialog: its keys, its two procedures and the seam that answers it.

#include <QApplication>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

#include "DialogScript.h"
#include "WarningForm.h"

namespace {

// Acts on the modal dialog once it runs; a dialog still open after five seconds
// is closed with a result that no key gives, so a broken key never hangs the run.
struct ModalDriver {
    // Set only by the guard, when a modal dialog is still open at five seconds; the tests expect
    // it false, so true means the action did not end the dialog.
    bool timedOut = false;
    // A member, so the timer and its connection end with the driver; a driver made inside a loop
    // iteration cannot fire into the next one.
    QTimer guard;

    // Build the driver just before the call that runs the dialog: the zero-delay timer then fires
    // inside the dialog's own event loop, where the dialog is the active modal widget. If no modal
    // widget is active then, the action is skipped and only the guard can end the dialog.
    explicit ModalDriver(std::function<void(QWidget&)> act)
    {
        // The action is captured by value because the constructor returns long before the timer
        // fires.
        QTimer::singleShot(0, [act] {
            if (QWidget* w = QApplication::activeModalWidget()) act(*w);
        });
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [this] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                timedOut = true;
                // After a time-out, exec returns 77, so the expected-result check fails along with
                // the time-out check.
                d->done(77);
            }
        });
        guard.start(5000);
    }
};

// Every test reaches the dialog through the global WarningForm, after SetUp has called
// CreateWarningForm.
class WarningFormTest : public ::testing::Test {
protected:
    void SetUp() override { CreateWarningForm(); }
    TWarningForm& Form() { return *WarningForm; }
};

struct KeyCase {
    const char* name;
    std::function<void(QWidget&)> act;
    bool ask; // AskWarning (Cancel enabled) or ShowWarning
    // The modal result exec is expected to return.
    int result;
};

} // namespace

TEST_F(WarningFormTest, KeysAndCloseBoxGiveTheModalResult)
{
    // The last two cases disable Cancel, as ShowWarning does: Esc and Enter must still give Cancel
    // and OK.
    const KeyCase cases[] = {
        {"Enter", [](QWidget& w) { QTest::keyClick(&w, Qt::Key_Return); }, true, mrOk},
        {"keypad Enter", [](QWidget& w) { QTest::keyClick(&w, Qt::Key_Enter); }, true, mrOk},
        {"Esc", [](QWidget& w) { QTest::keyClick(&w, Qt::Key_Escape); }, true, mrCancel},
        {"close box", [](QWidget& w) { w.close(); }, true, mrCancel},
        {"OK button", [](QWidget& w) { w.findChild<QToolButton*>("OkBtn")->click(); }, true, mrOk},
        {"Cancel button", [](QWidget& w) { w.findChild<QToolButton*>("CancelBtn")->click(); }, true, mrCancel},
        {"Esc with Cancel disabled", [](QWidget& w) { QTest::keyClick(&w, Qt::Key_Escape); }, false, mrCancel},
        {"Enter with Cancel disabled", [](QWidget& w) { QTest::keyClick(&w, Qt::Key_Return); }, false, mrOk},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same form is reused across the cases, so each case sets the Cancel state it needs.
        Form().CancelBtn->setEnabled(c.ask);
        ModalDriver driver(c.act);
        const int r = Form().exec();
        EXPECT_FALSE(driver.timedOut);
        EXPECT_EQ(r, c.result);
        // Each case must leave the form hidden so that the next exec starts from a closed dialog.
        EXPECT_FALSE(Form().isVisible());
    }
    // Leaves Cancel enabled, whatever the last case set.
    Form().CancelBtn->setEnabled(true);
}

TEST_F(WarningFormTest, AskWarningIsTrueOnlyForOkOrEnter)
{
    // Each action with the value AskWarning must return: true only for Enter and the OK button.
    const std::pair<std::function<void(QWidget&)>, bool> cases[] = {
        {[](QWidget& w) { QTest::keyClick(&w, Qt::Key_Return); }, true},
        {[](QWidget& w) { w.findChild<QToolButton*>("OkBtn")->click(); }, true},
        {[](QWidget& w) { QTest::keyClick(&w, Qt::Key_Escape); }, false},
        {[](QWidget& w) { w.close(); }, false},
        {[](QWidget& w) { w.findChild<QToolButton*>("CancelBtn")->click(); }, false},
    };
    // These cases have no names, so the index identifies a failing one.
    int i = 0;
    for (const auto& [act, expected] : cases) {
        SCOPED_TRACE(i++);
        // AskWarning runs the modal dialog itself, so the driver must exist before the call.
        ModalDriver driver(act);
        EXPECT_EQ(AskWarning("Bu kayıt silinecek !"), expected);
        EXPECT_FALSE(driver.timedOut);
    }
}

TEST_F(WarningFormTest, ShowWarningOffersOkOnlyAndLeavesCancelEnabledAfterwards)
{
    // Starts true so that the check below fails if the action never ran.
    bool cancelEnabledWhileShown = true;
    QString shownText;
    // Captures locals by reference; that works because the action runs inside ShowWarning's modal
    // loop, while they are still alive.
    ModalDriver driver([&](QWidget& w) {
        auto& form = static_cast<TWarningForm&>(w);
        cancelEnabledWhileShown = form.CancelBtn->isEnabled();
        shownText = form.Text();
        QTest::keyClick(&w, Qt::Key_Return);
    });
    ShowWarning("Kayıt bulunamadı.");
    EXPECT_FALSE(driver.timedOut);
    EXPECT_FALSE(cancelEnabledWhileShown);
    EXPECT_EQ(shownText, "Kayıt bulunamadı.");
    // Once ShowWarning has returned, Cancel is enabled again, as a later AskWarning needs.
    EXPECT_TRUE(Form().CancelBtn->isEnabled());

    // A following question offers Cancel again.
    bool cancelEnabledForQuestion = false;
    // The flag starts false, so the check fails if this action never ran.
    ModalDriver driver2([&](QWidget& w) {
        cancelEnabledForQuestion = static_cast<TWarningForm&>(w).CancelBtn->isEnabled();
        QTest::keyClick(&w, Qt::Key_Escape);
    });
    EXPECT_FALSE(AskWarning("Devam edilsin mi?"));
    EXPECT_TRUE(cancelEnabledForQuestion);
}

TEST_F(WarningFormTest, LineBreaksOfEveryKindStartNewLines)
{
    // Three kinds of break: a lone CR, CR LF and a lone LF. Each starts one block, giving 4
    // blocks, and Text() joins them back with LF.
    Form().SetText("birinci\rikinci\r\nüçüncü\ndördüncü");
    EXPECT_EQ(Form().RichEdit1->document()->blockCount(), 4);
    EXPECT_EQ(Form().Text(), "birinci\nikinci\nüçüncü\ndördüncü");
    // A new text replaces the old one: one line gives one block, not five.
    Form().SetText("tek");
    EXPECT_EQ(Form().RichEdit1->document()->blockCount(), 1);
}

TEST_F(WarningFormTest, LayoutAsDesigned)
{
    EXPECT_EQ(Form().windowTitle(), "UYARI");
    EXPECT_EQ(Form().size(), QSize(285, 250));
    EXPECT_EQ(Form().OkBtn->text(), "Tamam");
    EXPECT_EQ(Form().CancelBtn->text(), "İptal");
    EXPECT_EQ(Form().OkBtn->geometry(), QRect(30, 208, 100, 31));
    EXPECT_EQ(Form().CancelBtn->geometry(), QRect(155, 208, 100, 31));
    EXPECT_EQ(Form().RichEdit1->height(), 169);
}

TEST(DialogSeam, ScriptAnswersWarningsInOrderAndRecordsTheirTexts)
{
    // While the script exists, the dialog calls below are answered from it.
    TDialogScript script;
    // Answers are used in order: the first question gets OK (true), the second Cancel (false).
    script.Then(mrOk).Then(mrCancel);
    EXPECT_TRUE(AskWarning("Bu kayıt silinecek !"));
    EXPECT_FALSE(AskWarning("Öğrenci listesi silinecek !"));
    // No answer is left for this message, so Unanswered counts 1 and Pending, the answers left, is
    // 0.
    ShowWarning("Kayıt bulunamadı.");
    EXPECT_EQ(script.Texts(DialogKind::Ask), (QStringList{"Bu kayıt silinecek !", "Öğrenci listesi silinecek !"}));
    EXPECT_EQ(script.Texts(DialogKind::Warning), QStringList{"Kayıt bulunamadı."});
    EXPECT_EQ(script.Unanswered(), 1); // the message found no answer left
    EXPECT_EQ(script.Pending(), 0);
    // Unanswered questions are answered Cancel.
    EXPECT_FALSE(AskWarning("?"));
}

TEST(DialogSeam, ChoosersAndFormsAreAnsweredWithoutShowingAnything)
{
    TDialogScript script;
    // The path answers the open chooser; Cancel answers the save chooser, which then returns an
    // empty string.
    script.ThenPath("/tmp/liste.xlsx").Then(mrCancel);
    EXPECT_EQ(ChooseOpenFile(nullptr, "Aç", "/tmp", "Excel|*.xls;*.xlsx"), "/tmp/liste.xlsx");
    EXPECT_EQ(ChooseSaveFile(nullptr, "Kaydet", "/tmp", "Excel 2007|*.xlsx", "xlsx"), QString());
    ASSERT_EQ(script.Requests().size(), 2u);
    // The recorded request holds the filter in Qt form: "Excel|*.xls;*.xlsx" becomes "Excel (*.xls
    // *.xlsx)".
    EXPECT_EQ(script.Requests()[0].Filter, "Excel (*.xls *.xlsx)");

    TBaseForm form;
    form.setObjectName("LessonForm");
    // The handler is chosen by object name, and its return value becomes ShowModal's result.
    script.OnForm("LessonForm", [](QDialog& f) {
        EXPECT_EQ(f.objectName(), "LessonForm");
        return mrOk;
    });
    EXPECT_EQ(ShowModal(form), mrOk);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(script.Texts(DialogKind::Form), QStringList{"LessonForm"});
}

TEST(DialogSeam, PipeSeparatedFiltersBecomeQtFilters)
{
    // Each description|pattern pair becomes "description (pattern)", and the pairs are joined by
    // ";;"; text without a pipe is kept as it is.
    EXPECT_EQ(QtFileFilter("Excel 2003|*.xls|Excel 2007 ve sonrası|*.xlsx"),
              "Excel 2003 (*.xls);;Excel 2007 ve sonrası (*.xlsx)");
    EXPECT_EQ(QtFileFilter("Word (*.docx)"), "Word (*.docx)");
}
