/*
 * Provides the menu actions for backup, restore and data clearing on the current data module, and
 * registers them by menu name with the window registry. Each action builds its own BackupService
 * for Dm::current() per call. File paths come from an installed responder when one is set,
 * otherwise from a Qt file dialog. Responders live in function-local statics until replaced.
 */
#include "ui/backup/BackupActions.h"

#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "common/AppPaths.h"
#include "common/Messenger.h"
#include "core/backup/BackupService.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "ui/backup/InitSysDialog.h"
#include "ui/framework/FileDialogs.h"
#include "ui/main/WindowRegistry.h"

namespace hemu::ui {

namespace {

BackupFileResponder& saveResponder()
{
    static BackupFileResponder r;
    return r;
}

BackupFileResponder& openResponder()
{
    static BackupFileResponder r;
    return r;
}

// Restore also accepts plain .fdb database files; backup always writes .fbz.
QString fileFilter(bool withPlainDatabase)
{
    return withPlainDatabase ? QStringLiteral("禾木软件账套文件 (*.fbz *.fdb *.FDB)")
                             : QStringLiteral("禾木软件账套文件 (*.fbz)");
}

void backupFromMenu(QWidget* parent)
{
    backup::BackupService service(Dm::current());
    // The edition decides the action: 326 asks for a file and backs up to it, 929 backs up on the
    // server, and any other does nothing here.
    switch (service.edition()) {
    case 326: {
        // A refused check ends the action before any dialog opens.
        if (!service.checkBackupSource())
            return;
        const QString title = QStringLiteral("备份当前帐套");
        // The folder is created first, so the proposed file sits in an existing folder.
        QDir().mkpath(AppPaths::backupDir());
        // Proposed: Backup/<account set>_<date>.fbz; the user may rename it.
        const QString proposal =
            FileDialogs::proposal(AppPaths::backupDir(),
                                  QFileInfo(service.accountSetFile()).completeBaseName() + QLatin1Char('_') +
                                      QDate::currentDate().toString(QStringLiteral("yyyyMMdd")),
                                  QStringLiteral("fbz"));
        // An empty std::function tests false, so without a responder the real save dialog opens.
        const QString name = saveResponder()
                                 ? saveResponder()(title, proposal, fileFilter(false))
                                 : QFileDialog::getSaveFileName(parent, title, proposal, fileFilter(false));
        // An empty name means the dialog was cancelled; nothing is written.
        if (!name.isEmpty())
            service.backupTo(name);
        return;
    }
    case 929:
        service.backupOnServer();
        return;
    default: // the cloud edition backs up when leaving
        return;
    }
}

} // namespace

void setBackupSaveResponder(BackupFileResponder responder)
{
    saveResponder() = std::move(responder);
}

void setBackupOpenResponder(BackupFileResponder responder)
{
    openResponder() = std::move(responder);
}

void runMenuBackup(QWidget* parent)
{
    // Only database errors are caught and shown as warnings; any other exception reaches the
    // caller.
    try {
        backupFromMenu(parent);
    } catch (const fb::DbError& e) { // a withheld right, refused by the service itself
        ShowWarning(e.message());
    }
}

void runMenuRestore(QWidget* parent)
{
    backup::BackupService service(Dm::current());
    if (!service.checkRestoreAllowed())
        return;
    const QString title = QStringLiteral("恢复当前帐套文件");
    const QString folder = AppPaths::backupDir();
    QDir().mkpath(folder);
    const QString name = openResponder()
                             ? openResponder()(title, folder, fileFilter(true))
                             : QFileDialog::getOpenFileName(parent, title, folder, fileFilter(true));
    service.restoreFrom(name);
}

void runDataClearing(QWidget* parent)
{
    InitSysDialog dialog(Dm::current(), parent);
    dialog.exec();
}

void runBackupOnLeaving(const std::function<void(qint64, qint64)>& progress)
{
    backup::BackupService service(Dm::current());
    // The moment of leaving is read here and handed to the service together with the progress
    // callback.
    service.backupOnLeaving(QDateTime::currentDateTime(), progress);
}

void registerBackupWindows()
{
    WindowRegistry::registerAction(QStringLiteral("mmBackup"), runMenuBackup);
    WindowRegistry::registerAction(QStringLiteral("mmRest"), runMenuRestore);
    WindowRegistry::registerAction(QStringLiteral("mmClean"), runDataClearing);
}

} // namespace hemu::ui
