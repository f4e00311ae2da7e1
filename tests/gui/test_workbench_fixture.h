#pragma once
// The seating workbench over a loaded data set in a temporary folder, so that
// closing it really saves; every dialog it opens is answered by the script.

// The support headers use "slots" as a name: they come before any Qt header.
#include "DataSetFixture.h"
#include "SeatingInvariant.h"
#include "SmallSchool.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "DialogScript.h"
#include "Hexmoor.h"
#include "IOFiles.h"
#include "OptionRec.h"
#include "SeatObj.h"
#include "SeatTableGrid.h"
#include "TableForm.h"
#include "ViewObj.h"

class WorkbenchTest : public DataSetFixture {
protected:
    void SetUp() override
    {
        DataSetFixture::SetUp();
        IO.LoadAll(); // empty data set with default options; SaveAll works from here
        BuildSmallSchool();
        SeatObj = TSeatObj{};
        StopKey = 0;
        DepthLimit = 0;
        PlacementDepth = 0;
        RepairEnabled = false;
        script_ = std::make_unique<TDialogScript>();
        form_ = std::make_unique<TTableForm>();
    }

    void TearDown() override
    {
        form_.reset();
        script_.reset();
        DataSetFixture::TearDown();
    }

    // Shows the workbench: its activation selects the last exam.
    void Open()
    {
        form_->show();
        QApplication::processEvents();
    }

    // Selects a row of a grid the way a click does (its click handler runs).
    static void ClickRow(QTableView* grid, int row)
    {
        grid->setCurrentIndex(grid->model()->index(row - 1, 0));
        QApplication::processEvents();
    }

    void SelectExam(int examNo)
    {
        for (int row = 1; row <= form_->ex_obj.HasRows; ++row)
            if (form_->ex_obj.Items[row] == examNo) {
                ClickRow(form_->ExamGrid, row);
                ASSERT_EQ(form_->ExamNo, examNo);
                return;
            }
        FAIL() << "exam " << examNo << " not listed";
    }

    // A button or menu item of the workbench by its object name.
    QPushButton* Button(const char* name) const { return Child<QPushButton>(name); }
    QAction* Action(const char* name) const { return Child<QAction>(name); }
    template <class T>
    T* Child(const char* name) const
    {
        T* child = form_->findChild<T*>(QString::fromLatin1(name));
        if (child == nullptr) throw std::runtime_error(std::string("no child ") + name);
        return child;
    }

    static ExamType& Exam(int no)
    {
        ExamType* e = ExamList.ByNo(no);
        if (e == nullptr) throw std::runtime_error("exam missing");
        return *e;
    }

    // The seat grid as painted, and the rectangle of seat (row, col) in it.
    QImage RenderSeats()
    {
        QApplication::processEvents();
        return form_->Grid1->grab().toImage();
    }
    QRect SeatRect(int row, int col) const
    {
        TSeatTableGrid* g = form_->Grid1;
        const QRect r = g->visualRect(g->model()->index(g->CellOfSeatRow(row), g->CellOfSeatCol(col)));
        return r.translated(g->viewport()->mapTo(g, QPoint(0, 0)));
    }
    // Pixels of the seat that look like the given colour (text is antialiased).
    static int CountNear(const QImage& img, const QRect& r, const QColor& c, int tolerance = 60)
    {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor p = img.pixelColor(x, y);
                if (std::abs(p.red() - c.red()) <= tolerance && std::abs(p.green() - c.green()) <= tolerance &&
                    std::abs(p.blue() - c.blue()) <= tolerance)
                    ++n;
            }
        return n;
    }

    static QColor MoneyGreen() { return QColor(0xC0, 0xDC, 0xC0); }
    static QColor Red() { return QColor(0xFF, 0, 0); }
    static QColor Black() { return QColor(0, 0, 0); }
    static QColor Yellow() { return QColor(0xFF, 0xFF, 0); }
    static QColor Blue() { return QColor(0, 0, 0xFF); }

    std::unique_ptr<TDialogScript> script_;
    std::unique_ptr<TTableForm> form_;
};
