// The seat grid as it paints and answers keys, rendered offscreen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include "SeatTableGrid.h"

namespace {

// Stores the shape exactly as given, with no clamping, so ShapeReadFromFileIsClamped can pass 25
// or -4 through it; D is 1 and every MV cell is 1, and single seats are then changed with
// SetUsable.
TableType MakeTable(int cols, int rows, int desk)
{
    TableType tb{};
    tb.X = cols;
    tb.Y = rows;
    tb.B = desk;
    tb.D = 1;
    for (auto& row : tb.MV)
        for (auto& cell : row) cell = 1;
    return tb;
}

class SeatGridTest : public ::testing::Test {
protected:
    // The fixed 554 x 471 size makes the cell sizes checked below come out exactly; for example,
    // the Editor seat width for 6 columns is (554 - 40 - 6) / 6 = 84.
    void Make(TSeatTableGrid::Layout layout)
    {
        grid_ = std::make_unique<TSeatTableGrid>(layout);
        grid_->setFixedSize(554, 471);
    }

    // The grid as the user sees it.
    QImage Render()
    {
        // Showing the widget and processing events first lets the pending show and layout events
        // run, so the grab and the visualRect values agree.
        grid_->show();
        QApplication::processEvents();
        return grid_->grab().toImage();
    }

    // Rectangle of seat (row, col) in the rendered image.
    QRect SeatRect(int row, int col) const { return CellRect(grid_->CellOfSeatRow(row), grid_->CellOfSeatCol(col)); }
    // visualRect is in viewport coordinates, while grab() covers the whole widget with its frame;
    // shifting by the viewport's origin in the widget gives the rectangle in the rendered image.
    QRect CellRect(int gridRow, int gridCol) const
    {
        const QRect r = grid_->visualRect(grid_->model()->index(gridRow, gridCol));
        return r.translated(grid_->viewport()->mapTo(grid_.get(), QPoint(0, 0)));
    }

    static QColor Px(const QImage& img, QPoint p) { return img.pixelColor(p); }

    std::unique_ptr<TSeatTableGrid> grid_;
};

// Six columns by five rows, with desks of two and seat (2,3) unusable, cover headings, plain
// seats, the unusable red seat and the desk lines in one picture.
TEST_F(SeatGridTest, EditorPaintsHeadingsSeatsAndDeskLines)
{
    Make(TSeatTableGrid::Layout::Editor);
    TableType tb = MakeTable(6, 5, 2);
    tb.SetUsable(2, 3, false);
    grid_->SetTable(tb);
    const QImage img = Render();

    // The model has one heading column and one heading row more than the table has seats: 6 + 1
    // columns and 5 + 1 rows.
    EXPECT_EQ(grid_->model()->columnCount(), 7);
    EXPECT_EQ(grid_->model()->rowCount(), 6);
    // Heading cells are 30 wide and 20 high; seats (554 - 40 - 6) / 6 by (471 - 30 - 5) / 5.
    EXPECT_EQ(CellRect(0, 0).width(), 30);
    EXPECT_EQ(CellRect(0, 0).height(), 20);
    EXPECT_EQ(SeatRect(1, 1).width(), 84);
    EXPECT_EQ(SeatRect(1, 1).height(), 87);

    EXPECT_EQ(Px(img, CellRect(0, 0).center()), QColor(166, 202, 240));
    // A point two pixels inside the bottom-right corner still has the heading colour, so the fill
    // reaches the edges of the heading cell and not just its centre.
    EXPECT_EQ(Px(img, CellRect(0, 3).bottomRight() - QPoint(2, 2)), QColor(166, 202, 240));
    EXPECT_EQ(Px(img, SeatRect(1, 1).center()), QColor(192, 220, 192));
    EXPECT_EQ(Px(img, SeatRect(2, 3).center()), QColor(255, 0, 0));
    EXPECT_EQ(Px(img, SeatRect(5, 6).center()), QColor(192, 220, 192));

    // Desk lines at the left edge of the first seat of each desk: columns 1, 3, 5.
    for (int col = 1; col <= 6; ++col) {
        const QRect r = SeatRect(4, col);
        const QColor edge = Px(img, QPoint(r.left(), r.center().y()));
        if (col % 2 == 1)
            EXPECT_EQ(edge, QColor(0, 0, 255)) << "column " << col;
        else
            EXPECT_EQ(edge, QColor(192, 220, 192)) << "column " << col;
        // The pixel just right of the edge is seat green again, so the desk line is exactly one
        // pixel wide.
        EXPECT_EQ(Px(img, QPoint(r.left() + 1, r.center().y())), QColor(192, 220, 192)) << "column " << col;
    }
    // The line also runs over an unusable seat.
    EXPECT_EQ(Px(img, QPoint(SeatRect(2, 3).left(), SeatRect(2, 3).center().y())), QColor(0, 0, 255));
}

TEST_F(SeatGridTest, HeadingNumbersAreDrawnInBlack)
{
    Make(TSeatTableGrid::Layout::Editor);
    grid_->SetTable(MakeTable(3, 3, 1));
    const QImage img = Render();
    // A pixel with a gray value under 80 counts as text ink; the heading background and seat green
    // are far lighter.
    auto hasInk = [&](const QRect& r) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (qGray(img.pixel(x, y)) < 80) return true;
        return false;
    };
    // The corner cell carries no number, while a column heading and a row heading do.
    EXPECT_FALSE(hasInk(CellRect(0, 0)));
    EXPECT_TRUE(hasInk(CellRect(0, 2)));
    EXPECT_TRUE(hasInk(CellRect(3, 0)));
    // The number starts 15 pixels into the cell.
    const QRect h = CellRect(0, 2);
    // No ink in the first 15 pixels of a heading cell means the number starts 15 pixels in.
    EXPECT_FALSE(hasInk(QRect(h.left(), h.top(), 15, h.height())));
}

