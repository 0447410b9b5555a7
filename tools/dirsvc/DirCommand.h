#pragma once

#include <QByteArray>
#include <QString>

/// One line a client sent to the directory service, told apart without any state.
struct DirCommand
{
    enum class Kind
    {
        Dir,      // "dir": where the account sets lie
        End,      // "END": the end of a download, or nothing
        Auth,     // "AUTH" or "AUTH <user>": asks for a nonce; argument = the database user
        Proof,    // "PROOF <hex>": argument = the proof
        Backup,   // "bak<name>": argument = the account-set name
        Download, // "DBK<name>": argument = the account-set name
        Unknown
    };
    Kind kind = Kind::Unknown;
    QByteArray argument;
};

/// Reads one line (without its line end). Never fails: anything else is Unknown.
DirCommand parseDirCommand(const QByteArray& line);

/// Text as it may appear in the log: at most 120 characters, every character that is not
/// printable written as \uXXXX and the backslash doubled, so a name can neither break a log
/// line nor pass for another entry.
QString escapedForLog(const QString& raw);

/// A line as it may appear in the log: escaped, a proof itself left out.
QString lineForLog(const QByteArray& line);
