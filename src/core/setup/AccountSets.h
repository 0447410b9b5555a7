#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace hemu::setup {

/// One row of the local catalogue MUTILDBTABLE.
struct AccountSetInfo
{
    int id = 0;
    QString name;
    QDate created;
    QString note;
};

/// Rows of the local catalogue in the database's order (for the command line).
std::vector<AccountSetInfo> listLocalAccountSets();

/// Creates account set `name` from the template through the account-set window's own rules
/// (core::AccountSetService::create). Returns an empty string on success, else the message
/// the window would show.
/// `password` is the account set's own password; blank gives it Settings::defaultPassword().
QString createLocalAccountSet(const QString& name, const QString& note, const QString& password = {});

/// The network edition (SysSet.ini says DBType=929), for the administrator: creates account
/// set `name` in the server's data folder through the Firebird server, and the server's
/// catalogue first when it has none. Returns an empty string on success, else the message;
/// `serverDir` receives the server's data folder. The new account set is given to the cloud
/// subscriber named `subscriber` (its database user alone gets rights on it), or, without
/// one, to the installation's client user (SysSet.ini [Servercfg] ClientUser) when there is one.
QString createServerAccountSet(const QString& name, const QString& note, QString* serverDir = nullptr,
                               const QString& subscriber = {}, const QString& password = {});

/// The network edition's client user, made on the server by the administrator (SysSet.ini
/// of the administrator's folder holds SYSDBA's password): the Firebird user `user` is
/// created (or given a new password), gets the data rights on every account set of the
/// catalogue and may read the catalogue, and its name is kept as ClientUser in SysSet.ini
/// so that later account sets are given to it too. The password is new and random; it is
/// what the clients' SysSet.ini carries. Throws fb::DbError.
struct ClientUser
{
    QString user;
    QString password;
    QStringList accountSets; // the account sets it was given
    QStringList failures;    // "name：error" of catalogue rows whose database could not be opened
};
ClientUser setUpClientUser(const QString& user);

/// A cloud subscriber: a ZLCUSTOM row, its own Firebird user (HEMU_S + its number) with a new
/// random password, read access to its own rows of the catalogue, and its access key
/// (host in the fourth field, the password in the fifth, the user in the sixth). Throws.
struct Subscriber
{
    qint64 id = 0;
    QString name;
    QString user;
    QString key; // as stored in ZLCUSTOM.UKEY and in the client's SysSet.ini
};
Subscriber addSubscriber(const QString& name, const QString& host);
/// The server catalogue's rows (network edition).
std::vector<AccountSetInfo> listServerAccountSets();

} // namespace hemu::setup