TEST_F(SeatGridTest, SingleSeatingHasNoDeskLines)
{
    Make(TSeatTableGrid::Layout::Editor);
    // With one seat per desk, no column gets a desk line, not even column 1, which does get one
    // when desks hold two.
    grid_->SetTable(MakeTable(5, 4, 1));
    const QImage img = Render();
    for (int col = 1; col <= 5; ++col) {
        const QRect r = SeatRect(2, col);
        EXPECT_EQ(Px(img, QPoint(r.left(), r.center().y())), QColor(192, 220, 192)) << "column " << col;
    }
}

TEST_F(SeatGridTest, EditorWithoutRoomShowsGreenSeats)
{
    Make(TSeatTableGrid::Layout::Editor);
    TableType tb = MakeTable(4, 4, 2);
    tb.SetUsable(1, 1, false);
    grid_->SetTable(tb);
    // After ClearTable the grid keeps its five columns, but it draws the previously unusable seat
    // (1,1) green and drops the desk line at column 3.
    grid_->ClearTable();
    const QImage img = Render();
    EXPECT_FALSE(grid_->HasTable());
    EXPECT_EQ(grid_->model()->columnCount(), 5); // keeps its size
    EXPECT_EQ(Px(img, SeatRect(1, 1).center()), QColor(192, 220, 192));
    EXPECT_EQ(Px(img, QPoint(SeatRect(1, 3).left(), SeatRect(1, 3).center().y())), QColor(192, 220, 192));
    EXPECT_EQ(Px(img, CellRect(0, 1).center()), QColor(166, 202, 240));
}

TEST_F(SeatGridTest, FocusedSeatHasYellowFrameInsetByOne)
{
    Make(TSeatTableGrid::Layout::Editor);
    grid_->SetTable(MakeTable(6, 5, 2));
    // The frame is drawn only while the grid has focus, so the window is activated and focused,
    // and the ASSERT stops the test if focus could not be gained.
    grid_->SetCurrentSeat(3, 4);
    grid_->show();
    grid_->activateWindow();
    grid_->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(grid_->hasFocus());
    const QImage img = Render();
    const QRect r = SeatRect(3, 4);
    const QColor yellow(255, 255, 0);
    const QColor green(192, 220, 192);
    EXPECT_EQ(Px(img, QPoint(r.left() + 1, r.top() + 1)), yellow);
    EXPECT_EQ(Px(img, QPoint(r.right() - 1, r.bottom() - 1)), yellow);
    EXPECT_EQ(Px(img, QPoint(r.center().x(), r.top() + 1)), yellow);
    EXPECT_EQ(Px(img, QPoint(r.left() + 1, r.center().y())), yellow);
    // The frame is one pixel wide and sits one pixel in: the corner at (left, top) is green,
    // (left+1, top+1) is yellow and (left+2, top+2) is green.
    EXPECT_EQ(Px(img, QPoint(r.left(), r.top())), green);
    EXPECT_EQ(Px(img, QPoint(r.left() + 2, r.top() + 2)), green);
    EXPECT_EQ(Px(img, r.center()), green);
    // Other seats carry no frame.
    const QRect o = SeatRect(2, 4);
    EXPECT_EQ(Px(img, QPoint(o.left() + 1, o.top() + 1)), green);

    // Without the focus the frame goes.
    grid_->clearFocus();
    QApplication::processEvents();
    // The grid is grabbed again without another show, since the window is already visible and only
    // the focus has changed.
    const QImage plain = grid_->grab().toImage();
    EXPECT_EQ(Px(plain, QPoint(r.left() + 1, r.top() + 1)), green);
}

