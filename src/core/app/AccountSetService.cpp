/*
 * Manages the catalogue of account sets. It opens one fb::Connection to the catalogue database
 * along one of three paths, chosen by the type number given to the constructor, and then lists,
 * creates, deletes and re-passwords account sets through it. Local account sets are files in the
 * data folder copied from a template. Server account sets are built by a caller-supplied callback
 * in the folder the directory service reports. Passwords are stored through hashSecret and checked
 * with matchesStoredSecret. The connection methods report failure by throwing, while create,
 * remove and changePassword return Reply values.
 */
#include "core/app/AccountSetService.h"

#include <algorithm>

#include <QDateTime>
#include <QDir>
#include <QFile>

#include "common/AppPaths.h"
#include "common/Fbz.h"
#include "common/IniFile.h"
#include "common/Messenger.h"
#include "common/PasswordHash.h"
#include "common/Settings.h"
#include "core/app/DirectoryClient.h"
#include "core/app/StoredSecret.h"
#include "data/Dm.h"
#include "data/Schema.h"
#include "data/fb/Connection.h"
#include "data/fb/DbError.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"

namespace hemu::core {

namespace {

// Uses DbError::message() for database errors and, for any other exception, what() decoded as
// UTF-8.
QString text(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const fb::DbError*>(&e))
        return db->message();
    return QString::fromUtf8(e.what());
}

// Reads the four columns by position, so every SELECT in list must yield the ID, name, date and
// note in that order.
AccountSetRow rowAt(const fb::ResultSet& rs, int r)
{
    AccountSetRow row;
    row.id = rs.value(r, 0).toLongLong();
    row.name = rs.value(r, 1).toString();
    row.date = rs.value(r, 2).toDate();
    row.note = rs.value(r, 3).toString();
    return row;
}

} // namespace

// The connection object exists from construction, but only the connect methods open it.
AccountSetService::AccountSetService(int dbType)
    : m_dbType(dbType), m_connection(std::make_unique<fb::Connection>())
{}

AccountSetService::~AccountSetService() = default;

void AccountSetService::connect()
{
    // The type number picks the connection path. Any other value throws before anything is opened.
    switch (m_dbType) {
    case 326:
        connectLocal();
        return;
    case 929:
        connectNet();
        return;
    case 912:
        connectCloud();
        return;
    default:
        throw fb::DbError(QStringLiteral("没有该软件连接类型"));
    }
}

bool AccountSetService::isConnected() const
{
    return m_connection->isOpen();
}

void AccountSetService::disconnect()
{
    m_connection->close();
}

// Opens the local catalogue file as SYSDBA. On failure it closes the connection and rethrows with
// a prefix, keeping the engine's GDS code.
void AccountSetService::connectLocal()
{
    ProgressScope progress(QStringLiteral("正在连接到账套..."));
    fb::ConnectParams params;
    params.database = AppPaths::catalogueDb();
    params.user = QStringLiteral("SYSDBA");
    try {
        m_connection->open(params);
    } catch (const fb::DbError& e) {
        m_connection->close();
        throw fb::DbError(QStringLiteral("连接到账套管理文件失败。") + e.message(), e.gdsCode());
    }
}

