#include "PrintFileChoice.h"

#include <QPrinter>

void PrintToFile(QPrinter& printer, const QString& file)
{
    if (file.isEmpty()) return;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
}

QString FileChosenIn(const QPrinter& printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
}
