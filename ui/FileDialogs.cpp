#include "FileDialogs.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLocale>
#include <QTreeView>

#include <algorithm>

QString ExistingStartFolder(const QString& dir, bool fileNameAllowed)
{
    if (dir.isEmpty()) return dir;
    const QFileInfo info(dir);
    if (info.exists()) return dir;
    if (fileNameAllowed && info.absoluteDir().exists()) return dir;
    QDir folder = info.absoluteDir();
    while (!folder.exists())
        if (!folder.cdUp()) return QDir::homePath();
    return folder.absolutePath();
}

void FitFileDialog(QFileDialog& dialog)
{
    auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (details == nullptr) return; // the desktop's own dialog
    QHeaderView* header = details->header();
    const QFontMetrics metrics(details->font());
    const int pad = 3 * metrics.horizontalAdvance(QLatin1Char('M'));
    // The widest texts the columns show: a size, a kind, a date with its time.
    const QLocale locale = QLocale::system();
    const int size = metrics.horizontalAdvance(locale.formattedDataSize(999'900'000)) + pad;
    const int kind = metrics.horizontalAdvance(QStringLiteral("Excel 2007 çalışma sayfası")) + pad;
    const int date = metrics.horizontalAdvance(
                         locale.toString(QDateTime(QDate(2000, 12, 28), QTime(23, 58)), QLocale::ShortFormat)) +
                     pad;
    const int widths[] = {size, kind, date};
    for (int column = 1; column <= 3; ++column)
        header->resizeSection(column, std::max(header->sectionSize(column), widths[column - 1]));
    const int name = 2 * kind;
    dialog.resize(std::max(dialog.width(), name + size + kind + date + 220), std::max(dialog.height(), 480));
}

QStringList RunFileDialog(QFileDialog& dialog)
{
    FitFileDialog(dialog);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles();
}
