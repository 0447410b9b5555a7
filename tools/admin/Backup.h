#pragma once

#include <QStringList>

// hemu-admin's backup commands, for scheduled backups (cron): each prints what it did and
// returns the process exit code (0 success, 1 failure, 2 wrong arguments).

/// backup NAME FILE — a consistent backup of the account set NAME into FILE (".fbz" is
/// added by the usual name rules; a folder gets NAME_yyyyMMdd-hhmmss.fbz inside it). Fails
/// while the desktop program has the account set open.
int cmdBackup(const QStringList& args);
/// restore FILE NAME — replaces account set NAME by the backup FILE (".fbz" or a plain
/// database) after checking it; the replaced account set is kept in the Backup folder.
int cmdRestore(const QStringList& args);
/// verify FILE — checks that FILE unpacks to an account set this program can open.
int cmdVerify(const QStringList& args);
