/*
 * Checks the pure naming and selection rules of the backup code. menuBackupTarget turns a
 * user-chosen path into a temporary .FDB copy and an .fbz backup. leavingBackupTarget and
 * cloudDownloadFile build names stamped with a time. The DataClearing tests check the fixed list
 * of clearable tables and which entries each clearing choice ticks.
 */
#include <QDateTime>

#include <gtest/gtest.h>

#include "core/backup/BackupNames.h"
#include "core/backup/DataClearing.h"

using namespace hemu::backup;

TEST(BackupNames, MenuBackupNameRules)
{
    // One row per chosen path: what the user typed, the expected temporary copy and the expected
    // backup file.
    struct Case
    {
        const char* chosen;
        const char* copy;
        const char* backup;
    };
    // Only a final .fdb or .fbz, in any case, is taken off. "/b/v1.fdb.old" ends in ".old", so
    // both extensions are added to the whole name. A typed ".fdb" keeps its own case for the copy,
    // while the backup is always lower-case .fbz.
    const Case cases[] = {
        {"/b/Jan", "/b/Jan.FDB", "/b/Jan.fbz"},        // typed without extension
        {"/b/Jan.fdb", "/b/Jan.fdb", "/b/Jan.fbz"},    // no second .FDB
        {"/b/Jan.FDB", "/b/Jan.FDB", "/b/Jan.fbz"},    // any case
        {"/b/Jan.fbz", "/b/Jan.FDB", "/b/Jan.fbz"},    // the dialog's own extension
        {"/b/一月.FBZ", "/b/一月.FDB", "/b/一月.fbz"}, // Chinese names, upper-case extension
        {"/b/v1.fdb.old", "/b/v1.fdb.old.FDB", "/b/v1.fdb.old.fbz"},
    };
    for (const Case& c : cases) {
        const BackupTarget t = menuBackupTarget(QString::fromUtf8(c.chosen));
        EXPECT_EQ(t.tempCopy, QString::fromUtf8(c.copy)) << c.chosen;
        EXPECT_EQ(t.backupFile, QString::fromUtf8(c.backup)) << c.chosen;
    }
}

TEST(BackupNames, LeavingAndCloudNamesCarryTheTime)
{
    // 07:08:09 shows up in the names below as "07_08_09", after the date written as yyyy-MM-dd and
    // a space.
    const QDateTime at(QDate(2024, 3, 5), QTime(7, 8, 9));
    const BackupTarget t = leavingBackupTarget(QStringLiteral("/srv/bak/"), at);
    EXPECT_EQ(t.tempCopy, QStringLiteral("/srv/bak/2024-03-05 07_08_09.FDB"));
    EXPECT_EQ(t.backupFile, QStringLiteral("/srv/bak/2024-03-05 07_08_09.fbz"));
    // A directory given without a trailing slash yields the same file, so the separator is added
    // only when it is missing.
    EXPECT_EQ(leavingBackupTarget(QStringLiteral("/srv/bak"), at).backupFile, t.backupFile);
    // A trailing backslash is not treated as a separator, so '/' is still added. The name takes
    // the form DBK_<set>_Dbak<yyyyMMddhhmmss>.fbz.
    EXPECT_EQ(cloudDownloadFile(QStringLiteral("D:\\bak\\"), QStringLiteral("demo"), at),
              QStringLiteral("D:\\bak/DBK_demo_Dbak20240305070809.fbz"));
}

TEST(DataClearingList, ChoicesSetTheDocumentedChecks)
{
    const auto& tables = DataClearing::tables();
    ASSERT_EQ(tables.size(), 28u);
    EXPECT_EQ(tables.front().table, QStringLiteral("ZLTYPE"));
    EXPECT_EQ(tables.back().table, QStringLiteral("STOCKINFO"));

    const QStringList business = {
        QStringLiteral("BUSBILL"),   QStringLiteral("BUSBILL_2"),  QStringLiteral("RKBILL"),
        QStringLiteral("RKBILL_2"),  QStringLiteral("LRBILL"),     QStringLiteral("LRBILL_2"),
        QStringLiteral("PDBILL"),    QStringLiteral("PDBILL_2"),   QStringLiteral("DBBILL"),
        QStringLiteral("DBBILL_2"),  QStringLiteral("DBILL"),      QStringLiteral("DBILL_2"),
        QStringLiteral("SKFKBILL"),  QStringLiteral("SKFKBILL_2"), QStringLiteral("YSYFMONEY"),
        QStringLiteral("INITMONEY"), QStringLiteral("SZBILL"),     QStringLiteral("STOCKINFO")};
    // The flags line up with tables() by index. Business ticks exactly the 18 listed tables, and
    // every other table is left unticked.
    const std::vector<bool> checks = DataClearing::checksFor(ClearChoice::Business);
    int checked = 0;
    for (size_t i = 0; i < tables.size(); ++i) {
        EXPECT_EQ(bool(checks[i]), business.contains(tables[i].table)) << tables[i].table.toStdString();
        checked += checks[i] ? 1 : 0;
    }
    EXPECT_EQ(checked, 18);
    // Everything ticks all 28 entries; SelectNone ticks none.
    for (bool c : DataClearing::checksFor(ClearChoice::Everything))
        EXPECT_TRUE(c);
    for (bool c : DataClearing::checksFor(ClearChoice::SelectNone))
        EXPECT_FALSE(c);
}
