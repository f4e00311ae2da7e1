// Every one-line field of the dialogs holds one line: a text pasted with a line
// break and a tab is stored, printed and sent as one line. The test walks each
// dialog's line edits by type, so a field added later is walked too.

#include "test_exam_fixture.h"

#include <QAbstractSpinBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "AppForms.h"
#include "BaseForm.h"
#include "ExamAddForm.h"
#include "ExamEditForm.h"
#include "NoteForm.h"
#include "OptionForm.h"
#include "OptionRec.h"
#include "PreviewForm.h"
#include "PrnChForm.h"
#include "UpperCaseInput.h"

namespace {

const QString Pasted = QStringLiteral("Ali\nVeli\tX");
const QString AsTyped = QStringLiteral("Ali Veli X");
const QString UpperCased = QStringLiteral("ALİ VELİ X");

// Pastes the clipboard's text over the field's text, with the keys a user presses.
void Paste(QLineEdit* edit, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

// One stored, printed or sent value and what it must be.
struct TReadBack {
    std::string what;
    QString actual;
    QString expected;
};

struct OneLineCase {
    const char* name;
    std::function<std::unique_ptr<TBaseForm>()> make;
    std::vector<QString> numbersOnly; // fields that take digits only: left out
    std::function<void(TBaseForm&)> accept;
    std::function<std::vector<TReadBack>(TBaseForm&)> readBack;
};

void PrintTo(const OneLineCase& c, std::ostream* os) { *os << c.name; }

QString Q(const std::string& s) { return QString::fromStdString(s); }

class OneLineFieldsTest : public ExamDialogTest, public ::testing::WithParamInterface<OneLineCase> {
protected:
    void SetUp() override
    {
        ExamDialogTest::SetUp();
        // The options dialog answers only with an institution code, kept in data set 1.
        if (ProgList.ByNo(1) == nullptr) {
            ProgType first{};
            first.No = 1;
            first.Name.Set("VERİ SETİ");
            ProgList.Append(first);
            ProgList.Reindex();
        }
        ProgList.ByNo(1)->Kurum_Kodu.Set("974512");
        note_ = std::make_unique<TNoteForm>();
        NoteForm = note_.get();
        range_ = std::make_unique<TPrnChForm>();
        PrnChForm = range_.get();
    }
    void TearDown() override
    {
        NoteForm = nullptr;
        PrnChForm = nullptr;
        range_.reset();
        note_.reset();
        ExamDialogTest::TearDown();
    }

    std::unique_ptr<TNoteForm> note_;
    std::unique_ptr<TPrnChForm> range_;
};

TEST_P(OneLineFieldsTest, APastedLineBreakAndTabAreStoredAsBlanks)
{
    const OneLineCase& c = GetParam();
    std::unique_ptr<TBaseForm> form = c.make();
    Show(*form);
    int pasted = 0;
    for (QLineEdit* edit : form->findChildren<QLineEdit*>()) {
        if (!edit->isVisible() || !edit->isEnabled() || edit->isReadOnly()) continue;
        if (qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) != nullptr) continue;
        if (std::find(c.numbersOnly.begin(), c.numbersOnly.end(), edit->objectName()) != c.numbersOnly.end()) continue;
        Paste(edit, Pasted);
        EXPECT_FALSE(edit->text().contains('\n') || edit->text().contains('\t'))
            << edit->objectName().toStdString() << " shows " << edit->text().toStdString();
        ++pasted;
    }
    c.accept(*form);
    const std::vector<TReadBack> values = c.readBack(*form);
    EXPECT_EQ(pasted, static_cast<int>(values.size())) << "every field that was pasted into is read back";
    for (const TReadBack& v : values) EXPECT_EQ(v.actual, v.expected) << v.what;
    form->hide();
}

template <class Form>
Form& As(TBaseForm& f)
{
    return static_cast<Form&>(f);
}

const OneLineCase Cases[] = {
    {"ExamAdd",
     [] { return std::make_unique<TExamAddForm>(); },
     {},
     [](TBaseForm& f) {
         auto& add = As<TExamAddForm>(f);
         add.Edit1->setText(QStringLiteral("20.01.2025")); // as the calendar fills it
         add.OkBtn->click();
     },
     [](TBaseForm& f) {
         EXPECT_EQ(f.result(), mrOk);
         const ExamType* e = ExamList.ByNo(As<TExamAddForm>(f).EXM->No);
         if (e == nullptr) return std::vector<TReadBack>{};
         return std::vector<TReadBack>{{"ExHour", Q(e->ExHour.Get()), UpperCased},
                                       {"ExImp", Q(e->ExImp.Get()), UpperCased}};
     }},
    {"ExamEdit",
     [] {
         auto f = std::make_unique<TExamEditForm>();
         f->ExamNo = 1;
         return f;
     },
     {QStringLiteral("Edit4")},
     [](TBaseForm& f) { As<TExamEditForm>(f).OkBtn->click(); },
     [](TBaseForm& f) {
         EXPECT_EQ(f.result(), mrOk);
         const ExamType* e = ExamList.ByNo(1);
         if (e == nullptr) return std::vector<TReadBack>{};
         // The edit dialog keeps the hour's letters as typed.
         return std::vector<TReadBack>{{"ExHour", Q(e->ExHour.Get()), AsTyped},
                                       {"ExImp", Q(e->ExImp.Get()), UpperCased}};
     }},
    {"Options",
     [] { return std::make_unique<TOptionForm>(); },
     {QStringLiteral("edtKurumKodu")},
     [](TBaseForm& f) { As<TOptionForm>(f).OkBtn->click(); },
     [](TBaseForm& f) {
         EXPECT_EQ(f.result(), mrOk);
         // What the next start reads, as the duty letter prints it.
         IO.LoadOption();
         return std::vector<TReadBack>{
             {"Header1", Q(OptionRec.Header1.Get()), UpperCased},
             {"Header2", Q(OptionRec.Header2.Get()), UpperCased},
             {"Header3", Q(OptionRec.Header3.Get()), UpperCased},
             {"SignTitle1", Q(OptionRec.SignTitle1.Get()), AsTyped},
             {"SignName1", Q(OptionRec.SignName1.Get()), AsTyped},
             {"SignTitle2", Q(OptionRec.SignTitle2.Get()), AsTyped},
             {"SignName2", Q(OptionRec.SignName2.Get()), AsTyped},
         };
     }},
    {"Notes",
     [] {
         auto f = std::make_unique<TNoteForm>();
         f->no = 2;
         return f;
     },
     {},
     [](TBaseForm& f) { As<TNoteForm>(f).OkBtn->click(); },
     [](TBaseForm& f) {
         EXPECT_EQ(f.result(), mrOk);
         std::vector<TReadBack> lines;
         for (int line = 1; line <= 4; ++line)
             lines.push_back({"Notes(2, " + std::to_string(line) + ")", Q(OptionRec.Notes(2, line).Get()), AsTyped});
         return lines;
     }},
    {"PreviewNumber",
     [] {
         PrintKind = 4; // the duty letter, which prints the number
         auto f = std::make_unique<TPreviewForm>();
         f->exam_no = 1;
         f->PrinterAvailable = [] { return false; };
         return f;
     },
     {},
     [](TBaseForm& f) {
         auto& preview = As<TPreviewForm>(f);
         preview.Grid1->setCurrentIndex(preview.Grid1->model()->index(0, 0));
         preview.Grid1Click(); // draws the letter with its number
     },
     [](TBaseForm& f) {
         return std::vector<TReadBack>{{"Sayı", As<TPreviewForm>(f).Pages.Number, AsTyped}};
     }},
};

INSTANTIATE_TEST_SUITE_P(Dialogs, OneLineFieldsTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<OneLineCase>& info) {
                             return std::string(info.param.name);
                         });

