/*
 * Lists, creates and sets up account sets and cloud users through AccountSetService. Listing and
 * creating local sets use the value 326, and every server step uses 929. Server creation first
 * settles the owning database user, taken from the named subscriber or else from the ClientUser
 * entry of the sys-set ini. It then builds the set through a callback that grants rights, and
 * links the catalogue row to the subscriber. setUpClientUser and addSubscriber each create a
 * database user, grant it rights, and record it in the ini or in ZLCUSTOM.
 */
#include "core/setup/AccountSets.h"

#include <QRegularExpression>

#include "common/AppPaths.h"
#include "common/IniFile.h"
#include "common/Settings.h"
#include "core/app/AccountSetService.h"
#include "core/setup/ProgramFolder.h"
#include "core/setup/ServerAccess.h"
#include "data/fb/Connection.h"
#include "data/fb/DbError.h"
#include "data/fb/Query.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"

namespace hemu::setup {

namespace {

// Section and key in the sys-set ini that hold the client's database user; createServerAccountSet
// reads them and setUpClientUser writes them.
const QString kServercfg = QStringLiteral("Servercfg");
const QString kClientUser = QStringLiteral("ClientUser");

// Copies each catalogue row, narrowing the id to int and trimming the name.
std::vector<AccountSetInfo> listAccountSets(int dbType)
{
    core::AccountSetService service(dbType);
    service.connect();
    std::vector<AccountSetInfo> result;
    for (const core::AccountSetRow& row : service.list())
        result.push_back({int(row.id), row.name.trimmed(), row.date, row.note});
    return result;
}

} // namespace

std::vector<AccountSetInfo> listLocalAccountSets()
{
    return listAccountSets(326);
}

std::vector<AccountSetInfo> listServerAccountSets()
{
    return listAccountSets(929);
}

QString createServerAccountSet(const QString& name, const QString& note, QString* serverDir,
                               const QString& subscriber, const QString& password)
{
    core::AccountSetService service(929);
    service.connectCreatingCatalogue();
    if (serverDir)
        *serverDir = service.serverDir();
    // Whom the new account set is for, found before anything is built.
    QString owner = IniFile(AppPaths::sysSetIni()).value(kServercfg, kClientUser).trimmed();
    // Stays invalid unless a subscriber is named; it later decides both the restriction and the
    // link of the catalogue row.
    QVariant subscriberId;
    if (!subscriber.trimmed().isEmpty()) {
        upgradeCatalogue(service.connection());
        const fb::ResultSet who = fb::select(
            service.connection(), QStringLiteral("SELECT IID, DBUSER FROM ZLCUSTOM WHERE CUSNAME=:n"),
            {{QStringLiteral("n"), subscriber.trimmed()}});
        // Exactly one match with a valid DBUSER is required; no match, duplicate names or an
        // unusable user all give the same message.
        if (who.size() != 1 || !isValidDbUser(who.value(0, 1).toString()))
            return QStringLiteral("没有该云端用户：%1").arg(subscriber.trimmed());
        subscriberId = who.value(0, 0);
        owner = who.value(0, 1).toString();
    }
    // An empty owner is allowed and skips the grants; a bad name is reported cut to 40 characters.
    if (!owner.isEmpty() && !isValidDbUser(owner))
        return QStringLiteral("数据库用户名不合法：%1").arg(owner.left(40));
    const core::Reply reply = service.createOnServer(
        name, note,
        [&](const fb::ConnectParams& where) {
            buildTemplate(where);
            if (owner.isEmpty())
                return;
            fb::Connection built;
            built.open(where);
            grantAccountSetRights(built, owner);
            if (subscriberId.isValid())
                restrictToUser(built, owner);
        },
        password);
    if (reply.failed())
        return reply.text;
    // The catalogue row, matched by trimmed name, is linked to the subscriber only after creation
    // succeeded.
    if (subscriberId.isValid()) {
        fb::Transaction tx(service.connection());
        fb::exec(tx, QStringLiteral("UPDATE MUTILDBTABLE SET UID=:id WHERE DBNAME=:n"),
                 {{QStringLiteral("id"), subscriberId}, {QStringLiteral("n"), name.trimmed()}});
        tx.commit();
    }
    // An empty string means success; any other text is the message to show.
    return {};
}

ClientUser setUpClientUser(const QString& user)
{
    if (!isValidDbUser(user))
        throw fb::DbError(QStringLiteral("数据库用户名不合法：%1").arg(user.left(40)));
    core::AccountSetService service(929);
    service.connectCreatingCatalogue();
    // The name is upper-cased and a fresh password is made on each call.
    ClientUser result{user.toUpper(), newDbPassword(), {}, {}};
    fb::Connection& catalogue = service.connection();
    createOrAlterDbUser(catalogue, result.user, result.password);
    upgradeCatalogue(catalogue);
    grantCatalogueRights(catalogue, result.user);
    for (const core::AccountSetRow& row : service.list()) {
        const QString name = row.name.trimmed();
        // Names that are not safe file names are skipped and appear in neither list.
        if (!AppPaths::isSafeFileName(name))
            continue;
        try {
            fb::Connection accountSet;
            accountSet.open(service.serverDatabase(name + QStringLiteral(".FDB")));
            grantAccountSetRights(accountSet, result.user);
            result.accountSets << name;
        } catch (const fb::DbError& e) {
            // A row whose database is gone or damaged must not stop the others.
            result.failures << name + QStringLiteral("：") + e.message();
        }
    }
    // The ini is written only after every set was tried, so failures in single sets still leave
    // the user recorded.
    if (!Settings::save(AppPaths::sysSetIni(), kServercfg, kClientUser, result.user))
        throw fb::DbError(QStringLiteral("不能写入 SysSet.ini。"));
    return result;
}

Subscriber addSubscriber(const QString& name, const QString& host)
{
    const QString trimmedName = name.trimmed();
    const QString trimmedHost = host.trimmed();
    // The 100-character limit applies after trimming.
    if (trimmedName.isEmpty() || trimmedName.size() > 100)
        throw fb::DbError(QStringLiteral("请输入云端用户名称（最多100个字符）。"));
    // The key is split at blanks: a host with one would shift the password's field.
    if (trimmedHost.isEmpty() || trimmedHost.contains(QRegularExpression(QStringLiteral("\\s"))))
        throw fb::DbError(QStringLiteral("服务器地址不合法：%1").arg(trimmedHost.left(80)));
    core::AccountSetService service(929);
    service.connectCreatingCatalogue();
    fb::Connection& catalogue = service.connection();
    upgradeCatalogue(catalogue);
    if (fb::scalar(catalogue, QStringLiteral("SELECT COUNT(*) FROM ZLCUSTOM WHERE CUSNAME=:n"),
                   {{QStringLiteral("n"), trimmedName}})
            .toLongLong() > 0)
        throw fb::DbError(QStringLiteral("已有同名的云端用户：%1").arg(trimmedName));
    Subscriber s;
    s.name = trimmedName;
    {
        // The insert commits on its own first, because the returned IID names the database user
        // and goes into the key.
        fb::Transaction tx(catalogue);
        fb::Query insert(tx, QStringLiteral("INSERT INTO ZLCUSTOM (CUSNAME) VALUES (:n) RETURNING IID"));
        insert.bind(QStringLiteral("n"), trimmedName);
        insert.execute();
        s.id = insert.value(0).toLongLong();
        tx.commit();
    }
    s.user = QStringLiteral("HEMU_S%1").arg(s.id);
    const QString password = newDbPassword();
    // The key is the Base64 of "HEMU CLOUD id host password user"; id 7 puts HEMU_S7 in the last
    // field.
    s.key = QString::fromLatin1(QStringLiteral("HEMU CLOUD %1 %2 %3 %4")
                                    .arg(s.id)
                                    .arg(trimmedHost, password, s.user)
                                    .toUtf8()
                                    .toBase64());
    createOrAlterDbUser(catalogue, s.user, password);
    grantSubscriberCatalogueRights(catalogue, s.user);
    fb::Transaction tx(catalogue);
    fb::exec(tx, QStringLiteral("UPDATE ZLCUSTOM SET UKEY=:k, DBUSER=:u WHERE IID=:id"),
             {{QStringLiteral("k"), s.key}, {QStringLiteral("u"), s.user}, {QStringLiteral("id"), s.id}});
    tx.commit();
    return s;
}

QString createLocalAccountSet(const QString& name, const QString& note, const QString& password)
{
    core::AccountSetService service(326);
    service.connect();
    const core::Reply reply = service.create(name, note, password);
    // An empty string means success; otherwise the reply's text is returned.
    return reply.failed() ? reply.text : QString();
}

} // namespace hemu::setup
