#pragma once
// One workbook as the program addresses it: its content (the model below) and
// SaveAs. Nothing touches the disk until SaveAs, which writes the whole
// workbook at once (".xls" through LibreOffice, anything else as ".xlsx").

#include <string>

#include "WorkbookData.h"

class TChildRunner;

class TExcelWorkbook : public TWorkbookData {
public:
    TExcelWorkbook() = default;
    explicit TExcelWorkbook(TWorkbookData data) : TWorkbookData(std::move(data)) {}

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
