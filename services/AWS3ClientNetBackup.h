#pragma once
// The object-store client of the online backups, one for the whole run.

#include <memory>

#include "AWS3Client.h"

class TAWS3ClientNetBackup : public TAWS3Client {};

extern std::unique_ptr<TAWS3ClientNetBackup> NetBackupClient;

// Creates the client unless it exists; frees it.
void CreateNetBackupClient();
void FreeNetBackupClient();
