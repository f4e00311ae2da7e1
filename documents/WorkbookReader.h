#pragma once
// Reading a workbook file into the model: ".xlsx" (Office Open XML) and ".xls"
// (Excel 97-2003), told apart by the file's first bytes, not by its name.
// Every value is read as text: strings (shared, inline and rich), numbers in
// their shortest form, booleans as "TRUE"/"FALSE", formulas by their last
// computed value. From ".xlsx" files the merged areas, row heights, column
// widths, page breaks, margins, font sizes, borders and alignment come too.
// Unpacked sizes are capped, so a crafted file cannot exhaust the memory.
// ".xls" files are read in a helper process (XlsReaderProcess.h).

#include <string>

#include "ExcelWorkbook.h"

enum class TWorkbookFormat { Unknown, Xlsx, Xls };

// The format by the first bytes of the file's content.
TWorkbookFormat DetectWorkbookFormat(const std::string& head);

// Reads the file; throws EExcelError with a Turkish message.
TExcelWorkbook ReadWorkbookFile(const std::string& path);

// A number as the text a cell shows in the general format: integers without
// a fraction, others with up to 15 significant digits.
std::string NumberText(double value);
