/*
 * Builds the file names of backups. Every folder goes through withSlash, so callers may pass it
 * with or without a trailing separator. Time stamps come from the caller's now, down to the
 * second.
 */
#include "core/backup/BackupNames.h"

namespace hemu::backup {

QString withSlash(const QString& folder)
{
    QString f = folder;
    // All trailing '/' and '\' are stripped before one '/' is added, so "D:\Bak\/" gives
    // "D:\Bak/".
    while (f.endsWith(QLatin1Char('/')) || f.endsWith(QLatin1Char('\\')))
        f.chop(1);
    return f + QLatin1Char('/');
}

BackupTarget menuBackupTarget(const QString& chosen)
{
    QString n = chosen;
    if (n.endsWith(QLatin1String(".fbz"), Qt::CaseInsensitive))
        n.chop(4);
    if (!n.endsWith(QLatin1String(".fdb"), Qt::CaseInsensitive))
        n += QStringLiteral(".FDB");
    // "Jan" gives Jan.FDB and Jan.fbz; "Jan.fdb" keeps its case and gives Jan.fbz.
    return {n, n.left(n.size() - 4) + QStringLiteral(".fbz")};
}

BackupTarget leavingBackupTarget(const QString& folder, const QDateTime& now)
{
    const QString base = withSlash(folder) + now.toString(QStringLiteral("yyyy-MM-dd hh_mm_ss"));
    return {base + QStringLiteral(".FDB"), base + QStringLiteral(".fbz")};
}

QString cloudDownloadFile(const QString& folder, const QString& dbName, const QDateTime& now)
{
    return withSlash(folder) + QStringLiteral("DBK_") + dbName + QStringLiteral("_Dbak") +
           now.toString(QStringLiteral("yyyyMMddhhmmss")) + QStringLiteral(".fbz");
}

QString keptBeforeRestoreFile(const QString& backupFolder, const QString& dbName, const QDateTime& now)
{
    return withSlash(backupFolder) + dbName + QStringLiteral("_恢复前_") +
           now.toString(QStringLiteral("yyyyMMddhhmmss")) + QStringLiteral(".fbz");
}

} // namespace hemu::backup
