#pragma once
// Qt's save dialog that writes the type chosen in its filter: a name typed
// without the type's extension gets the chosen filter's one, whether it has no
// extension at all ("sınav") or ends in something that is no extension of the
// dialog's filters ("1.Dönem"). A name ending in an extension of one of the
// filters is kept as typed ("program.xls").
// Before a file is replaced it asks, in Qt's own words, through the program's
// message box: the name, however long, is read whole on the screen.

#include <QFileDialog>
#include <QString>
#include <QStringList>

class TSaveFileDialog : public QFileDialog {
    Q_OBJECT
public:
    // defaultSuffix ("xlsx") chooses the filter that opens chosen, the first holding it.
    TSaveFileDialog(QWidget* parent, const QString& caption, const QString& directory, const QString& filter,
                    const QString& defaultSuffix);

    // The first extension a filter names: "xls" for "Excel 2003 (*.xls)"; empty for "Tümü (*)".
    static QString SuffixOfFilter(const QString& nameFilter);
    // The typed name as it is written under the chosen filter (see above). Folders,
    // patterns and an empty text are left as they are; folder resolves relative names.
    static QString NameWithChosenType(const QString& typed, const QString& chosenFilter, const QStringList& filters,
                                      const QString& folder);

public slots:
    void accept() override;

private:
    // Yes to replacing the existing file of that name.
    bool ConfirmReplace(const QString& fileName);
};
