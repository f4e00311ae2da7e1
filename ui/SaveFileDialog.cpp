#include "SaveFileDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include <algorithm>

#include "MessageBox.h"

namespace {

// The patterns of a filter as Qt shows it: "Excel 2003 (*.xls)" gives "*.xls".
QStringList PatternsOf(const QString& nameFilter)
{
    const qsizetype open = nameFilter.lastIndexOf(QLatin1Char('('));
    const qsizetype close = nameFilter.lastIndexOf(QLatin1Char(')'));
    const QString inside = open >= 0 && close > open ? nameFilter.mid(open + 1, close - open - 1) : nameFilter;
    return inside.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The extension of a pattern that names one ("*.xlsx"), else empty.
QString SuffixOfPattern(const QString& pattern)
{
    if (!pattern.startsWith(QLatin1String("*."))) return {};
    const QString suffix = pattern.mid(2);
    if (suffix.isEmpty() || suffix.contains(QLatin1Char('*')) || suffix.contains(QLatin1Char('?')) ||
        suffix.contains(QLatin1Char('[')))
        return {};
    return suffix;
}

} // namespace

TSaveFileDialog::TSaveFileDialog(QWidget* parent, const QString& caption, const QString& directory,
                                 const QString& filter, const QString& defaultSuffix)
    : QFileDialog(parent, caption, directory, filter)
{
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    // Qt's own question is as wide as the name: a long one runs off a small screen.
    setOption(QFileDialog::DontConfirmOverwrite);
    if (!defaultSuffix.isEmpty()) {
        for (const QString& nameFilter : nameFilters()) {
            const QStringList patterns = PatternsOf(nameFilter);
            if (std::any_of(patterns.begin(), patterns.end(), [&](const QString& p) {
                    return SuffixOfPattern(p).compare(defaultSuffix, Qt::CaseInsensitive) == 0;
                })) {
                selectNameFilter(nameFilter);
                break;
            }
        }
    }
    // The extension Qt adds to a plain name follows the filter chosen.
    const auto follow = [this, defaultSuffix](const QString& nameFilter) {
        const QString suffix = SuffixOfFilter(nameFilter);
        setDefaultSuffix(suffix.isEmpty() ? defaultSuffix : suffix);
    };
    follow(selectedNameFilter());
    connect(this, &QFileDialog::filterSelected, this, follow);
}

QString TSaveFileDialog::SuffixOfFilter(const QString& nameFilter)
{
    for (const QString& pattern : PatternsOf(nameFilter))
        if (const QString suffix = SuffixOfPattern(pattern); !suffix.isEmpty()) return suffix;
    return {};
}

QString TSaveFileDialog::NameWithChosenType(const QString& typed, const QString& chosenFilter,
                                            const QStringList& filters, const QString& folder)
{
    const QString suffix = SuffixOfFilter(chosenFilter);
    if (suffix.isEmpty() || typed.trimmed().isEmpty()) return typed;
    if (typed.contains(QLatin1Char('*')) || typed.contains(QLatin1Char('?')) || typed.endsWith(QLatin1Char('/')))
        return typed;
    const QString path = QDir::isAbsolutePath(typed) || folder.isEmpty() ? typed : QDir(folder).filePath(typed);
    if (QFileInfo(path).isDir()) return typed; // the dialog goes into it
    const QString name = QFileInfo(typed).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0 && dot + 1 < name.size()) {
        const QString typedSuffix = name.mid(dot + 1);
        for (const QString& nameFilter : filters)
            for (const QString& pattern : PatternsOf(nameFilter))
                if (SuffixOfPattern(pattern).compare(typedSuffix, Qt::CaseInsensitive) == 0) return typed;
    }
    // A name ending in a point gets the extension after that point, not a second one.
    QString base = typed;
    while (base.endsWith(QLatin1Char('.'))) base.chop(1);
    if (QFileInfo(base).fileName().isEmpty()) return typed;
    return base + QLatin1Char('.') + suffix;
}

void TSaveFileDialog::accept()
{
    // Before Qt's own checks, so the question before replacing a file names the file written.
    if (auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); edit != nullptr) {
        const QString typed = edit->text();
        const QString named =
            NameWithChosenType(typed, selectedNameFilter(), nameFilters(), directory().absolutePath());
        if (named != typed) edit->setText(named);
    }
    const QStringList files = selectedFiles();
    if (files.size() == 1) {
        const QFileInfo file(files.constFirst());
        if (file.exists() && !file.isDir() && !ConfirmReplace(file.fileName())) return;
    }
    QFileDialog::accept();
}

bool TSaveFileDialog::ConfirmReplace(const QString& fileName)
{
    TMessageBox box(QMessageBox::Warning, windowTitle(),
                    QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(fileName),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::No);
    box.exec();
    return box.clickedButton() == box.button(QMessageBox::Yes);
}