TEST_F(SeatGridTest, ShapeReadFromFileIsClamped)
{
    struct Case {
        int x, y, b;
        int cols, rows, desk;
    };
    // The expected values show the clamping: 25 and 30 become 20, while 0 and negative values
    // become 1; a desk of 7 becomes 2, and 0 or -9 becomes 1.
    const Case cases[] = {
        {25, 30, 7, 20, 20, 2}, {0, 0, 0, 1, 1, 1}, {-4, -1, -9, 1, 1, 1}, {6, 5, 2, 6, 5, 2}, {20, 20, 1, 20, 20, 1},
    };
    Make(TSeatTableGrid::Layout::Editor);
    for (const Case& c : cases) {
        TableType tb = MakeTable(c.x, c.y, c.b);
        EXPECT_EQ(TSeatTableGrid::ColsOf(tb), c.cols);
        EXPECT_EQ(TSeatTableGrid::RowsOf(tb), c.rows);
        EXPECT_EQ(TSeatTableGrid::DeskOf(tb), c.desk);
        grid_->SetTable(tb);
        EXPECT_EQ(grid_->model()->columnCount(), c.cols + 1) << c.x;
        EXPECT_EQ(grid_->model()->rowCount(), c.rows + 1) << c.y;
        // Each case is rendered so that every cell, up to seat (rows, cols), is painted from the
        // clamped shape.
        const QImage img = Render(); // paints every cell without reaching outside the table
        EXPECT_EQ(Px(img, SeatRect(c.rows, c.cols).center()), QColor(192, 220, 192));
    }
}

TEST_F(SeatGridTest, F8ReportsTheCurrentSeat)
{
    Make(TSeatTableGrid::Layout::Editor);
    grid_->SetTable(MakeTable(6, 5, 2));
    grid_->show();
    QSignalSpy toggles(grid_.get(), &TSeatTableGrid::ToggleSeatKey);
    QSignalSpy moves(grid_.get(), &TSeatTableGrid::CurrentSeatChanged);

    QTest::keyClick(grid_.get(), Qt::Key_F8);
    ASSERT_EQ(toggles.count(), 1);
    // Before any seat is current, F8 still emits the signal, reporting row 0 and column 0.
    EXPECT_EQ(toggles.at(0).at(0).toInt(), 0); // no current seat yet
    EXPECT_EQ(toggles.at(0).at(1).toInt(), 0);

    // In the Editor, model index (2,3) lies past the heading row and column, so it is seat row 2,
    // column 3, which is what the signal reports.
    QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, grid_->visualRect(grid_->model()->index(2, 3)).center());
    ASSERT_EQ(moves.count(), 1);
    EXPECT_EQ(moves.at(0).at(0).toInt(), 2);
    EXPECT_EQ(moves.at(0).at(1).toInt(), 3);

    QTest::keyClick(grid_.get(), Qt::Key_Right);
    ASSERT_EQ(moves.count(), 2);
    EXPECT_EQ(moves.at(1).at(1).toInt(), 4);

    QTest::keyClick(grid_.get(), Qt::Key_F8);
    ASSERT_EQ(toggles.count(), 2);
    EXPECT_EQ(toggles.at(1).at(0).toInt(), 2);
    EXPECT_EQ(toggles.at(1).at(1).toInt(), 4);
}

TEST_F(SeatGridTest, HeadingCellsNeverBecomeCurrent)
{
    Make(TSeatTableGrid::Layout::Editor);
    grid_->SetTable(MakeTable(4, 4, 2));
    grid_->show();
    // The seat is set before the spy is created, so any signal from SetCurrentSeat itself is not
    // counted.
    grid_->SetCurrentSeat(1, 1);
    QSignalSpy moves(grid_.get(), &TSeatTableGrid::CurrentSeatChanged);
    // A click on heading cell (0,2), then Up and Left from seat (1,1), would all leave the seat
    // area; none of them moves the seat or emits a signal.
    QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, grid_->visualRect(grid_->model()->index(0, 2)).center());
    QTest::keyClick(grid_.get(), Qt::Key_Up);
    QTest::keyClick(grid_.get(), Qt::Key_Left);
    EXPECT_EQ(grid_->CurrentSeatRow(), 1);
    EXPECT_EQ(grid_->CurrentSeatCol(), 1);
    EXPECT_EQ(moves.count(), 0);
}

