#pragma once
// One workbook as the program addresses it: its content (the model below) and
// SaveAs. Nothing touches the disk until SaveAs, which writes the whole
// workbook at once (".xls" through LibreOffice, anything else as ".xlsx").

#include <string>

#include "WorkbookData.h"

class TExcelWorkbook : public TWorkbookData {
public:
    TExcelWorkbook() = default;
    explicit TExcelWorkbook(TWorkbookData data) : TWorkbookData(std::move(data)) {}

    // Writes the workbook to path: a ".xls" name through LibreOffice, any other as ".xlsx".
    // The file at path is replaced only when the whole workbook was written.
    void SaveAs(const std::string& path);
};
