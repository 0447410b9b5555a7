#pragma once

#include <memory>
#include <optional>

#include <QString>
#include <QStringList>

#include "common/Decimal.h"
#include "common/Settings.h"
#include "data/ColumnWidths.h"
#include "data/fb/Connection.h"
#include "data/fb/ResultSet.h"

namespace hemu {

/// Company data of the first ZlCompany row, trimmed.
struct CompanyInfo
{
    QString CompanyName, CompanyAddr, CompanyPhone, CompanyFax, CompanyMan, CompanyEmail, CompanyURL,
        CompanyNote, CompanyYB;
};

/// Where the account set lies, as chosen in the account-set window.
struct AccountSetChoice
{
    QString dbName;    // strDBName
    QString serverDir; // data folder on the server (929/912), empty for 326
    QString cloudKey;  // UKEY as stored (912)
};

/// The one data module (the program's Tdm): the connection to the open account set, the
/// settings, the logged-in operator and the shared routines every window uses.
class Dm
{
public:
    Dm();
    ~Dm();
    Dm(const Dm&) = delete;
    Dm& operator=(const Dm&) = delete;

    /// The data module of this process. Set by start-up (and by tests) through setCurrent.
    static Dm& current();
    static bool hasCurrent();
    static void setCurrent(Dm* dm);

    /// Connects according to settings DBType (read from SysSet.ini) and loads the settings.
    /// Throws fb::DbError whose text starts with "账套文件不存在，不能启动应用程序！",
    /// "连接到账套文件失败。" or "连接到远程服务器失败。" followed by the engine's message.
    void connect(const AccountSetChoice& choice);
    /// Opens an account-set file directly (tests and hemu-admin) and loads the settings.
    void openFile(const QString& fdbPath);
    void disconnect();
    bool isConnected() const { return m_connection.isOpen(); }

    /// Loads SysSet.ini (creating it when missing), the company data and the custom captions,
    /// after adding the rights rows an account set of an earlier program lacks
    /// (schema::upgradeRights).
    void initVar();

    fb::Connection& connection() { return m_connection; }
    Settings& settings() { return m_settings; }
    const Settings& settings() const { return m_settings; }
    const CompanyInfo& company() const { return m_company; }
    void setCompany(const CompanyInfo& c) { m_company = c; }
    const AccountSetChoice& accountSet() const { return m_choice; }

    // Logged-in operator (strUserCode, strUserName).
    QString userCode;
    QString userName;
    bool isAdmin() const { return userCode.compare(QStringLiteral("admin"), Qt::CaseInsensitive) == 0; }

    /// Next master-data code ("S", "K", "E" + five digits). Empty when an argument is blank;
    /// on an unreadable highest code shows the tip and returns empty.
    QString getAutoCode(const QString& table, const QString& field, const QString& prefix);
    /// Next bill code: prefix + today "yyyymmdd" + "-" + five-digit serial. Throws on errors.
    QString getBillCode(const QString& table, const QString& field, const QString& prefix);
    /// Same, inside the caller's transaction (save routines take the code again there).
    static QString billCodeIn(fb::Transaction& tx, const QString& table, const QString& field,
                              const QString& prefix, const QDate& today);
    /// True when the stock of the goods in the warehouse is below qty (no row counts as 0).
    bool checkStock(const QString& spCode, const QString& ckName, Decimal qty);
    QString getDefaultEmp();
    QString getDefaultCK();
    /// True when a row whose field equals the trimmed value exists (value bound as a parameter).
    bool haveValue(const QString& table, const QString& field, const QString& value);
    /// "3)办公用品", empty when not found.
    QString getZlClassCodeAndName(const QString& classTable, int id);
    /// Department name of a ZlEmployeeClass ID, empty when not found.
    QString getDepotName(int id);

    /// Custom caption of a column (SYSFIELDINFO), empty when none; table and flag match without case.
    QString fieldCaption(const QString& table, const QString& field, const QString& flag = {}) const;
    /// All custom captions for a table (and flag when given): pairs of FFIELDNAME, SHOWNAME.
    QList<std::pair<QString, QString>> fieldCaptions(const QString& table, const QString& flag = {}) const;
    /// Reloads the caption cache after SYSFIELDINFO changed.
    void reloadFieldInfo();

    /// Width in characters of a text column of the open account set (read once from its system
    /// tables), 0 when unknown. Edit fields take their maximum length from it and saves check
    /// against it.
    int columnWidth(const QString& table, const QString& column);

    /// Goods outside their stock limits (the warning query); true when there are rows.
    bool ifShowStockWarning();
    const fb::ResultSet& stockWarningRows() const { return m_stockWarning; }

    /// Appends an operation-log row; never throws.
    void writeLog(const QString& text);

private:
    void connectLocal();
    void connectNet();
    void connectCloud();

    fb::Connection m_connection;
    Settings m_settings;
    CompanyInfo m_company;
    AccountSetChoice m_choice;
    fb::ResultSet m_fieldInfo;
    fb::ResultSet m_stockWarning;
    ColumnWidths m_columnWidths;
};

/// NOGET of the sales lists: YSMONEY − GETEDMONEY (null GETEDMONEY counts 0); empty when YSMONEY is null.
std::optional<Decimal> noGet(std::optional<Decimal> ysMoney, std::optional<Decimal> getedMoney);
/// DHState of the order lists: "已完成", "部份到货" or "未到货"; empty when either is null.
QString dhState(std::optional<Decimal> billQty, std::optional<Decimal> billDhQty);

/// Decodes a cloud access key: Base64 text of blank-separated fields; host is the 4th, password the 5th.
struct CloudKey
{
    QString host;
    QString password;
    /// The subscriber's own database user: the sixth field, made by hemu-admin's
    /// "subscriber"; keys without it connect as SYSDBA as they always did.
    QString user = QStringLiteral("SYSDBA");
    bool valid = false;
    bool ownUser() const { return user != QLatin1String("SYSDBA"); }
};
CloudKey decodeCloudKey(const QString& ukey);

} // namespace hemu