// Every dialog made at start: whatever one-line field it shows takes no line
// break or tab, whether its dialog asked for the cleaning or not.
class EveryDialogTest : public DataSetFixture {
protected:
    void SetUp() override
    {
        DataSetFixture::SetUp();
        IO.LoadAll();
        BuildSmallSchoolKeepingDataSets();
        CreateAllForms();
    }
    void TearDown() override
    {
        FreeAllForms();
        script.Clear();
        DataSetFixture::TearDown();
    }
    TDialogScript script;
};

TEST_F(EveryDialogTest, NoOneLineFieldTakesALineBreakOrTab)
{
    std::vector<TBaseForm*> dialogs;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* f = qobject_cast<TBaseForm*>(w); f != nullptr && f->isWindow()) dialogs.push_back(f);
    ASSERT_GE(dialogs.size(), 15u);
    int pasted = 0;
    QStringList kept;
    for (TBaseForm* form : dialogs) {
        form->show();
        QApplication::processEvents();
        for (QLineEdit* edit : form->findChildren<QLineEdit*>()) {
            if (edit->window() != form || !edit->isVisible() || !edit->isEnabled() || edit->isReadOnly()) continue;
            if (qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) != nullptr) continue;
            Paste(edit, Pasted);
            ++pasted;
            if (edit->text().contains('\n') || edit->text().contains('\t'))
                kept << form->objectName() + "." + edit->objectName();
        }
        if (form->isVisible()) form->done(mrCancel);
        QApplication::processEvents();
    }
    EXPECT_GE(pasted, 20);
    EXPECT_TRUE(kept.isEmpty()) << kept.join(", ").toStdString();
}

// A form with a plain line edit and a spin box, as a new dialog would add them.
class TPlainForm : public TBaseForm {
public:
    TPlainForm()
    {
        auto* layout = new QVBoxLayout(this);
        Line = new QLineEdit(this);
        Spin = new QSpinBox(this);
        layout->addWidget(Line);
        layout->addWidget(Spin);
    }
    QLineEdit* Line;
    QSpinBox* Spin;
};

TEST(OneLineFields, ANewFormsLineEditIsKeptToOneLineWhenShown)
{
    TPlainForm form;
    EXPECT_FALSE(TUpperCaseInput::Cleaned(*form.Line));
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(TUpperCaseInput::Cleaned(*form.Line));
    Paste(form.Line, QStringLiteral("a\r\nb\tc"));
    EXPECT_EQ(form.Line->text(), QStringLiteral("a b c"));
    // A line added after the first showing is cleaned from the next showing on.
    auto* later = new QLineEdit(&form);
    form.hide();
    form.show();
    QApplication::processEvents();
    Paste(later, Pasted);
    EXPECT_EQ(later->text(), AsTyped);
    // The spin box keeps its own checks.
    form.Spin->setValue(5);
    Paste(form.Spin->findChild<QLineEdit*>(), QStringLiteral("7"));
    EXPECT_EQ(form.Spin->value(), 7);
    form.hide();
}

} // namespace
