#pragma once
// "PROGRAMLAR": the data sets (called programs here) of "prog.plr2": add one,
// rename one, delete one, open one as the current data set.
//
//   F4 saves the name panel, F5 opens the selected data set, F7 deletes it,
//   Enter in the grid renames it. Each showing reads all data from disk again.
//   Closing by any means writes "prog.plr2", so additions, new names and
//   deletions are kept; only "Programı Aç" answers 1 (the main window reloads).
//
// Data set 1 and the current one cannot be deleted. A deleted data set keeps
// its files: its folder is renamed aside when the list is written, and so is a
// leftover folder of a number given to a new data set, so a new data set
// never opens another one's files.

#include <QString>

#include <functional>
#include <set>

#include "BaseForm.h"
#include "DataTypes.h"
#include "ProgObj.h"
#include "QuietRows.h"
#include "ViewObj.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableView;
class QWidget;

// Read, edit, insert.
enum class TDataEditingState { desRead = 0, desEdit = 1, desInsert = 2 };

class TProgForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TProgForm(QWidget* parent = nullptr);

    QPushButton* btnInsert;
    QPushButton* btnEdit;
    QPushButton* btnDel;
    QTableView* ProgGrid;
    QWidget* pnlInsert;
    QLabel* Label1;
    QLineEdit* edtName;
    QPushButton* btnSave;
    QPushButton* btnCancel;
    QPushButton* btnOpen;
    QPushButton* btnClose;
    QStatusBar* StatusBar1;

    // The No of the data set in the selected row; 0 for none.
    int ProgNo() const { return progNo_; }
    TDataEditingState State() const { return desState_; }
    TViewObj& View() { return pr_obj; }

    // The time stamp in the names of folders moved aside; the clock by default.
    std::function<QString()> Stamp;

    void btnInsertClick();
    void btnEditClick();
    void btnDelClick();
    void btnSaveClick();
    void btnCancelClick();
    void btnOpenClick();
    // Selects a grid row (1-based) as a click on it does.
    void SelectRow(int row);

protected:
    void FormActivate() override;
    bool FormKeyDown(QKeyEvent& event) override;
    int FormClose(int result) override;

private:
    void FillGrid();
    // The user moved to another row.
    void ProgGridClick();
    void ReadProgNo();
    void SetButtons();
    bool CanDelete(int no) const;
    void ShowPanel(TDataEditingState state);
    void HidePanel();
    // Renames aside the folders of deleted data sets and of numbers given to new ones.
    void MoveFoldersAside();
    void SaveList();

    TViewObj pr_obj;
    ProgType newRec_{};
    TDataEditingState desState_ = TDataEditingState::desRead;
    int FModalResult = 2;
    int progNo_ = 0;
    bool listLoaded_ = false; // "prog.plr2" was read, so it may be written back
    std::set<int> asideNos_;  // numbers whose folders must not be opened again
    TQuietRows rows_;
};

extern TProgForm* ProgForm;
