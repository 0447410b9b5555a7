/*
 * Runs the menu and leaving backups and the restore of the open account set, turning each outcome
 * into a tip, warning or error through the messenger. The single-user paths close the data
 * module's connection with disconnect and work on the file through makeBackup or
 * restoreAccountSet. They then call reopen, so the connection is opened again whatever the file
 * operation returned. Server and cloud paths keep the connection, go through DirectorySession, and
 * are refused to any operator other than "admin". The last backup written and the last kept
 * account set are stored for callers to read.
 */
#include "core/backup/BackupService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/AppPaths.h"
#include "common/Messenger.h"
#include "core/admin/RightsCheck.h"
#include "core/backup/BackupFiles.h"
#include "core/backup/BackupNames.h"
#include "core/backup/DirectoryProtocol.h"
#include "core/backup/DirectorySession.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"

namespace hemu::backup {

namespace {

// Message literals are UTF-8 and are decoded as such.
QString str(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

BackupService::BackupService(Dm& dm) : m_dm(dm) {}

int BackupService::edition() const
{
    return m_dm.settings().DBType;
}

QString BackupService::accountSetFile() const
{
    const QString name = m_dm.accountSet().dbName.trimmed();
    // A named account set maps to its file through AppPaths; only without a name is the path the
    // connection was opened with used.
    if (!name.isEmpty())
        return AppPaths::accountSetFile(name);
    return m_dm.connection().params().database; // opened by path (hemu-admin, tests)
}

bool BackupService::isAdminOperator() const
{
    // Exact comparison: case and surrounding spaces count, so "Admin" is refused.
    return m_dm.userCode == QLatin1String("admin");
}

void BackupService::reopen()
{
    const fb::ConnectParams params = m_dm.connection().params();
    // Opens only when closed, with the parameters the connection last had; a DbError is shown and
    // swallowed, so callers carry on with the connection still closed.
    try {
        if (!m_dm.connection().isOpen())
            m_dm.connection().open(params);
    } catch (const fb::DbError& e) {
        ShowError(e.message());
    }
}

bool BackupService::checkBackupSource()
{
    // Runs before the save dialog, so no name is asked for when there is nothing to copy.
    if (QFileInfo::exists(accountSetFile()))
        return true;
    ShowError(str("源数据文件已经不存在，备份数据失败"));
    return false;
}

bool BackupService::backupTo(const QString& chosen)
{
    core::requireRight(QStringLiteral("mmBackup"), {}, str("备份当前账套"));
    const BackupTarget target = menuBackupTarget(chosen);
    // Resolved before disconnect and handed to makeBackup, so the file copied is that of the
    // account set that was open.
    const QString source = accountSetFile();
    m_dm.disconnect();
    QString detail;
    const MakeResult made = makeBackup(source, target, &detail);
    // Reopened before any message is shown, on every MakeResult.
    reopen();
    switch (made) {
    case MakeResult::Ok:
        m_lastBackupFile = target.backupFile;
        ShowTip(str("已成功备份当前账套。"));
        return true;
    case MakeResult::CopyFailed:
        ShowError(str("数据备份失败，可能指定目录下已存在相同文件名的数据文件。"));
        return false;
    case MakeResult::CompressFailed:
        ShowError(str("备份失败。"));
        return false;
    }
    // Reached only if made holds a value outside the enum.
    return false;
}

void BackupService::backupOnServer()
{
    core::requireRight(QStringLiteral("mmBackup"), {}, str("备份当前账套"));
    if (!isAdminOperator()) {
        ShowTip(str("请使用admin管理员帐号备份。"));
        return;
    }
    const Settings& s = m_dm.settings();
    try {
        // The directory service's reply line is shown as a tip; a DbError from the session is
        // shown as an error instead.
        ShowTip(DirectorySession::backupOnServer(s.ServerIP, dirproto::kPort, s.PWD.trimmed(),
                                                 m_dm.accountSet().dbName.trimmed()));
    } catch (const fb::DbError& e) {
        ShowError(e.message());
    }
}

bool BackupService::checkRestoreAllowed()
{
    // Only edition 326 restores here; every other value gets the warning.
    if (edition() == 326)
        return true;
    ShowWarning(str("提示：网络版请在服务器端的帐套管理程序中恢复帐套信息。"));
    return false;
}

bool BackupService::restoreFrom(const QString& chosen)
{
    bool restored = false;
    const QString file = chosen.trimmed();
    // An empty choice means the dialog was cancelled: nothing is shown, but the connection is
    // still reopened and the log written.
    if (!chosen.isEmpty()) {
        if (!QFileInfo(file).isFile()) {
            ShowError(str("源文件不存在。"));
        } else {
            // Disconnected only once the file exists, because restoreAccountSet needs the caller's
            // own connection closed to lock and replace the file.
            m_dm.disconnect();
            // Asked once the file proved to be a sound backup, before anything is replaced.
            const auto confirm = [this, &file] {
                const QString name = m_dm.accountSet().dbName.trimmed();
                return AskYesNo(
                    str("恢复将用所选备份替换当前账套【%1】的全部数据（替换前的账套另存于Backup文件夹）。\n"
                        "备份文件：%2\n文件日期：%3\n是否继续恢复？")
                        .arg(name.isEmpty() ? QFileInfo(accountSetFile()).completeBaseName() : name,
                             QFileInfo(file).fileName(),
                             QFileInfo(file).lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))));
            };
            // AppPaths::backupDir receives the compressed copy of the replaced account set, the
            // folder the question mentions.
            const RestoreOutcome out = restoreAccountSet(file, accountSetFile(), AppPaths::backupDir(),
                                                         QDateTime::currentDateTime(), confirm);
            // Overwritten on every attempt that gets this far; empty when nothing was kept.
            m_lastKeptFile = out.keptFile;
            switch (out.result) {
            case RestoreResult::Ok:
                restored = true;
                ShowTip(str("数据恢复成功，请重新启动本软件。"));
                break;
            case RestoreResult::SourceMissing:
                ShowError(str("源文件不存在。"));
                break;
            case RestoreResult::Unreadable:
                ShowError(str("恢复失败。"));
                break;
            case RestoreResult::NotAnAccountSet:
                ShowError(str("所选文件不是本软件的备份文件。"));
                break;
            // No message: the user has just answered no.
            case RestoreResult::Cancelled:
                break;
            case RestoreResult::Failed:
                ShowError(str("数据恢复失败，可能数据文件已经被占用，请稍后再试。"));
                break;
            }
        }
    }
    // Runs on every path, including a cancelled dialog or a missing file where the connection was
    // never closed; reopen then does nothing.
    reopen();
    m_dm.writeLog(str("执行账套恢复操作"));
    return restored;
}

void BackupService::backupOnLeaving(const QDateTime& now, const Progress& progress)
{
    // 备份退出 is a backup like 备份当前账套, under the same right.
    core::requireRight(QStringLiteral("mmBackup"), {}, str("备份当前账套"));
    // The right check above covers every edition; values without a case do nothing.
    switch (edition()) {
    case 326:
        leaveSingleUser(now);
        break;
    case 929:
        backupOnServer();
        break;
    case 912:
        leaveCloud(now, progress);
        break;
    default:
        break;
    }
}

void BackupService::leaveSingleUser(const QDateTime& now)
{
    const QString autoDir = m_dm.settings().AutoDir.trimmed();
    // An empty AutoDir falls back to the program's backup folder, but a configured folder that
    // does not exist stops the backup instead of writing elsewhere.
    if (!autoDir.isEmpty() && !QFileInfo(autoDir).isDir()) {
        ShowTip(str("指定的备份目录不存在，请在系统管理-系统设置窗口重新设置备份目录。"));
        return;
    }
    const QString folder = autoDir.isEmpty() ? AppPaths::backupDir() : autoDir;
    // Creates the default folder when missing; a configured folder was already found to exist.
    QDir().mkpath(folder);
    const BackupTarget target = leavingBackupTarget(folder, now);
    const QString source = accountSetFile();
    // The program is leaving, so closing the connection costs nothing and makes the copy a
    // closed, consistent database rather than a file caught in the middle of a write.
    m_dm.disconnect();
    QString detail;
    const MakeResult made = makeBackup(source, target, &detail);
    reopen();
    switch (made) {
    case MakeResult::Ok:
        m_lastBackupFile = target.backupFile;
        ShowTip(str("数据已成功备份至：") + QDir::toNativeSeparators(target.backupFile));
        break;
    // Only a warning here, pointing to the manual backup, where backupTo shows an error.
    case MakeResult::CopyFailed:
        ShowWarning(str("本次备份不成功，请在系统管理页面手工备份数据。"));
        break;
    case MakeResult::CompressFailed:
        ShowError(str("备份失败。"));
        break;
    }
}

void BackupService::leaveCloud(const QDateTime& now, const Progress& progress)
{
    if (!isAdminOperator()) {
        ShowTip(str("请使用admin管理员帐号备份。"));
        return;
    }
    const QString autoDir = m_dm.settings().AutoDir.trimmed();
    const QString folder = autoDir.isEmpty() ? AppPaths::backupDir() : autoDir;
    // Unlike the single-user path, the folder, default included, must already exist; it is not
    // created.
    if (!QFileInfo(folder).isDir()) {
        ShowTip(str("备份目录不存在，请在系统管理-系统设置窗口重新设置备份目录。"));
        return;
    }
    QString key = m_dm.accountSet().cloudKey;
    // The account set's own key wins unless blank; then the UKEY setting is used.
    if (key.trimmed().isEmpty())
        key = m_dm.settings().UKEY;
    const CloudKey cloud = decodeCloudKey(key);
    const QString dbName = m_dm.accountSet().dbName.trimmed();
    // Stored as received: the download is already in the .fbz layout, so the file can be
    // restored like any other backup.
    const QString target = cloudDownloadFile(folder, dbName, now);
    // Declared before the try so it spans both download and verification.
    ProgressScope scope(str("正在备份...请不要执行任何操作"));
    try {
        DirectorySession::download(cloud.host, dirproto::kPort, cloud.password.trimmed(), dbName, target,
                                   progress, cloud.ownUser() ? cloud.user : QString());
        // Announced only once it is known to restore: a damaged download is removed.
        const VerifyOutcome check = verifyBackup(target);
        // m_lastBackupFile and the success tip follow only a download that opens as an account
        // set.
        if (!check.ok) {
            QFile::remove(target);
            ShowError(str("下载的备份文件无效：") + check.detail);
            return;
        }
        m_lastBackupFile = target;
        ShowTip(str("数据已成功下载至：") + QDir::toNativeSeparators(target));
    } catch (const fb::DbError& e) {
        ShowError(e.message());
    }
}

} // namespace hemu::backup
