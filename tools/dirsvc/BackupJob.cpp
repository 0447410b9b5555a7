/*
 * Makes one server-side backup as a chain of steps. gbak backs the source up through the service
 * manager into a .fbk, a second gbak restores that into a .FDB in the work folder, and a worker
 * thread compresses the .FDB into the target. Each step starts from the previous step's completion
 * handler. Failure or the final handler removes the work files and emits finished. A file-wide
 * counter tracks jobs whose work has not ended, including compressions that outlive their job.
 */
#include "BackupJob.h"

#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include "common/Fbz.h"

namespace {

// Raised by each constructor and lowered once per job: in the destructor, or, for a compression
// still running at destruction, when its thread finishes.
int g_running = 0;

// Shared between the worker thread, which writes it, and the finished handler, which reads it once
// the thread has ended.
struct CompressResult
{
    bool ok = false;
    QString error;
};

} // namespace

int BackupJob::running()
{
    return g_running;
}

BackupJob::BackupJob(const Server& server, const QString& source, const QString& workDir,
                     const QString& target, QObject* parent)
    : QObject(parent), m_server(server), m_source(source), m_workDir(workDir), m_target(target)
{
    // Both work files take the source's base name. For example, source /srv/SHOP.FDB with workDir
    // W gives W/SHOP.fbk and W/SHOP.FDB.
    const QString base = QFileInfo(source).completeBaseName();
    m_fbk = QDir(workDir).filePath(base + QStringLiteral(".fbk"));
    m_fdb = QDir(workDir).filePath(base + QStringLiteral(".FDB"));
    ++g_running;
}

BackupJob::~BackupJob()
{
    // A gbak that is still running is disconnected first, so its signals cannot reach this job as
    // it is destroyed. It is then killed and given up to five seconds to exit.
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished(5000);
    }
    if (m_thread) {
        // A client that leaves mid-compression must not hold the service up: the thread ends
        // on its own, then its files go and its slot frees.
        m_thread->disconnect(this);
        QThread* thread = m_thread;
        // Copies are captured because the job no longer exists when the thread ends. The target is
        // removed only when it lies inside workDir, and the counter stays raised until then.
        const QString fdb = m_fdb;
        const QString workDir = m_workDir;
        const QString target = m_target;
        connect(thread, &QThread::finished, thread, [thread, fdb, workDir, target] {
            QFile::remove(fdb);
            if (target.startsWith(workDir))
                QFile::remove(target);
            QDir().rmdir(workDir);
            --g_running;
            thread->deleteLater();
        });
        return;
    }
    removeWork();
    --g_running;
}

void BackupJob::start()
{
    if (!QDir().mkpath(m_workDir)) {
        fail(QStringLiteral("cannot create %1").arg(m_workDir));
        return;
    }
    // Both gbak runs go through the host's service_mgr, so the server itself reads the source and
    // writes the files. The restore starts only after the backup exits cleanly, and compression
    // only after the restore.
    const QString service = m_server.host + QStringLiteral(":service_mgr");
    runGbak({QStringLiteral("-b"), QStringLiteral("-se"), service, m_source, m_fbk}, [this, service] {
        runGbak({QStringLiteral("-c"), QStringLiteral("-se"), service, m_fbk, m_fdb}, [this] { compress(); });
    });
}

void BackupJob::runGbak(const QStringList& args, std::function<void()> next)
{
    m_process = std::make_unique<QProcess>();
    // Merged channels put gbak's error text into the same output that is read when it exits.
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    // The password reaches gbak through its environment, never its command line (which
    // every user of the machine can read).
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_USER"), m_server.user);
    env.insert(QStringLiteral("ISC_PASSWORD"), m_server.password);
    m_process->setProcessEnvironment(env);
    QProcess* p = m_process.get();
    connect(p, &QProcess::finished, this, [this, p, next](int code, QProcess::ExitStatus status) {
        const QString output = QString::fromLocal8Bit(p->readAll()).trimmed();
        // A crash or a non-zero exit fails the job with gbak's output joined into one line, or
        // with the exit code when gbak printed nothing.
        if (status != QProcess::NormalExit || code != 0) {
            const QStringList lines = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            fail(lines.isEmpty() ? QStringLiteral("gbak exited with %1").arg(code)
                                 : lines.join(QLatin1Char(' ')));
            return;
        }
        next();
    });
    // Only a failure to start is handled here; a process that started and then crashed is reported
    // through finished.
    connect(p, &QProcess::errorOccurred, this, [this, p](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            fail(QStringLiteral("cannot start %1: %2").arg(m_server.gbak, p->errorString()));
    });
    m_process->start(m_server.gbak, args);
}

void BackupJob::compress()
{
    QFile::remove(m_fbk); // no longer needed; frees space before the .fbz is written
    auto result = std::make_shared<CompressResult>();
    // The thread captures path copies and the shared result rather than this, so it can keep
    // running after the job is destroyed.
    m_thread = QThread::create([result, fdb = m_fdb, target = m_target] {
        result->ok = hemu::compressFile(fdb, target, &result->error);
    });
    // Clears m_thread so the destructor takes its ordinary path, removes the work files, then
    // reports success or the compression error.
    connect(m_thread, &QThread::finished, this, [this, result] {
        m_thread->deleteLater();
        m_thread = nullptr;
        removeWork();
        if (result->ok)
            emit finished(true, QString());
        else
            fail(result->error);
    });
    m_thread->start();
}

void BackupJob::fail(const QString& error)
{
    removeWork();
    emit finished(false, error);
}

// Used at every stage. Removing a file that does not exist does nothing harmful, and rmdir removes
// only an empty folder, so a target inside workDir keeps the folder.
void BackupJob::removeWork()
{
    QFile::remove(m_fbk);
    QFile::remove(m_fdb);
    QDir().rmdir(m_workDir);
}
