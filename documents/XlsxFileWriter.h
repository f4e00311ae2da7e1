#pragma once
// Writing a workbook of the model as an Office Open XML (".xlsx") file.

#include <string>

#include "WorkbookData.h"

// Writes the workbook to path (created or replaced); throws EExcelError.
void WriteXlsxFile(const TWorkbookData& book, const std::string& path);
