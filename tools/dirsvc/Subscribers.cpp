/*
 * Works out who a client is after AUTH and what it may ask for. No name, or the configured
 * ClientUser, gives the client password and every account set. Any other name is looked up in the
 * catalogue database. Its key must decode and name the same user, and it brings only the account
 * sets listed under that user's id. mayServe then checks a requested name against the result.
 */
#include "Subscribers.h"

#include "DirConfig.h"
#include "data/Dm.h"
#include "data/fb/Connection.h"
#include "data/fb/ResultSet.h"

std::optional<DirClient> findDirClient(const DirConfig& config, const QString& user)
{
    const QString wanted = user.trimmed();
    // Answered without touching the database.
    if (wanted.isEmpty() || wanted.compare(config.clientUser, Qt::CaseInsensitive) == 0)
        return DirClient{config.clientPassword, true, {}};

    hemu::fb::ConnectParams params;
    params.host = config.firebirdHost;
    params.user = config.user;
    params.password = config.password;
    params.database = config.dataDir + QStringLiteral("Mutildb.FDB");
    hemu::fb::Connection catalogue;
    // Errors from opening or querying are not caught here; DirSession runs this on a thread of its
    // own and catches std::exception.
    catalogue.open(params);
    const hemu::fb::ResultSet who =
        hemu::fb::select(catalogue, QStringLiteral("SELECT IID, UKEY FROM ZLCUSTOM WHERE UPPER(DBUSER)=:u"),
                         {{QStringLiteral("u"), wanted.toUpper()}});
    // No matching row and several matching rows both count as an unknown user.
    if (who.size() != 1)
        return std::nullopt;
    const hemu::CloudKey key = hemu::decodeCloudKey(who.value(0, 1).toString());
    // The decoded key must name the same user as DBUSER, ignoring case.
    if (!key.valid || key.user.compare(wanted, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    DirClient client{key.password.trimmed(), false, {}};
    const hemu::fb::ResultSet sets =
        hemu::fb::select(catalogue, QStringLiteral("SELECT DBNAME FROM MUTILDBTABLE WHERE UID=:id"),
                         {{QStringLiteral("id"), who.value(0, 0)}});
    for (int r = 0; r < sets.size(); ++r)
        client.accountSets << sets.value(r, 0).toString().trimmed();
    return client;
}

bool mayServe(const DirClient& client, const QString& name)
{
    // For example, a request for "acc1 " matches a stored "ACC1".
    return client.anyAccountSet || client.accountSets.contains(name.trimmed(), Qt::CaseInsensitive);
}
