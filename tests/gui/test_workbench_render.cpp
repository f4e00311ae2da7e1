// The workbench with a seated exam, rendered offscreen: every seat shows the
// student's number and name, class and lesson. To look at it:
//     PELORIN_WORKBENCH_PNG=/tmp/workbench.png ./gui_tests --gtest_filter='WorkbenchRender*'
// writes the picture there (without the variable it goes to the test's temporary folder).

#include "test_workbench_fixture.h"

#include <QFontMetrics>
#include <QPushButton>

#include <array>
#include <filesystem>

namespace {

class WorkbenchRenderTest : public WorkbenchTest {
protected:
    // Three classes of eight writing two lessons in one room of 6 x 5 pair seats.
    static void BuildClassroom()
    {
        using namespace small_school;
        ClearDataLists();
        AddLevel(1, "9");
        AddLevel(2, "10");
        AddClss(1, 1, "9-A");
        AddClss(2, 1, "9-B");
        AddClss(3, 2, "10-A");
        AddLesson(1, "MATEMATİK");
        AddLesson(2, "FİZİK");
        const std::array<const char*, 24> names = {
            "ALİ ARSLAN", "AYŞE BULUT",   "BURAK CAN",    "CEREN DEMİR", "DENİZ ERDEM", "EBRU FİDAN",
            "EMRE GÜNEŞ", "FATMA HAN",    "GÖKHAN IŞIK",  "HALE KARA",   "İLKER KOÇ",   "JALE MERT",
            "KAAN NAZLI", "LEYLA ÖZTÜRK", "MERT PEKER",   "NAZ SARI",    "OĞUZ ŞAHİN",  "PELİN TAŞ",
            "RIZA UYSAL", "SELİN VURAL",  "TOLGA YAZICI", "ÜMİT ZORLU",  "VEDAT AKIN",  "YASEMİN BAŞ"};
        int no = 0;
        for (const char* name : names) {
            ++no;
            AddStudent(no, (no - 1) / 8 + 1, name);
        }
        AddRoom(1, "B201", 6, 5);
        Finish();
        RoomType& room = *RoomList.ByNo(1);
        room.TB.B = 2;
        ExamType& e = AddExam(1, "1. YAZILI");
        for (int st = 1; st <= 24; ++st) AddEntry(e, st, st <= 16 ? 1 : 2);
        AddSlot(e, 1, 0, 0);
        Finish();
    }
};

TEST_F(WorkbenchRenderTest, SeatedExamShowsNamesClassesAndLessons)
{
    BuildClassroom();
    Open();
    Button("OtoBtn")->click();
    const ExamType& e = Exam(1);
    int seated = 0;
    for (int i = 1; i <= e.SX; ++i) seated += e.PT(i) ? 1 : 0;
    EXPECT_EQ(seated, 24);
    EXPECT_TRUE(SeatingInvariantHolds(e));

    ClickRow(form_->StudentGrid, 1); // student 1 in black and yellow
    ASSERT_EQ(form_->RoomNo, 1);
    for (int i = 1; i <= e.SX; ++i) {
        if (!e.PT(i)) continue;
        const auto lines = form_->SeatLines(e.KY(i), e.KX(i));
        const StudentType& s = *StudentList.ByNo(e.SN(i));
        EXPECT_TRUE(lines[0].endsWith(QString::fromStdString(s.Name.Get()))) << i;
        EXPECT_FALSE(lines[1].isEmpty()) << i;
        EXPECT_FALSE(lines[2].isEmpty()) << i;
    }
    // Three lines fit in each seat with the grid's font.
    const QRect seat = SeatRect(1, 1);
    EXPECT_GE(seat.height() / 3, QFontMetrics(form_->Grid1->font()).height());

    QApplication::processEvents();
    const QImage picture = form_->grab().toImage();
    EXPECT_EQ(picture.size(), QSize(990, 640));
    const QByteArray env = qgetenv("PELORIN_WORKBENCH_PNG");
    const QString path =
        env.isEmpty() ? QString::fromStdString(root_.Str() + "workbench.png") : QString::fromLocal8Bit(env);
    ASSERT_TRUE(picture.save(path, "PNG")) << path.toStdString();
    EXPECT_GT(std::filesystem::file_size(path.toStdString()), 10000u);
}

} // namespace
