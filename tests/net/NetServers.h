#pragma once

#include <QString>

namespace hemu::test {

/// The servers scripts/servers.sh starts: Firebird on 127.0.0.1:9291 and hemu-dirsvc on
/// 127.0.0.1:9290, sharing the folder HEMU_SERVERS_DIR (default /tmp/hemu-servers-$UID).
class NetServers
{
public:
    static QString folder();
    /// The data folder the directory service announces (folder + "/data/").
    static QString dataDir();
    static QString backupDir();
    static QString password();
    static QString firebirdHost() { return QStringLiteral("127.0.0.1/9291"); }

    /// Whether both servers answer; otherwise why not (for GTEST_SKIP).
    static bool running(QString* why);

    /// Makes the server's catalogue Mutildb.FDB when it is missing (through the server).
    static void ensureCatalogue();
    /// Puts a fresh account set named name (a copy of the test template) into the data
    /// folder and lists it in the server's catalogue. Returns its path.
    static QString addAccountSet(const QString& name);
    /// A name no other test run uses.
    static QString uniqueName(const char* prefix);
};

} // namespace hemu::test

/// Skips the running test when the servers are not up.
#define HEMU_REQUIRE_SERVERS()                                                                               \
    do {                                                                                                     \
        QString why_;                                                                                        \
        if (!::hemu::test::NetServers::running(&why_))                                                       \
            GTEST_SKIP() << "servers not running (scripts/servers.sh start): " << why_.toStdString();        \
    } while (false)
