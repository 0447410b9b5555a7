#pragma once

#include <QString>
#include <QStringList>

namespace hemu::fb {
class Connection;
} // namespace hemu::fb

namespace hemu::setup {

/// The database users of the server editions. The clients never connect as SYSDBA: an
/// installation of the network edition has one client user, a cloud server one user per
/// subscriber. These users get the data rights (read, insert, change, delete rows) on their
/// own account sets and read access to their rows of the catalogue; SYSDBA keeps the
/// databases, their structure and the server's user list, and is used only on the server
/// (hemu-admin, hemu-dirsvc).
///
/// Every function works through an attachment made by a user who may manage users and grant
/// rights (SYSDBA). User names are checked by isValidDbUser() before they reach a statement;
/// passwords are made here (newDbPassword()) and never come from outside.

/// Letters, digits and '_', starting with a letter, at most 31 characters, not SYSDBA.
bool isValidDbUser(const QString& name);
/// A fresh random password of 24 letters and digits.
QString newDbPassword();

/// Creates the Firebird user, or gives an existing one the new password.
void createOrAlterDbUser(fb::Connection& admin, const QString& user, const QString& password);
/// Whether the server knows the user.
bool dbUserExists(fb::Connection& admin, const QString& user);

/// Grants `user` the data rights on every table of the attached account set. No structure
/// rights: the user cannot drop or alter tables or the database.
void grantAccountSetRights(fb::Connection& accountSet, const QString& user);
/// Firebird lets every user of the server attach to any database it may reach, with no rights
/// inside. A cloud subscriber's account set refuses the attachment itself to anyone but its
/// subscriber's user and SYSDBA (a database trigger on connect; SYSDBA's backups, restores and
/// the single-user edition's embedded engine, which attaches as SYSDBA, pass).
void restrictToUser(fb::Connection& accountSet, const QString& user);
/// Takes every right on the attached account set away from `user` again.
void revokeAccountSetRights(fb::Connection& accountSet, const QString& user);

/// The catalogue for the network edition's client user: reading the list of account sets.
void grantCatalogueRights(fb::Connection& catalogue, const QString& user);
/// The catalogue for a cloud subscriber: reading only its own rows, through the view
/// SUBSCRIBERDBS (the tables, which hold every subscriber's key, stay closed to it).
void grantSubscriberCatalogueRights(fb::Connection& catalogue, const QString& user);
/// Adds ZLCUSTOM.DBUSER and the view SUBSCRIBERDBS to a catalogue made before them.
void upgradeCatalogue(fb::Connection& catalogue);

} // namespace hemu::setup
