#include <gtest/gtest.h>

#include "data/Dm.h"
#include "data/RightsCatalogue.h"
#include "data/RightsUpgrade.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"
#include "support/TestAccountSet.h"

using namespace hemu;

namespace {

/// An account set as an earlier program left it: two operators besides admin, and the
/// rights of one window's controls missing from the catalogue and from everyone.
struct OldAccountSet
{
    test::TestAccountSet set;
    int menuKey = 0;
    std::vector<RightEntry> newer; // the rows the earlier program did not have

    OldAccountSet()
    {
        // A window that governs controls: a menu item with rows under it.
        for (const RightEntry& r : rightsCatalogue())
            if (r.ifForm != 1 && r.upKey > 100 && menuKey == 0)
                menuKey = r.upKey;
        for (const RightEntry& r : rightsCatalogue())
            if (r.upKey == menuKey && menuKey != 0)
                newer.push_back(r);
        EXPECT_FALSE(newer.empty());

        fb::Transaction tx(set.connection());
        for (const char* code : {"U01", "U02"}) {
            const fb::Params p{{QStringLiteral("c"), QString::fromLatin1(code)}};
            fb::exec(
                tx,
                QStringLiteral("INSERT INTO ZLUSERINFO (USERCODE, USERNAME, USESTATE) VALUES (:c, :n, 1)"),
                {{QStringLiteral("c"), QString::fromLatin1(code)},
                 {QStringLiteral("n"), QString::fromLatin1(code)}});
            // As an operator is created: every right of the catalogue, withheld.
            fb::exec(tx,
                     QStringLiteral("INSERT INTO ZLUSERMODULE (USERCODE, MAINKEY, UPKEY, MODULEENNAME, "
                                    "MODULECHNAME, IFFORM, CANPOP) SELECT :c, MAINKEY, UPKEY, MODULEENNAME, "
                                    "MODULECHNAME, IFFORM, 0 FROM ZLFUNMODULE"),
                     p);
        }
        // U01 may use that window and everything in it.
        fb::exec(tx,
                 QStringLiteral(
                     "UPDATE ZLUSERMODULE SET CANPOP=1 WHERE USERCODE='U01' AND (MAINKEY=:k OR UPKEY=:up)"),
                 {{QStringLiteral("k"), menuKey}, {QStringLiteral("up"), menuKey}});
        for (const RightEntry& r : newer) {
            const fb::Params k{{QStringLiteral("k"), r.mainKey}};
            fb::exec(tx, QStringLiteral("DELETE FROM ZLFUNMODULE WHERE MAINKEY=:k"), k);
            fb::exec(tx, QStringLiteral("DELETE FROM ZLUSERMODULE WHERE MAINKEY=:k"), k);
        }
        // And U02 lost one row of a right the catalogue still has.
        fb::exec(tx, QStringLiteral("DELETE FROM ZLUSERMODULE WHERE USERCODE='U02' AND MAINKEY=:k"),
                 {{QStringLiteral("k"), menuKey}});
        tx.commit();
    }

    int count(const QString& sql, const fb::Params& params = {})
    {
        return fb::scalar(set.connection(), sql, params).toInt();
    }
    int rowsOf(const char* user)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM ZLUSERMODULE WHERE USERCODE=:u"),
                     {{QStringLiteral("u"), QString::fromLatin1(user)}});
    }
    // CANPOP of a user's row, -1 when the row is missing.
    int canPop(const char* user, int mainKey)
    {
        const QVariant v =
            fb::scalar(set.connection(),
                       QStringLiteral("SELECT CANPOP FROM ZLUSERMODULE WHERE USERCODE=:u AND MAINKEY=:k"),
                       {{QStringLiteral("u"), QString::fromLatin1(user)}, {QStringLiteral("k"), mainKey}});
        return v.isValid() ? v.toInt() : -1;
    }
    void reopen()
    {
        const QString path = set.accountSetPath();
        set.dm().disconnect();
        set.dm().openFile(path);
    }
};

} // namespace

TEST(RightsUpgrade, OpeningAnOldAccountSetAddsTheMissingRightsWithheldFromOperators)
{
    OldAccountSet old;
    const int catalogue = int(rightsCatalogue().size());
    ASSERT_EQ(old.canPop("U01", old.newer.front().mainKey), -1);
    ASSERT_LT(old.rowsOf("U01"), catalogue);

    old.reopen();

    EXPECT_EQ(old.count(QStringLiteral("SELECT COUNT(*) FROM ZLFUNMODULE")), catalogue);
    for (const char* user : {"admin", "U01", "U02"})
        EXPECT_EQ(old.rowsOf(user), catalogue) << user;
    for (const RightEntry& r : old.newer) {
        SCOPED_TRACE(r.moduleEnName.toStdString());
        const fb::ResultSet row =
            fb::select(old.set.connection(),
                       QStringLiteral("SELECT UPKEY, MODULEENNAME, MODULECHNAME, IFFORM FROM ZLUSERMODULE "
                                      "WHERE USERCODE='U01' AND MAINKEY=:k"),
                       {{QStringLiteral("k"), r.mainKey}});
        ASSERT_EQ(row.size(), 1);
        EXPECT_EQ(row.value(0, 0).toInt(), r.upKey);
        EXPECT_EQ(row.value(0, 1).toString().trimmed(), r.moduleEnName);
        EXPECT_EQ(row.value(0, 2).toString().trimmed(), r.moduleChName);
        EXPECT_EQ(row.value(0, 3).toInt(), r.ifForm);
        EXPECT_EQ(old.canPop("admin", r.mainKey), 1);
        EXPECT_EQ(old.canPop("U01", r.mainKey), 0) << "a new control is withheld until granted";
        EXPECT_EQ(old.canPop("U02", r.mainKey), 0);
    }
    // What the operators already had stays as the administrator left it.
    EXPECT_EQ(old.canPop("U01", old.menuKey), 1);
    EXPECT_EQ(old.canPop("U02", old.menuKey), 0);
}

TEST(RightsUpgrade, RunningAgainChangesNothing)
{
    OldAccountSet old;
    old.reopen();
    // The administrator grants a restored right; the next openings keep it.
    const int key = old.newer.front().mainKey;
    {
        fb::Transaction tx(old.set.connection());
        fb::exec(tx, QStringLiteral("UPDATE ZLUSERMODULE SET CANPOP=1 WHERE USERCODE='U02' AND MAINKEY=:k"),
                 {{QStringLiteral("k"), key}});
        tx.commit();
    }
    const int rows = old.count(QStringLiteral("SELECT COUNT(*) FROM ZLUSERMODULE"));
    old.reopen();
    EXPECT_EQ(schema::upgradeRights(old.set.connection()), 0);
    EXPECT_EQ(old.count(QStringLiteral("SELECT COUNT(*) FROM ZLUSERMODULE")), rows);
    EXPECT_EQ(old.count(QStringLiteral("SELECT COUNT(*) FROM ZLFUNMODULE")), int(rightsCatalogue().size()));
    EXPECT_EQ(old.canPop("U02", key), 1);
}

TEST(RightsUpgrade, AFreshAccountSetNeedsNothing)
{
    test::TestAccountSet set;
    EXPECT_EQ(schema::upgradeRights(set.connection()), 0);
}