void AccountSetService::connectNet()
{
    // Read without creating SysSet.ini: start-up must not write the file.
    const IniFile ini(AppPaths::sysSetIni());
    // Every value comes from the Servercfg section and is trimmed. Host, port and login name have
    // defaults when their keys are missing.
    const QString section = QStringLiteral("Servercfg");
    m_cloudKey = ini.value(section, QStringLiteral("UKEY"));
    const QString host =
        ini.value(section, QStringLiteral("ServerIP"), QStringLiteral("127.0.0.1")).trimmed();
    const QString port = ini.value(section, QStringLiteral("ServerPort"), QStringLiteral("9291")).trimmed();
    m_serverUser = ini.value(section, QStringLiteral("LoginName"), QStringLiteral("SYSDBA")).trimmed();
    // A stored PWD is base64-decoded from Latin-1 and read as UTF-8. Without that key, the
    // program's default password is used.
    m_serverPassword =
        ini.hasKey(section, QStringLiteral("PWD"))
            ? QString::fromUtf8(QByteArray::fromBase64(ini.value(section, QStringLiteral("PWD")).toLatin1()))
                  .trimmed()
            : Settings::defaultPassword().trimmed();
    m_serverHost = host + QLatin1Char('/') + port;

    ProgressScope progress(QStringLiteral("正在连接到账套列表..."));
    // The server's data folder is asked of the directory service by host alone. serverDatabase
    // appends file names directly to it.
    m_serverDir = DirectoryClient::dataFolder(host).trimmed();
    openCatalogue(serverDatabase(QStringLiteral("Mutildb.FDB")));
}

void AccountSetService::connectCloud()
{
    const IniFile ini(AppPaths::sysSetIni());
    m_cloudKey = ini.value(QStringLiteral("Servercfg"), QStringLiteral("UKEY"));
    // The cloud key read from UKEY supplies host, user and password. The port is fixed at 9291
    // here instead of being read from the ini.
    const CloudKey key = decodeCloudKey(m_cloudKey);
    m_serverHost = key.host.trimmed() + QStringLiteral("/9291");
    m_serverUser = key.user;
    // In list, this decides whether rows come from the subscriber view or from the tables filtered
    // by m_cloudKey.
    m_cloudOwnUser = key.ownUser();
    m_serverPassword = key.password.trimmed();

    ProgressScope progress(QStringLiteral("正在连接到账套列表..."));
    m_serverDir = DirectoryClient::dataFolder(key.host.trimmed()).trimmed();
    openCatalogue(serverDatabase(QStringLiteral("Mutildb.FDB")));
}

// Uses the host, user, password and folder stored by the last connectNet or connectCloud.
fb::ConnectParams AccountSetService::serverDatabase(const QString& fileName) const
{
    fb::ConnectParams params;
    params.host = m_serverHost;
    params.user = m_serverUser;
    params.password = m_serverPassword;
    params.database = m_serverDir + fileName;
    return params;
}

// After a failed open it closes the connection and rethrows with the remote-server prefix and the
// original GDS code.
void AccountSetService::openCatalogue(const fb::ConnectParams& params)
{
    try {
        m_connection->open(params);
    } catch (const fb::DbError& e) {
        m_connection->close();
        throw fb::DbError(QStringLiteral("连接到远程服务器失败。") + e.message(), e.gdsCode());
    }
}

void AccountSetService::connectCreatingCatalogue()
{
    if (m_dbType != 929)
        throw fb::DbError(QStringLiteral("只有网络版可以在服务器上建立账套。"));
    // The first attempt is a plain connectNet. Only its failure leads to creating Mutildb.FDB on
    // the server and opening it once more through openCatalogue, whose failure then propagates.
    try {
        connectNet();
        return;
    } catch (const fb::DbError& openFailure) {
        if (m_serverDir.isEmpty())
            throw; // the directory service did not answer: nothing to create
        try {
            schema::createCatalogue(serverDatabase(QStringLiteral("Mutildb.FDB")));
        } catch (const fb::DbError&) {
            throw openFailure; // the catalogue exists but cannot be opened: report that
        }
    }
    openCatalogue(serverDatabase(QStringLiteral("Mutildb.FDB")));
}

