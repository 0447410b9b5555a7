/*
 * Serves the short named lists of ZLTYPE, where TYPE selects the list and ID identifies a row.
 * Each write runs in its own transaction on the given connection and commits at once, while load
 * reads without a transaction.
 */
#include "core/masterdata/TypeService.h"

#include "data/fb/Connection.h"
#include "data/fb/Query.h"
#include "data/fb/Transaction.h"

namespace hemu::core::typelist {

// Types 4 and 11 share the outbound caption, and types 5 and 10 share the inbound one. Any other
// number yields an empty string.
QString caption(int type)
{
    switch (type) {
    case 1:
        return QStringLiteral("商品颜色管理");
    case 2:
        return QStringLiteral("商品品牌管理");
    case 3:
        return QStringLiteral("规格型号管理");
    case 4:
    case 11:
        return QStringLiteral("出库类型管理");
    case 5:
    case 10:
        return QStringLiteral("入库类型管理");
    case 6:
        return QStringLiteral("计量单位管理");
    case 7:
        return QStringLiteral("结算方式管理");
    case 8:
        return QStringLiteral("送货方式管理");
    case 9:
        return QStringLiteral("送货车号管理");
    case 12:
        return QStringLiteral("费用类型管理");
    default:
        return {};
    }
}

fb::ResultSet load(fb::Connection& connection, int type)
{
    return fb::select(connection,
                      QStringLiteral("SELECT ID, TYPENAME, TYPE FROM ZLTYPE WHERE TYPE = :iType ORDER BY ID"),
                      {{QStringLiteral("iType"), type}});
}

int insert(fb::Connection& connection, int type, const QString& name)
{
    fb::Transaction tx(connection);
    // RETURNING ID hands back the generated key. It is read from the query after execute and
    // before commit.
    fb::Query q(tx,
                QStringLiteral("INSERT INTO ZLTYPE (TYPENAME, TYPE) VALUES (:sName, :iType) RETURNING ID"));
    // Names are stored trimmed here and in rename, so " 红 " and "红" are saved as the same text.
    q.bind(QStringLiteral("sName"), name.trimmed()).bind(QStringLiteral("iType"), type);
    q.execute();
    const int id = q.value(0).toInt();
    tx.commit();
    return id;
}

void rename(fb::Connection& connection, int id, const QString& name)
{
    fb::Transaction tx(connection);
    fb::exec(tx, QStringLiteral("UPDATE ZLTYPE SET TYPENAME=:sName WHERE ID=:iID"),
             {{QStringLiteral("sName"), name.trimmed()}, {QStringLiteral("iID"), id}});
    tx.commit();
}

void remove(fb::Connection& connection, int id)
{
    fb::Transaction tx(connection);
    fb::exec(tx, QStringLiteral("DELETE FROM ZLTYPE WHERE ID=:iID"), {{QStringLiteral("iID"), id}});
    tx.commit();
}

} // namespace hemu::core::typelist
