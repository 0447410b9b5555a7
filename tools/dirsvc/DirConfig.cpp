/*
 * Reads the [dirsvc] section of an ini file into the DirConfig fields, checking each setting in
 * turn and stopping at the first bad one with a message in *error. Fields set before a failure
 * keep their new values. Both folders are checked, then made to end in a slash, so other code can
 * append file names such as "Mutildb.FDB" directly. The database password comes from the first
 * line of a file or from the environment; the client password defaults to it.
 */
#include "DirConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/IniFile.h"

namespace {

// cleanPath collapses "//" and removes a trailing slash, so one is added back: " /srv/data// "
// becomes "/srv/data/", and "/" stays "/".
QString folder(QString path)
{
    path = QDir::cleanPath(path.trimmed());
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

} // namespace

bool DirConfig::load(const QString& path, QString* error)
{
    hemu::IniFile ini;
    if (!ini.load(path)) {
        *error = QStringLiteral("cannot read config file %1").arg(path);
        return false;
    }
    const QString s = QStringLiteral("dirsvc");
    // Missing keys give the fallback; with no fallback given they give an empty string.
    auto value = [&](const char* key, const QString& fallback = QString()) {
        return ini.value(s, QString::fromLatin1(key), fallback);
    };

    // Cleared so that a second load does not add to earlier addresses; a value made only of commas
    // leaves the list empty and fails below.
    listen.clear();
    for (const QString& a :
         value("Listen", QStringLiteral("127.0.0.1")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QHostAddress address;
        if (!address.setAddress(a.trimmed())) {
            *error = QStringLiteral("Listen: not an address: %1").arg(a.trimmed());
            return false;
        }
        listen << address;
    }
    if (listen.isEmpty()) {
        *error = QStringLiteral("Listen: no address");
        return false;
    }
    bool ok = false;
    const uint p = value("Port", QStringLiteral("9290")).toUInt(&ok);
    // toUInt refuses signs and text, and the range check keeps the quint16 cast from truncating:
    // "70000" is refused rather than wrapping.
    if (!ok || p == 0 || p > 65535) {
        *error = QStringLiteral("Port: not a port number");
        return false;
    }
    port = quint16(p);

    dataDir = value("DataDir");
    backupDir = value("BackupDir");
    // Checked before folder() so that a relative path is refused. DataDir must already exist;
    // mkpath creates BackupDir and also succeeds when it is already there.
    if (dataDir.isEmpty() || !QFileInfo(dataDir).isAbsolute() || !QFileInfo(dataDir).isDir()) {
        *error = QStringLiteral("DataDir: not an existing absolute folder: %1").arg(dataDir);
        return false;
    }
    if (backupDir.isEmpty() || !QFileInfo(backupDir).isAbsolute() || !QDir().mkpath(backupDir)) {
        *error = QStringLiteral("BackupDir: not a usable absolute folder: %1").arg(backupDir);
        return false;
    }
    dataDir = folder(dataDir);
    backupDir = folder(backupDir);
    // The field's current value is the fallback, so the struct defaults hold when a key is absent.
    firebirdHost = value("FirebirdHost", firebirdHost);
    user = value("User", user);
    gbak = value("Gbak", gbak);
    logFile = value("LogFile");
    // toInt gives 0 for text, so a non-number, like zero or a negative, falls back to 300.
    idleSeconds = value("IdleSeconds", QStringLiteral("300")).toInt();
    if (idleSeconds <= 0)
        idleSeconds = 300;
    // The same rule for other keys: "MaxBackups = 0" or "x" keeps the field's current value, 2 by
    // default.
    const auto positive = [&](const char* key, int fallback) {
        const int v = value(key, QString::number(fallback)).toInt();
        return v > 0 ? v : fallback;
    };
    authSeconds = positive("AuthSeconds", authSeconds);
    maxPerAddress = positive("MaxPerAddress", maxPerAddress);
    maxBackups = positive("MaxBackups", maxBackups);

    const QString passwordFile = value("PasswordFile");
    if (!passwordFile.isEmpty()) {
        QFile f(passwordFile);
        if (!f.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("PasswordFile: %1").arg(f.errorString());
            return false;
        }
        // Only the first line counts; trimming drops its line end and surrounding spaces.
        password = QString::fromUtf8(f.readLine()).trimmed();
    } else {
        password = qEnvironmentVariable("HEMU_DIRSVC_PASSWORD").trimmed();
    }
    // An empty first line and an unset or blank environment variable both end here.
    if (password.isEmpty()) {
        *error = QStringLiteral("no database password (PasswordFile or HEMU_DIRSVC_PASSWORD)");
        return false;
    }
    clientUser = value("ClientUser").trimmed();
    // Without ClientPasswordFile, clients prove the database password; an empty file is an error
    // rather than falling back to it.
    clientPassword = password;
    const QString clientPasswordFile = value("ClientPasswordFile");
    if (!clientPasswordFile.isEmpty()) {
        QFile f(clientPasswordFile);
        if (!f.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("ClientPasswordFile: %1").arg(f.errorString());
            return false;
        }
        clientPassword = QString::fromUtf8(f.readLine()).trimmed();
        if (clientPassword.isEmpty()) {
            *error = QStringLiteral("ClientPasswordFile: empty");
            return false;
        }
    }
    return true;
}
