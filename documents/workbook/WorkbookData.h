#pragma once
// The content of one workbook held in memory: its sheets with their cells,
// merged areas, row heights, column widths, page breaks and margins. Rows,
// columns and sheets are numbered from 1. The readers fill it, the writers
// write it; it knows nothing of files.

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

// Alignment values of the workbook members.
constexpr int xlCenter = -4108;
constexpr int xlPortrait = 1, xlLandscape = 2, xlPaperA4 = 9;
constexpr int xlLeft = -4131;
constexpr int xlRight = -4152;
constexpr int xlTop = -4160;
constexpr int xlBottom = -4107;
constexpr int xlContinuous = 1;

constexpr int ExcelMaxRows = 1048576;
constexpr int ExcelMaxColumns = 16384;

class TWorkbookData {
public:
    struct Style {
        int FontSize = 0;    // points; 0 = the default 11
        int HAlign = 0;      // 0 general, xlCenter, xlLeft, xlRight
        int VAlign = 0;      // 0 bottom (the default), xlCenter, xlTop, xlBottom
        int LineStyle = 0;   // 0 none, xlContinuous: a thin line on every edge
        bool Wrap = false;   // lines of a text broken at its line feeds
        bool Shrink = false; // a text wider than its cell is shown smaller, whole
        auto Key() const { return std::make_tuple(FontSize, HAlign, VAlign, LineStyle, Wrap, Shrink); }
    };
    // A cell's text, shared by every cell that holds the same string: a
    // workbook's shared strings are stored once however many cells use them.
    class SharedText {
    public:
        SharedText() = default;
        SharedText(std::string text) { *this = std::move(text); }
        SharedText(const char* text) : SharedText(std::string(text)) {}
        explicit SharedText(std::shared_ptr<const std::string> text) : text_(std::move(text)) {}
        SharedText& operator=(std::string text)
        {
            if (text.empty())
                text_.reset();
            else
                text_ = std::make_shared<const std::string>(std::move(text));
            return *this;
        }
        SharedText& operator=(const char* text) { return *this = std::string(text); }
        const std::string& Get() const { return text_ ? *text_ : Empty(); }
        operator const std::string&() const { return Get(); }
        bool empty() const { return Get().empty(); }
        const char* c_str() const { return Get().c_str(); }
        bool operator==(const std::string& other) const { return Get() == other; }

    private:
        static const std::string& Empty();
        std::shared_ptr<const std::string> text_;
    };
    struct Cell {
        SharedText Text; // the value as text (numbers in their shortest form)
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
        // Page setup: landscape paper, the paper size (Excel's number, 9 = A4, 0 =
        // the printer's), and the number of pages the printout is fitted to
        // across and down (0 = as many as it takes; both 0 = printed at its size).
        bool Landscape = false;
        int PaperSize = 0;
        int FitPagesWide = 0, FitPagesTall = 0;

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
};

// A number as the text a cell shows in the general format: integers without
// a fraction, others with up to 15 significant digits.
std::string NumberText(double value);
