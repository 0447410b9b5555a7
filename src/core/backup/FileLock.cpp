/*
 * Takes a non-blocking exclusive flock on a database file, and builds a locked copy, an in-use
 * test and an atomic rename on it. FileLock opens the file read-only and keeps the descriptor, so
 * the copy reads through the same descriptor that holds the lock. Its destructor releases the lock
 * and closes the descriptor, so the lock lasts exactly as long as the object.
 */
#include "core/backup/FileLock.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFile>

namespace hemu::backup {

namespace {

QString systemText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

} // namespace

FileLock::FileLock(const QString& path)
{
    // O_CLOEXEC keeps the descriptor, and with it the lock, from passing into programs this
    // process executes.
    m_fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) {
        m_error = systemText(errno);
        return;
    }
    // LOCK_NB makes a lock held elsewhere fail at once with an error instead of waiting.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
        m_locked = true;
    else
        m_error = systemText(errno);
}

FileLock::~FileLock()
{
    if (m_fd >= 0) {
        if (m_locked)
            ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
    }
}

CopyResult copyLockedFile(const QString& source, const QString& target, QString* error)
{
    if (!QFile::exists(source)) {
        setError(error, QStringLiteral("源文件不存在"));
        return CopyResult::SourceMissing;
    }
    FileLock lock(source);
    if (!lock.locked()) {
        setError(error, lock.error());
        // A source that could not be opened is an I/O problem; one that opened but would not lock
        // is in use.
        return lock.openFailed() ? CopyResult::IoError : CopyResult::SourceInUse;
    }
    const QByteArray targetName = native(target);
    // O_EXCL makes creation fail when the target exists, which maps to TargetExists below. Mode
    // 0600 limits the new file to its owner.
    const int out = ::open(targetName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        const int err = errno;
        setError(error, systemText(err));
        return err == EEXIST ? CopyResult::TargetExists : CopyResult::IoError;
    }
    // Every failure after the target was created closes and unlinks it, so no partial copy stays
    // behind.
    auto fail = [&](int err) {
        ::close(out);
        ::unlink(targetName.constData());
        setError(error, systemText(err));
        return CopyResult::IoError;
    };
    static constexpr size_t kChunk = 1 << 20;
    QByteArray buffer(qsizetype(kChunk), Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(lock.fd(), buffer.data(), kChunk);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        if (got == 0)
            break;
        // write may accept fewer bytes than asked, so the inner loop repeats until the whole chunk
        // is written; EINTR retries the same write.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out, buffer.constData() + done, size_t(got - done));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                return fail(errno);
            }
            done += put;
        }
    }
    if (::fsync(out) != 0)
        return fail(errno);
    // A failing close can still report a lost write, so it also removes the target.
    if (::close(out) != 0) {
        const int err = errno;
        ::unlink(targetName.constData());
        setError(error, systemText(err));
        return CopyResult::IoError;
    }
    return CopyResult::Ok;
}

bool isFileInUse(const QString& path)
{
    FileLock lock(path);
    // A missing or unreadable file counts as not in use; only a file that opened but would not
    // lock is in use.
    return !lock.openFailed() && !lock.locked();
}

bool replaceFile(const QString& source, const QString& target, QString* error)
{
    if (std::rename(native(source).constData(), native(target).constData()) != 0) {
        setError(error, systemText(errno));
        return false;
    }
    return true;
}

} // namespace hemu::backup
