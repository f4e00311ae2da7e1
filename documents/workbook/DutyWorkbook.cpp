/*
 * Writes the duty sheet of one exam into a new workbook of the model. ExportDutyWorkbook opens a
 * hidden application with one workbook and lets WriteDutyTables fill sheet 1 from the exam found
 * by its number, using the lesson, teacher and room names that QueryObj gives. It then saves the
 * workbook and quits. The application is quit on the success path and on the failure path, so no
 * workbook stays open after either.
 */
#include "DutyWorkbook.h"

#include "DataTypes.h"
#include "ExcelError.h"
#include "QueryObj.h"
#include "SeatingWorkbook.h"

int WriteDutyTables(TExcelApplication& app, int examNo)
{
    const ExamType* e = ExamList.ByNo(examNo);
    if (e == nullptr) throw EExcelError("Aktarılacak sınav bulunamadı.");
    TExcelSheet sheet = app.WorkSheets(1);
    sheet.PageSetup().SetLeftMargin(20);
    sheet.PageSetup().SetRightMargin(10);
    sheet.Columns(1).SetColumnWidth(12);
    sheet.Columns(2).SetColumnWidth(28);
    sheet.Columns(3).SetColumnWidth(25);
    sheet.Columns(4).SetColumnWidth(25);

    sheet.Cells(1, 1).SetValue("Sınav Tarihi");
    sheet.Cells(1, 2).SetValue(SheetDateText(e->ExDate));
    sheet.Cells(2, 1).SetValue("Sınav Saati");
    sheet.Cells(2, 2).SetValue(e->ExHour.Get());
    sheet.Cells(4, 1).SetValue("Sıra");
    sheet.Cells(4, 2).SetValue("Dersin Ad");
    sheet.Cells(4, 3).SetValue("Komisyon");
    const int members = e->MemberCount();
    for (int m = 1; m <= members; ++m) {
        sheet.Cells(4 + m, 1).SetValue(m);
        sheet.Cells(4 + m, 2).SetValue(QueryObj.LessonName(e->CL(m)));
        sheet.Cells(4 + m, 3).SetValue(QueryObj.TeacherName(e->CN(m)));
        // Lesson and teacher names may be longer than their columns: smaller, never cut.
        sheet.Cells(4 + m, 2).SetShrinkToFit(true);
        sheet.Cells(4 + m, 3).SetShrinkToFit(true);
    }

    // There is one empty row after the commission: with 3 members they fill rows 5..7, row 8 stays
    // empty, the room headings go in row 9 and the rooms start in row 10.
    int row = 5 + members + 1;
    sheet.Cells(row, 1).SetValue("Sıra");
    sheet.Cells(row, 2).SetValue("Derslik");
    sheet.Cells(row, 3).SetValue("Gözetmen-1");
    sheet.Cells(row, 4).SetValue("Gözetmen-2");
    ++row;
    for (int r = 1; r <= e->SlotCount(); ++r, ++row) {
        sheet.Cells(row, 1).SetValue(r);
        sheet.Cells(row, 2).SetValue(QueryObj.RoomName(e->RN(r)));
        sheet.Cells(row, 3).SetValue(QueryObj.TeacherName(e->T1(r)));
        sheet.Cells(row, 4).SetValue(QueryObj.TeacherName(e->T2(r)));
        for (int c = 2; c <= 4; ++c) sheet.Cells(row, c).SetShrinkToFit(true);
    }
    return row;
}

void ExportDutyWorkbook(int examNo, const std::string& path, TChildRunner* runner)
{
    TExcelApplication app;
    app.SetVisible(false);
    app.SetChildRunner(runner);
    app.Workbooks().Add();
    app.WorkSheets().Add();
    // On any failure the application quits without saving and the same exception is rethrown, so
    // the caller sees the error as it was raised.
    try {
        WriteDutyTables(app, examNo);
        app.ActiveWorkBook().SaveAs(path);
    } catch (...) {
        app.SetDisplayAlerts(false);
        app.Quit();
        throw;
    }
    app.SetDisplayAlerts(false);
    app.Quit();
}
