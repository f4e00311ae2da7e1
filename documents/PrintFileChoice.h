#pragma once
// "Dosyaya Yazdır (PDF)" kept from one opening of Qt's print dialog to the
// next. Where printers exist, the dialog selects the default printer while it
// is built, which turns the printer away from a file chosen before; and a
// print run clears the file name after its jobs. So the file chosen is kept
// apart and put on the printer before the dialog is built (which fills the
// dialog's file name from it) and again after (which turns the dialog to it as
// it is shown); a printer chosen there clears it.

#include <QString>

class QPrinter;

// Sets the printer to print to the PDF file; nothing when file is empty.
void PrintToFile(QPrinter& printer, const QString& file);

// After the dialog was accepted: the file it chose, or empty when it chose a printer.
QString FileChosenIn(const QPrinter& printer);
