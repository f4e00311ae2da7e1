#pragma once
// The commission and the two invigilators of each room of one exam, written
// into a new workbook: the commission from row 4, one empty row, then the rooms.

#include <string>

#include "ExcelApplication.h"

// Writes both tables on sheet 1; returns the row after the last room.
int WriteDutyTables(TExcelApplication& app, int examNo);
// Writes the workbook at path. When a step fails nothing is saved (an earlier
// file at path stays) and the error propagates. runner waits for LibreOffice
// when the workbook is saved as ".xls"; nullptr: on this thread.
void ExportDutyWorkbook(int examNo, const std::string& path, TChildRunner* runner = nullptr);
