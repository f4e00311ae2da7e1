#pragma once
// Writing a workbook of the model as an Office Open XML (".xlsx") file.

#include <string>

#include "WorkbookData.h"

// Writes the workbook to path (created or replaced), keeping the library's own
// temporary files beside it. Throws EExcelError with a Turkish message that
// names shownPath (the file the user asked for) and says why, never path.
void WriteXlsxFile(const TWorkbookData& book, const std::string& path, const std::string& shownPath);

// The Turkish reason for a failure of the workbook library, with the errno
// value seen right after it (0 for none): what the user can act on.
std::string XlsxFailureText(int libraryError, int systemError);
