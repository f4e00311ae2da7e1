// A chosen file's path is stored whole or not at all: the question files of an
// exam, a student's photo and a Word template keep their paths in 250-byte
// fields of the records (Windows-1254, one byte a character). A path that the
// field cannot hold is refused when it is chosen, with a message that names the
// limit and the path's length, and the field keeps what it held.

#include "test_exam_fixture.h"

#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>

#include "AskForm.h"
#include "Codepage1254.h"
#include "PaperTemplate.h"
#include "StoredPath.h"
#include "StudentForm.h"
#include "TempFolder.h"
#include "WrdExcForm.h"

namespace {

// An existing file whose absolute path is exactly length characters long, in
// folder; the Turkish letters take two bytes each in UTF-8 but one in the
// record. A folder name holds at most 255 bytes, so the letters are spread over
// folders of 100 each. A Word template is a real one: it is checked when chosen.
QString PathOfLength(const TempFolder& folder, int length, const QString& extension)
{
    QString path = QString::fromStdString(folder.Path().string());
    int left = length - static_cast<int>(path.size()) - static_cast<int>(extension.size()) - 1;
    while (left > 100) {
        path += QLatin1Char('/') + QString(99, QChar(0x015F)); // "ş"
        left -= 100;
    }
    path += QLatin1Char('/') + QString(left, QChar(0x015F)) + extension;
    const std::filesystem::path file(path.toStdString());
    std::filesystem::create_directories(file.parent_path());
    if (extension == QStringLiteral(".docx"))
        paper_template::WriteStandard(file.string(), "Sınav");
    else
        std::ofstream(file) << "x";
    return path;
}

struct Chooser {
    const char* name;
    const char* extension;
    const char* caption; // of the window that chooses
    // Opens the window, chooses the file the script gives and closes the window.
    std::function<void()> choose;
    std::function<std::string()> stored;
    std::function<void(const std::string&)> store;
};

void PrintTo(const Chooser& c, std::ostream* os) { *os << c.name; }

ExamType& FirstExam() { return *ExamList.ByNo(1); }

const Chooser Choosers[] = {
    {"QuestionFile", ".xlsx", "SINAV SORULARI",
     [] {
         TAskForm form;
         form.exam_no = 1;
         form.show();
         QApplication::processEvents();
         form.AskGrid->setCurrentIndex(form.AskGrid->model()->index(1, 0)); // slot 2
         QApplication::processEvents();
         ASSERT_EQ(form.ask_no, 2);
         form.OptionBtn->click();
         form.hide();
     },
     [] { return FirstExam().Paper(2).Get(); }, [](const std::string& p) { FirstExam().Paper(2).Set(p); }},
    {"Photo", ".jpg", "ÖĞRENCİLER",
     [] {
         TStudentForm form;
         form.show();
         QApplication::processEvents();
         form.GoToRow(1);
         ASSERT_EQ(form.CurrentNo(), 1);
         form.ChoosePhoto();
         form.hide();
     },
     [] { return StudentList.ByNo(1)->photo.Get(); }, [](const std::string& p) { StudentList.ByNo(1)->photo.Set(p); }},
    {"WordTemplate", ".docx", "SINAV KAĞITLARINI YAZDIR",
     [] {
         TWrdExcForm form;
         form.exam_no = 1;
         form.show();
         QApplication::processEvents();
         ASSERT_GE(form.lx, 1);
         ASSERT_EQ(form.ask_no, 1);
         form.OptionBtn->click();
         form.hide();
     },
     [] { return FirstExam().Paper(1).Get(); }, [](const std::string& p) { FirstExam().Paper(1).Set(p); }},
};

class StoredPathTest : public ExamDialogTest, public ::testing::WithParamInterface<std::tuple<Chooser, int>> {};

TEST_P(StoredPathTest, APathIsStoredWholeOrRefusedWithTheLimitAndItsLength)
{
    const auto& [chooser, length] = GetParam();
    const std::string before = "/okul/önceki" + std::string(chooser.extension);
    chooser.store(before);
    const TempFolder folder;
    const QString path = PathOfLength(folder, length, QString::fromUtf8(chooser.extension));
    ASSERT_EQ(path.size(), length);
    ASSERT_GT(path.toStdString().size(), 250u) << "the UTF-8 bytes are not what counts";
    Script().ThenPath(path);
    chooser.choose();
    ASSERT_EQ(Script().Count(DialogKind::OpenFile), 1) << "the chooser was not opened";
    const QStringList messages = Script().Texts(DialogKind::Message);
    if (length <= 250) {
        EXPECT_EQ(chooser.stored(), path.toStdString());
        EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
        return;
    }
    EXPECT_EQ(chooser.stored(), before) << "nothing is stored, not even a cut path";
    ASSERT_EQ(messages.size(), 1);
    const QString& text = messages.front();
    EXPECT_TRUE(text.contains(QStringLiteral("%1 karakter uzunluğunda").arg(length))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("en çok 250 karakter"))) << text.toStdString();
    EXPECT_TRUE(text.contains(path)) << "the path is named whole";
    EXPECT_EQ(Script().Requests().back().Caption, QString::fromUtf8(chooser.caption));
}

