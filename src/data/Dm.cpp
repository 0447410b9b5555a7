/*
 * Dm holds one open account-set connection together with the settings, company data and custom
 * field captions loaded for it, plus the lookups and code generators the windows call. connect
 * picks local, network or cloud attachment by the edition stored in SysSet.ini and then, like
 * openFile, runs initVar, which upgrades older schemas and reloads the cached data. Column widths
 * are read lazily on first use. One Dm can be registered through setCurrent as the process-wide
 * instance, and table or column names that reach statement text go through identifier().
 */
#include "data/Dm.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>

#include "common/AppPaths.h"
#include "common/Messenger.h"
#include "common/TextUtil.h"
#include "data/RightsUpgrade.h"
#include "data/Schema.h"
#include "data/fb/DbError.h"
#include "data/fb/Query.h"
#include "data/fb/Transaction.h"

namespace hemu {

namespace {

// Not owned: the registered Dm clears it in its destructor, so a destroyed instance does not stay
// registered.
Dm* g_current = nullptr;

QString str(const char* text)
{
    return QString::fromUtf8(text);
}

/// Quotes a table or column name taken from the program's own tables; anything else is refused,
/// so nothing a user typed can reach the statement text.
QString identifier(const QString& name)
{
    // Trimming comes first, so blank-padded names from CHAR columns pass; a name with a quote,
    // space or dot is refused.
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    const QString trimmed = name.trimmed();
    if (!valid.match(trimmed).hasMatch())
        throw fb::DbError(QStringLiteral("invalid identifier: %1").arg(name));
    return trimmed;
}

} // namespace

Dm::Dm() = default;

Dm::~Dm()
{
    if (g_current == this)
        g_current = nullptr;
}

Dm& Dm::current()
{
    // Calling current() before setCurrent trips the assert in debug builds; hasCurrent() checks
    // first.
    Q_ASSERT(g_current);
    return *g_current;
}

bool Dm::hasCurrent()
{
    return g_current != nullptr;
}

void Dm::setCurrent(Dm* dm)
{
    g_current = dm;
}

void Dm::connect(const AccountSetChoice& choice)
{
    m_choice = choice;
    // Widths of the previous account set are dropped and read again on the next columnWidth()
    // call.
    m_columnWidths.clear();
    m_settings.DBType = Settings::readDbType(AppPaths::sysSetIni());
    switch (m_settings.DBType) {
    case 326:
        connectLocal();
        break;
    case 929:
        connectNet();
        break;
    case 912:
        connectCloud();
        break;
    default:
        // Unknown editions attach nothing and skip initVar.
        return; // the account-set window has already refused the edition
    }
    initVar();
}

void Dm::openFile(const QString& fdbPath)
{
    fb::ConnectParams params;
    params.database = fdbPath;
    m_connection.open(params);
    initVar();
}

void Dm::disconnect()
{
    m_connection.close();
    m_columnWidths.clear();
}

void Dm::connectLocal()
{
    // A name from the catalogue becomes a path only as a plain file name.
    if (!AppPaths::isSafeFileName(m_choice.dbName.trimmed()))
        throw fb::DbError(str("账套文件不存在，不能启动应用程序！"));
    const QString path = AppPaths::accountSetFile(m_choice.dbName.trimmed());
    if (!QFile::exists(path))
        throw fb::DbError(str("账套文件不存在，不能启动应用程序！"));
    ProgressScope progress(str("正在连接到账套文件..."));
    fb::ConnectParams params;
    params.database = path;
    params.user = QStringLiteral("SYSDBA");
    try {
        // On failure the half-open connection is closed and the error gets a readable prefix while
        // keeping its gds code; the network and cloud paths do the same.
        m_connection.open(params);
    } catch (const fb::DbError& e) {
        m_connection.close();
        throw fb::DbError(str("连接到账套文件失败。") + e.message(), e.gdsCode());
    }
}

void Dm::connectNet()
{
    Settings s = Settings::load(AppPaths::sysSetIni(), AppPaths::programDir());
    ProgressScope progress(str("正在连接到账套..."));
    fb::ConnectParams params;
    // Host and port are joined as host/port, the form Firebird uses for a non-default port.
    params.host = s.ServerIP.trimmed() + QLatin1Char('/') + s.ServerPort.trimmed();
    params.user = s.LoginName.trimmed();
    params.password = s.PWD.trimmed();
    if (!AppPaths::isSafeFileName(m_choice.dbName.trimmed()))
        throw fb::DbError(str("连接到远程服务器失败。") + str("账套名称无效。"));
    // serverDir must end with a separator, as the file name is appended to it directly.
    params.database = m_choice.serverDir.trimmed() + m_choice.dbName.trimmed() + QStringLiteral(".FDB");
    try {
        m_connection.open(params);
    } catch (const fb::DbError& e) {
        m_connection.close();
        throw fb::DbError(str("连接到远程服务器失败。") + e.message(), e.gdsCode());
    }
}

void Dm::connectCloud()
{
    const CloudKey key = decodeCloudKey(m_choice.cloudKey);
    ProgressScope progress(str("正在连接到账套..."));
    fb::ConnectParams params;
    // The cloud edition uses port 9291 and takes host, user and password from the decoded key.
    params.host = key.host.trimmed() + QStringLiteral("/9291");
    params.user = key.user;
    params.password = key.password.trimmed();
    if (!AppPaths::isSafeFileName(m_choice.dbName.trimmed()))
        throw fb::DbError(str("连接到远程服务器失败。") + str("账套名称无效。"));
    params.database = m_choice.serverDir.trimmed() + m_choice.dbName.trimmed() + QStringLiteral(".FDB");
    try {
        m_connection.open(params);
    } catch (const fb::DbError& e) {
        m_connection.close();
        throw fb::DbError(str("连接到远程服务器失败。") + e.message(), e.gdsCode());
    }
}

void Dm::initVar()
{
    ProgressScope progress(str("正在载入软件环境信息..."));
    const int dbType = m_settings.DBType;
    // The DBType read in connect() is saved before the reload; when it is one of the three
    // editions the freshly loaded value is kept, otherwise the saved value is put back.
    m_settings = Settings::load(AppPaths::sysSetIni(), AppPaths::programDir());
    m_settings.DBType = dbType == 326 || dbType == 929 || dbType == 912 ? m_settings.DBType : dbType;

    // Account sets made by an earlier program get the tables and the rights of the controls
    // added since.
    schema::createMissingTables(m_connection);
    schema::upgradeRights(m_connection);

    progress.setText(str("正在载入全局信息..."));
    m_company = {};
    // Only the first row is read; an empty ZLCOMPANY leaves every company field empty.
    const fb::ResultSet company = fb::select(m_connection, QStringLiteral("SELECT * FROM ZLCOMPANY"));
    if (!company.isEmpty()) {
        auto col = [&](const char* name) {
            return company.value(0, QString::fromLatin1(name)).toString().trimmed();
        };
        m_company.CompanyName = col("COMPANYNAME");
        m_company.CompanyAddr = col("COMPANYADDR");
        m_company.CompanyPhone = col("COMPANYPHONE");
        m_company.CompanyFax = col("COMPANYFAX");
        m_company.CompanyMan = col("COMPANYMAN");
        m_company.CompanyEmail = col("COMPANYEMAIL");
        m_company.CompanyURL = col("COMPANYURL");
        m_company.CompanyNote = col("COMPANYNOTE");
        m_company.CompanyYB = col("COMPANYYB");
    }

    progress.setText(str("正在载入自定义字段信息..."));
    reloadFieldInfo();
}

int Dm::columnWidth(const QString& table, const QString& column)
{
    if (!m_columnWidths.isLoaded() && isConnected()) {
        try {
            // Loaded once per connection; a failed load returns 0, which fitsColumn treats as no
            // limit, and the next call tries again.
            m_columnWidths.load(m_connection);
        } catch (const fb::DbError&) {
            return 0; // the engine's own check still stands behind this one
        }
    }
    return m_columnWidths.width(table, column);
}

void Dm::reloadFieldInfo()
{
    m_fieldInfo = fb::select(
        m_connection, QStringLiteral("SELECT FTABLENAME, FFIELDNAME, SHOWNAME, FLAG FROM SYSFIELDINFO"));
}

QString Dm::getAutoCode(const QString& table, const QString& field, const QString& prefix)
{
    // An empty table, field or prefix gives an empty code without querying.
    if (table.trimmed().isEmpty() || field.trimmed().isEmpty() || prefix.trimmed().isEmpty())
        return {};
    try {
        const QString f = identifier(field);
        const QVariant maxNo = fb::scalar(
            m_connection,
            QStringLiteral("SELECT MAX(%1) AS MAXNO FROM %2 WHERE %1 LIKE :p").arg(f, identifier(table)),
            {{QStringLiteral("p"), prefix + QLatin1Char('%')}});
        const QString text = maxNo.toString().trimmed();
        if (text.isEmpty())
            return prefix + QStringLiteral("00001");
        // The five digits are read from position 1, so this expects a one-character prefix: a
        // maximum of S00041 gives S00042.
        const QString digits = text.mid(1, 5);
        bool ok = digits.size() == 5;
        for (QChar c : digits)
            ok = ok && c.isDigit() && c.unicode() <= '9';
        if (!ok)
            throw fb::DbError(QStringLiteral("unreadable code %1").arg(text));
        return prefix + QString::number(digits.toInt() + 1).rightJustified(5, QLatin1Char('0'));
    } catch (const std::exception&) {
        ShowTip(str("获取自动编码规则失效，请去掉自动编码选项并手工输入编码即可。"), caption::tip());
        return {};
    }
}

// Takes the caller's transaction so the code can be read in the same transaction that saves the
// bill.
QString Dm::billCodeIn(fb::Transaction& tx, const QString& table, const QString& field, const QString& prefix,
                       const QDate& today)
{
    if (table.trimmed().isEmpty() || field.trimmed().isEmpty() || prefix.trimmed().isEmpty())
        return {};
    // Codes have the form prefix, yyyyMMdd, '-' and five digits, so the LIKE finds only codes of
    // the given day.
    const QString head = prefix.trimmed() + today.toString(QStringLiteral("yyyyMMdd"));
    const QString f = identifier(field);
    const QString maxNo =
        fb::scalar(
            tx, QStringLiteral("SELECT MAX(%1) AS MAXNO FROM %2 WHERE %1 LIKE :p").arg(f, identifier(table)),
            {{QStringLiteral("p"), head + QLatin1Char('%')}})
            .toString()
            .trimmed();
    if (maxNo.isEmpty())
        return head + QStringLiteral("-00001");
    // Position 12 is just after the dash when the trimmed prefix has three characters; e.g. a
    // maximum of XSDyyyyMMdd-00007 gives XSDyyyyMMdd-00008.
    const QString digits = maxNo.mid(12, 5);
    bool ok = !digits.isEmpty();
    for (QChar c : digits)
        ok = ok && c.isDigit() && c.unicode() <= '9';
    // Unlike getAutoCode, an unreadable maximum is thrown to the caller here.
    if (!ok)
        throw fb::DbError(QStringLiteral("'%1' is not a valid integer value").arg(digits));
    return head + QLatin1Char('-') + QString::number(digits.toInt() + 1).rightJustified(5, QLatin1Char('0'));
}

QString Dm::getBillCode(const QString& table, const QString& field, const QString& prefix)
{
    // A read-only transaction of its own: the code is only read, nothing is written to reserve it.
    fb::Transaction tx(m_connection, fb::Transaction::Mode::ReadOnly);
    QString code = billCodeIn(tx, table, field, prefix, QDate::currentDate());
    tx.commit();
    return code;
}

// Returns true when stock is short: a missing row counts as no stock, so any positive qty is
// short; otherwise stock below qty is short.
bool Dm::checkStock(const QString& spCode, const QString& ckName, Decimal qty)
{
    fb::Transaction tx(m_connection, fb::Transaction::Mode::ReadOnly);
    const fb::ResultSet rows = fb::select(
        tx, QStringLiteral("SELECT SPQTY FROM STOCKINFO WHERE SPCODE=:sCode AND CKNAME=:sname"),
        {{QStringLiteral("sCode"), spCode.trimmed()}, {QStringLiteral("sname"), ckName.trimmed()}});
    tx.commit();
    if (rows.isEmpty())
        return qty > Decimal();
    return fb::toDecimal(rows.value(0, 0)) < qty;
}

QString Dm::getDefaultEmp()
{
    // With ManType set, the logged-in user name is the default employee instead of the configured
    // one.
    if (m_settings.ManType)
        return userName;
    // Returns the configured name only while that employee exists; with no row the result converts
    // to an empty string.
    return fb::scalar(m_connection, QStringLiteral("SELECT EMPNAME FROM ZLEMPLOYEE WHERE EMPNAME=:sName"),
                      {{QStringLiteral("sName"), m_settings.DefaultEmp.trimmed()}})
        .toString();
}

QString Dm::getDefaultCK()
{
    return fb::scalar(m_connection, QStringLiteral("SELECT CKNAME FROM ZLCKINFO WHERE CKNAME=:sName"),
                      {{QStringLiteral("sName"), m_settings.DefaultCK.trimmed()}})
        .toString();
}

bool Dm::haveValue(const QString& table, const QString& field, const QString& value)
{
    const QString f = identifier(field);
    // FIRST 1 stops at the first match; an invalid scalar means no row matched.
    return fb::scalar(m_connection,
                      QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE %2=:v").arg(identifier(table), f),
                      {{QStringLiteral("v"), value.trimmed()}})
        .isValid();
}

QString Dm::getZlClassCodeAndName(const QString& classTable, int id)
{
    const QVariant name = fb::scalar(
        m_connection, QStringLiteral("SELECT CLASSNAME FROM %1 WHERE ID=:id").arg(identifier(classTable)),
        {{QStringLiteral("id"), id}});
    if (!name.isValid())
        return {};
    // Formats as "id)name", e.g. id 3 gives 3)Hardware; an unknown id gives an empty string.
    return QString::number(id) + QLatin1Char(')') + name.toString().trimmed();
}

QString Dm::getDepotName(int id)
{
    return fb::scalar(m_connection, QStringLiteral("SELECT CLASSNAME FROM ZLEMPLOYEECLASS WHERE ID=:iID"),
                      {{QStringLiteral("iID"), id}})
        .toString()
        .trimmed();
}

QList<std::pair<QString, QString>> Dm::fieldCaptions(const QString& table, const QString& flag) const
{
    QList<std::pair<QString, QString>> result;
    for (int r = 0; r < m_fieldInfo.size(); ++r) {
        // Stored table and flag values are trimmed and compared without case; an empty flag
        // matches every row.
        if (m_fieldInfo.value(r, 0).toString().trimmed().compare(table, Qt::CaseInsensitive) != 0)
            continue;
        if (!flag.isEmpty() &&
            m_fieldInfo.value(r, 3).toString().trimmed().compare(flag, Qt::CaseInsensitive) != 0)
            continue;
        result.append(
            {m_fieldInfo.value(r, 1).toString().trimmed(), m_fieldInfo.value(r, 2).toString().trimmed()});
    }
    return result;
}

QString Dm::fieldCaption(const QString& table, const QString& field, const QString& flag) const
{
    for (const auto& [name, caption] : fieldCaptions(table, flag)) {
        // An empty field returns the first caption found for the table.
        if (field.isEmpty() || name.compare(field, Qt::CaseInsensitive) == 0)
            return caption;
    }
    return {};
}

bool Dm::ifShowStockWarning()
{
    const QString base =
        SqlBeforeWhere(QStringLiteral("SELECT b.SpCode, b.SpName, b.SpKg,b.SpDW, b.SpColor, b.SpPinPai, "
                                      "b.SpSn, a.SpLow, a.SpHi, b.ckname, b.SpQty "
                                      "FROM ZlSpInfo a, StockInfo b"));
    // Keeps only active goods whose stock is below a non-zero low limit or above a non-zero high
    // limit; a zero limit counts as unset.
    m_stockWarning = fb::select(
        m_connection,
        base +
            QStringLiteral(" WHERE a.SpState=true and a.SpCode=b.SpCode and (((COALESCE(b.SpQty,0) < "
                           "COALESCE(a.SpLow,0)) "
                           "and (COALESCE(a.Splow,0)<>0)) OR ((COALESCE(b.SpQty,0) > COALESCE(a.SpHi,0)) and "
                           "(COALESCE(a.SpHI,0) <> 0)))"));
    // The rows stay in m_stockWarning; the return value only says whether any exist.
    return !m_stockWarning.isEmpty();
}

void Dm::writeLog(const QString& text)
{
    try {
        fb::Transaction tx(m_connection);
        // Each entry is committed in a transaction of its own.
        fb::exec(tx, QStringLiteral("INSERT INTO TABLE_EX2 (FIELD02, FIELD03, FIELD04) VALUES (:u, :t, :x)"),
                 {{QStringLiteral("u"), userName},
                  {QStringLiteral("t"), nowText()},
                  {QStringLiteral("x"), text.trimmed()}});
        tx.commit();
    } catch (const std::exception&) {
        // Logging never stops an operation.
    }
}

std::optional<Decimal> noGet(std::optional<Decimal> ysMoney, std::optional<Decimal> getedMoney)
{
    // No receivable amount gives no result; a missing received amount counts as zero.
    if (!ysMoney)
        return std::nullopt;
    return *ysMoney - getedMoney.value_or(Decimal());
}

QString dhState(std::optional<Decimal> billQty, std::optional<Decimal> billDhQty)
{
    // Without both quantities the state is empty; delivered at or above ordered is complete, some
    // delivered is partial, none is not delivered.
    if (!billQty || !billDhQty)
        return {};
    if (*billDhQty >= *billQty)
        return str("已完成");
    if (!billDhQty->isZero())
        return str("部份到货");
    return str("未到货");
}

CloudKey decodeCloudKey(const QString& ukey)
{
    CloudKey key;
    // The key is Base64 of whitespace-separated fields; the fourth and fifth are host and
    // password, and an optional sixth is the user.
    const QString decoded = QString::fromUtf8(QByteArray::fromBase64(ukey.trimmed().toLatin1()));
    const QStringList fields = decoded.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    // Fewer than five fields leave valid false and every field empty.
    if (fields.size() >= 5) {
        key.host = fields[3];
        key.password = fields[4];
        if (fields.size() >= 6)
            key.user = fields[5];
        key.valid = true;
    }
    return key;
}

} // namespace hemu
