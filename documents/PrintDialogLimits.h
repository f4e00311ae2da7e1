#pragma once
// Qt's print dialog as the program's print runs can honour it. On Qt 6.4 the
// shown dialog offers its page range ("Aralığı yazdır": pages, from-to) and
// its page set ("Sayfa Kümesi": odd or even pages) whatever its options say;
// a print run whose jobs are chosen elsewhere would send them with a page
// selection that can leave a job without a page. So the choices that a run
// does not honour are taken out of the dialog as it is shown, and each job
// starts from all of its pages.

#include <QStringList>

class QPrintDialog;
class QPrinter;

struct TPrintDialogOffer {
    bool ColorMode = true; // the run prints in colour or grey as chosen
};

// Hides and disables, in the dialog as it is shown and after every change of
// printer in it, the page range, the page set, the reverse order and the
// collation, and the colour mode unless offered.
void LimitPrintDialog(QPrintDialog& dialog, const TPrintDialogOffer& offer = {});

// The object names of the dialog's widgets that LimitPrintDialog takes out.
QStringList PrintDialogChoicesTakenOut(const TPrintDialogOffer& offer = {});

// Whether a one-page job printed with the printer as it is set up would print
// its page: no page range that leaves out page 1, no page set of even pages.
bool JobSelectsItsPage(QPrinter& printer);

// Back to every page of a job: no page range, no page set, first page first.
void ResetPageChoice(QPrinter& printer);