INSTANTIATE_TEST_SUITE_P(StoredPath, StoredPathTest,
                         ::testing::Combine(::testing::ValuesIn(Choosers), ::testing::Values(250, 251)),
                         [](const ::testing::TestParamInfo<std::tuple<Chooser, int>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });

TEST(StoredPath, APathWithACharacterTheRecordsLackIsRefusedByName)
{
    const QString path = QStringLiteral("/okul/sınav_€_✓.docx");
    const QString problem = StoredPathProblem(path, 250, QStringLiteral("Şablon"));
    EXPECT_TRUE(problem.startsWith(QStringLiteral("Şablon kaydedilmedi"))) << problem.toStdString();
    EXPECT_TRUE(problem.contains(QStringLiteral("(✓)"))) << problem.toStdString(); // "€" is in the code page
    EXPECT_TRUE(StoredPathProblem(QStringLiteral("/okul/sınav_€.docx"), 250, "Şablon").isEmpty());
    EXPECT_EQ(StoredPathLength(QStringLiteral("/okul/ığüşöçĞÜŞİÖÇ")), 18u);
}

// A name from a desktop that writes a letter as a base letter and a combining
// mark: a letter of the code page is stored as that letter; one the code page
// lacks is named whole, as the user sees it, never as a mark alone.
struct DecomposedCase {
    const char* name;
    const char16_t* path;
    const char16_t* named; // the characters named in the refusal; empty when the path is stored
    std::size_t stored;    // bytes the record takes for it
};

void PrintTo(const DecomposedCase& c, std::ostream* os) { *os << c.name; }

class DecomposedPathTest : public ::testing::TestWithParam<DecomposedCase> {};

TEST_P(DecomposedPathTest, ALetterIsStoredOrNamedAsTheUserSeesIt)
{
    const DecomposedCase& c = GetParam();
    const QString path = QString::fromUtf16(c.path);
    const QString named = QString::fromUtf16(c.named);
    const QString problem = StoredPathProblem(path, 250, QStringLiteral("Soru dosyası"));
    EXPECT_EQ(StoredPathLength(path), c.stored);
    if (named.isEmpty()) {
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        // Stored, the path reads back as its one-character letters.
        EXPECT_EQ(QString::fromStdString(Cp1254ToUtf8(Utf8ToCp1254(path.toStdString()))),
                  path.normalized(QString::NormalizationForm_C));
        return;
    }
    EXPECT_TRUE(problem.startsWith(QStringLiteral("Soru dosyası kaydedilmedi"))) << problem.toStdString();
    EXPECT_TRUE(problem.contains(QStringLiteral("(") + named + QStringLiteral(")"))) << problem.toStdString();
    EXPECT_TRUE(problem.endsWith(path)) << "the path is named whole";
}

INSTANTIATE_TEST_SUITE_P(
    StoredPath, DecomposedPathTest,
    ::testing::Values(
        DecomposedCase{"SCedilla", u"/okul/s\u0327ablon.docx", u"", 17},
        DecomposedCase{"EveryTurkishLetter",
                       u"/O\u0308g\u0306rENCI\u0307/s\u0327c\u0327u\u0308o\u0308G\u0306S\u0327C\u0327U\u0308", u"", 17},
        DecomposedCase{"ALetterWhoseOneCharacterFormTheCodePageLacks", u"/okul/s\u0323ablon.docx", u"\u1E63", 18},
        DecomposedCase{"ALetterWithoutAOneCharacterForm", u"/okul/q\u0307.docx", u"q\u0307", 13},
        DecomposedCase{"TwoMarksOnALetter", u"/okul/a\u0308\u0301.docx", u"\u00E4\u0301", 13},
        DecomposedCase{"TwoRefusedOnceEach", u"/q\u0307/q\u0307/s\u0327", u"q\u0307", 8}),
    [](const ::testing::TestParamInfo<DecomposedCase>& info) { return std::string(info.param.name); });

// The letters of the code page that Unicode can write decomposed, checked against
// Qt's own Unicode tables: each is stored as its one byte.
TEST(StoredPath, EveryLetterOfTheCodePageWrittenDecomposedIsStoredAsItsByte)
{
    int decomposable = 0;
    for (int b = 0x80; b < 0x100; ++b) {
        const char32_t cp = Cp1254ToUnicode(static_cast<unsigned char>(b));
        const QString letter = QString::fromUcs4(&cp, 1);
        const QString decomposed = letter.normalized(QString::NormalizationForm_D);
        if (decomposed == letter) continue;
        ++decomposable;
        EXPECT_EQ(Utf8ToCp1254(decomposed.toStdString()), std::string(1, static_cast<char>(b))) << letter.toStdString();
        EXPECT_EQ(ComposeLettersUtf8(decomposed.toStdString()), letter.toStdString()) << letter.toStdString();
    }
    EXPECT_EQ(decomposable, 59);
}

} // namespace
