#include "data/RightsUpgrade.h"

#include <QSet>

#include "data/RightsCatalogue.h"
#include "data/fb/DbError.h"
#include "data/fb/Query.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"

namespace hemu::schema {

namespace {

int upgradeOnce(fb::Connection& connection)
{
    fb::Transaction tx(connection);
    const fb::ResultSet present = fb::select(tx, QStringLiteral("SELECT MAINKEY FROM ZLFUNMODULE"));
    QSet<int> keys;
    for (int i = 0; i < present.size(); ++i)
        keys.insert(present.value(i, 0).toInt());
    {
        fb::Query insert(
            tx, QStringLiteral("INSERT INTO ZLFUNMODULE (MAINKEY, UPKEY, MODULEENNAME, MODULECHNAME, "
                               "IFFORM) VALUES (:k, :up, :en, :ch, :f)"));
        for (const RightEntry& r : rightsCatalogue()) {
            if (keys.contains(r.mainKey))
                continue;
            insert.bind(QStringLiteral("k"), r.mainKey)
                .bind(QStringLiteral("up"), r.upKey)
                .bind(QStringLiteral("en"), r.moduleEnName)
                .bind(QStringLiteral("ch"), r.moduleChName)
                .bind(QStringLiteral("f"), r.ifForm);
            insert.execute();
        }
    }
    // Every operator has one row per catalogue entry; the built-in administrator holds every
    // right, the others start without the new ones until the administrator grants them.
    const qint64 added = fb::exec(
        tx,
        QStringLiteral(
            "INSERT INTO ZLUSERMODULE (USERCODE, MAINKEY, UPKEY, MODULEENNAME, MODULECHNAME, IFFORM, "
            "CANPOP) SELECT U.USERCODE, F.MAINKEY, F.UPKEY, F.MODULEENNAME, F.MODULECHNAME, F.IFFORM, "
            "CASE WHEN LOWER(TRIM(U.USERCODE)) = :admin THEN 1 ELSE 0 END "
            "FROM ZLUSERINFO U CROSS JOIN ZLFUNMODULE F WHERE NOT EXISTS (SELECT 1 FROM "
            "ZLUSERMODULE M WHERE M.USERCODE = U.USERCODE AND M.MAINKEY = F.MAINKEY)"),
        {{QStringLiteral("admin"), QStringLiteral("admin")}});
    tx.commit();
    return int(added);
}

} // namespace

int upgradeRights(fb::Connection& connection)
{
    try {
        return upgradeOnce(connection);
    } catch (const fb::DbError&) {
        // Two clients opening an old account set at once both add the same rows; the one that
        // lost sees the other's rows on a second try and adds only what is still missing.
        return upgradeOnce(connection);
    }
}

} // namespace hemu::schema
