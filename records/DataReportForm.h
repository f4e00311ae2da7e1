#pragma once
// "VERİ AL": reads the workbook of every class that has one, merges the rows
// into the students and lists the students added, those that no workbook holds
// any more (which may be deleted here) and those whose class changed.
//
// A row's number and name are taken as the record will hold them (code page,
// field length) before they are looked up, so a second run finds what the
// first one stored. A row's sex is the first letter of its cell, upper-cased.

#include <string>
#include <utility>
#include <vector>

#include "BaseForm.h"
#include "ViewObj.h"

class QLabel;
class QPushButton;
class QTableView;

class TDataReportForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TDataReportForm(QWidget* parent = nullptr);

    struct Row {
        std::string Id;   // school number
        std::string Name; // first name, a blank, surname
        std::string Sex;
        int Clss = 0;
    };

    std::vector<int> ImportClasses;         // classes whose workbook is read, in list order
    std::vector<Row> Rows;                  // the rows read by this import
    std::vector<int> NewStudents;           // added
    std::vector<int> MissingStudents;       // held by no workbook
    std::vector<std::pair<int, int>> Moved; // student, former class
    int s2_no = 0;                          // the selected missing student

    QLabel* Label4 = nullptr; // rows of each list
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr; // "Lütfen Bekleyin..."

    // The highest row that a workbook is read to.
    static constexpr int LastRow = 600;

    void CollectWorkbookClasses();
    void ReadAllWorkbooks();
    // Appends the rows of the class's workbook to Rows.
    void ReadClassWorkbook(int clssNo);
    void MergeImport();
    void FillMissingList();
    void S2GridClick();
    void DelBtnClick();
    bool Running() const { return running_; }

    // Ignored while the workbooks are read and merged.
    void done(int result) override;

protected:
    void FormActivate() override;

private:
    void ShowLists();
    void DrawMovedCell(TViewObj& view, QPainter& canvas, int row, int col);

    TViewObj s1_obj, s2_obj, s3_obj;
    QTableView* S1Grid = nullptr;
    QTableView* S2Grid = nullptr;
    QTableView* S3Grid = nullptr;
    QPushButton* DelBtn = nullptr;
    QPushButton* CloseBtn = nullptr;
    bool running_ = false;
};
