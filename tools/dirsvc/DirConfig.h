#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>

/// Settings of hemu-dirsvc, read from an ini file (section [dirsvc], keys in any case):
///
///   Listen       = 127.0.0.1            addresses to bind, comma separated (never all by default)
///   Port         = 9290
///   DataDir      = /srv/hemu/data/      the folder answered to "dir" (Mutildb.FDB and the
///                                       account sets, as the Firebird server sees it)
///   BackupDir    = /srv/hemu/backup/    server-side backups ("bak") and work files
///   FirebirdHost = 127.0.0.1/9291       the server whose service manager makes the backups
///   User         = SYSDBA               the service's own user (backups, the catalogue)
///   PasswordFile = /etc/hemu/sysdba.password   first line = the database password;
///                                       HEMU_DIRSVC_PASSWORD in the environment instead
///   ClientUser   = HEMU                 the network edition's client user (hemu-admin
///                                       server-user); "AUTH" proves its password
///   ClientPasswordFile = /etc/hemu/client.password   its password; without it clients
///                                       prove the service's own password (old set-ups)
///   Gbak         = gbak
///   LogFile      = /var/log/hemu-dirsvc.log    empty = standard error
///   IdleSeconds  = 300                  a client silent this long is disconnected
///   AuthSeconds  = 20                   a client not authenticated this long after connecting
///                                       is disconnected
///   MaxPerAddress = 8                   connections at once from one address
///   MaxBackups   = 2                    backups ("bak", "DBK") made at once for all clients
struct DirConfig
{
    QList<QHostAddress> listen;
    quint16 port = 9290;
    QString dataDir;
    QString backupDir;
    QString firebirdHost = QStringLiteral("127.0.0.1/9291");
    QString user = QStringLiteral("SYSDBA");
    QString password;
    QString clientUser;
    QString clientPassword;
    QString gbak = QStringLiteral("gbak");
    QString logFile;
    int idleSeconds = 300;
    int authSeconds = 20;
    int maxPerAddress = 8;
    int maxBackups = 2;

    /// Reads and checks the file; on failure returns false and sets *error.
    bool load(const QString& path, QString* error);
};
