#pragma once
// One workbook held in memory: its sheets with their cells, merged areas, row
// heights, column widths, page breaks and margins. Rows, columns and sheets are
// numbered from 1. Nothing touches the disk until SaveAs, which writes the
// whole workbook at once (".xls" through LibreOffice, anything else as ".xlsx").

#include <deque>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

class TChildRunner;

// Alignment values of the workbook members.
constexpr int xlCenter = -4108;
constexpr int xlLeft = -4131;
constexpr int xlRight = -4152;
constexpr int xlTop = -4160;
constexpr int xlBottom = -4107;
constexpr int xlContinuous = 1;

constexpr int ExcelMaxRows = 1048576;
constexpr int ExcelMaxColumns = 16384;

class TExcelWorkbook {
public:
    struct Style {
        int FontSize = 0;  // points; 0 = the default 11
        int HAlign = 0;    // 0 general, xlCenter, xlLeft, xlRight
        int VAlign = 0;    // 0 bottom (the default), xlCenter, xlTop, xlBottom
        int LineStyle = 0; // 0 none, xlContinuous: a thin line on every edge
        bool Wrap = false; // lines of a text broken at its line feeds
        auto Key() const { return std::make_tuple(FontSize, HAlign, VAlign, LineStyle, Wrap); }
    };
    struct Cell {
        std::string Text; // the value as text (numbers in their shortest form)
        bool IsNumber = false;
        double Number = 0;
        Style Format;
    };
    struct Area {
        int Row1 = 1, Col1 = 1, Row2 = 1, Col2 = 1;
        bool Contains(int row, int col) const { return row >= Row1 && row <= Row2 && col >= Col1 && col <= Col2; }
        bool Overlaps(const Area& o) const
        {
            return Row1 <= o.Row2 && o.Row1 <= Row2 && Col1 <= o.Col2 && o.Col1 <= Col2;
        }
        bool operator==(const Area& o) const
        {
            return Row1 == o.Row1 && Col1 == o.Col1 && Row2 == o.Row2 && Col2 == o.Col2;
        }
    };
    struct Sheet {
        std::string Name;
        std::map<std::pair<int, int>, Cell> Cells; // (row, column)
        std::vector<Area> Merges;
        std::map<int, double> RowHeights;   // points
        std::map<int, double> ColumnWidths; // characters
        std::set<int> PageBreaks;           // rows with a manual page break above them
        // Margins in points; below 0 = the default.
        double LeftMargin = -1, RightMargin = -1, TopMargin = -1, BottomMargin = -1;

        const Cell* Find(int row, int col) const;
        // The cell's value as text; empty for a cell never written.
        std::string Text(int row, int col) const;
        // The merged area that holds the cell, or nullptr.
        const Area* MergeAt(int row, int col) const;
    };

    // A new workbook has no sheets; one is added on saving when none was.
    std::deque<Sheet> Sheets;
    // The path the workbook was opened from or last saved to.
    std::string FullName;

    int SheetCount() const { return static_cast<int>(Sheets.size()); }
    // Sheet n (1-based); throws EExcelError outside 1..SheetCount().
    Sheet& SheetAt(int n);
    const Sheet& SheetAt(int n) const;
    // Appends a sheet named "Sayfa<n>" and returns its number.
    int AddSheet();

    // Waits for LibreOffice when a ".xls" file is made; nullptr: on this thread.
    // A window's code sets one that keeps its event loop going (EventLoopRunner.h).
    TChildRunner* Runner = nullptr;

    // Writes the workbook to path: a ".xls" name through LibreOffice, any other as ".xlsx".
    // The file at path is replaced only when the whole workbook was written; a
    // folder that cannot be written is told before anything is made.
    void SaveAs(const std::string& path);

    // Throws EExcelError naming the folder of path when no file can be written there.
    static void CheckTargetFolder(const std::string& path);
};
