#include <gtest/gtest.h>

#include "core/admin/OperatorRights.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"
#include "support/TestAccountSet.h"

using namespace hemu;

// An operator of an account set made before the operator manager's buttons were governed:
// without their rows the buttons stay usable; once the account set has been opened by this
// program they are withheld until the administrator grants them.
TEST(OldAccountSetRights, NewControlsAreWithheldFromAnOperatorAfterOpening)
{
    test::TestAccountSet set;
    {
        fb::Transaction tx(set.connection());
        fb::exec(tx, QStringLiteral(
                         "INSERT INTO ZLUSERINFO (USERCODE, USERNAME, USESTATE) VALUES ('U01', '王芳', 1)"));
        fb::exec(tx, QStringLiteral(
                         "INSERT INTO ZLUSERMODULE (USERCODE, MAINKEY, UPKEY, MODULEENNAME, MODULECHNAME, "
                         "IFFORM, CANPOP) SELECT 'U01', MAINKEY, UPKEY, MODULEENNAME, MODULECHNAME, "
                         "IFFORM, 1 FROM ZLFUNMODULE WHERE UPKEY < 100"));
        fb::exec(tx, QStringLiteral("DELETE FROM ZLFUNMODULE WHERE UPKEY >= 100"));
        fb::exec(tx, QStringLiteral("DELETE FROM ZLUSERMODULE WHERE UPKEY >= 100"));
        tx.commit();
    }
    core::OperatorRights rights;
    rights.load(set.connection(), QStringLiteral("U01"));
    ASSERT_EQ(rights.menuRight(QStringLiteral("mmOperMan")), true);
    ASSERT_TRUE(rights.controlAllowed(QStringLiteral("mmOperMan"), QStringLiteral("btnDel")));

    const QString path = set.accountSetPath();
    set.dm().disconnect();
    set.dm().openFile(path);
    rights.load(set.connection(), QStringLiteral("U01"));
    EXPECT_EQ(rights.menuRight(QStringLiteral("mmOperMan")), true) << "granted rights stay granted";
    EXPECT_FALSE(rights.controlAllowed(QStringLiteral("mmOperMan"), QStringLiteral("btnDel")));
    EXPECT_FALSE(rights.controlAllowed(QStringLiteral("mmOperMan"), QStringLiteral("btnSaveRight")));
}
