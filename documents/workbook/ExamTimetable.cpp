/*
 * Builds and exports the exam timetable. Export first collects the exams dated within dt1..dt2. It
 * then finds, for each lesson of the lesson list, the exams of that range that have an entry of
 * it. Finally it writes one block of rows per lesson on sheet 1 and saves. ExamNos and
 * LessonExamTable are rebuilt on every Export, so only dt1, dt2 and Runner need setting
 * beforehand.
 */
#include "ExamTimetable.h"

#include <algorithm>
#include <cmath>

#include "QueryObj.h"
#include "SeatingWorkbook.h"

namespace {
// Drops the fraction of the date value, so exams on the same day compare equal whatever their
// hour.
double Day(TDate d) { return std::floor(d); }
} // namespace

void TExamTimetable::SetDefaultTimetableDates(TDate today)
{
    // dt2 starts at 0 and rises to the latest exam date. dt1 starts 1000 days after today, and
    // each exam dated before that lowers it. With no exams, both keep these start values.
    dt1 = today + 1000;
    dt2 = 0;
    for (const ExamType& e : ExamList) {
        if (e.ExDate < dt1) dt1 = e.ExDate;
        if (e.ExDate > dt2) dt2 = e.ExDate;
    }
}

void TExamTimetable::CollectExamsInRange()
{
    // Whole days: an exam dated on the first or last day is in, whatever its time of day.
    ExamNos.clear();
    for (const ExamType& e : ExamList)
        if (Day(dt1) <= Day(e.ExDate) && Day(e.ExDate) <= Day(dt2)) ExamNos.push_back(e.No);
}

void TExamTimetable::BuildLessonExamTable()
{
    LessonExamTable.clear();
    for (const LessonType& lesson : LessonList) {
        TLessonExams row;
        row.LessonNo = lesson.No;
        for (int no : ExamNos) {
            const ExamType* e = ExamList.ByNo(no);
            if (e == nullptr) continue;
            // One matching entry is enough; the break stops the scan of this exam.
            for (int i = 1; i <= e->EntryCount(); ++i)
                if (e->LN(i) == lesson.No) {
                    row.ExamNos.push_back(no);
                    break;
                }
        }
        // A lesson with no exam in the range gets no block.
        if (!row.ExamNos.empty()) LessonExamTable.push_back(std::move(row));
    }
}

std::string TExamTimetable::LessonClassNames(int examNo, int lessonNo)
{
    const ExamType* e = ExamList.ByNo(examNo);
    if (e == nullptr) return {};
    std::vector<int> classes;
    for (int i = 1; i <= e->EntryCount(); ++i) {
        if (e->LN(i) != lessonNo) continue;
        const StudentType* st = StudentList.ByNo(e->SN(i));
        if (st == nullptr) continue;
        // The linear search keeps each class once, in the order it is first seen.
        if (std::find(classes.begin(), classes.end(), st->Clss) == classes.end()) classes.push_back(st->Clss);
    }
    std::string text;
    for (std::size_t k = 0; k < classes.size(); ++k) text += (k == 0 ? " " : ", ") + QueryObj.ClssName(classes[k]);
    return text;
}

void TExamTimetable::WriteTimetableSheet(TExcelApplication& app) const
{
    const char* headings[6] = {"Sıra", "Dersin Adı", "Tarih", "Açıklama", "Saat", "Sınıflar"};
    // Wide enough for a date, an hour and the usual names; a longer name shows smaller, whole.
    const double widths[6] = {6, 30, 12, 30, 8, 40};
    for (int c = 1; c <= 6; ++c) {
        app.WorkSheets(1).Columns(c).SetColumnWidth(widths[c - 1]);
        app.WorkSheets(1).Cells(2, c).SetValue(headings[c - 1]);
    }
    int row = 3;
    int j = 0;
    for (const TLessonExams& lesson : LessonExamTable) {
        ++j;
        const int n = static_cast<int>(lesson.ExamNos.size());
        app.WorkSheets(1).Cells(row, 1).SetValue(std::to_string(j));
        app.WorkSheets(1).Cells(row, 2).SetValue(QueryObj.LessonName(lesson.LessonNo));
        // A lesson with 3 exams that starts at row 5 merges A5:A7 and B5:B7 and fills columns C..F
        // one row per exam. The next lesson then starts at row 8.
        if (n > 1) {
            const std::string a = std::to_string(row), b = std::to_string(row + n - 1);
            app.WorkSheets(1).Range("A" + a + ":A" + b).SetMergeCells(true);
            app.WorkSheets(1).Range("B" + a + ":B" + b).SetMergeCells(true);
        }
        for (int k = 0; k < n; ++k) {
            const ExamType* e = ExamList.ByNo(lesson.ExamNos[static_cast<std::size_t>(k)]);
            // A missing exam leaves its row empty, but the row is still counted in the block.
            if (e == nullptr) continue;
            TExcelSheet sheet = app.WorkSheets(1);
            sheet.Cells(row + k, 3).SetValue(SheetDateText(e->ExDate));
            sheet.Cells(row + k, 4).SetValue(e->ExImp.Get());
            sheet.Cells(row + k, 5).SetValue(e->ExHour.Get());
            sheet.Cells(row + k, 6).SetValue(LessonClassNames(e->No, lesson.LessonNo));
        }
        row += n;
    }
    const std::string last = std::to_string(row - 1);
    app.WorkSheets(1).Range("A1:F" + last).SetVerticalAlignment(xlCenter);
    app.WorkSheets(1).Range("A2:F" + last).Borders().SetLineStyle(xlContinuous);
    // With no lessons, row stays 3 and last is "2". Only the heading row then gets alignment and
    // borders, and the shrink step is skipped.
    if (row > 3) app.WorkSheets(1).Range("B3:F" + last).SetShrinkToFit(true);

    // Printed one page wide on A4: across the paper when the columns are wider
    // than a portrait page holds, and scaled down to the page's width if need be.
    double widthPoints = 0;
    // Each width in characters becomes trunc(w*7+5) pixels, at 0.75 points per pixel. A width of 6
    // gives 47 px, which is 35.25 pt. The six columns total 684 pt, which is above the 494.5 pt of
    // a portrait page, so the sheet prints landscape.
    for (double w : widths) widthPoints += (std::trunc(w * 7 + 5)) * 0.75; // pixels of Excel's standard font
    constexpr double PortraitA4Points = 595.3 - 2 * 0.7 * 72;              // less the default margins
    app.WorkSheets(1).PageSetup().SetPaperSize(xlPaperA4);
    app.WorkSheets(1).PageSetup().SetOrientation(widthPoints > PortraitA4Points ? xlLandscape : xlPortrait);
    app.WorkSheets(1).PageSetup().SetFitToPages(1, 0);
}

void TExamTimetable::Export(const std::string& path)
{
    CollectExamsInRange();
    BuildLessonExamTable();
    // TimetableExcel replaces any earlier application and keeps the quit one until the next
    // Export.
    TimetableExcel = std::make_unique<TExcelApplication>();
    TimetableExcel->SetVisible(false);
    TimetableExcel->SetChildRunner(Runner);
    TimetableExcel->Workbooks().Add();
    TimetableExcel->WorkSheets().Add();
    try {
        WriteTimetableSheet(*TimetableExcel);
        TimetableExcel->ActiveWorkBook().SaveAs(path);
    } catch (...) {
        TimetableExcel->SetDisplayAlerts(false);
        TimetableExcel->Quit();
        throw;
    }
    TimetableExcel->SetDisplayAlerts(false);
    TimetableExcel->Quit();
}
