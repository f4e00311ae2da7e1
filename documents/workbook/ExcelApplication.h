#pragma once
// The application object of the workbook model: its open workbooks, the
// active workbook and sheet, and the switches the program sets. Nothing is
// shown on screen and nothing is asked; Quit closes every workbook unsaved.
//
//     TExcelApplication app;
//     app.SetVisible(false);
//     app.Workbooks().Add();
//     app.WorkSheets().Add();
//     app.WorkSheets(1).Cells(1, 1).SetValue("Sıra");
//     app.ActiveWorkBook().SaveAs("/path/book.xlsx");
//     app.SetDisplayAlerts(false);
//     app.Quit();

#include <memory>
#include <string>
#include <vector>

#include "ExcelSheet.h"
#include "ExcelWorkbook.h"
#include "WorkbookReader.h"

class TExcelApplication {
public:
    class TWorkbooks {
    public:
        explicit TWorkbooks(TExcelApplication& app) : app_(app) {}
        // A new empty workbook, made active.
        TExcelWorkbook& Add();
        // Reads an .xlsx or .xls file (chosen by its first bytes), made active;
        // only the cells of the scope are kept.
        TExcelWorkbook& Open(const std::string& path, const TWorkbookScope& scope = {});
        int Count() const { return static_cast<int>(app_.books_.size()); }

    private:
        TExcelApplication& app_;
    };
    class TWorkSheets {
    public:
        explicit TWorkSheets(TExcelApplication& app) : app_(app) {}
        // One more sheet at the end of the active workbook.
        TExcelSheet Add();
        int Count() const;

    private:
        TExcelApplication& app_;
    };

    bool Visible() const { return visible_; }
    void SetVisible(bool on) { visible_ = on; }
    bool DisplayAlerts() const { return displayAlerts_; }
    void SetDisplayAlerts(bool on) { displayAlerts_ = on; }
    // What waits for LibreOffice when a workbook is saved as ".xls", for every
    // workbook open now or later; nullptr: the wait is on this thread.
    void SetChildRunner(TChildRunner* runner);

    TWorkbooks Workbooks() { return TWorkbooks(*this); }
    // The n-th open workbook (1-based).
    TExcelWorkbook& Workbooks(int n);
    TWorkSheets WorkSheets() { return TWorkSheets(*this); }
    // Sheet n of the active workbook; it becomes the active sheet.
    TExcelSheet WorkSheets(int n);
    // The sheet addressed last (sheet 1 before any).
    TExcelSheet ActiveSheet();
    TExcelWorkbook& ActiveWorkBook();
    // Closes every workbook without saving.
    void Quit();

private:
    std::vector<std::unique_ptr<TExcelWorkbook>> books_;
    int activeBook_ = 0;  // 1-based, 0 = none
    int activeSheet_ = 1; // of the active workbook
    TChildRunner* runner_ = nullptr;
    bool visible_ = true;
    bool displayAlerts_ = true;
};
