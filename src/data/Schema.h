#pragma once

#include <QString>
#include <QStringList>

namespace hemu::fb {
class Connection;
struct ConnectParams;
} // namespace hemu::fb

namespace hemu::schema {

/// Version of the account-set layout; raised whenever a table or column changes.
constexpr int kVersion = 2;
/// The first version whose INOUTMONTH the audits keep; an account set of an earlier version
/// gets the tables when opened and their rows when first summarised.
constexpr int kInOutTotalsVersion = 2;

/// The measure columns of INOUTMONTH: each stock movement's quantity and amount (a
/// stocktake has no amount), named as the in/out summary names them.
inline constexpr const char* kInOutMeasures[] = {
    "CKJHQTY", "CKJHMONEY", "CKTHQTY",   "CKTHMONEY",   "SCRKQTY",    "SCRKMONEY",    "LRTHQTY", "LRTHMONEY",
    "LRCHQTY", "LRCHMONEY", "SXCHQTY",   "SXCHMONEY",   "SXTHQTY",    "SXTHMONEY",    "SPRKQTY", "SPRKMONEY",
    "SPCKQTY", "SPCKMONEY", "CKDBINQTY", "CKDBINMONEY", "CKDBOUTQTY", "CKDBOUTMONEY", "KCPDQTY"};

/// The DDL of an account set: tables, keys and indexes, in execution order.
const QStringList& accountSetDdl();
/// The DDL of the catalogue MUTILDB.FDB.
const QStringList& catalogueDdl();
/// The catalogue's view of the account sets of the connected cloud subscriber (by DBUSER).
QString subscriberViewDdl();
/// Every table of an account set, upper case.
QStringList accountSetTables();

/// Creates an empty account-set database at path: tables, the rights catalogue, the built-in
/// administrator "admin" (empty password, every right). Fails if the file exists.
void createAccountSet(const QString& path);
/// The same through any connection target, e.g. a Firebird server's data folder.
void createAccountSet(const fb::ConnectParams& where);
/// Fills a freshly created account set (tables present, no rows) with its seed rows.
void seedAccountSet(fb::Connection& connection);
/// Creates the catalogue database at path.
void createCatalogue(const QString& path);
/// The same through any connection target.
void createCatalogue(const fb::ConnectParams& where);

/// Creates the tables and indexes of the layout that an account set made by an earlier
/// program lacks. What is already there is left as it is; another client creating the same
/// table at the same moment is not an error, and an index this user may not create is left
/// out (it only costs time).
void createMissingTables(fb::Connection& connection);

/// Copies the template to a new account-set file without overwriting; false when the copy fails.
bool copyTemplate(const QString& templatePath, const QString& targetPath);

} // namespace hemu::schema
