#pragma once
// Holds a dialog's controls while an export runs: the flag is set and the
// controls disabled for the scope, and put back however the export ends. While
// LibreOffice converts, the event loop runs (EventLoopRunner.h): a click on a
// disabled control is then dropped, and the dialog's reject() looks at the
// flag to refuse closing until the export has ended.

#include <QPointer>
#include <QWidget>

#include <initializer_list>
#include <vector>

class TExportLock {
public:
    TExportLock(bool& exporting, std::initializer_list<QWidget*> controls);
    ~TExportLock();
    TExportLock(const TExportLock&) = delete;
    TExportLock& operator=(const TExportLock&) = delete;

private:
    bool& exporting_;
    std::vector<QPointer<QWidget>> controls_;
};
