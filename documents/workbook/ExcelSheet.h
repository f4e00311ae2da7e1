#pragma once
// One sheet of a workbook as the program addresses it: its name, cells,
// ranges by address, rows, columns, page breaks and page setup. A handle,
// fetched anew for every call.

#include <string>

#include "ExcelRange.h"
#include "ExcelWorkbook.h"

class TExcelSheet {
public:
    TExcelSheet(TExcelWorkbook& book, int index);

    class THPageBreaks {
    public:
        explicit THPageBreaks(TExcelWorkbook::Sheet& sheet) : sheet_(sheet) {}
        // A manual page break above the first row of the range.
        void Add(const TExcelRange& range);

    private:
        TExcelWorkbook::Sheet& sheet_;
    };
    class TPageSetup {
    public:
        explicit TPageSetup(TExcelWorkbook::Sheet& sheet) : sheet_(sheet) {}
        // Margins in points.
        void SetLeftMargin(double points);
        void SetRightMargin(double points);
        void SetBottomMargin(double points);
        // xlPortrait or xlLandscape.
        void SetOrientation(int orientation);
        // Excel's paper number (xlPaperA4 = 9).
        void SetPaperSize(int paper);
        // Fits the printout to this many pages across and down; 0 = as many as it takes.
        void SetFitToPages(int wide, int tall);

    private:
        TExcelWorkbook::Sheet& sheet_;
    };

    // The tab's caption: 1 to 31 characters, none of : \ / ? * [ ], unique in the workbook.
    void SetName(const std::string& name);
    std::string Name() const { return sheet_->Name; }
    int Index() const { return index_; }

    TExcelRange Cells(int row, int column);
    // "A1" or "A1:C3" (the corners in either order).
    TExcelRange Range(const std::string& address);
    TExcelRange Rows(int row);
    TExcelRange Columns(int column);
    THPageBreaks HPageBreaks() { return THPageBreaks(*sheet_); }
    TPageSetup PageSetup() { return TPageSetup(*sheet_); }

    // Row and column (1-based) of a cell address such as "AB12"; throws EExcelError.
    static void ParseCellAddress(const std::string& text, int& row, int& column);

private:
    TExcelWorkbook* book_;
    TExcelWorkbook::Sheet* sheet_;
    int index_;
};
