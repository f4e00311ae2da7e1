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
#include <string>
#include <tuple>

#include "AskForm.h"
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

} // namespace
