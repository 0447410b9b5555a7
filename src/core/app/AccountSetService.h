#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QDate>
#include <QString>

#include "core/app/Reply.h"

namespace hemu::fb {
class Connection;
struct ConnectParams;
} // namespace hemu::fb

namespace hemu::core {

/// One account set as the catalogue lists it. The password never leaves the service.
struct AccountSetRow
{
    qint64 id = 0;
    QString name; // DBNAME as stored
    QDate date;   // DBDATE
    QString note; // DBNOTE
};

/// The account-set window's catalogue: its own connection to MUTILDB.FDB (locally in the
/// single-user edition, on the server found through the directory service otherwise) and
/// the rules for creating, deleting and re-passwording account sets.
///
/// Account-set passwords are stored as Argon2id hashes; the default password of a new
/// account set comes from Settings::defaultPassword().
class AccountSetService
{
public:
    /// Inputs of the new-account-set dialog, for Reply::field.
    enum Field
    {
        NoField = 0,
        NameField = 1,
        PasswordField = 2
    };

    explicit AccountSetService(int dbType);
    ~AccountSetService();
    AccountSetService(const AccountSetService&) = delete;
    AccountSetService& operator=(const AccountSetService&) = delete;

    int dbType() const { return m_dbType; }
    /// Whether this edition offers creating, deleting and re-passwording (single-user only).
    bool canEdit() const { return m_dbType == 326; }

    /// Connects the catalogue for the edition, reading [Servercfg] of SysSet.ini for the
    /// server editions. Throws fb::DbError whose text is what the window shows:
    /// "连接到账套管理文件失败。"/"连接到远程服务器失败。" + the engine's text, the network
    /// layer's own text when the directory service fails, "没有该软件连接类型" for an
    /// unknown edition.
    void connect();
    /// The network edition on a server whose data folder has no catalogue yet (the
    /// administrator's first set-up): connects like connect(), creating Mutildb.FDB through
    /// the server when it cannot be opened.
    void connectCreatingCatalogue();
    bool isConnected() const;
    void disconnect();

    /// The server's data folder (929/912), empty in the single-user edition.
    const QString& serverDir() const { return m_serverDir; }
    /// The cloud access key as stored in SysSet.ini (912).
    const QString& cloudKey() const { return m_cloudKey; }
    /// The catalogue's connection (for the administrator's tool on the server).
    fb::Connection& connection() { return *m_connection; }
    /// Where a database file of the server's data folder is reached, with this service's
    /// server, user and password.
    fb::ConnectParams serverDatabase(const QString& fileName) const;

    /// The catalogue rows in the database's order (the cloud edition: the key's own rows).
    /// Throws fb::DbError.
    std::vector<AccountSetRow> list();
    /// Whether the catalogue lists `name` (trimmed, in any letter case). Throws fb::DbError.
    bool lists(const QString& name);

    /// Whether the chosen row may be opened: "当前没有账套信息，不能进入系统。" (error) when
    /// the list is empty, "请选择一个账套。" (warning) when the name is blank.
    static Reply checkOpen(bool haveRows, const QString& name);

    /// The new account set's own password, typed twice in the dialog: "请输入账套密码。" when
    /// blank, "两次输入的账套密码不一样，请重新输入。" when the two differ (PasswordField).
    static Reply checkNewPassword(const QString& password, const QString& password2);
    /// Creates an account set from the template and records it with `password` (trimmed;
    /// Settings::defaultPassword() when blank, for the administrator's scripts).
    /// Tip "建立账套成功。" on success, else the warning (NameField) or error to show.
    /// A row that cannot be written leaves no file behind.
    Reply create(const QString& name, const QString& note, const QString& password = {});
    /// Network edition, for the administrator's tool: creates account set `name` as a new
    /// database built by `build` in the server's data folder (the clients cannot copy files
    /// there) and records it like create(). Same messages as create(); a row that cannot be
    /// written drops the new database again.
    Reply createOnServer(const QString& name, const QString& note,
                         const std::function<void(const fb::ConnectParams&)>& build,
                         const QString& password = {});

    /// The checks before asking about a deletion (no rows, no name, file missing).
    static Reply checkDelete(bool haveRows, const QString& name);
    /// Deletes the account-set file and its catalogue row when the typed password matches,
    /// after keeping a compressed copy of the file under Backup/ (no copy, no deletion).
    /// None on success (the window shows nothing), else the message.
    Reply remove(const AccountSetRow& row, const QString& typedPassword);

    /// The checks before asking for the passwords (no rows, no name, file missing).
    static Reply checkChangePassword(bool haveRows, const QString& name);
    /// Replaces the account-set password after the old one is verified; tip on success.
    Reply changePassword(const AccountSetRow& row, const QString& oldPassword, const QString& newPassword,
                         const QString& newPassword2);

    /// The account-set file of a catalogue name; empty when the name cannot be a file name
    /// inside the data folder (so nothing outside it is ever copied over or deleted).
    static QString accountSetFile(const QString& name);

    /// The name checks of a new account set (blank, the template's name), NameField.
    static Reply checkNewName(const QString& trimmed);

private:
    Reply record(const QString& trimmed, const QString& note, const QString& password);
    void openCatalogue(const fb::ConnectParams& params);
    void connectLocal();
    void connectNet();
    void connectCloud();
    QString storedPassword(qint64 id);
    static QString deletedCopyPath(const QString& name);

    int m_dbType;
    std::unique_ptr<fb::Connection> m_connection;
    QString m_serverDir;
    QString m_cloudKey;
    QString m_serverHost; // host/port of the server editions
    QString m_serverUser;
    QString m_serverPassword;
    bool m_cloudOwnUser = false; // the cloud key names the subscriber's own database user
};

} // namespace hemu::core