std::vector<AccountSetRow> AccountSetService::list()
{
    fb::ResultSet rs;
    // All three branches yield the columns rowAt expects. The first reads the subscriber view, the
    // second joins on the cloud key, and the third reads the whole table. Only the first orders by
    // ID.
    if (m_dbType == 912 && m_cloudOwnUser) {
        // A subscriber with its own database user reads its rows through the catalogue's
        // view; the tables, with every subscriber's key, are closed to it.
        rs = fb::select(*m_connection,
                        QStringLiteral("SELECT ID, DBNAME, DBDATE, DBNOTE FROM SUBSCRIBERDBS ORDER BY ID"));
    } else if (m_dbType == 912) {
        // Lists only the rows whose owner in ZlCustom holds the key read from SysSet.ini.
        rs = fb::select(
            *m_connection,
            QStringLiteral("SELECT a.ID, a.DBName, a.DBDate, a.DBNote FROM MutilDBTable a, ZlCustom b "
                           "WHERE a.UID=b.iID AND b.UKEY=:sKey"),
            {{QStringLiteral("sKey"), m_cloudKey}});
    } else {
        rs = fb::select(*m_connection, QStringLiteral("SELECT ID, DBNAME, DBDATE, DBNOTE FROM MUTILDBTABLE"));
    }
    std::vector<AccountSetRow> rows;
    rows.reserve(size_t(rs.size()));
    for (int r = 0; r < rs.size(); ++r)
        rows.push_back(rowAt(rs, r));
    return rows;
}

// Compares names trimmed and ignoring letter case against a fresh list query, so " Shop " matches
// "SHOP". Each call runs the query again.
bool AccountSetService::lists(const QString& name)
{
    const QString wanted = name.trimmed();
    const std::vector<AccountSetRow> rows = list();
    return std::any_of(rows.begin(), rows.end(), [&](const AccountSetRow& row) {
        return row.name.trimmed().compare(wanted, Qt::CaseInsensitive) == 0;
    });
}

// Returns empty for a name that AppPaths rejects as a file name. Callers treat empty as a failure
// or as a missing file.
QString AccountSetService::accountSetFile(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (!AppPaths::isSafeFileName(trimmed))
        return {};
    return AppPaths::accountSetFile(trimmed);
}

// No rows at all is an error, while a blank selection is only a warning.
Reply AccountSetService::checkOpen(bool haveRows, const QString& name)
{
    if (!haveRows)
        return Reply::error(QStringLiteral("当前没有账套信息，不能进入系统。"));
    if (name.trimmed().isEmpty())
        return Reply::warning(QStringLiteral("请选择一个账套。"));
    return Reply::none();
}

// Expects a name that is already trimmed. The reserved name is compared in upper case, so it is
// refused in any letter case. Both faults point the dialog at NameField.
Reply AccountSetService::checkNewName(const QString& trimmed)
{
    if (trimmed.isEmpty())
        return Reply::warning(QStringLiteral("请输入账套名称，请使用数字或字母。"), NameField);
    if (trimmed.toUpper() == QLatin1String("DOZUVI.FDB"))
        return Reply::warning(QStringLiteral("该名称为系统内置账套，不能使用这个名称，请重新输入。"),
                              NameField);
    return Reply::none();
}

// Both passwords are compared trimmed, so "ab " and "ab" count as equal.
Reply AccountSetService::checkNewPassword(const QString& password, const QString& password2)
{
    if (password.trimmed().isEmpty())
        return Reply::warning(QStringLiteral("请输入账套密码。"), PasswordField);
    if (password.trimmed() != password2.trimmed())
        return Reply::warning(QStringLiteral("两次输入的账套密码不一样，请重新输入。"), PasswordField);
    return Reply::none();
}

// Stores the trimmed password hashed. A blank one is replaced by the program's default password
// before hashing, so the row always holds a hash to check against. Today's date goes into the same
// row.
Reply AccountSetService::record(const QString& trimmed, const QString& note, const QString& password)
{
    const QString own = password.trimmed();
    fb::Transaction tx(*m_connection);
    fb::exec(tx,
             QStringLiteral("INSERT INTO MUTILDBTABLE (DBNAME, DBDATE, DBPWD, DBNOTE) "
                            "VALUES (:sName, :dDate, :sPwd, :sNote)"),
             {{QStringLiteral("sName"), trimmed},
              {QStringLiteral("dDate"), QDate::currentDate()},
              {QStringLiteral("sPwd"), hashSecret(own.isEmpty() ? Settings::defaultPassword() : own)},
              {QStringLiteral("sNote"), note.trimmed()}});
    tx.commit();
    return Reply::tip(QStringLiteral("建立账套成功。"));
}

