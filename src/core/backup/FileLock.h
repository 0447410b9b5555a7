#pragma once

#include <QString>

namespace hemu::backup {

/// An exclusive lock on a database file, of the same kind the Firebird engine takes on
/// every file it has open. While it is held no engine (embedded or server, in any process)
/// can open the file, and taking it fails while any engine has the file open. So a copy
/// made under this lock is a copy of a closed, consistent database.
class FileLock
{
public:
    /// Tries to take the lock without waiting.
    explicit FileLock(const QString& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool locked() const { return m_fd >= 0 && m_locked; }
    /// The file could not be opened (missing, no rights).
    bool openFailed() const { return m_fd < 0; }
    /// The system's text when the lock was not taken.
    const QString& error() const { return m_error; }
    /// The open descriptor (read-only), valid while locked.
    int fd() const { return m_fd; }

private:
    int m_fd = -1;
    bool m_locked = false;
    QString m_error;
};

/// How a locked copy ended.
enum class CopyResult
{
    Ok,
    SourceMissing,
    SourceInUse,  // an engine has the file open
    TargetExists, // never overwritten
    IoError
};

/// Copies a database file while holding its lock, into a new file that must not exist yet.
/// The copy is flushed to disk before returning Ok; a failed copy leaves no target behind.
CopyResult copyLockedFile(const QString& source, const QString& target, QString* error = nullptr);

/// True when an engine has the file open right now (its lock cannot be taken).
bool isFileInUse(const QString& path);

/// Renames source over target in one step (same file system); false with the system's text.
bool replaceFile(const QString& source, const QString& target, QString* error = nullptr);

} // namespace hemu::backup
