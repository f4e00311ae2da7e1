#pragma once
// The exam dialogs over a loaded data set in a temporary folder (so that
// closing really saves) holding the small school; every dialog they open is
// answered by the script.

// Before any Qt header: these use names that Qt defines as keywords.
#include "SeatingInvariant.h"
#include "SmallSchool.h"

#include <QApplication>
#include <QDialog>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

#include "DataSetFixture.h"
#include "DialogScript.h"
#include "IOFiles.h"
#include "SeatObj.h"
#include "ViewObj.h"

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

class ExamDialogTest : public DataSetFixture {
protected:
    void SetUp() override
    {
        DataSetFixture::SetUp();
        IO.LoadAll(); // empty data set with default options; SaveAll works from here
        BuildSmallSchool();
        SeatObj = TSeatObj{};
        script_ = std::make_unique<TDialogScript>();
    }

    void TearDown() override
    {
        script_.reset();
        DataSetFixture::TearDown();
    }

    TDialogScript& Script() { return *script_; }

    static ExamType& Exam(int no)
    {
        ExamType* e = ExamList.ByNo(no);
        if (e == nullptr) throw std::runtime_error("exam missing");
        return *e;
    }

    // Shows a dialog without a modal loop: its activation runs.
    static void Show(QDialog& d)
    {
        d.show();
        QApplication::processEvents();
    }

    // Selects a grid row the way a click does (its click handler runs).
    static void ClickRow(QTableView* grid, int row)
    {
        grid->setCurrentIndex(grid->model()->index(row - 1, 0));
        QApplication::processEvents();
    }

    // Grid row that shows the record, 0 when none.
    static int RowOf(const TViewObj& view, int no)
    {
        for (int row = 1; row <= view.HasRows; ++row)
            if (view.Items[row] == no) return row;
        return 0;
    }

    static std::vector<int> Items(const TViewObj& view)
    {
        std::vector<int> out;
        for (int row = 1; row <= view.HasRows; ++row) out.push_back(view.Items[row]);
        return out;
    }

    // Answers the named form by showing it, letting act drive it, and closing it
    // with Cancel should act leave it open; the answer is the form's result.
    template <class Form>
    void AnswerForm(const QString& name, std::function<void(Form&)> act)
    {
        script_->OnForm(name, [act](QDialog& d) {
            Show(d);
            act(static_cast<Form&>(d));
            if (d.isVisible()) d.done(2);
            QApplication::processEvents();
            return d.result();
        });
    }

    // The exam's entries as (student, lesson) pairs in entry order.
    static std::vector<std::pair<int, int>> Entries(int examNo)
    {
        std::vector<std::pair<int, int>> out;
        const ExamType& e = Exam(examNo);
        for (int i = 1; i <= e.EntryCount(); ++i) out.emplace_back(e.SN(i), e.LN(i));
        return out;
    }

    static int PlacedCount(int examNo)
    {
        const ExamType& e = Exam(examNo);
        int n = 0;
        for (int i = 1; i <= e.EntryCount(); ++i) n += e.PT(i) ? 1 : 0;
        return n;
    }

    std::unique_ptr<TDialogScript> script_;
};
