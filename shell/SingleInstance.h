#pragma once
// One running copy per user: a lock file in the user's runtime folder, held
// while the program runs. A copy that cannot take it is the second one.

#include <QLockFile>
#include <QString>

class TSingleInstance {
public:
    explicit TSingleInstance(const QString& lockPath = DefaultLockPath());
    // True when no other copy holds the lock; this copy then holds it until it ends.
    bool TryAcquire();
    static QString DefaultLockPath();

private:
    QLockFile lock_;
};
