#include "FileDialogs.h"

#include <QDateTime>
#include <QDir>
#include <QChildEvent>
#include <QEvent>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLocale>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

#include "MessageBox.h"
#include "ScreenFit.h"

namespace {

constexpr int KindColumn = 2;
constexpr int MinNameWidth = 150;

// The kinds the dialog can list before it has read its folder: a folder's, and
// the kind of every extension its filters name.
QStringList KindsOfFilters(const QFileDialog& dialog)
{
    QStringList kinds{QFileIconProvider().type(QFileInfo(QDir::homePath()))};
    const QMimeDatabase mimes;
    for (const QString& nameFilter : dialog.nameFilters()) {
        const qsizetype open = nameFilter.lastIndexOf(QLatin1Char('('));
        const qsizetype close = nameFilter.lastIndexOf(QLatin1Char(')'));
        const QString inside = open >= 0 && close > open ? nameFilter.mid(open + 1, close - open - 1) : nameFilter;
        for (const QString& pattern : inside.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (!pattern.startsWith(QLatin1String("*.")) || pattern.size() < 3) continue;
            const QMimeType type =
                mimes.mimeTypeForFile(QStringLiteral("a") + pattern.mid(1), QMimeDatabase::MatchExtension);
            if (type.isValid() && !type.isDefault()) kinds << (type.comment().isEmpty() ? type.name() : type.comment());
        }
    }
    return kinds;
}

int WidestText(const QFontMetrics& metrics, const QStringList& texts)
{
    int widest = 0;
    for (const QString& text : texts) widest = std::max(widest, metrics.horizontalAdvance(text));
    return widest;
}

// The names take no more than the other columns leave of the list, so the last
// column (the date) is never pushed behind the scroll bar.
void FitNamesToList(QTreeView& details)
{
    QHeaderView* header = details.header();
    int others = 0;
    for (int column = 1; column < header->count(); ++column)
        if (!header->isSectionHidden(column)) others += header->sectionSize(column);
    const int room = details.viewport()->width() - others;
    if (header->sectionSize(0) > room) header->resizeSection(0, std::max(MinNameWidth, room));
}

// Widens the kind column to the kinds of the folder now listed, up to limit.
void FitKindsListed(QTreeView& details, int pad, int limit)
{
    const QAbstractItemModel* model = details.model();
    if (model == nullptr) return;
    const QModelIndex root = details.rootIndex();
    QStringList kinds;
    for (int row = 0; row < model->rowCount(root); ++row)
        kinds << model->index(row, KindColumn, root).data().toString();
    const int wanted = std::min(limit, WidestText(details.fontMetrics(), kinds) + pad);
    QHeaderView* header = details.header();
    if (header->sectionSize(KindColumn) >= wanted) return;
    header->resizeSection(KindColumn, wanted);
    // What no longer fits beside the list is taken from the names, while they keep some room.
    FitNamesToList(details);
}

// Fits the names again whenever the list changes its width: once the dialog is
// laid out, and when a vertical scroll bar comes or goes.
class TNamesFitter : public QObject {
public:
    explicit TNamesFitter(QTreeView& details) : QObject(&details), details_(details)
    {
        setObjectName(FitterName);
        details.viewport()->installEventFilter(this);
    }
    static constexpr const char* FitterName = "NamesFitter";
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == details_.viewport() && event->type() == QEvent::Resize) FitNamesToList(details_);
        return false;
    }

private:
    QTreeView& details_;
};

// Qt's own messages over a chooser ("… Dosya bulunamadı", a folder that cannot
// be deleted) name a file, however long: they take the break points of the
// program's messages and stay on the screen.
class TChooserMessages : public QObject {
public:
    explicit TChooserMessages(QFileDialog& dialog) : QObject(&dialog)
    {
        setObjectName(WatcherName);
        dialog.installEventFilter(this);
    }
    static constexpr const char* WatcherName = "ChooserMessages";
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded && watched == parent()) {
            // Not yet a message box while it is being made: it is looked at when shown.
            if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
                child->installEventFilter(this);
        } else if (event->type() == QEvent::Show) {
            auto* box = qobject_cast<QMessageBox*>(watched);
            if (box != nullptr && qobject_cast<TMessageBox*>(box) == nullptr && !box->text().contains(QChar(0x200B))) {
                box->setText(TMessageBox::Breakable(box->text()));
                QTimer::singleShot(0, box, [box] { MoveInsideScreen(*box); });
            }
        }
        return false;
    }
};

} // namespace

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
    const int kind = WidestText(metrics, KindsOfFilters(dialog)) + pad;
    const int date = metrics.horizontalAdvance(
                         locale.toString(QDateTime(QDate(2000, 12, 28), QTime(23, 58)), QLocale::ShortFormat)) +
                     pad;
    const int widths[] = {size, kind, date};
    for (int column = 1; column <= 3; ++column)
        header->resizeSection(column, std::max(header->sectionSize(column), widths[column - 1]));
    // Room for names as wide as the other columns together, on a screen that has it.
    const int name =
        std::max(size + kind + date, 2 * metrics.horizontalAdvance(QStringLiteral("Excel 2007 ve sonrası")));
    const QSize largest = LargestSizeOnScreen(dialog);
    dialog.resize(std::min(largest.width(), std::max(dialog.width(), name + size + kind + date + 220)),
                  std::min(largest.height(), std::max(dialog.height(), 480)));
    // The names take what the other columns leave of the list (the dialog less its side bar and edges).
    const int others = header->sectionSize(1) + header->sectionSize(2) + header->sectionSize(3);
    header->resizeSection(0, std::max(header->sectionSize(0), std::min(name, dialog.width() - 160 - others)));
    if (details->findChild<QObject*>(TNamesFitter::FitterName, Qt::FindDirectChildrenOnly) == nullptr)
        new TNamesFitter(*details); // owned by the list
    // Files of kinds no filter names ("Tümü (*)") are known once the folder is read.
    if (auto* files = dialog.findChild<QFileSystemModel*>(); files != nullptr) {
        QObject::connect(files, &QFileSystemModel::directoryLoaded, details,
                         [details, pad, name] { FitKindsListed(*details, pad, name); });
    }
}

QStringList RunFileDialog(QFileDialog& dialog)
{
    FitFileDialog(dialog);
    KeepOnScreen(dialog);
    if (dialog.findChild<QObject*>(TChooserMessages::WatcherName, Qt::FindDirectChildrenOnly) == nullptr)
        new TChooserMessages(dialog); // owned by the dialog
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles();
}
