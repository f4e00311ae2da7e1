#include "AWS3ClientNetBackup.h"

std::unique_ptr<TAWS3ClientNetBackup> NetBackupClient;

void CreateNetBackupClient()
{
    if (!NetBackupClient) NetBackupClient = std::make_unique<TAWS3ClientNetBackup>();
}

void FreeNetBackupClient() { NetBackupClient.reset(); }
