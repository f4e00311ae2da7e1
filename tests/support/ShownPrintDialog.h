#pragma once
// Qt's print dialog as a user sees it: shown, its options pane open.

#include <QApplication>
#include <QPrintDialog>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>

// The choices of Qt's print dialog that would pick pages or their order within a job.
inline const QStringList PageChoiceWidgets{
    QStringLiteral("printRange"),       QStringLiteral("from"),          QStringLiteral("to"),
    QStringLiteral("pagesRadioButton"), QStringLiteral("pagesLineEdit"), QStringLiteral("printCurrentPage"),
    QStringLiteral("printSelection"),   QStringLiteral("pageSetCombo"),  QStringLiteral("reverse"),
    QStringLiteral("collate")};

// The page choices that the shown dialog lets a user make, by object name.
inline QStringList OfferedPageChoices(QPrintDialog& dialog)
{
    QStringList offered;
    for (const QString& name : PageChoiceWidgets)
        for (QWidget* w : dialog.findChildren<QWidget*>(name))
            if (w->isVisible() && w->isEnabled()) offered << name;
    return offered;
}

// Shows the dialog with its options pane open, as a user opens it.
inline void ShowWithOptions(QPrintDialog& dialog)
{
    dialog.show();
    QApplication::processEvents();
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->text().contains(QStringLiteral(">>"))) b->click();
    QApplication::processEvents();
}
