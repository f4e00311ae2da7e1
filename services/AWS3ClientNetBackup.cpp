#include "AWS3ClientNetBackup.h"

#include <QCoreApplication>
#include <QTreeWidget>

#include <vector>

#include "StoreWork.h"

std::unique_ptr<TAWS3ClientNetBackup> NetBackupClient;

TAWS3ClientNetBackup::TAWS3ClientNetBackup(const TAWS3Settings& settings) : TAWS3Client(settings, settings.BackupBucket)
{}

bool TAWS3ClientNetBackup::ListFiles(const std::string& sPath, QTreeWidget& lvFile, TStoreWorkView* view)
{
    lvFile.clear();
    lvFile.setSortingEnabled(false);
    QCoreApplication::processEvents();
    std::vector<TCloudObject> objects;
    const bool listed = RunStoreWork(*this, view, [&] { return ListFiles(sPath, objects); });
    lvFile.setUpdatesEnabled(false);
    bool added = false;
    if (listed) {
        const std::string prefix = sPath.empty() || sPath.back() == '/' ? sPath : sPath + "/";
        int no = 0;
        for (const TCloudObject& o : objects) {
            // Only the backups right under the code; the name is the rest of the key.
            if (o.Key.size() <= prefix.size()) continue;
            const std::string name = o.Key.substr(prefix.size());
            auto* row = new QTreeWidgetItem(&lvFile);
            row->setText(0, QString::number(++no));
            row->setText(1, QString::fromStdString(name));
            row->setText(2, " " + o.LastModified.toLocalTime().toString("yyyy-MM-dd HH:mm:ss"));
            added = true;
        }
        if (added) lvFile.setCurrentItem(lvFile.topLevelItem(0));
    }
    lvFile.setUpdatesEnabled(true);
    lvFile.update();
    return added;
}

void CreateNetBackupClient()
{
    if (!NetBackupClient) NetBackupClient = std::make_unique<TAWS3ClientNetBackup>(LoadAWS3Settings());
}

void FreeNetBackupClient() { NetBackupClient.reset(); }
