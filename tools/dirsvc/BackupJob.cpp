#include "BackupJob.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include "common/Fbz.h"

BackupJob::BackupJob(const Server& server, const QString& source, const QString& workDir,
                     const QString& target, QObject* parent)
    : QObject(parent), m_server(server), m_source(source), m_workDir(workDir), m_target(target)
{
    const QString base = QFileInfo(source).completeBaseName();
    m_fbk = QDir(workDir).filePath(base + QStringLiteral(".fbk"));
    m_fdb = QDir(workDir).filePath(base + QStringLiteral(".FDB"));
}

BackupJob::~BackupJob()
{
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished(5000);
    }
    if (m_thread) {
        m_thread->disconnect(this);
        m_thread->wait();
        delete m_thread;
    }
    removeWork();
}

void BackupJob::start()
{
    if (!QDir().mkpath(m_workDir)) {
        fail(QStringLiteral("cannot create %1").arg(m_workDir));
        return;
    }
    const QString service = m_server.host + QStringLiteral(":service_mgr");
    runGbak({QStringLiteral("-b"), QStringLiteral("-se"), service, m_source, m_fbk}, [this, service] {
        runGbak({QStringLiteral("-c"), QStringLiteral("-se"), service, m_fbk, m_fdb}, [this] { compress(); });
    });
}

void BackupJob::runGbak(const QStringList& args, std::function<void()> next)
{
    m_process = std::make_unique<QProcess>();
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
        if (status != QProcess::NormalExit || code != 0) {
            const QStringList lines = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            fail(lines.isEmpty() ? QStringLiteral("gbak exited with %1").arg(code)
                                 : lines.join(QLatin1Char(' ')));
            return;
        }
        next();
    });
    connect(p, &QProcess::errorOccurred, this, [this, p](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            fail(QStringLiteral("cannot start %1: %2").arg(m_server.gbak, p->errorString()));
    });
    m_process->start(m_server.gbak, args);
}

void BackupJob::compress()
{
    QFile::remove(m_fbk); // no longer needed; frees space before the .fbz is written
    m_thread =
        QThread::create([this] { m_compressOk = hemu::compressFile(m_fdb, m_target, &m_compressError); });
    connect(m_thread, &QThread::finished, this, [this] {
        removeWork();
        if (m_compressOk)
            emit finished(true, QString());
        else
            fail(m_compressError);
    });
    m_thread->start();
}

void BackupJob::fail(const QString& error)
{
    removeWork();
    emit finished(false, error);
}

void BackupJob::removeWork()
{
    QFile::remove(m_fbk);
    QFile::remove(m_fdb);
    QDir().rmdir(m_workDir);
}
