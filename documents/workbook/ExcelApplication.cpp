/*
 * Keeps the bookkeeping of the application. books_ owns the workbooks, activeBook_ and
 * activeSheet_ track which workbook and sheet the calls address, and runner_ is copied into every
 * workbook that is added or opened.
 */
#include "ExcelApplication.h"

#include "ExcelError.h"

TExcelWorkbook& TExcelApplication::TWorkbooks::Add()
{
    app_.books_.push_back(std::make_unique<TExcelWorkbook>());
    app_.books_.back()->Runner = app_.runner_;
    // Count after the push is the 1-based index of the new workbook, and its sheet 1 becomes the
    // active sheet.
    app_.activeBook_ = Count();
    app_.activeSheet_ = 1;
    return *app_.books_.back();
}

TExcelWorkbook& TExcelApplication::TWorkbooks::Open(const std::string& path, const TWorkbookScope& scope)
{
    // The file is read before anything is pushed, so a read that throws leaves the open workbooks
    // and the active one as they were.
    auto book = std::make_unique<TExcelWorkbook>(ReadWorkbookFile(path, scope));
    book->Runner = app_.runner_;
    app_.books_.push_back(std::move(book));
    app_.activeBook_ = Count();
    app_.activeSheet_ = 1;
    return *app_.books_.back();
}

TExcelSheet TExcelApplication::TWorkSheets::Add()
{
    const int n = app_.ActiveWorkBook().AddSheet();
    app_.activeSheet_ = n;
    return TExcelSheet(app_.ActiveWorkBook(), n);
}

int TExcelApplication::TWorkSheets::Count() const { return app_.ActiveWorkBook().SheetCount(); }

TExcelWorkbook& TExcelApplication::Workbooks(int n)
{
    if (n < 1 || n > static_cast<int>(books_.size()))
        throw EExcelError(std::to_string(n) + ". çalışma kitabı açık değil.");
    return *books_[static_cast<std::size_t>(n - 1)];
}

TExcelSheet TExcelApplication::WorkSheets(int n)
{
    TExcelSheet sheet(ActiveWorkBook(), n);
    activeSheet_ = n;
    return sheet;
}

TExcelSheet TExcelApplication::ActiveSheet() { return TExcelSheet(ActiveWorkBook(), activeSheet_); }

TExcelWorkbook& TExcelApplication::ActiveWorkBook()
{
    if (activeBook_ < 1) throw EExcelError("Açık bir çalışma kitabı yok.");
    return Workbooks(activeBook_);
}

void TExcelApplication::Quit()
{
    books_.clear();
    activeBook_ = 0;
    activeSheet_ = 1;
}

void TExcelApplication::SetChildRunner(TChildRunner* runner)
{
    runner_ = runner;
    // Workbooks already open get the runner here; workbooks added or opened later get runner_ in
    // Add and Open.
    for (auto& book : books_) book->Runner = runner;
}
