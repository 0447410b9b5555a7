#pragma once

#include <functional>

#include <QString>

class QWidget;

namespace hemu::ui {

/// The file dialogs of backup and restore; tests answer them instead of a person.
/// Gets the title, the initial folder (the backup's: a proposed file in it) and the filter;
/// returns the path, empty for cancel.
using BackupFileResponder =
    std::function<QString(const QString& title, const QString& folder, const QString& filter)>;
void setBackupSaveResponder(BackupFileResponder responder);
void setBackupOpenResponder(BackupFileResponder responder);

/// "备份当前账套" (mmBackup): the save dialog and the backup of the open account set in the
/// single-user edition, the server-side backup in the network edition, nothing in the cloud.
void runMenuBackup(QWidget* parent);
/// "恢复旧的账套" (mmRest): the open dialog and the restore (single-user edition only).
void runMenuRestore(QWidget* parent);
/// "清除系统数据" (mmClean): the data clearing window.
void runDataClearing(QWidget* parent);

/// "备份退出": call after the close dialog has closed, before the program ends (whatever
/// the outcome). Shows its own messages; progress reports the cloud edition's download
/// (bytes received, total) for a progress bar.
void runBackupOnLeaving(const std::function<void(qint64 received, qint64 total)>& progress = {});

/// Registers mmBackup, mmRest and mmClean with the window registry.
void registerBackupWindows();

} // namespace hemu::ui
