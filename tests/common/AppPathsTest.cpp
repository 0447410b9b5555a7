/*
 * Checks AppPaths: the program folder from HEMU_HOME or from an override, always ending in a
 * slash; folder creation; database names that keep the spelling found on disk; and the file-name
 * check. An empty override clears it, so each test leaves none behind.
 */
#include "common/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using hemu::AppPaths;

namespace {

void touch(const QString& path)
{
    // Creates an empty file, closed when f leaves scope; only its name matters to the lookups.
    QFile f(path);
    f.open(QIODevice::WriteOnly);
}

} // namespace

TEST(AppPaths, HomeFromEnvironmentWithTrailingSlash)
{
    QTemporaryDir dir;
    // Clearing the override makes HEMU_HOME what programDir reads.
    AppPaths::setProgramDir(QString());
    qputenv("HEMU_HOME", dir.path().toUtf8());
    EXPECT_EQ(AppPaths::programDir(), dir.path() + QLatin1Char('/'));
    EXPECT_EQ(AppPaths::sysSetIni(), dir.path() + QStringLiteral("/SysSet.ini"));
    qunsetenv("HEMU_HOME");
    EXPECT_TRUE(AppPaths::programDir().endsWith(QLatin1Char('/')));
}

TEST(AppPaths, OverrideAndFilesFoundIgnoringCase)
{
    QTemporaryDir dir;
    AppPaths::setProgramDir(dir.path());
    EXPECT_EQ(AppPaths::programDir(), dir.path() + QLatin1Char('/'));
    AppPaths::ensureFolders();
    for (const QString& sub : {AppPaths::dataDir(), AppPaths::gridDbDir(), AppPaths::backupDir(),
                               AppPaths::reportsDir(), AppPaths::excelDir()})
        EXPECT_TRUE(QDir(sub).exists()) << sub.toStdString();

    // Absent: the canonical names.
    EXPECT_EQ(AppPaths::templateDb(), AppPaths::dataDir() + QStringLiteral("DOZUVI.FDB"));
    EXPECT_EQ(AppPaths::catalogueDb(), AppPaths::dataDir() + QStringLiteral("MUTILDB.FDB"));
    EXPECT_EQ(AppPaths::accountSetFile(QStringLiteral("公司")),
              AppPaths::dataDir() + QStringLiteral("公司.FDB"));

    // Files now exist in other letter cases, and the lookups return the names as spelled on disk
    // instead of the canonical ones.
    touch(AppPaths::dataDir() + QStringLiteral("doZuvi.FDB"));
    touch(AppPaths::dataDir() + QStringLiteral("mutildb.fdb"));
    touch(AppPaths::dataDir() + QStringLiteral("Demo.fdb"));
    EXPECT_EQ(AppPaths::templateDb(), AppPaths::dataDir() + QStringLiteral("doZuvi.FDB"));
    EXPECT_EQ(AppPaths::catalogueDb(), AppPaths::dataDir() + QStringLiteral("mutildb.fdb"));
    EXPECT_EQ(AppPaths::accountSetFile(QStringLiteral("Demo")),
              AppPaths::dataDir() + QStringLiteral("Demo.fdb"));
    AppPaths::setProgramDir(QString());
}

TEST(AppPaths, SafeFileNames)
{
    // Accepted names include Chinese, spaces and an inner dot. Rejected ones are empty or blank,
    // or contain path separators, parent-folder dots, a leading dot, a colon, an asterisk or a
    // line break.
    for (const char* ok : {"公司A", "2024 账套", "a.b"})
        EXPECT_TRUE(AppPaths::isSafeFileName(QString::fromUtf8(ok))) << ok;
    for (const char* bad : {"", "  ", "../x", "..", "a/b", "a\\b", ".hidden", "a:b", "a*", "x\ny"})
        EXPECT_FALSE(AppPaths::isSafeFileName(QString::fromUtf8(bad))) << bad;
}
