/*
 * Manages Firebird users and their rights for the server editions. User, grant, revoke and trigger
 * statements are built as text, so each function that formats a user name into one checks it with
 * isValidDbUser first. Names are upper-cased before use, matching the stored form of unquoted
 * identifiers. Granting account-set rights first adds missing tables so the grants cover them, and
 * granting subscriber rights first upgrades the catalogue so the view exists.
 */
#include "core/setup/ServerAccess.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include "data/Schema.h"
#include "data/fb/Connection.h"
#include "data/fb/DbError.h"
#include "data/fb/ResultSet.h"

namespace hemu::setup {

namespace {

void requireUser(const QString& user)
{
    // Only the first 40 characters go into the message, so a very long input cannot bloat it.
    if (!isValidDbUser(user))
        throw fb::DbError(QStringLiteral("数据库用户名不合法：%1").arg(user.left(40)));
}

bool exists(fb::Connection& c, const QString& sql, const fb::Params& params)
{
    // The query must return a count; any positive value counts as present.
    return fb::scalar(c, sql, params).toLongLong() > 0;
}

} // namespace

bool isValidDbUser(const QString& name)
{
    // One letter plus up to 30 more gives at most 31 characters; the SYSDBA test ignores case
    // because names are upper-cased before they are used.
    static const QRegularExpression shape(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,30}$"));
    return shape.match(name).hasMatch() && name.toUpper() != QLatin1String("SYSDBA");
}

QString newDbPassword()
{
    static const char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    // sizeof counts the terminating NUL, so subtracting one keeps bounded() from ever picking it.
    constexpr int kSize = int(sizeof(kAlphabet)) - 1;
    QString password;
    for (int i = 0; i < 24; ++i)
        password += QLatin1Char(kAlphabet[QRandomGenerator::system()->bounded(kSize)]);
    return password;
}

void createOrAlterDbUser(fb::Connection& admin, const QString& user, const QString& password)
{
    requireUser(user);
    // User statements take no parameters: the name is checked above and the password is one
    // of ours (letters and digits only), so neither can change the statement.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{12,64}$"));
    // The 12 to 64 length range rejects passwords of other lengths, not only those with quotes,
    // spaces or other signs.
    if (!plain.match(password).hasMatch())
        throw fb::DbError(QStringLiteral("数据库用户的密码只能由字母和数字组成。"));
    admin.executeImmediate(QStringLiteral("CREATE OR ALTER USER %1 PASSWORD '%2' USING PLUGIN Srp")
                               .arg(user.toUpper(), password));
}

bool dbUserExists(fb::Connection& admin, const QString& user)
{
    // The name is bound as a parameter and upper-cased to match the stored form, as in
    // createOrAlterDbUser.
    return exists(admin, QStringLiteral("SELECT COUNT(*) FROM SEC$USERS WHERE SEC$USER_NAME=:u"),
                  {{QStringLiteral("u"), user.toUpper()}});
}

void grantAccountSetRights(fb::Connection& accountSet, const QString& user)
{
    requireUser(user);
    // An account set of an earlier program gets the tables added since, so the user has them.
    schema::createMissingTables(accountSet);
    for (const QString& table : schema::accountSetTables())
        accountSet.executeImmediate(
            QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON TABLE %1 TO USER %2")
                .arg(table, user.toUpper()));
}

void restrictToUser(fb::Connection& accountSet, const QString& user)
{
    requireUser(user);
    // The exception is created only when missing, since CREATE EXCEPTION would fail on an existing
    // one; the trigger uses CREATE OR ALTER, so it can be rerun.
    if (!exists(
            accountSet,
            QStringLiteral("SELECT COUNT(*) FROM RDB$EXCEPTIONS WHERE RDB$EXCEPTION_NAME='HEMU_NOT_YOURS'"),
            {}))
        accountSet.executeImmediate(
            QStringLiteral("CREATE EXCEPTION HEMU_NOT_YOURS '该账套不属于当前数据库用户。'"));
    // The quoted name is upper-cased because CURRENT_USER holds the stored form of the user name.
    accountSet.executeImmediate(QStringLiteral("CREATE OR ALTER TRIGGER HEMU_OWNER_ONLY ON CONNECT AS BEGIN "
                                               "IF (CURRENT_USER <> 'SYSDBA' AND CURRENT_USER <> '%1') THEN "
                                               "EXCEPTION HEMU_NOT_YOURS; END")
                                    .arg(user.toUpper()));
}

void revokeAccountSetRights(fb::Connection& accountSet, const QString& user)
{
    requireUser(user);
    for (const QString& table : schema::accountSetTables())
        accountSet.executeImmediate(
            QStringLiteral("REVOKE ALL ON TABLE %1 FROM USER %2").arg(table, user.toUpper()));
}

void grantCatalogueRights(fb::Connection& catalogue, const QString& user)
{
    requireUser(user);
    catalogue.executeImmediate(
        QStringLiteral("GRANT SELECT ON TABLE MUTILDBTABLE TO USER %1").arg(user.toUpper()));
}

void grantSubscriberCatalogueRights(fb::Connection& catalogue, const QString& user)
{
    requireUser(user);
    upgradeCatalogue(catalogue);
    catalogue.executeImmediate(
        QStringLiteral("GRANT SELECT ON SUBSCRIBERDBS TO USER %1").arg(user.toUpper()));
}

void upgradeCatalogue(fb::Connection& catalogue)
{
    // Each step checks the system tables first, so running this again on an already upgraded
    // catalogue changes nothing.
    if (!exists(catalogue,
                QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME='ZLCUSTOM' "
                               "AND RDB$FIELD_NAME='DBUSER'"),
                {}))
        catalogue.executeImmediate(QStringLiteral("ALTER TABLE ZLCUSTOM ADD DBUSER VARCHAR(31)"));
    if (!exists(catalogue,
                QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME='SUBSCRIBERDBS'"),
                {}))
        catalogue.executeImmediate(schema::subscriberViewDdl());
}

} // namespace hemu::setup
