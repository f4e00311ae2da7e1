#include "PrintDialogLimits.h"

#include <QComboBox>
#include <QEvent>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>

namespace {

// Qt's CUPS print engine keeps the job's CUPS options ("name", "value", ...) under this key.
const auto CupsJobOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// The CUPS options that choose pages or their order within a job.
const QStringList PageChoiceOptions{QStringLiteral("page-set"), QStringLiteral("page-ranges"),
                                    QStringLiteral("outputorder")};

class TDialogLimiter : public QObject {
public:
    TDialogLimiter(QPrintDialog& dialog, QStringList names) : QObject(&dialog), dialog_(dialog), names_(names)
    {
        dialog.installEventFilter(this);
        // Qt sets its widgets up again for another printer; this runs after it.
        if (auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers")))
            connect(printers, &QComboBox::currentIndexChanged, this, [this] { Apply(); });
        Apply();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &dialog_ && event->type() == QEvent::Show) Apply();
        return false;
    }

private:
    void Apply()
    {
        for (const QString& name : names_)
            for (QWidget* w : dialog_.findChildren<QWidget*>(name)) {
                w->setEnabled(false);
                w->setVisible(false);
            }
    }
    QPrintDialog& dialog_;
    QStringList names_;
};

QStringList CupsOptions(QPrinter& printer)
{
    QPrintEngine* engine = printer.printEngine();
    return engine != nullptr ? engine->property(CupsJobOptions).toStringList() : QStringList();
}

QString CupsOption(const QStringList& options, const QString& name)
{
    for (qsizetype i = 0; i + 1 < options.size(); i += 2)
        if (options[i] == name) return options[i + 1];
    return {};
}

// Whether a CUPS page list ("1-3,5") holds page 1; an empty list holds every page.
bool ListHoldsPageOne(const QString& list)
{
    if (list.trimmed().isEmpty()) return true;
    for (const QString& part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString first = part.section(QLatin1Char('-'), 0, 0).trimmed();
        bool ok = false;
        if (first.isEmpty() || (first.toInt(&ok) <= 1 && ok)) return true;
    }
    return false;
}

} // namespace

QStringList PrintDialogChoicesTakenOut(const TPrintDialogOffer& offer)
{
    QStringList names{QStringLiteral("gbPrintRange"), QStringLiteral("pageSetLabel"), QStringLiteral("pageSetCombo"),
                      QStringLiteral("collate"), QStringLiteral("reverse")};
    if (!offer.ColorMode) names << QStringLiteral("colorMode");
    return names;
}

void LimitPrintDialog(QPrintDialog& dialog, const TPrintDialogOffer& offer)
{
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, false);
    new TDialogLimiter(dialog, PrintDialogChoicesTakenOut(offer)); // owned by the dialog
}

bool JobSelectsItsPage(QPrinter& printer)
{
    if (printer.printRange() == QPrinter::PageRange) {
        const QPageRanges ranges = printer.pageRanges();
        if (!ranges.isEmpty() ? !ranges.contains(1) : printer.fromPage() > 1) return false;
    }
    const QStringList options = CupsOptions(printer);
    if (CupsOption(options, QStringLiteral("page-set")) == QStringLiteral("even")) return false;
    return ListHoldsPageOne(CupsOption(options, QStringLiteral("page-ranges")));
}

void ResetPageChoice(QPrinter& printer)
{
    printer.setPrintRange(QPrinter::AllPages);
    printer.setPageRanges(QPageRanges());
    printer.setPageOrder(QPrinter::FirstPageFirst);
    QPrintEngine* engine = printer.printEngine();
    if (engine == nullptr) return;
    const QVariant stored = engine->property(CupsJobOptions);
    if (!stored.isValid()) return;
    const QStringList options = stored.toStringList();
    QStringList kept;
    for (qsizetype i = 0; i + 1 < options.size(); i += 2)
        if (!PageChoiceOptions.contains(options[i])) kept << options[i] << options[i + 1];
    engine->setProperty(CupsJobOptions, kept);
}
