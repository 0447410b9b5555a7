#pragma once

#include <optional>

#include <QString>
#include <QStringList>

struct DirConfig;

/// What a client proves to the directory service and may then ask for.
struct DirClient
{
    QString password; // the password whose knowledge the PROOF shows
    bool anyAccountSet = false;
    QStringList accountSets; // when not anyAccountSet: the names it may back up or download
};

/// The client behind "AUTH" or "AUTH <user>":
///   - no user, or the configured ClientUser: the network edition's client user, with the
///     password of ClientPasswordFile (the service's own password when that is not set), for
///     every account set of the data folder;
///   - a cloud subscriber's database user (ZLCUSTOM.DBUSER of the catalogue): the password of
///     its key, for the account sets the catalogue lists under it only.
/// Unknown users give nullopt. Throws fb::DbError when the catalogue cannot be read.
std::optional<DirClient> findDirClient(const DirConfig& config, const QString& user);

/// Whether `name` is among the names, in any letter case.
bool mayServe(const DirClient& client, const QString& name);
