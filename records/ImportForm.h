#pragma once
// "ImportForm": replaces the lessons, levels, classes, students, rooms and
// teachers by four workbooks (lessons; students with their levels and
// classes; rooms; teachers). All four are read before anything changes, and
// the lists are replaced only when every one was read. While lesson
// assignments or exams exist nothing is replaced: they hold the numbers of the
// records that would go. Every workbook is read to its last row. No command
// opens the dialog.

#include <string>

#include "BaseForm.h"
#include "ExcelWorkbook.h"
#include "WorkbookReader.h"

class QLineEdit;
class QPushButton;

class TImportForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TImportForm(QWidget* parent = nullptr);

    QLineEdit* Edit1 = nullptr; // lessons
    QLineEdit* Edit2 = nullptr; // students, levels, classes
    QLineEdit* Edit3 = nullptr; // rooms
    QLineEdit* Edit4 = nullptr; // teachers

    // The first sheet of the workbook, read through the shared workbook application;
    // only the rows and columns of the scope are kept.
    static TExcelWorkbook::Sheet ReadFirstSheet(const std::string& path, const TWorkbookScope& scope);

    // The readers: each appends to its (emptied) global list from its sheet.
    static void ImportLessonsFromExcel(const TExcelWorkbook::Sheet& sheet);
    static void ImportLevelsFromExcel(const TExcelWorkbook::Sheet& sheet);
    static void ImportClassesFromExcel(const TExcelWorkbook::Sheet& sheet);
    static void ImportStudentsFromExcel(const TExcelWorkbook::Sheet& sheet);
    static void ImportRoomsFromExcel(const TExcelWorkbook::Sheet& sheet);
    static void ImportTeachersFromExcel(const TExcelWorkbook::Sheet& sheet);

    void OkBtnClick();
    bool Running() const { return running_; }
    void done(int result) override;

private:
    void Choose(QLineEdit* edit);

    QPushButton* OpenBtn = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QPushButton* SpeedButton2 = nullptr;
    QPushButton* SpeedButton3 = nullptr;
    QPushButton* OkBtn = nullptr;
    bool running_ = false;
};

// Created once at start (AppForms).
extern TImportForm* ImportForm;
