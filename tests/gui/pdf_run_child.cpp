// Child process of the PDF-run kill test: prints the entry cards of an exam of
// the given number of entries to PDF files in a folder, as the preview does
// without a printer, and stops before each file step of the commits (sync,
// rename, folder sync, remove) to report it, so the test can kill it there.
//   pdf_run_child <folder> <entries>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "CardExam.h"
#include "DataTypes.h"
#include "DialogScript.h"
#include "OptionRec.h"
#include "PreviewForm.h"
#include "PrintJobs.h"
#include "ProgramLocale.h"
#include "ReportingFileOps.h"
#include "SteppedChild.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s folder entries\n", argv[0]);
        return 2;
    }
    UseProgramLocale(); // first, as the program does
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    UseProgramLocale(); // again: the application object has set the C library from the environment
    // No dialog is shown: a run that gets to its end is not held by its closing message.
    TDialogScript script;
    try {
        const int entries = std::atoi(argv[2]);
        BuildCardExam(entries);
        TPreviewForm preview;
        preview.PrinterAvailable = [] { return false; };
        PrintKind = 1;
        preview.exam_no = 1;
        preview.show();
        QApplication::processEvents();
        // The steps of the commits only: the run writes many pages, and the kills fall in its syncs and renames.
        TReportingFileOps ops({TFileStep::Sync, TFileStep::Rename, TFileStep::SyncFolder, TFileStep::Remove});
        TFileOpsOverride use(ops);
        preview.PrintRows(PrintJobRows(1, PrintRange::All, 1, entries), QString::fromLocal8Bit(argv[1]));
        ReportDone();
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
