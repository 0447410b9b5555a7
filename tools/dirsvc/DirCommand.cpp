/*
 * Turns one received line of the directory protocol into a command kind and its argument, and
 * makes lines and strings fit for the log. A proof line is never logged as it was sent.
 */
#include "DirCommand.h"

#include "core/backup/DirectoryProtocol.h"

namespace proto = hemu::backup::dirproto;

DirCommand parseDirCommand(const QByteArray& line)
{
    using K = DirCommand::Kind;
    // Exact words are tested before prefixes. An auth word followed by a space carries its trimmed
    // argument, proof lines have their remainder trimmed, and the bak and DBK lines keep the
    // untrimmed rest after their three-letter prefix.
    if (line == "dir")
        return {K::Dir, {}};
    if (line == proto::kEnd)
        return {K::End, {}};
    if (line == proto::kAuth)
        return {K::Auth, {}};
    if (line.startsWith(QByteArray(proto::kAuth) + ' '))
        return {K::Auth, line.mid(qsizetype(qstrlen(proto::kAuth)) + 1).trimmed()};
    if (line.startsWith(proto::kProof))
        return {K::Proof, line.mid(qsizetype(qstrlen(proto::kProof))).trimmed()};
    if (line.startsWith("bak"))
        return {K::Backup, line.mid(3)};
    if (line.startsWith("DBK"))
        return {K::Download, line.mid(3)};
    return {K::Unknown, {}};
}

QString escapedForLog(const QString& raw)
{
    QString text;
    for (QChar c : raw.left(120)) {
        if (c == QLatin1Char('\\'))
            text += QStringLiteral("\\\\");
        else if (c.isPrint())
            text += c;
        else
            text += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return raw.size() > 120 ? text + QStringLiteral("…") : text;
}

QString lineForLog(const QByteArray& line)
{
    // Proof lines are masked entirely. Other lines are cut to 480 bytes before UTF-8 decoding, so
    // a character split at the cut can decode as a replacement character.
    if (line.startsWith(proto::kProof))
        return QStringLiteral("PROOF ***");
    return escapedForLog(QString::fromUtf8(line.left(480)));
}
