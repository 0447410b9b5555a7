/*
 * Locates and checks the local Firebird server and directory service that the network tests share,
 * and prepares what they need on them. Every path comes from folder(), which HEMU_SERVERS_DIR
 * overrides. The SYSDBA password is read from a file in that folder, and running() needs it before
 * it probes ports 9291 and 9290. ensureCatalogue() creates Mutildb.FDB through the server, once
 * and under a lock file. addAccountSet() calls it before copying the template and listing the copy
 * in that catalogue.
 */
#include "NetServers.h"

#include <unistd.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTcpSocket>
#include <QUuid>

#include "data/Schema.h"
#include "data/fb/Connection.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"
#include "support/TestAccountSet.h"

namespace hemu::test {

namespace {

// Waits at most one second. Only a completed TCP connect counts; the protocol is not checked.
bool answers(quint16 port)
{
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), port);
    return s.waitForConnected(1000);
}

fb::ConnectParams remote(const QString& database)
{
    fb::ConnectParams p;
    p.host = NetServers::firebirdHost();
    p.database = database;
    p.user = QStringLiteral("SYSDBA");
    p.password = NetServers::password();
    return p;
}

} // namespace

QString NetServers::folder()
{
    const QString dir = qEnvironmentVariable("HEMU_SERVERS_DIR");
    // The default folder is per user; for example, uid 1000 gives /tmp/hemu-servers-1000.
    return dir.isEmpty() ? QStringLiteral("/tmp/hemu-servers-%1").arg(::getuid()) : dir;
}

QString NetServers::dataDir()
{
    return folder() + QStringLiteral("/data/");
}

QString NetServers::backupDir()
{
    return folder() + QStringLiteral("/backup/");
}

QString NetServers::password()
{
    QFile f(folder() + QStringLiteral("/sysdba.password"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Only the first line is used, trimmed. A missing or blank file gives an empty string, which
    // running() treats as "not running".
    return QString::fromUtf8(f.readLine()).trimmed();
}

// why must not be null. The checks run in order: password file, then Firebird's port, then the
// directory service's port, and the first failure is the one reported.
bool NetServers::running(QString* why)
{
    if (password().isEmpty()) {
        *why = QStringLiteral("no password file in ") + folder();
        return false;
    }
    if (!answers(9291)) {
        *why = QStringLiteral("nothing on 127.0.0.1:9291");
        return false;
    }
    if (!answers(9290)) {
        *why = QStringLiteral("nothing on 127.0.0.1:9290");
        return false;
    }
    return true;
}

void NetServers::ensureCatalogue()
{
    // The lock is released when QLockFile is destroyed at return. The existence check comes after
    // taking the lock, so two test processes cannot both create the catalogue.
    QLockFile lock(folder() + QStringLiteral("/catalogue.lock"));
    lock.lock();
    const QString path = dataDir() + QStringLiteral("Mutildb.FDB");
    if (QFile::exists(path))
        return;
    fb::Connection c;
    c.create(remote(path));
    for (const QString& stmt : schema::catalogueDdl())
        c.executeImmediate(stmt);
}

QString NetServers::addAccountSet(const QString& name)
{
    ensureCatalogue();
    const QString path = dataDir() + name + QStringLiteral(".FDB");
    // QFile::copy does not overwrite, so a file left from an earlier run with this name is removed
    // first.
    QFile::remove(path);
    if (!QFile::copy(TestAccountSet::templatePath(), path))
        throw std::runtime_error("cannot copy the template to the server's data folder");
    // Read and write for owner and group only.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    fb::Connection c;
    c.open(remote(dataDir() + QStringLiteral("Mutildb.FDB")));
    fb::Transaction tx(c);
    fb::exec(
        tx,
        QStringLiteral("INSERT INTO MUTILDBTABLE (DBNAME, DBDATE, DBPWD, DBNOTE) VALUES (:n, :d, '', :note)"),
        {{QStringLiteral("n"), name},
         {QStringLiteral("d"), QDate::currentDate()},
         {QStringLiteral("note"), QStringLiteral("网络测试")}});
    tx.commit();
    return path;
}

QString NetServers::uniqueName(const char* prefix)
{
    // For example, "net" plus the first 12 hex digits of a fresh UUID.
    return QString::fromLatin1(prefix) + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

} // namespace hemu::test
