#pragma once
// "TARNIVEX", the seating workbench: pick an exam, see its rooms, its entries
// and the seat grid of one room; run the automatic seating, correct seats by
// hand, delete entries, and open the dialogs around seating. Closing it saves
// all data.
//
// While a run goes on only "Durdur" and the close request react: a close
// (title bar, Esc) stops the run and closes once the run has ended and the
// window is unlocked, so a half-repaired seat map is never saved.

#include <QString>

#include <array>
#include <functional>
#include <memory>

#include "BaseForm.h"
#include "DataTypes.h"
#include "QuietRows.h"
#include "SeatRunner.h"
#include "ViewObj.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class TComissionForm;
class TCopyExamForm;
class TReTeForm;
class TNoPutForm;
class TProgOptionForm;
class TSeatTableGrid;
class TWorkbenchRunHost;

class TTableForm : public TBaseForm {
    Q_OBJECT

public:
    explicit TTableForm(QWidget* parent = nullptr);
    ~TTableForm() override;

    // Selection.
    int ExamNo = 0;     // exam of the selected exam row
    int RoomNo = 0;     // room No of the selected room row, 0 without rooms
    int Ro = 0;         // selected room slot, 0 without rooms
    int StudentNo = 0;  // student of the selected entry row, 0 without entries
    int So = 0;         // selected entry, 0 without entries
    int tX = 0, tY = 0; // selected seat (column, row)
    TableType tTB{};    // copy of the selected slot's table, taken at every seat click

    TViewObj ex_obj, re_obj, st_obj;

    QTableView* ExamGrid;
    QTableView* RoomGrid;
    QTableView* StudentGrid;
    TSeatTableGrid* Grid1;
    QLineEdit* SearchEd;
    QLabel* StaticText30; // Toplam
    QLabel* StaticText1;  // Yerleşen
    QLabel* StaticText2;  // Kalan
    QLabel* StaticText3;  // depth level of the running passes
    // Hook-up points of the dialogs these buttons open.
    QPushButton* PrintBtn;
    QPushButton* ComBtn;
    QPushButton* SpeedButton1; // Gözcü Ata

    TSeatRunner& Runner() { return *runner_; }
    TWorkbenchRunHost& RunHost() { return *host_; }
    // An automatic run is going on (from its button to its closing steps).
    bool Running() const { return running_; }
    // A close was asked for during a run; it happens when the run has ended.
    bool ClosePending() const { return closePending_; }

    // Selection chain.
    void ExamGridClick();
    void RoomGridClick();
    void StudentGridClick();
    void Grid1Click();
    // Manual seat edits and keys.
    void Grid1DblClick(int row, int col);
    void Grid1KeyF8(int row, int col);
    void StudentGridKeyPress(const QString& typed);
    void SearchEdChange();
    void SearchEdExit();
    // Runs.
    void OtoBtnClick();
    void SpeedButton4Click();
    void StudentGridDblClick();
    void StopBtnClick();
    // Buttons, menus and the exam grid's double-click.
    void OptionBtnClick();
    void SpeedButton3Click();
    void SpeedButton2Click();
    void ComBtnClick();       // Komisyon
    void SpeedButton1Click(); // Gözcü Ata
    // What the invigilator dialog's "Yazdır" opens (the workbook lives in a higher layer).
    void SetInvigilatorWorkbook(std::function<void(int examNo)> open);
    void ClearBtnClick();
    void CloseBtnClick();
    void RENCSL1Click();
    void AYNIDZEYDEKRENCLERSL1Click();
    void EKSKRENCLEREKLE1Click();
    void KOPYALA1Click();
    void ExamGridDblClick();

    // The texts of a seat as the seat grid writes them, for the selected slot.
    std::array<QString, 3> SeatLines(int row, int col) const;
    // How often a run brought the views up to date (each time once at most
    // per round of messages, and once at its end); for tests.
    int RunViewUpdates() const { return runViewUpdates_; }
    // The count boxes: Toplam, Yerleşen, Kalan.
    void UpdateCounts();

    // The question asked before the invigilators of an exam are cleared.
    static QString ClearInvigilatorsQuestion();

    void done(int result) override;

protected:
    void FormActivate() override;
    int FormClose(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building the widgets, one group each.
    void BuildLists();
    void BuildSeatGrid();
    void BuildCounts();
    void BuildButtons();
    void BuildMenus();
    void ConnectRunHost();

    ExamType* Exam() const;
    // Filling the four grids: exams, rooms, entries and the seat grid of the selected room.
    void FillExamList();
    void FillRoomList();
    void FillStudentList();
    // After a refill: the same row when it is still there, else the nearest.
    void RefreshKeepRow(TViewObj& view, int oldRows);
    void ShowSeatTable();
    // Driving a run: the window locked while the engine owns the seat map, its progress shown.
    void SetRunLocked(bool locked);
    void LockWorkbench();
    void UnlockWorkbench();
    void OnEntryTried(int entry);
    void OnEntryPlaced(int entry);
    void OnMessageRound();
    // Brings the views up to date with what the run marked: the entry tried
    // last selected, the entry list, the counts and the seat grid.
    void FollowRun();
    // The student click; with showSeatedRoom false, a seated entry's room is not shown.
    void StudentRowChosen(bool showSeatedRoom);
    // The texts of a seat of the given table.
    std::array<QString, 3> SeatLinesOf(const TableType& table, int row, int col) const;
    // Runs a seating run with the window's closing steps, then a close asked for meanwhile.
    template <class Run, class After>
    void DriveRun(Run run, After after);

    // Found by their object names in tests, like every other dialog's buttons.
    QPushButton* SpeedButton2; // Eksik Öğrencileri Ekle
    QPushButton* SpeedButton4; // Kalanları Programı Bozmadan Yerleştir
    QPushButton* OptionBtn;
    QPushButton* OtoBtn;
    QPushButton* SpeedButton3; // Yerleşmeyen Öğrenciler
    QPushButton* StopBtn;
    QPushButton* ClearBtn;
    QPushButton* CloseBtn;
    QMenu* StudentMenu;
    QAction* SinavKagidiItem;     // SINAV KAĞIDI YAZDIR
    QAction* EksikOgrencilerItem; // EKSİK ÖĞRENCİLERİ EKLE
    QAction* OgrenciSilItem;      // ÖĞRENCİ SİL
    QAction* AyniDuzeyItem;       // AYNI DÜZEYDEKİ ÖĞRENCİLERİ SİL
    QMenu* ExamMenu;
    QAction* KopyalaItem; // KOPYALA

    // The dialogs the workbench opens, its children.
    TProgOptionForm* ProgOptionForm;
    TNoPutForm* NoPutForm;
    TCopyExamForm* CopyExamForm;
    TReTeForm* ReTeForm;
    TComissionForm* ComissionForm;

    TWorkbenchRunHost* host_; // child of the form
    std::unique_ptr<TSeatRunner> runner_;
    bool running_ = false;
    // What the run changed since the views were last brought up to date.
    struct TRunViews {
        int tried = 0;       // the entry tried last, 0 for none
        bool placed = false; // an entry was seated
        bool owed = false;   // a round found the map half way through a repair
    } runViews_;
    int runViewUpdates_ = 0;
    bool closePending_ = false;
    TQuietRows rows_;
};

// Created with the other forms at start; the "Tarnivex" tile shows it.
extern TTableForm* TableForm;
