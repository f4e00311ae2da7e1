#pragma once
// The object-store client of the online backups, one for the whole run.

#include <memory>
#include <string>

#include "AWS3Client.h"

class QTreeWidget;
class TStoreWorkView;

class TAWS3ClientNetBackup : public TAWS3Client {
public:
    explicit TAWS3ClientNetBackup(const TAWS3Settings& settings);

    using TAWS3Client::ListFiles;
    // Fills the list with the backups under the institution code: per backup a row
    // "No", "Yedek Adı", "Kayıt Tarihi" (" yyyy-mm-dd hh:nn:ss", local time); the first
    // row is selected. The name is shown on one line (CleanText); the name as stored is
    // the Qt::UserRole data of column 1. True when at least one row was added. The store is asked off the
    // window's thread (StoreWork.h), shown in view when one is given.
    bool ListFiles(const std::string& sPath, QTreeWidget& lvFile, TStoreWorkView* view = nullptr);
};

extern std::unique_ptr<TAWS3ClientNetBackup> NetBackupClient;

// Creates the client from the settings unless it exists; frees it.
void CreateNetBackupClient();
void FreeNetBackupClient();
