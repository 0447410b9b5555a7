/*
 * Builds a template account-set database once, caches it on disk under a key derived from the
 * schema, the rights catalogue and the build time, and gives each fixture its own temporary
 * program folder with copies of that template. The constructor points AppPaths at the folder,
 * writes default settings, copies the template in as both the program's template database and the
 * account set "test", and opens that in a Dm made current. The destructor undoes the current Dm
 * and the program folder.
 */
#include "support/TestAccountSet.h"

#include <stdexcept>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>

#include "common/AppPaths.h"
#include "common/PasswordHash.h"
#include "common/Settings.h"
#include "core/setup/ProgramFolder.h"
#include "data/RightsCatalogue.h"
#include "data/Schema.h"
#include "data/fb/Connection.h"

namespace hemu::test {

namespace {

// Uses HEMU_TEST_TMP or else <temp>/hemu-test, creating it when missing.
QString cacheDir()
{
    QString dir = qEnvironmentVariable("HEMU_TEST_TMP");
    if (dir.isEmpty())
        dir = QDir::tempPath() + QStringLiteral("/hemu-test");
    QDir().mkpath(dir);
    return dir;
}

/// Changes to the schema, the rights or the print templates make a new template.
QString templateKey()
{
    // SHA-1 over every DDL statement, every rights entry and the build date and time. The first 16
    // hex characters name the file, so any change in these gives a new template.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString& stmt : schema::accountSetDdl())
        hash.addData(stmt.toUtf8());
    for (const RightEntry& r : rightsCatalogue())
        hash.addData(QStringLiteral("%1|%2|%3|%4")
                         .arg(r.mainKey)
                         .arg(r.upKey)
                         .arg(r.moduleEnName, r.moduleChName)
                         .toUtf8());
    hash.addData(QByteArray(__DATE__ __TIME__)); // print templates live in code: rebuild per build
    return QString::fromLatin1(hash.result().toHex().left(16));
}

} // namespace

QString TestAccountSet::templatePath()
{
    // The static local is computed once per process; later calls return the same path.
    static const QString path = [] {
        hemu::useMinimumHashCostForTests();
        const QString target =
            cacheDir() + QStringLiteral("/template-") + templateKey() + QStringLiteral(".fdb");
        // The lock serialises test processes building the same template. A lock older than 120 s
        // counts as stale and can be taken over.
        QLockFile lock(target + QStringLiteral(".lock"));
        lock.setStaleLockTime(120000);
        lock.lock();
        // Building under a ".building" name and renaming it afterwards means the target name only
        // ever holds a finished template. A leftover from an interrupted build is removed first.
        if (!QFile::exists(target)) {
            const QString building = target + QStringLiteral(".building");
            QFile::remove(building);
            setup::buildTemplate(building);
            if (!QFile::rename(building, target))
                throw std::runtime_error("cannot place the test template");
        }
        return target;
    }();
    return path;
}

TestAccountSet::TestAccountSet()
{
    hemu::useMinimumHashCostForTests();
    if (!m_dir.isValid())
        throw std::runtime_error("cannot make a temporary program folder");
    AppPaths::setProgramDir(m_dir.path());
    AppPaths::ensureFolders();
    Settings::writeCreationDefaults(AppPaths::sysSetIni(), AppPaths::programDir());
    // The template goes in twice: as the program's template database and as the account set
    // "test".
    if (!QFile::copy(templatePath(), AppPaths::templateDb()) ||
        !QFile::copy(templatePath(), accountSetPath()))
        throw std::runtime_error("cannot copy the test template");
    // Gives the owner read and write on the copied account set so it can be opened for writing.
    QFile::setPermissions(accountSetPath(), QFile::ReadOwner | QFile::WriteOwner);
    m_dm = std::make_unique<Dm>();
    m_dm->openFile(accountSetPath());
    m_dm->userCode = QStringLiteral("admin");
    m_dm->userName = QStringLiteral("admin");
    Dm::setCurrent(m_dm.get());
}

TestAccountSet::~TestAccountSet()
{
    // The current Dm is cleared only when it is still this fixture's, leaving one set by someone
    // else alone.
    if (Dm::hasCurrent() && &Dm::current() == m_dm.get())
        Dm::setCurrent(nullptr);
    m_dm.reset();
    AppPaths::setProgramDir(QString());
}

QString TestAccountSet::programDir() const
{
    return AppPaths::programDir();
}

void TestAccountSet::reopenAsFirstLayout()
{
    // The Dm is disconnected while a raw connection drops the two monthly tables and sets the
    // schema version to 1; then it reopens the same file.
    m_dm->disconnect();
    {
        fb::Connection raw;
        fb::ConnectParams p;
        p.database = accountSetPath();
        raw.open(p);
        raw.executeImmediate(QStringLiteral("DROP TABLE INOUTMONTH"));
        raw.executeImmediate(QStringLiteral("DROP TABLE INOUTKEY"));
        raw.executeImmediate(QStringLiteral("UPDATE SCHEMAINFO SET VERSION=1"));
        raw.close();
    }
    m_dm->openFile(accountSetPath());
}

QString TestAccountSet::accountSetPath() const
{
    return AppPaths::accountSetFile(QStringLiteral("test"));
}

// Only the database path is set, the same way reopenAsFirstLayout connects.
std::unique_ptr<fb::Connection> TestAccountSet::openSecondConnection() const
{
    auto c = std::make_unique<fb::Connection>();
    fb::ConnectParams params;
    params.database = accountSetPath();
    c->open(params);
    return c;
}

} // namespace hemu::test