Reply AccountSetService::create(const QString& name, const QString& note, const QString& password)
{
    const QString trimmed = name.trimmed();
    if (const Reply refused = checkNewName(trimmed); refused.failed())
        return refused;
    // The file is checked before the copy so an existing file is not overwritten. An empty target
    // skips that check and falls into the failure below.
    const QString target = accountSetFile(trimmed);
    if (!target.isEmpty() && QFile::exists(target))
        return Reply::warning(QStringLiteral("该账套文件已存在，请重新输入。"), NameField);
    // A name that cannot be a file name in the data folder fails like a failed copy.
    if (target.isEmpty() || !schema::copyTemplate(AppPaths::templateDb(), target))
        return Reply::error(QStringLiteral("建立账套失败。"));
    // Any failure to add the catalogue row becomes an error Reply with the exception's text
    // appended.
    try {
        return record(trimmed, note, password);
    } catch (const std::exception& e) {
        // Without its row the file would only block the name from being used again.
        QFile::remove(target);
        return Reply::error(QStringLiteral("建立账套失败。") + text(e));
    }
}

// The server variant of create. The name is checked against the catalogue list instead of a local
// file, and the database itself is made by the caller's build callback at the server path.
Reply AccountSetService::createOnServer(const QString& name, const QString& note,
                                        const std::function<void(const fb::ConnectParams&)>& build,
                                        const QString& password)
{
    const QString trimmed = name.trimmed();
    if (const Reply refused = checkNewName(trimmed); refused.failed())
        return refused;
    if (!AppPaths::isSafeFileName(trimmed))
        return Reply::error(QStringLiteral("建立账套失败。"));
    if (lists(trimmed))
        return Reply::warning(QStringLiteral("该账套文件已存在，请重新输入。"), NameField);
    // For example, the name "Shop" gives the database m_serverDir + "Shop.FDB" on m_serverHost,
    // with the catalogue's credentials.
    const fb::ConnectParams target = serverDatabase(trimmed + QStringLiteral(".FDB"));
    try {
        build(target); // fails when the server already has such a file
    } catch (const std::exception& e) {
        return Reply::error(QStringLiteral("建立账套失败。") + text(e));
    }
    try {
        return record(trimmed, note, password);
    } catch (const std::exception& e) {
        // A separate Connection opens the newly built database to drop it, leaving m_connection on
        // the catalogue.
        try {
            fb::Connection built;
            built.open(target);
            built.dropDatabase();
        } catch (const std::exception&) {
            // The failure to report is the catalogue's; a stray file only blocks the name.
        }
        return Reply::error(QStringLiteral("建立账套失败。") + text(e));
    }
}

// Checks in the same order as checkOpen, and also requires the account set's file to exist
// locally. A name that AppPaths rejects is reported as a missing file.
Reply AccountSetService::checkDelete(bool haveRows, const QString& name)
{
    if (!haveRows)
        return Reply::warning(QStringLiteral("当前没有账套信息。"));
    if (name.trimmed().isEmpty())
        return Reply::warning(QStringLiteral("请在列表中选择一个账套后点删除账套。"));
    const QString file = accountSetFile(name);
    if (file.isEmpty() || !QFile::exists(file))
        return Reply::error(QStringLiteral("当前选中的账套文件不存在，删除失败。"));
    return Reply::none();
}

// Reads the stored DBPWD hash of one catalogue row for matchesStoredSecret.
QString AccountSetService::storedPassword(qint64 id)
{
    return fb::scalar(*m_connection, QStringLiteral("SELECT DBPWD FROM MUTILDBTABLE WHERE ID=:iID"),
                      {{QStringLiteral("iID"), id}})
        .toString();
}