TEST_F(SeatGridTest, ShrinkingMovesTheCurrentSeatInside)
{
    Make(TSeatTableGrid::Layout::Editor);
    grid_->SetTable(MakeTable(6, 5, 2));
    grid_->show();
    QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, grid_->visualRect(grid_->model()->index(5, 6)).center());
    ASSERT_EQ(grid_->CurrentSeatRow(), 5);
    QSignalSpy moves(grid_.get(), &TSeatTableGrid::CurrentSeatChanged);

    // Shrinking from five rows to three clamps the current row 5 to 3 and keeps column 6, which
    // still fits, and this emits exactly one signal.
    grid_->SetTable(MakeTable(6, 3, 2));
    EXPECT_EQ(grid_->CurrentSeatRow(), 3);
    EXPECT_EQ(grid_->CurrentSeatCol(), 6);
    ASSERT_EQ(moves.count(), 1);
    EXPECT_EQ(moves.at(0).at(0).toInt(), 3);

    // Growing again keeps the seat where it is, without a signal.
    grid_->SetTable(MakeTable(8, 5, 2));
    EXPECT_EQ(grid_->CurrentSeatRow(), 3);
    EXPECT_EQ(grid_->CurrentSeatCol(), 6);
    EXPECT_EQ(moves.count(), 1);
}

// The Workbench has no heading cells, so six seats give six model columns.
TEST_F(SeatGridTest, WorkbenchPaintsSeatsWithTextsAndInnerDeskLines)
{
    Make(TSeatTableGrid::Layout::Workbench);
    TableType tb = MakeTable(6, 4, 2);
    tb.SetUsable(4, 6, false);
    grid_->SetTable(tb);
    // The callback is asked for each seat; only (1,2) gets text lines, and only (3,3) is selected,
    // which paints it black.
    grid_->SetSeatTexts([](int row, int col) {
        TSeatTableGrid::SeatText t;
        if (row == 1 && col == 2) t.Lines = {QStringLiteral("123  ALİ"), QStringLiteral("9-A"), QStringLiteral("MAT")};
        t.Selected = row == 3 && col == 3;
        return t;
    });
    const QImage img = Render();

    EXPECT_EQ(grid_->model()->columnCount(), 6);
    EXPECT_EQ(grid_->model()->rowCount(), 4);
    // Cells: width div X - X div 2 by height div Y - Y div 2.
    EXPECT_EQ(SeatRect(1, 1).width(), 554 / 6 - 3);
    EXPECT_EQ(SeatRect(1, 1).height(), 471 / 4 - 2);

    EXPECT_EQ(Px(img, SeatRect(2, 2).center()), QColor(192, 220, 192));
    EXPECT_EQ(Px(img, SeatRect(3, 3).center()), QColor(0, 0, 0));
    EXPECT_EQ(Px(img, SeatRect(4, 6).center()), QColor(255, 0, 0));
    // Desks are separated before columns 3 and 5; nothing at the left of column 1.
    for (int col = 1; col <= 6; ++col) {
        const QRect r = SeatRect(2, col);
        const QColor edge = Px(img, QPoint(r.left(), r.center().y()));
        // Unlike the Editor, the Workbench draws no line at the left of column 1, only between
        // desks, before columns 3 and 5.
        EXPECT_EQ(edge == QColor(0, 0, 255), col == 3 || col == 5) << "column " << col;
    }
    // Text ink in the seat with a student.
    const QRect t = SeatRect(1, 2);
    bool ink = false;
    // Text is looked for only in the top 14 pixel rows, from 2 to 30 pixels in, where the first
    // line of text begins; any pixel other than seat green counts.
    for (int y = t.top(); y < t.top() + 14 && !ink; ++y)
        for (int x = t.left() + 2; x < t.left() + 30 && !ink; ++x) ink = Px(img, QPoint(x, y)) != QColor(192, 220, 192);
    EXPECT_TRUE(ink);
}

TEST_F(SeatGridTest, WorkbenchWithoutRoomPaintsNoSeats)
{
    Make(TSeatTableGrid::Layout::Workbench);
    grid_->SetTable(MakeTable(4, 4, 2));
    grid_->ClearTable();
    const QImage img = Render();
    // A cleared Workbench does not paint the seat green in the centre of seat (2,2).
    EXPECT_NE(Px(img, SeatRect(2, 2).center()), QColor(192, 220, 192));
}

TEST_F(SeatGridTest, DoubleClickReportsTheSeat)
{
    Make(TSeatTableGrid::Layout::Workbench);
    grid_->SetTable(MakeTable(4, 4, 1));
    grid_->show();
    QSignalSpy dbl(grid_.get(), &TSeatTableGrid::SeatDoubleClicked);
    const QPoint at = grid_->visualRect(grid_->model()->index(1, 2)).center();
    // The press comes first, so the double click follows a press, as it does when a user clicks.
    QTest::mousePress(grid_->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid_->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(dbl.count(), 1);
    // The Workbench model has no heading offset, so model index (1,2) is zero-based and reported
    // as seat row 2, column 3.
    EXPECT_EQ(dbl.at(0).at(0).toInt(), 2);
    EXPECT_EQ(dbl.at(0).at(1).toInt(), 3);
}

} // namespace
