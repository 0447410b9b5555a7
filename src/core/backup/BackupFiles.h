#pragma once

#include <functional>

#include <QDateTime>
#include <QString>

#include "core/backup/BackupNames.h"

namespace hemu::backup {

/// How making a single-user backup ended.
enum class MakeResult
{
    Ok,
    CopyFailed,    // the temporary copy exists already, the account set is open elsewhere, or I/O
    CompressFailed // the copy was made but the .fbz could not be written
};

/// Copies the account-set file under its lock into target.tempCopy (never overwriting),
/// compresses the copy into target.backupFile (replacing an older one) and removes the copy.
/// The caller must have closed its own connection to the file. detail receives the reason.
MakeResult makeBackup(const QString& accountSetFile, const BackupTarget& target, QString* detail = nullptr);

/// How a restore ended.
enum class RestoreResult
{
    Ok,
    SourceMissing,
    Unreadable,      // a .fbz that does not decompress (length field, stream), or an unreadable file
    NotAnAccountSet, // no backup of this program: no .fbz stream, or no database of its schema
    Failed,          // the account set is open elsewhere, or keeping/replacing it failed
    Cancelled        // the confirmation was answered no; nothing was touched
};

struct RestoreOutcome
{
    RestoreResult result = RestoreResult::Failed;
    QString detail;   // the reason, for logs and hemu-admin
    QString keptFile; // where the replaced account set was kept (empty when there was none)
};

/// Replaces an account-set file by the database in backupFile (".fbz", else a plain database
/// file). The backup is unpacked to a private file next to the account set and opened to
/// check it is an account set of this program before anything is touched; the account set
/// it replaces is first kept compressed in keepFolder; the swap itself is one rename, made
/// while holding the file's lock so no engine has it open. On any failure the account set is
/// left as it was. The caller must have closed its own connection to the file.
/// confirm, when given, is asked once after the backup was found sound and before anything is
/// replaced; false ends with Cancelled.
RestoreOutcome restoreAccountSet(const QString& backupFile, const QString& accountSetFile,
                                 const QString& keepFolder, const QDateTime& now,
                                 const std::function<bool()>& confirm = {});

/// What a backup file holds.
struct VerifyOutcome
{
    bool ok = false;
    bool compressed = false;
    qint64 databaseSize = 0;
    int version = 0;
    QString detail;
};

/// Checks a backup file without touching it: unpacks (".fbz") or copies it into a temporary
/// folder and opens that as an account set.
VerifyOutcome verifyBackup(const QString& backupFile);

} // namespace hemu::backup
