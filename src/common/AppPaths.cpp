/*
 * Works out the program folder and the paths below it. programDir picks, in this order: a folder
 * set through setProgramDir, the HEMU_HOME variable, the per-user data folder when the executable
 * sits in an installed "bin" beside share/hemu, the executable's folder, and the working directory
 * when there is no application object. Every folder path goes through withSlash, so it is
 * absolute, uses '/' and ends with one, and the file accessors simply append names to it.
 * Account-set, template and catalogue files are looked up without regard to letter case.
 */
#include "common/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace hemu {
namespace {

// The override lives in a function-local static; an empty string means no override is in force.
QString& overrideDir()
{
    static QString dir;
    return dir;
}

// A relative folder such as "work" is made absolute against the current directory before the slash
// is added.
QString withSlash(const QString& dir)
{
    QString d = QDir::fromNativeSeparators(QDir(dir).absolutePath());
    if (!d.endsWith(QLatin1Char('/')))
        d += QLatin1Char('/');
    return d;
}

} // namespace

QString AppPaths::programDir()
{
    if (!overrideDir().isEmpty())
        return overrideDir();
    const QString home = qEnvironmentVariable("HEMU_HOME");
    if (!home.isEmpty())
        return withSlash(home);
    // sharedDataDir and applicationDirPath need an application object; before one exists, the
    // current directory is used.
    if (QCoreApplication::instance()) {
        // An installed program keeps its folder per user; a build tree keeps it beside itself.
        if (!sharedDataDir().isEmpty())
            return perUserDir();
        return withSlash(QCoreApplication::applicationDirPath());
    }
    return withSlash(QDir::currentPath());
}

QString AppPaths::sharedDataDir()
{
    if (!QCoreApplication::instance())
        return {};
    const QDir bin(QCoreApplication::applicationDirPath());
    // Only a folder named exactly "bin" counts, e.g. /usr/bin gives /usr/share/hemu, and that
    // folder must exist as a directory.
    if (bin.dirName() != QLatin1String("bin"))
        return {};
    const QString shared = QDir::cleanPath(bin.absoluteFilePath(QStringLiteral("../share/hemu")));
    return QFileInfo(shared).isDir() ? withSlash(shared) : QString();
}

void AppPaths::usePerUserEngineLock()
{
    // A lock folder the environment already names is kept, and a build tree (no shared data
    // folder) leaves the variable alone; only engines started after this call see the new value.
    if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK") || sharedDataDir().isEmpty())
        return;
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // With no runtime folder, the fallback is /tmp-like "<temp>/hemu-<USER>", so users still get
    // distinct folders.
    if (base.isEmpty())
        base = QDir::tempPath() + QStringLiteral("/hemu-") + qEnvironmentVariable("USER");
    const QString lock = base + QStringLiteral("/hemu-firebird");
    QDir().mkpath(lock);
    // Owner-only permissions keep other users out of the lock folder.
    QFile::setPermissions(lock, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("FIREBIRD_LOCK", QFile::encodeName(lock));
}

QString AppPaths::perUserDir()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return withSlash(base + QStringLiteral("/hemu"));
}

void AppPaths::setProgramDir(const QString& dir)
{
    overrideDir() = dir.isEmpty() ? QString() : withSlash(dir);
}

QString AppPaths::findIgnoringCase(const QString& folder, const QString& fileName)
{
    QString dir = folder;
    // An empty folder gets no slash, so the result is then just the file name.
    if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    const QString exact = dir + fileName;
    if (QFileInfo::exists(exact))
        return exact;
    // Hidden entries and directories are listed too, so a dot-name or a folder can match as well.
    const QStringList entries =
        QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& e : entries)
        if (e.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir + e;
    // With no match, the exact spelling is returned even though it does not exist, so a caller can
    // create the file there.
    return exact;
}

QString AppPaths::templateDb()
{
    return findIgnoringCase(dataDir(), QStringLiteral("DOZUVI.FDB"));
}

QString AppPaths::catalogueDb()
{
    return findIgnoringCase(dataDir(), QStringLiteral("MUTILDB.FDB"));
}

QString AppPaths::accountSetFile(const QString& name)
{
    return findIgnoringCase(dataDir(), name + QStringLiteral(".FDB"));
}

bool AppPaths::isSafeFileName(const QString& name)
{
    // The leading-dot test rejects hidden names and "."; the ".." test rejects two dots anywhere,
    // e.g. "a..b".
    if (name.trimmed().isEmpty() || name.startsWith(QLatin1Char('.')) || name.contains(QLatin1String("..")))
        return false;
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    // Control characters below 0x20 and DEL are refused alongside the forbidden punctuation.
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || forbidden.contains(c))
            return false;
    return true;
}

void AppPaths::ensureFolders()
{
    const QString base = programDir();
    // mkpath also creates missing parents and does nothing for folders that already exist.
    for (const char* sub : {"data", "GridDB", "Backup", "Reports", "Excel"})
        QDir().mkpath(base + QLatin1String(sub));
}

} // namespace hemu
