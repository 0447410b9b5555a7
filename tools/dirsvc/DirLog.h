#pragma once

#include <QFile>
#include <QString>

/// One line per event: time, client, what happened. Written through at once, so the log
/// survives a crash; never throws.
class DirLog
{
public:
    /// Appends to path, or writes to standard error when path is empty or cannot be opened.
    explicit DirLog(const QString& path);
    void write(const QString& peer, const QString& text);

private:
    QFile m_file;
};
