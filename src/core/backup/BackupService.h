#pragma once

#include <functional>

#include <QDateTime>
#include <QString>

namespace hemu {
class Dm;
}

namespace hemu::backup {

/// Backup and restore of the open account set as the menu and the close dialog run them,
/// with every message shown through the messenger. The windows only ask for file names.
///
/// Single-user edition: the account set is copied only while no engine has it open (the
/// data module's connection is closed around the copy and reopened afterwards), so every
/// backup is a consistent database. Server editions go through the directory service.
class BackupService
{
public:
    using Progress = std::function<void(qint64 received, qint64 total)>;

    explicit BackupService(Dm& dm);

    /// DBType of the open account set (326, 929, 912).
    int edition() const;
    /// The open account set's file (single-user edition).
    QString accountSetFile() const;

    /// "备份当前账套" in the single-user edition, before the save dialog: false (after the
    /// error "源数据文件已经不存在，备份数据失败") when the account-set file is gone.
    bool checkBackupSource();
    /// Backs up to the name chosen in the save dialog (name rules of menuBackupTarget):
    /// tip "已成功备份当前账套。", or error "数据备份失败，可能指定目录下已存在相同文件名的数据文件。"
    /// when the copy fails, "备份失败。" when compressing fails. Reopens the connection.
    bool backupTo(const QString& chosen);

    /// "备份当前账套" in the network edition (and "备份退出"): only "admin"; asks the
    /// directory service for a server-side backup and shows its reply line.
    void backupOnServer();

    /// "恢复旧的账套", before the open dialog: false (after the warning for the server
    /// editions) when restoring is not done here.
    bool checkRestoreAllowed();
    /// Restores the chosen file over the open account set; chosen empty = the dialog was
    /// cancelled. Shows "源文件不存在。", "所选文件不是本软件的备份文件。" (no backup stream, or no
    /// account set of this program), "恢复失败。" (a damaged backup); for a sound backup asks once,
    /// naming the account set and the file's date, whether to replace it (否 changes nothing);
    /// then "数据恢复失败，可能数据文件已经被占用，请稍后再试。" or "数据恢复成功，请重新启动本软件。".
    /// In every case reopens the connection and logs "执行账套恢复操作".
    bool restoreFrom(const QString& chosen);

    /// "备份退出" after the close dialog, for every edition. progress reports the download of
    /// the cloud edition.
    void backupOnLeaving(const QDateTime& now = QDateTime::currentDateTime(), const Progress& progress = {});

    /// The last backup file written, the account set kept by the last restore.
    const QString& lastBackupFile() const { return m_lastBackupFile; }
    const QString& lastKeptFile() const { return m_lastKeptFile; }

private:
    bool isAdminOperator() const;
    void reopen();
    void leaveSingleUser(const QDateTime& now);
    void leaveCloud(const QDateTime& now, const Progress& progress);

    Dm& m_dm;
    QString m_lastBackupFile;
    QString m_lastKeptFile;
};

} // namespace hemu::backup
