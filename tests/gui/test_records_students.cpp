// Students: the lessons a new student takes over, the sex field, the photo
// (a missing or unreadable one never changes the record) and the JPEG reader.

#include "test_records_fixture.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <jpeglib.h>

#include "AsciiText.h"
#include "FileUtil.h"
#include "JpegReader.h"
#include "PhotoLoader.h"
#include "StudentForm.h"
#include "StudentKind.h"

namespace {

// A JPEG picture of one colour, written with libjpeg.
std::string MakeJpeg(int width, int height, QColor colour, bool progressive = false)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    if (progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
    for (int x = 0; x < width; ++x) {
        row[static_cast<std::size_t>(3 * x)] = static_cast<unsigned char>(colour.red());
        row[static_cast<std::size_t>(3 * x + 1)] = static_cast<unsigned char>(colour.green());
        row[static_cast<std::size_t>(3 * x + 2)] = static_cast<unsigned char>(colour.blue());
    }
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::string out(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    jpeg_destroy_compress(&cinfo);
    return out;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<int> LessonsOf(int student)
{
    std::vector<int> out;
    for (const CommonType& c : CommonList)
        if (c.st == student) out.push_back(c.le);
    return out;
}

class StudentFormTest : public RecordsTest {
protected:
    void SetUp() override
    {
        RecordsTest::SetUp();
        SmallSchool();
        photos_ = RootFolder() + "okul-test-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + "/";
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(photos_, ec);
        RecordsTest::TearDown();
    }

    // The photo as the Windows program stored it: a drive and backslashes, in another case.
    std::string WindowsPath(const std::string& name) const
    {
        std::string folder = photos_.substr(RootFolder().size());
        folder.pop_back();
        std::string upper;
        for (char ch : folder) upper += ch == '/' ? '\\' : AsciiUpper(ch);
        return "C:\\" + upper + "\\" + name;
    }

    std::string photos_;
    TStudentForm form;
};

} // namespace

TEST_F(StudentFormTest, ANewStudentTakesTheLessonsOfAClassmate)
{
    small_school::AddClss(4, 2, "10-B"); // a class without students
    small_school::Finish();
    Open(form);
    EXPECT_EQ(form.Combo(2)->currentText(), ""); // the first activation shows an empty class box
    SetFields(form.Fields, {"201", "YENİ ÖĞRENCİ", "9-A"});
    form.SaveBtn->click();
    // The fixture's numbers are out of step (each MaxNo is the student's own), so the
    // rule's number 2 is taken: the new student gets the next after the largest instead.
    ASSERT_NE(StudentList.ByNo(7), nullptr);
    EXPECT_EQ(StudentList.ByNo(2)->Name.Get(), "AYŞE BULUT");
    EXPECT_EQ(StudentList.Count(), 7);
    EXPECT_EQ(StudentList.ByNo(7)->Clss, 1);
    EXPECT_EQ(StudentList.ByNo(7)->Sex.Get(), "E");
    // Student 1 is the first of 9-A in the assignment list: his lessons in their order.
    EXPECT_EQ(LessonsOf(7), (std::vector<int>{1, 2, 3}));
    // The class box keeps its choice; number and name are emptied.
    EXPECT_EQ(form.Combo(2)->currentText(), "9-A");
    EXPECT_EQ(form.Edit(0)->text(), "");
    EXPECT_EQ(form.Edit(1)->text(), "");
    // The list stays grouped by class: the new student follows his classmates.
    EXPECT_EQ(StudentList.At(2).No, 7);

    SetFields(form.Fields, {"202", "İLK ÖĞRENCİ", "10-B"});
    form.SaveBtn->click();
    ASSERT_NE(StudentList.ByNo(8), nullptr); // in step again: MaxNo 7 was spread, 7 + 1
    for (const StudentType& s : StudentList) EXPECT_EQ(s.MaxNo, 8);
    EXPECT_TRUE(LessonsOf(8).empty());
    EXPECT_EQ(StudentList.At(StudentList.Count() - 1).No, 8);
    Close(form);
}

TEST_F(StudentFormTest, TheSexFieldTakesOnlyEOrK)
{
    Open(form);
    form.GoToRow(1);
    OnEdit("StudentEditForm", [](TRecordEditForm& f) {
        EXPECT_EQ(f.windowTitle(), "ÖĞRENCİLER - DÜZELT");
        QLineEdit* sex = f.Edit(3);
        ASSERT_NE(sex, nullptr);
        EXPECT_EQ(sex->objectName(), "Edit3");
        EXPECT_EQ(sex->text(), "E");
        const struct {
            const char* typed;
            const char* shown;
        } keys[] = {{"k", "K"}, {"x", "K"}, {"e", "E"}, {"K", "K"}, {"ı", "K"}, {"1", "K"}};
        for (const auto& k : keys) {
            SCOPED_TRACE(k.typed);
            Type(sex, QString::fromUtf8(k.typed));
            EXPECT_EQ(sex->text(), k.shown);
        }
        QTest::keyClick(sex, Qt::Key_Backspace);
        QTest::keyClick(sex, Qt::Key_Delete);
        EXPECT_EQ(sex->text(), "K");
        sex->selectAll();
        sex->insert("erkek"); // a paste: its first letter
        EXPECT_EQ(sex->text(), "E");
        sex->selectAll();
        sex->insert("?");
        EXPECT_EQ(sex->text(), "E");
        sex->setText("K");
        f.OkBtn->click();
    });
    form.EditBtn->click();
    EXPECT_EQ(StudentList.ByNo(1)->Sex.Get(), "K");
    EXPECT_EQ(ViewCellText(form.View(), 1, 4), "K");

    // Whatever else the field holds when it is stored, the sex stays as it was.
    OnEdit("StudentEditForm", [](TRecordEditForm& f) {
        f.Edit(3)->setText("");
        f.OkBtn->click();
    });
    form.EditBtn->click();
    EXPECT_EQ(StudentList.ByNo(1)->Sex.Get(), "K");
    Close(form);
}

TEST(StudentKind, SexOfKeepsTheOldValueForAnythingButEOrK)
{
    const struct {
        const char* typed;
        const char* old;
        const char* stored;
    } cases[] = {{"E", "K", "E"}, {"k", "E", "K"}, {"kız", "E", "K"}, {"", "K", "K"},
                 {"x", "E", "E"}, {"ı", "K", "K"}, {"İ", "E", "E"}};
    for (const auto& c : cases) EXPECT_EQ(TStudentKind::SexOf(c.typed, c.old), c.stored) << c.typed;
}

TEST_F(StudentFormTest, EditChecksTheNameAndTheClass)
{
    Open(form);
    form.GoToRow(2);
    OnEdit("StudentEditForm", [](TRecordEditForm& f) {
        EXPECT_EQ(f.Combo(2)->count(), 3);
        EXPECT_EQ(f.Combo(2)->currentText(), "9-A");
        f.Combo(2)->setEditText("9-Z");
        EXPECT_FALSE(f.OkBtn->isEnabled());
        f.Combo(2)->setEditText("10-A");
        f.Edit(0)->setText("101"); // another student's number: accepted
        f.OkBtn->click();
        EXPECT_FALSE(f.isVisible());
    });
    form.EditBtn->click();
    EXPECT_EQ(StudentList.ByNo(2)->Clss, 3);
    EXPECT_EQ(StudentList.ByNo(2)->Id.Get(), "101");
    Close(form);
}

TEST_F(StudentFormTest, AMissingOrUnreadablePhotoShowsTheDefaultAndKeepsThePath)
{
    WriteFile(photos_ + "Ali.JPG", MakeJpeg(60, 80, QColor(200, 30, 30)));
    WriteFile(photos_ + "bozuk.jpg", std::string("\xFF\xD8\xFF\xE0 this is no picture", 24));
    QImage png(40, 50, QImage::Format_RGB32);
    png.fill(Qt::blue);
    png.save(QString::fromStdString(photos_ + "mavi.png"), "PNG");

    const struct {
        const char* name;
        std::string stored;
        bool shown;
    } cases[] = {
        {"stored by the Windows program", WindowsPath("ali.jpg"), true},
        {"a path of this machine", photos_ + "Ali.JPG", true},
        {"PNG", photos_ + "mavi.png", true},
        {"moved away", WindowsPath("yok.jpg"), false},
        {"not a picture", photos_ + "bozuk.jpg", false},
        {"a folder", photos_, false},
        {"no photo", "", false},
    };
    Open(form);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StudentList.ByNo(3)->photo.Set(c.stored);
        const StudentType before = *StudentList.ByNo(3);
        form.GoToRow(1);
        form.GoToRow(3);
        EXPECT_EQ(form.ShowingDefaultPhoto(), !c.shown);
        if (!c.shown) {
            EXPECT_EQ(form.Image1->pixmap().cacheKey(), form.Image2->pixmap().cacheKey());
        }
        EXPECT_EQ(std::memcmp(&before, StudentList.ByNo(3), sizeof(StudentType)), 0);
        EXPECT_EQ(script.Requests().size(), 0u); // no message
    }
    Close(form);
}

TEST_F(StudentFormTest, ChoosingAPhotoSavesFirstAndStoresThePath)
{
    const std::string photo = photos_ + "Ali.jpg";
    WriteFile(photo, MakeJpeg(30, 40, QColor(0, 120, 0)));
    Open(form);
    form.GoToRow(1);
    StudentList.ByNo(1)->Name.Set("ALİ ARSLAN KAYA"); // only in memory so far

    script.Then(mrCancel); // the chooser cancelled: nothing stored, the data written all the same
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(form.Label4, &click);
    EXPECT_EQ(script.Count(DialogKind::OpenFile), 1);
    EXPECT_EQ(StudentList.ByNo(1)->photo.Get(), "");
    {
        TStudentObj files;
        StudentList.Clear();
        files.Load();
        files.Reindex();
        EXPECT_EQ(StudentList.ByNo(1)->Name.Get(), "ALİ ARSLAN KAYA");
    }
    SmallSchool();
    form.FillList();
    form.GoToRow(1);

    script.ThenPath(QString::fromStdString(photo));
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(form.Image1, &dbl);
    EXPECT_EQ(StudentList.ByNo(1)->photo.Get(), photo);
    EXPECT_FALSE(form.ShowingDefaultPhoto());
    Close(form);
}

TEST_F(StudentFormTest, DoubleClickingTheNumberLabelClearsEveryPhoto)
{
    for (StudentType& s : StudentList) s.photo.Set("C:\\FOTO\\" + s.Id.Get() + ".jpg");
    Open(form);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(form.findChild<QWidget*>("Label1"), &dbl);
    for (const StudentType& s : StudentList) EXPECT_EQ(s.photo.Get(), "");
    EXPECT_TRUE(script.Requests().empty()); // without a question
    Close(form);
}

TEST_F(StudentFormTest, DoubleClickShowsTheClassAndEnterOpensTheEditDialog)
{
    Open(form);
    form.GoToRow(3); // CEM ÇELİK, 9-B
    script.Then(mrOk).Then(mrOk);
    emit form.Grid->doubleClicked(form.Grid->model()->index(2, 1));
    EXPECT_EQ(script.Texts(DialogKind::Message), (QStringList{"2", "9-B"}));
    EXPECT_EQ(script.Count(DialogKind::Form), 0);

    form.Grid->setFocus();
    OnEdit("StudentEditForm", [](TRecordEditForm& f) { f.CancelBtn->click(); });
    QTest::keyClick(form.Grid, Qt::Key_Return);
    EXPECT_EQ(script.Texts(DialogKind::Form), QStringList{"StudentEditForm"});
    Close(form);
}

TEST(JpegReader, DecodesScalesAndRefusesWhatIsNoJpeg)
{
    const std::string jpeg = MakeJpeg(64, 48, QColor(250, 10, 10));
    const QImage full = TJpegReader::Decode(jpeg);
    ASSERT_FALSE(full.isNull());
    EXPECT_EQ(full.size(), QSize(64, 48));
    const QColor c = full.pixelColor(30, 20);
    EXPECT_NEAR(c.red(), 250, 8);
    EXPECT_NEAR(c.green(), 10, 8);
    EXPECT_NEAR(c.blue(), 10, 8);
    // Reduced by powers of two while both sides stay at least the size asked for.
    EXPECT_EQ(TJpegReader::Decode(jpeg, 20).size(), QSize(32, 24));
    EXPECT_EQ(TJpegReader::Decode(jpeg, 10).size(), QSize(16, 12));

    EXPECT_TRUE(TJpegReader::Decode(std::string()).isNull());
    EXPECT_TRUE(TJpegReader::Decode("not a picture").isNull());
    EXPECT_TRUE(TJpegReader::Decode(std::string("\xFF\xD8\xFF\xE0garbage", 11)).isNull());
    // A file cut short still gives what was decoded, never a crash.
    const QImage cut = TJpegReader::Decode(std::string_view(jpeg).substr(0, jpeg.size() / 2));
    EXPECT_TRUE(cut.isNull() || cut.size() == QSize(64, 48));
}

// The picture with its frame header claiming another size (the data stays that of the small one).
std::string WithClaimedSize(std::string jpeg, int width, int height)
{
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        const auto b = static_cast<unsigned char>(jpeg[i + 1]);
        if (static_cast<unsigned char>(jpeg[i]) == 0xFF && (b == 0xC0 || b == 0xC2)) {
            jpeg[i + 5] = static_cast<char>(height >> 8);
            jpeg[i + 6] = static_cast<char>(height & 0xFF);
            jpeg[i + 7] = static_cast<char>(width >> 8);
            jpeg[i + 8] = static_cast<char>(width & 0xFF);
            return jpeg;
        }
    }
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

TEST(JpegReader, APictureBeyondTheLimitsIsUnreadable)
{
    // About 1 KB each: a header claiming 20,000 x 20,000 pixels (beyond the area), and a
    // progressive one of 6,000 x 6,000 whose coefficients alone would take over 100 MB.
    const std::string huge = WithClaimedSize(MakeJpeg(16, 16, QColor(10, 10, 200)), 20000, 20000);
    ASSERT_LT(huge.size(), 2000u);
    EXPECT_TRUE(TJpegReader::Decode(huge, 120).isNull());
    EXPECT_TRUE(TJpegReader::Decode(huge).isNull());
    const std::string deep = WithClaimedSize(MakeJpeg(16, 16, QColor(10, 10, 200), true), 6000, 6000);
    EXPECT_TRUE(TJpegReader::Decode(deep, 120).isNull());
    // A real photo of a camera's size still decodes, at the displayed size.
    const std::string photo = MakeJpeg(1600, 1200, QColor(0, 128, 0), true);
    EXPECT_EQ(TJpegReader::Decode(photo, 120).size(), QSize(200, 150));
    EXPECT_EQ(TJpegReader::Decode(photo, 400).size(), QSize(600, 450));
}

TEST_F(StudentFormTest, TheWorkbookImportNeedsAClassAndFindsTheDataWritten)
{
    Open(form);
    int runs = 0;
    std::string nameInFile;
    form.SetDataAction([&] {
        ++runs;
        TStudentObj files;
        StudentList.Clear();
        files.Load();
        files.Reindex();
        nameInFile = StudentList.ByNo(1)->Name.Get();
    });
    StudentList.ByNo(1)->Name.Set("ALİ ARSLAN KAYA");
    form.DataBtn->click();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(nameInFile, "ALİ ARSLAN KAYA");

    ClearDataLists();
    form.DataBtn->click();
    EXPECT_EQ(runs, 1); // no class: only the list is refreshed
    EXPECT_EQ(form.View().HasRows, 0);
    Close(form);
}
