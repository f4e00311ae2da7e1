#include "AWS3ClientNetBackup.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTreeWidget>

#include <algorithm>
#include <vector>

#include "LogWriter.h"
#include "ObjectKeyName.h"
#include "StoreWork.h"

std::unique_ptr<TAWS3ClientNetBackup> NetBackupClient;

namespace {

// The "No" column as wide as its widest number, never narrower than its 40 px or its heading:
// at a fixed width four or five digits were cut ("36...").
void FitNumberColumn(QTreeWidget& view, int rows)
{
    int width = std::max(40, view.header()->sectionSizeHint(0));
    if (rows > 0) {
        // The last row holds the highest number, so the most digits; any number of as many
        // digits fits too, whichever digits it has.
        const QModelIndex last = view.model()->index(rows - 1, 0);
        const QString text = last.data().toString();
        const QFontMetrics fm(view.font());
        int widest = 0;
        for (char d = '0'; d <= '9'; ++d)
            widest = std::max(widest, fm.horizontalAdvance(QString(text.size(), QChar(d))));
        width = std::max(width, view.sizeHintForIndex(last).width() - fm.horizontalAdvance(text) + widest);
    }
    view.setColumnWidth(0, width);
}

} // namespace

TAWS3ClientNetBackup::TAWS3ClientNetBackup(const TAWS3Settings& settings) : TAWS3Client(settings, settings.BackupBucket)
{}

bool TAWS3ClientNetBackup::ListFiles(const std::string& sPath, QTreeWidget& lvFile, TStoreWorkView* view)
{
    lvFile.clear();
    // The form sorts on a header click by itself: the view's own sorting stays off, and
    // setSortingEnabled is not called, since in Qt 6 switching it off also makes the header
    // sections unclickable.
    std::vector<TCloudObject> objects;
    const bool listed = RunStoreWork(*this, view, [&] { return ListFiles(sPath, objects); });
    lvFile.setUpdatesEnabled(false);
    bool added = false;
    if (listed) {
        const std::string prefix = sPath.empty() || sPath.back() == '/' ? sPath : sPath + "/";
        int no = 0;
        int leftOut = 0;
        // The rows go into the view in one piece: one at a time, a long listing is slow to show.
        std::vector<std::unique_ptr<QTreeWidgetItem>> rows;
        rows.reserve(objects.size());
        for (const TCloudObject& o : objects) {
            // Only the backups right under the school's own code, each a plain name: a key
            // elsewhere, or one that would reach elsewhere when used, is neither shown nor used.
            const bool ours = o.Key.size() > prefix.size() && o.Key.compare(0, prefix.size(), prefix) == 0 &&
                              PlainKeyName(o.Key.substr(prefix.size()));
            if (!ours) {
                ++leftOut;
                continue;
            }
            auto row = std::make_unique<QTreeWidgetItem>();
            row->setText(0, QString::number(++no));
            // Shown on one line whatever the name holds (a line separator breaks a row); the
            // name itself, for the key of a restore or a delete, goes with the row.
            const std::string name = o.Key.substr(prefix.size());
            row->setText(1, QString::fromStdString(CleanText(name)));
            row->setData(1, Qt::UserRole, QString::fromStdString(name));
            row->setText(2, " " + o.LastModified.toLocalTime().toString("yyyy-MM-dd HH:mm:ss"));
            rows.push_back(std::move(row));
        }
        QList<QTreeWidgetItem*> shown;
        shown.reserve(static_cast<qsizetype>(rows.size()));
        for (const auto& row : rows) shown.push_back(row.get());
        lvFile.addTopLevelItems(shown); // the view owns them from here
        for (auto& row : rows) (void)row.release();
        added = !rows.empty();
        FitNumberColumn(lvFile, no);
        if (leftOut > 0)
            Log("ListFiles", std::to_string(leftOut) +
                                 " anahtar okulun kendi yedeklerinden olmadığı ya da adı düz bir ad olmadığı için "
                                 "listeye alınmadı.");
        if (added) lvFile.setCurrentItem(lvFile.topLevelItem(0));
    }
    lvFile.header()->setSectionsClickable(true);
    lvFile.setUpdatesEnabled(true);
    lvFile.update();
    return added;
}

void CreateNetBackupClient()
{
    if (!NetBackupClient) NetBackupClient = std::make_unique<TAWS3ClientNetBackup>(LoadAWS3Settings());
}

void FreeNetBackupClient() { NetBackupClient.reset(); }
