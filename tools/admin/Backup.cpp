/*
 * Implements the backup, restore and verify commands. Each one checks its argument count (exit 2)
 * and resolves the named local account set. It then hands the work to the backup library and turns
 * the result into printed lines and an exit code of 0 or 1. Failure messages carry the library's
 * detail text through withReason.
 */
#include "Backup.h"

#include "AccountSetAccess.h"

#include <cstdio>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "common/AppPaths.h"
#include "core/backup/BackupFiles.h"
#include "core/backup/BackupNames.h"
#include "core/backup/FileLock.h"

namespace {

using hemu::AppPaths;
namespace bk = hemu::backup;

using hemu::admin::complain;
using hemu::admin::say;

/// The account-set file of a typed name, or empty (after a message) when there is none.
QString existingAccountSet(const QString& name)
{
    // The name is trimmed for both the check and the path, but the message echoes it as typed.
    if (!AppPaths::isSafeFileName(name.trimmed())) {
        complain(QStringLiteral("账套名称无效：%1").arg(name));
        return {};
    }
    const QString path = AppPaths::accountSetFile(name.trimmed());
    if (!QFileInfo(path).isFile()) {
        complain(QStringLiteral("账套不存在：%1").arg(path));
        return {};
    }
    return path;
}

QString withReason(const QString& message, const QString& detail)
{
    // A message "M" with detail "locked" becomes "M（locked）"; an empty detail leaves the message
    // unchanged.
    return detail.isEmpty() ? message : message + QStringLiteral("（") + detail + QStringLiteral("）");
}

} // namespace

int cmdBackup(const QStringList& args)
{
    if (args.size() != 2) {
        complain(QStringLiteral("用法: hemu-admin --home DIR backup NAME FILE"));
        return 2;
    }
    const QString source = existingAccountSet(args[0]);
    if (source.isEmpty())
        return 1;
    QString chosen = args[1];
    // When FILE is an existing folder, the name is built inside it from the trimmed account-set
    // name and the current time. For example, folder /b and name demo give
    // /b/demo_<yyyyMMdd>-<hhmmss>.fbz.
    if (QFileInfo(chosen).isDir())
        chosen = bk::withSlash(chosen) + args[0].trimmed() + QLatin1Char('_') +
                 QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss")) +
                 QStringLiteral(".fbz");
    const bk::BackupTarget target = bk::menuBackupTarget(chosen);
    QString detail;
    switch (bk::makeBackup(source, target, &detail)) {
    case bk::MakeResult::Ok:
        say(QStringLiteral("已成功备份当前账套。"));
        say(QStringLiteral("备份文件：") + QDir::toNativeSeparators(target.backupFile));
        return 0;
    case bk::MakeResult::CopyFailed:
        // A failed copy is reported as "in use" only when the source file is locked, and that text
        // replaces whatever detail makeBackup gave.
        if (bk::isFileInUse(source))
            detail = QStringLiteral("账套正在使用中，请先退出程序");
        complain(
            withReason(QStringLiteral("数据备份失败，可能指定目录下已存在相同文件名的数据文件。"), detail));
        return 1;
    case bk::MakeResult::CompressFailed:
        complain(withReason(QStringLiteral("备份失败。"), detail));
        return 1;
    }
    // Reached only for a result value the switch does not list, which is treated as a failure.
    return 1;
}

int cmdRestore(const QStringList& args)
{
    if (args.size() != 2) {
        complain(QStringLiteral("用法: hemu-admin --home DIR restore FILE NAME"));
        return 2;
    }
    const QString target = existingAccountSet(args[1]);
    if (target.isEmpty())
        return 1;
    // The backup folder and the current time are passed in. keptFile reports where the replaced
    // account set went, and it is empty when nothing was kept.
    const bk::RestoreOutcome out =
        bk::restoreAccountSet(args[0].trimmed(), target, AppPaths::backupDir(), QDateTime::currentDateTime());
    switch (out.result) {
    case bk::RestoreResult::Ok:
        say(QStringLiteral("数据恢复成功。"));
        if (!out.keptFile.isEmpty())
            say(QStringLiteral("原账套已保留为：") + QDir::toNativeSeparators(out.keptFile));
        return 0;
    case bk::RestoreResult::SourceMissing:
        complain(QStringLiteral("源文件不存在。"));
        return 1;
    case bk::RestoreResult::Unreadable:
        complain(withReason(QStringLiteral("恢复失败。"), out.detail));
        return 1;
    case bk::RestoreResult::NotAnAccountSet:
        complain(withReason(QStringLiteral("所选文件不是本软件的备份文件。"), out.detail));
        return 1;
    case bk::RestoreResult::Cancelled: // the command line asks nothing
        return 1;
    case bk::RestoreResult::Failed:
        complain(
            withReason(QStringLiteral("数据恢复失败，可能数据文件已经被占用，请稍后再试。"), out.detail));
        return 1;
    }
    return 1;
}

int cmdVerify(const QStringList& args)
{
    if (args.size() != 1) {
        complain(QStringLiteral("用法: hemu-admin verify FILE"));
        return 2;
    }
    const bk::VerifyOutcome out = bk::verifyBackup(args[0].trimmed());
    if (!out.ok) {
        complain(withReason(QStringLiteral("备份文件无效。"), out.detail));
        return 1;
    }
    // On success, prints the account-set version and the database size that verifyBackup read from
    // the file.
    say(QStringLiteral("备份文件有效：账套版本 %1，数据库 %2 字节。").arg(out.version).arg(out.databaseSize));
    return 0;
}
