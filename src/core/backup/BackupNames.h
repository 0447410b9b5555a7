#pragma once

#include <QDateTime>
#include <QString>

namespace hemu::backup {

/// The two files of one single-user backup: the temporary copy of the account set and the
/// compressed backup made from it (the copy is removed afterwards).
struct BackupTarget
{
    QString tempCopy;   // "…/Jan.FDB"
    QString backupFile; // "…/Jan.fbz"
};

/// Names for a backup to the file the user chose in the save dialog. A name that does not
/// end in ".fdb" (any case) gets ".FDB" appended for the copy; the backup file is the copy's
/// name with ".fbz" in place of its last four characters. A trailing ".fbz" that the dialog
/// may have added is dropped first, so "Jan.fbz" gives Jan.FDB and Jan.fbz, not Jan.fbz.fbz.
BackupTarget menuBackupTarget(const QString& chosen);

/// Names for the backup on leaving: folder + "yyyy-MM-dd hh_mm_ss" + ".FDB" / ".fbz".
/// folder may or may not end with a separator.
BackupTarget leavingBackupTarget(const QString& folder, const QDateTime& now);

/// File of a cloud backup downloaded on leaving:
/// folder + "DBK_" + name + "_Dbak" + yyyyMMddhhmmss + ".fbz".
QString cloudDownloadFile(const QString& folder, const QString& dbName, const QDateTime& now);

/// Where a restore keeps the account set it replaces: Backup folder + name + "_恢复前_" +
/// yyyyMMddhhmmss + ".fbz".
QString keptBeforeRestoreFile(const QString& backupFolder, const QString& dbName, const QDateTime& now);

/// folder with exactly one trailing '/'.
QString withSlash(const QString& folder);

} // namespace hemu::backup
