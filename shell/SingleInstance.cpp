#include "SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

TSingleInstance::TSingleInstance(const QString& lockPath) : lock_(lockPath)
{
    // Held for the whole run: never taken over because of its age, only when its holder has died.
    lock_.setStaleLockTime(0);
}

bool TSingleInstance::TryAcquire() { return lock_.tryLock(0); }

QString TSingleInstance::DefaultLockPath()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    QDir().mkpath(dir);
    return QDir(dir).filePath("Pelorin.lock");
}
