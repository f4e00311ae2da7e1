#pragma once
// The rows of record grids set by the program, kept apart from the user's row
// changes: only the user's run the form's click handlers.

#include <QItemSelectionModel>
#include <QObject>
#include <QTableView>

#include "SlotGuard.h"

class TViewObj;

class TQuietRows {
public:
    // Runs the form's handler whenever the user moves the grid's current row.
    template <class Form>
    void OnRowChange(Form* form, QTableView* grid, void (Form::*click)())
    {
        QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, form, [this, form, click] {
            if (!quiet_) Guarded(form, [&] { (form->*click)(); });
        });
    }

    // Runs work that moves a grid's row (clearing, refilling) without running click handlers.
    template <class Work>
    void Quietly(Work&& work)
    {
        const bool was = quiet_;
        quiet_ = true;
        work();
        quiet_ = was;
    }

    // A grid's row is being set by the program: its click handlers do not run.
    bool Quiet() const { return quiet_; }

    // Selects a row without running its click handler.
    void SelectRow(TViewObj& view, int row);
    // Refills the grid's rows, keeping the selected row where it still exists.
    void RefreshKeepRow(TViewObj& view);

private:
    bool quiet_ = false; // a grid's row is being set by the program
};
