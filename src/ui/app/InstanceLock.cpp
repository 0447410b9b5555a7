#include "ui/app/InstanceLock.h"

#include <memory>

#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>

#include "common/AppPaths.h"

namespace hemu::ui {

namespace {

std::unique_ptr<QLockFile>& held()
{
    static std::unique_ptr<QLockFile> lock;
    return lock;
}

std::unique_ptr<QLockFile> tryLock(const QString& path, QLockFile::LockError* error)
{
    auto lock = std::make_unique<QLockFile>(path);
    // Never stale by age (the program runs for hours); a dead holder is still detected.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        *error = QLockFile::NoError;
        return lock;
    }
    *error = lock->error();
    return nullptr;
}

} // namespace

bool InstanceLock::acquire()
{
    if (held())
        return true;
    QLockFile::LockError error = QLockFile::NoError;
    held() = tryLock(AppPaths::programDir() + QStringLiteral("hmRadOduApp.lock"), &error);
    if (!held() && error != QLockFile::LockFailedError) {
        // A read-only program folder: lock a file named after it in the temporary folder.
        const QByteArray key =
            QCryptographicHash::hash(AppPaths::programDir().toUtf8(), QCryptographicHash::Sha1);
        held() = tryLock(QDir::tempPath() + QStringLiteral("/hmRadOduApp-") +
                             QString::fromLatin1(key.toHex().left(16)) + QStringLiteral(".lock"),
                         &error);
    }
    return held() != nullptr;
}

void InstanceLock::release()
{
    held().reset(); // unlocks and removes the file
}

bool InstanceLock::isHeld()
{
    return held() != nullptr;
}

} // namespace hemu::ui
