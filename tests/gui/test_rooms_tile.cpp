// The main window's "Sınav Salonları" tile opens the rooms dialog, rooms or not.

#include "MainFormFixture.h"

#include <QTest>

#include "AppForms.h"
#include "RoomForm.h"
#include "Tile.h"

namespace {

class RoomsTileTest : public MainFormFixture {
protected:
    void TearDown() override
    {
        RoomForm = nullptr;
        MainFormFixture::TearDown();
    }
};

} // namespace

TEST_F(RoomsTileTest, TileOpensTheRoomsDialog)
{
    TRoomForm rooms;
    RoomForm = &rooms;
    WireMainForm(*form);
    Show();
    TDialogScript script;
    int shown = 0;
    script.OnForm("RoomForm", [&](QDialog& d) {
        ++shown;
        EXPECT_EQ(d.windowTitle(), "SINAV SALONLARI");
        return mrCancel;
    });
    ASSERT_TRUE(RoomList.Empty());
    QTest::mouseClick(form->ClLePanel, Qt::LeftButton);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(script.Texts(DialogKind::Form), QStringList{"RoomForm"});
}
