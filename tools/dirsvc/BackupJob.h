#pragma once

#include <functional>
#include <memory>

#include <QObject>
#include <QProcess>
#include <QString>

class QThread;

/// Makes a consistent ".fbz" of one account set on the server, without ever copying the
/// live file: the Firebird server's own backup service writes a gbak backup, its restore
/// service turns that into a fresh database file, and that closed file is compressed.
/// Runs asynchronously; destroying the job stops it and removes its work files. A job being
/// compressed when destroyed is left to finish on its own thread (the service never waits
/// for it) and then removes its files.
class BackupJob final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BackupJob)

public:
    struct Server
    {
        QString gbak;
        QString host; // "127.0.0.1/9291"
        QString user;
        QString password;
    };

    /// source: the account-set file as the server sees it; workDir: a new folder for the
    /// intermediate files (removed by the job); target: the .fbz to write.
    BackupJob(const Server& server, const QString& source, const QString& workDir, const QString& target,
              QObject* parent = nullptr);
    ~BackupJob() override;

    void start();
    const QString& target() const { return m_target; }

    /// Jobs whose work has not ended yet, detached compressions included.
    static int running();

signals:
    /// ok false carries the reason (gbak's own last message, or the file error).
    void finished(bool ok, const QString& error);

private:
    void runGbak(const QStringList& args, std::function<void()> next);
    void compress();
    void fail(const QString& error);
    void removeWork();

    Server m_server;
    QString m_source;
    QString m_workDir;
    QString m_target;
    QString m_fbk;
    QString m_fdb;
    std::unique_ptr<QProcess> m_process;
    QThread* m_thread = nullptr;
};