// The name is followed by a marker and the current time in yyyyMMdd-hhmmss form, so copies of one
// name taken in different seconds get distinct paths.
QString AccountSetService::deletedCopyPath(const QString& name)
{
    return AppPaths::backupDir() + name.trimmed() + QStringLiteral("_删除前_") +
           QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss")) + QStringLiteral(".fbz");
}

// The steps run in order: password check, compressed copy, file removal, then the catalogue row.
// Each failure returns before the later steps, so the row is deleted only after the file is gone,
// and the file is removed only after its copy exists.
Reply AccountSetService::remove(const AccountSetRow& row, const QString& typedPassword)
{
    try {
        if (!matchesStoredSecret(storedPassword(row.id), typedPassword.trimmed()))
            return Reply::warning(QStringLiteral("您提供的账套密码不正确，不能删除。"));
        const QString file = accountSetFile(row.name);
        if (file.isEmpty())
            return Reply::error(QStringLiteral("删除账套失败。"));
        // A deleted account set is kept as a compressed copy under Backup/ first, so a wrong
        // choice in the list can be undone by a restore.
        QString error;
        // mkpath also succeeds when Backup already exists. compressFile's error text is appended
        // to the message.
        if (!QDir().mkpath(AppPaths::backupDir()) || !compressFile(file, deletedCopyPath(row.name), &error))
            return Reply::error(QStringLiteral("删除账套失败：不能先保存账套的压缩副本。") + error);
        // If the file cannot be removed, both the copy and the catalogue row stay.
        if (!QFile::remove(file))
            return Reply::error(QStringLiteral("删除账套失败。"));
        fb::Transaction tx(*m_connection);
        fb::exec(tx, QStringLiteral("DELETE FROM MUTILDBTABLE WHERE ID=:iID"),
                 {{QStringLiteral("iID"), row.id}});
        tx.commit();
    } catch (const std::exception& e) {
        return Reply::error(QStringLiteral("删除账套发生错误:") + text(e));
    }
    return Reply::none();
}

// Applies the same checks as checkDelete, with this dialog's own messages.
Reply AccountSetService::checkChangePassword(bool haveRows, const QString& name)
{
    if (!haveRows)
        return Reply::warning(QStringLiteral("当前没有账套信息。"));
    if (name.trimmed().isEmpty())
        return Reply::warning(QStringLiteral("请选择一个账套。"));
    const QString file = accountSetFile(name);
    if (file.isEmpty() || !QFile::exists(file))
        return Reply::error(QStringLiteral("当前选中的账套文件不存在。"));
    return Reply::none();
}

// The two new passwords are compared before any database access. The new password is trimmed and
// hashed as given, so a blank pair is stored as the hash of an empty string.
Reply AccountSetService::changePassword(const AccountSetRow& row, const QString& oldPassword,
                                        const QString& newPassword, const QString& newPassword2)
{
    if (newPassword.trimmed() != newPassword2.trimmed())
        return Reply::warning(QStringLiteral("两次输入的新密码不一样，请重新输入。"));
    try {
        // The check sits inside the try, so a failed read of the stored hash becomes an error
        // Reply instead of an exception.
        if (!matchesStoredSecret(storedPassword(row.id), oldPassword.trimmed()))
            return Reply::warning(QStringLiteral("输入的账套旧密码不正确，请重试。"));
        fb::Transaction tx(*m_connection);
        fb::exec(
            tx, QStringLiteral("UPDATE MUTILDBTABLE SET DBPWD=:sPwd WHERE ID=:iID"),
            {{QStringLiteral("sPwd"), hashSecret(newPassword.trimmed())}, {QStringLiteral("iID"), row.id}});
        tx.commit();
    } catch (const std::exception& e) {
        return Reply::error(QStringLiteral("修改失败：") + text(e));
    }
    return Reply::tip(QStringLiteral("该账套的新密码修改成功，请记住新密码。"));
}

} // namespace hemu::core
