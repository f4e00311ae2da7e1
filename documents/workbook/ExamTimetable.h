#pragma once
// The exam timetable workbook of a date range: one block per lesson with
// every exam of the range in which it is written, with the exam's date,
// description and hour and the classes whose students write it there.

#include <memory>
#include <string>
#include <vector>

#include "DataTypes.h"
#include "ExcelApplication.h"

class TExamTimetable {
public:
    struct TLessonExams {
        int LessonNo = 0;
        std::vector<int> ExamNos; // in the order of the exams in the range
    };

    TDate dt1 = 0;            // first day of the range, included
    TDate dt2 = 0;            // last day of the range, included
    std::vector<int> ExamNos; // exams of the range, in the order of the exam list
    std::vector<TLessonExams> LessonExamTable;

    // The earliest and latest exam dates (today + 1000 and day 0 when there are no exams).
    void SetDefaultTimetableDates(TDate today);
    void CollectExamsInRange();
    void BuildLessonExamTable();
    // " 9-A, 9-B": the classes of the lesson's entries in the exam, each once, in order of appearance.
    static std::string LessonClassNames(int examNo, int lessonNo);
    void WriteTimetableSheet(TExcelApplication& app) const;
    // Waits for LibreOffice when the workbook is saved as ".xls"; nullptr: on this thread.
    TChildRunner* Runner = nullptr;
    // Collects, builds and writes the workbook at path. When a step fails nothing is
    // saved (an earlier file at path stays) and the error propagates.
    void Export(const std::string& path);

private:
    std::unique_ptr<TExcelApplication> TimetableExcel;
};
