/*
 * Writes one timestamped line per event to a file opened for appending, or to standard error when
 * no path is given or the file cannot be opened, flushing after every line.
 */
#include "DirLog.h"

#include <cstdio>

#include <QDateTime>

DirLog::DirLog(const QString& path)
{
    if (!path.isEmpty()) {
        m_file.setFileName(path);
        if (m_file.open(QIODevice::Append | QIODevice::Text))
            return;
        // The notice goes straight to stderr, then control falls through to log there.
        std::fprintf(stderr, "hemu-dirsvc: cannot open log %s, logging to standard error\n",
                     path.toUtf8().constData());
    }
    if (!m_file.open(stderr, QIODevice::WriteOnly | QIODevice::Text))
        return;
}

void DirLog::write(const QString& peer, const QString& raw)
{
    // One entry is one line, whatever a caller hands over.
    QString text = raw;
    // "a\nb" is logged as a, backslash, n, b.
    text.replace(QLatin1Char('\r'), QStringLiteral("\\r")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    // An empty peer is written as "-" so the client column is never blank.
    const QString line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) +
                         QLatin1Char(' ') + (peer.isEmpty() ? QStringLiteral("-") : peer) + QLatin1Char(' ') +
                         text + QLatin1Char('\n');
    m_file.write(line.toUtf8());
    m_file.flush();
}
