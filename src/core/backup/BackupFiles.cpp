#include "core/backup/BackupFiles.h"

#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

#include "common/Fbz.h"
#include "core/backup/DatabaseCheck.h"
#include "core/backup/FileLock.h"

namespace hemu::backup {

namespace {

void setDetail(QString* detail, const QString& text)
{
    if (detail)
        *detail = text;
}

bool isFbz(const QString& path)
{
    return path.endsWith(QLatin1String(".fbz"), Qt::CaseInsensitive);
}

/// A backup starts with the 4-byte length and a zlib header (deflate, header check a multiple
/// of 31); a file that does not was never a backup of this program, as opposed to a damaged one.
bool looksLikeFbz(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return true; // unreadable: reported by the unpacking
    const QByteArray head = f.read(6);
    if (head.size() < 6)
        return false;
    const auto cmf = static_cast<unsigned char>(head[4]);
    const auto flg = static_cast<unsigned char>(head[5]);
    return (cmf & 0x0F) == 8 && (cmf * 256 + flg) % 31 == 0;
}

/// Unpacks or copies a backup into target (which must not exist); Unreadable on failure.
RestoreResult unpack(const QString& backupFile, const QString& target, QString* detail)
{
    if (isFbz(backupFile)) {
        if (!looksLikeFbz(backupFile)) {
            setDetail(detail, QStringLiteral("不是本软件的备份文件"));
            return RestoreResult::NotAnAccountSet;
        }
        if (!decompressFile(backupFile, target, detail))
            return RestoreResult::Unreadable;
        return RestoreResult::Ok;
    }
    // A plain database file: copied under its lock, so a file some engine is writing is refused.
    const CopyResult copied = copyLockedFile(backupFile, target, detail);
    if (copied == CopyResult::Ok)
        return RestoreResult::Ok;
    if (copied == CopyResult::SourceInUse)
        setDetail(detail, QStringLiteral("备份文件正被数据库程序使用"));
    return RestoreResult::Unreadable;
}

/// Removes a file on every path out of a scope unless released.
struct RemoveOnExit
{
    QString path;
    ~RemoveOnExit()
    {
        if (!path.isEmpty())
            QFile::remove(path);
    }
};

} // namespace

MakeResult makeBackup(const QString& accountSetFile, const BackupTarget& target, QString* detail)
{
    if (copyLockedFile(accountSetFile, target.tempCopy, detail) != CopyResult::Ok)
        return MakeResult::CopyFailed;
    RemoveOnExit removeCopy{target.tempCopy};
    if (!compressFile(target.tempCopy, target.backupFile, detail))
        return MakeResult::CompressFailed;
    return MakeResult::Ok;
}

RestoreOutcome restoreAccountSet(const QString& backupFile, const QString& accountSetFile,
                                 const QString& keepFolder, const QDateTime& now,
                                 const std::function<bool()>& confirm)
{
    RestoreOutcome out;
    if (!QFileInfo(backupFile).isFile()) {
        out.result = RestoreResult::SourceMissing;
        out.detail = QStringLiteral("源文件不存在");
        return out;
    }
    // Unpacked next to the account set, so the final swap is a rename on one file system.
    const QFileInfo targetInfo(accountSetFile);
    const QString staged = targetInfo.absolutePath() + QStringLiteral("/.restore-") +
                           QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".FDB");
    RemoveOnExit removeStaged{staged};
    out.result = unpack(backupFile, staged, &out.detail);
    if (out.result != RestoreResult::Ok)
        return out;
    const DatabaseCheck check = checkAccountSetFile(staged);
    if (!check.ok) {
        out.result = RestoreResult::NotAnAccountSet;
        out.detail = check.error;
        return out;
    }
    if (confirm && !confirm()) {
        out.result = RestoreResult::Cancelled;
        return out;
    }

    out.result = RestoreResult::Failed;
    std::unique_ptr<FileLock> lock;
    if (targetInfo.exists()) {
        lock = std::make_unique<FileLock>(accountSetFile);
        if (!lock->locked()) {
            out.detail = QStringLiteral("账套文件正被使用：") + lock->error();
            return out;
        }
        // Keep what is about to be replaced, so a wrong choice loses nothing.
        QDir().mkpath(keepFolder);
        const QString kept = keptBeforeRestoreFile(keepFolder, targetInfo.completeBaseName(), now);
        if (!compressFile(accountSetFile, kept, &out.detail)) {
            out.detail = QStringLiteral("无法保留原账套：") + out.detail;
            return out;
        }
        out.keptFile = kept;
    }
    if (!replaceFile(staged, accountSetFile, &out.detail))
        return out;
    removeStaged.path.clear();
    out.result = RestoreResult::Ok;
    return out;
}

VerifyOutcome verifyBackup(const QString& backupFile)
{
    VerifyOutcome out;
    out.compressed = isFbz(backupFile);
    if (!QFileInfo(backupFile).isFile()) {
        out.detail = QStringLiteral("源文件不存在");
        return out;
    }
    QTemporaryDir dir;
    if (!dir.isValid()) {
        out.detail = dir.errorString();
        return out;
    }
    const QString copy = dir.filePath(QStringLiteral("verify.FDB"));
    if (unpack(backupFile, copy, &out.detail) != RestoreResult::Ok)
        return out;
    out.databaseSize = QFileInfo(copy).size();
    const DatabaseCheck check = checkAccountSetFile(copy);
    out.version = check.version;
    out.ok = check.ok;
    out.detail = check.error;
    return out;
}

} // namespace hemu::backup
