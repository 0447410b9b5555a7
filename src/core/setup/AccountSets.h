#pragma once

#include <QDate>
#include <QString>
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
QString createLocalAccountSet(const QString& name, const QString& note);

/// The network edition (SysSet.ini says DBType=929), for the administrator: creates account
/// set `name` in the server's data folder through the Firebird server, and the server's
/// catalogue first when it has none. Returns an empty string on success, else the message;
/// `serverDir` receives the server's data folder.
QString createServerAccountSet(const QString& name, const QString& note, QString* serverDir = nullptr);
/// The server catalogue's rows (network edition).
std::vector<AccountSetInfo> listServerAccountSets();

} // namespace hemu::setup
