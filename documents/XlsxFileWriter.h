#pragma once
// Writing a workbook of the model as an Office Open XML (".xlsx") file.

#include <string>

#include "ExcelWorkbook.h"

// Writes the workbook to path (created or replaced); throws EExcelError.
void WriteXlsxFile(const TExcelWorkbook& book, const std::string& path);
