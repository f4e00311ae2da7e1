#pragma once
// Reading a workbook file into the model: ".xlsx" (Office Open XML) and ".xls"
// (Excel 97-2003), told apart by the file's first bytes, not by its name.
// Every value is read as text: strings (shared, inline and rich), numbers in
// their shortest form, booleans as "TRUE"/"FALSE", formulas by their last
// computed value. From ".xlsx" files the merged areas, row heights, column
// widths, page breaks, margins, font sizes, borders and alignment come too.
// Only the cells the caller reads are kept, and what a file may unpack and
// hold is bounded, so a small crafted file cannot exhaust the memory.
// ".xls" files are read in a helper process (XlsReaderProcess.h).

#include <cstdint>
#include <set>
#include <string>

#include "ExcelWorkbook.h"

enum class TWorkbookFormat { Unknown, Xlsx, Xls };

// The format by the first bytes of the file's content.
TWorkbookFormat DetectWorkbookFormat(const std::string& head);

// The part of a workbook a caller reads; cells outside it are not kept.
struct TWorkbookScope {
    int Sheets = 0;             // the first n sheets are read, the others only listed; 0 = every sheet
    int LastRow = ExcelMaxRows; // rows below it are skipped
    std::set<int> Columns;      // the columns read; empty = every column
    bool Keeps(int row, int col) const;
};

// Bounds on what one workbook file may unpack and hold; past any of them the
// file is refused with a message that names it. Tests lower them.
struct TWorkbookLimits {
    std::uint64_t Parts = 10000;             // entries of the package, sheets of the workbook
    std::uint64_t PartBytes = 128ull << 20;  // one part, unpacked
    std::uint64_t TotalBytes = 512ull << 20; // all parts read, unpacked
    std::uint64_t XmlItems = 2000000;        // elements and attributes of one part (each a tree node)
    std::uint64_t TextBytes = 64ull << 20;   // text kept, each shared string counted once
    std::uint64_t Cells = 1000000;           // cells kept
};

// Reads the file; throws EExcelError with a Turkish message.
TExcelWorkbook ReadWorkbookFile(const std::string& path, const TWorkbookScope& scope = {},
                                const TWorkbookLimits& limits = {});
