#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/AppPaths.h"

using hemu::AppPaths;

TEST(AppPathsInstalled, PerUserFolderLivesUnderTheXdgDataFolder)
{
    QTemporaryDir dir;
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    EXPECT_EQ(AppPaths::perUserDir(), dir.path() + QStringLiteral("/hemu/"));
    if (old.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", old);
    // A test program does not run from an installed "bin" folder: no shipped data, and the
    // embedded engine's lock folder is left as it is.
    EXPECT_TRUE(AppPaths::sharedDataDir().isEmpty());
    const QByteArray lock = qgetenv("FIREBIRD_LOCK");
    AppPaths::usePerUserEngineLock();
    EXPECT_EQ(qgetenv("FIREBIRD_LOCK"), lock);
}
