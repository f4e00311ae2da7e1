// The main window's exam tile opens the exam list once the data set holds
// lesson assignments and rooms; the exam list saves all data when it closes.

#include "MainFormFixture.h"

#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <memory>

#include "AppForms.h"
#include "ExamForm.h"
#include "Tile.h"

namespace {

class ExamTileTest : public MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        exams_ = std::make_unique<TExamForm>();
        ExamForm = exams_.get();
        WireMainForm(*form);
    }
    void TearDown() override
    {
        ExamForm = nullptr;
        exams_.reset();
        MainFormFixture::TearDown();
    }

    static void AddCommon()
    {
        CommonType c{};
        c.No = 1;
        c.RecNo = 1;
        c.st = 1;
        c.le = 1;
        CommonList.Append(c);
        CommonList.Reindex();
    }
    static void AddRoom()
    {
        RoomType r{};
        r.No = 1;
        r.RecNo = 1;
        r.Room.Set("A101");
        RoomList.Append(r);
        RoomList.Reindex();
    }

    std::unique_ptr<TExamForm> exams_;
};

TEST_F(ExamTileTest, TheExamTileOpensTheExamListOnlyWithAssignmentsAndRooms)
{
    Show();
    bool shown = false;
    script.OnForm("ExamForm", [&](QDialog& d) {
        auto& f = static_cast<TExamForm&>(d);
        f.show();
        QApplication::processEvents();
        shown = true;
        f.SaveBtn->click(); // the add dialog is cancelled by the script
        f.CloseBtn->click();
        return f.ModalResult();
    });
    TTile* tile = form->findChild<TTile*>("TeDisPanel");
    ASSERT_NE(tile, nullptr);

    AddCommon();
    QTest::mouseClick(tile, Qt::LeftButton);
    EXPECT_FALSE(shown);
    AddRoom();
    QTest::mouseClick(tile, Qt::LeftButton);
    EXPECT_TRUE(shown);
    EXPECT_EQ(script.Texts(DialogKind::Form), (QStringList{"ExamForm", "ExamAddForm"}));
    // Closing saved all: the room written by the exam list's save is on disk.
    EXPECT_EQ(std::filesystem::file_size(DataPath + "room.plr2"), sizeof(RoomType));
}

} // namespace
