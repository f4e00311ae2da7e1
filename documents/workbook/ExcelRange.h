#pragma once
// A cell, a rectangle of cells, whole rows or whole columns of one sheet, with
// the members the program sets on them. A handle: it refers to the sheet of
// its workbook and is fetched anew for every call.

#include <string>

#include "ExcelWorkbook.h"

class TExcelRange {
public:
    TExcelRange(TExcelWorkbook::Sheet& sheet, const TExcelWorkbook::Area& area);

    class TBorders {
    public:
        explicit TBorders(TExcelRange& range) : range_(range) {}
        // 1 (xlContinuous): a thin line on every edge of every cell; 0 none.
        void SetLineStyle(int style);

    private:
        TExcelRange& range_;
    };
    class TFont {
    public:
        explicit TFont(TExcelRange& range) : range_(range) {}
        void SetSize(int points);

    private:
        TExcelRange& range_;
    };

    // Text is stored as text, whatever it looks like: leading zeros stay and a
    // text beginning with "=" is never a formula. Line feeds break the text into lines.
    void SetValue(const std::string& text);
    void SetValue(int number);
    // The first cell's value as text.
    std::string Value() const;

    void SetMergeCells(bool on);
    void SetHorizontalAlignment(int alignment);
    void SetVerticalAlignment(int alignment);
    // "Shrink to fit": a text longer than the cell is shown smaller, never cut.
    void SetShrinkToFit(bool on);
    TBorders Borders() { return TBorders(*this); }
    TFont Font() { return TFont(*this); }
    // Height of every row of the range, points (0..409).
    void SetRowHeight(double points);
    // Width of every column of the range, characters (0..255).
    void SetColumnWidth(double characters);

    int Row() const { return area_.Row1; }
    int Column() const { return area_.Col1; }
    const TExcelWorkbook::Area& Area() const { return area_; }

private:
    // Runs f on every cell of the range, creating the cells; refused for a range
    // of whole rows or columns, which would mean millions of cells.
    template <class F>
    void ForEachCell(F f);

    TExcelWorkbook::Sheet& sheet_;
    TExcelWorkbook::Area area_;
};
