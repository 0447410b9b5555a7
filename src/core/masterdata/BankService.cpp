/*
 * Implements the settlement-account service on ZLBANK. Each write first calls requireRight, then
 * does its work in its own fb::Transaction and commits at the end. Deleting an account and asking
 * whether it is in use both go through usedBy, which probes the bill tables in the order of kUses
 * and stops at the first hit. BANKMONEY is set to zero by insert and later replaced by
 * recalculate, which writes the per-account sums from movements; update never touches it. The
 * balance shown by listSql and balance is INITMONEY + BANKMONEY, with a null in either column
 * counted as 0.
 */
#include "core/masterdata/BankService.h"

#include "common/TextUtil.h"
#include "core/admin/RightsCheck.h"
#include "core/framework/TextWidths.h"
#include "core/masterdata/MasterWrites.h"
#include "data/Dm.h"
#include "data/fb/Query.h"
#include "data/fb/Transaction.h"

namespace hemu::core {
namespace {

// One bill table that can refer to an account by BANKCODE, paired with the message shown when
// deletion is refused because of it.
struct Use
{
    const char* table;
    const char* message;
};

// The order matters: when several tables use the account, only the message of the first one listed
// is returned.
const Use kUses[] = {
    {"YSYFMONEY", "本帐户已经在预收预付款单据中使用，不能删除。"},
    {"SZBILL", "本帐户已经在日常收支单据中使用，不能删除。"},
    {"SKFKBILL", "本帐户已经在收款付款单据中使用，不能删除。"},
};

// Runs one SELECT FIRST 1 per table, with the code bound as a parameter and the table name taken
// from kUses. A valid scalar means at least one row exists, so that table's message is returned at
// once. nullopt means no table refers to the code.
std::optional<QString> usedBy(fb::Transaction& tx, const QString& code)
{
    for (const Use& u : kUses) {
        if (fb::scalar(tx,
                       QStringLiteral("SELECT FIRST 1 BANKCODE FROM %1 WHERE BANKCODE=:sCode")
                           .arg(QString::fromLatin1(u.table)),
                       {{QStringLiteral("sCode"), code}})
                .isValid())
            return QString::fromUtf8(u.message);
    }
    return std::nullopt;
}

} // namespace

BankService::BankService(Dm& dm) : m_dm(dm) {}

// WHERE 1=1 leaves a clause to which further conditions can be appended with AND. The quoted alias
// keeps the column named exactly "BankMoney" and makes it hold the full balance, for example
// initmoney 100 with a null BankMoney shows 100.
QString BankService::listSql()
{
    return QStringLiteral(
        "select BankCode,BankName,bankState, initmoney, bankNote,inputdate, lastdate, "
        "operman,(COALESCE(initMoney,0)+COALESCE(BankMoney,0)) as \"BankMoney\" from zlbank "
        "WHERE 1=1");
}

fb::ResultSet BankService::list() const
{
    return fb::select(m_dm.connection(), listSql());
}

// The checks run in order and the first failure is returned with the name of the field to focus.
// Code and name are judged after trimming. A state with no value fails, so later writes can rely
// on it. Lengths are measured against ZLBANK's columns by firstTooLong. The duplicate-code lookup
// runs only for new records.
std::optional<FieldFault> BankService::check(const Bank& b, bool isNew) const
{
    if (b.code.trimmed().isEmpty())
        return FieldFault{QStringLiteral("edtCode"), QStringLiteral("帐户编码不能为空。")};
    if (b.name.trimmed().isEmpty())
        return FieldFault{QStringLiteral("edtName"), QStringLiteral("帐户名称不能为空。")};
    if (!b.state)
        return FieldFault{QStringLiteral("cbbState"), QStringLiteral("请选择使用状态。")};
    if (const auto t = firstTooLong(
            m_dm, QStringLiteral("ZLBANK"),
            {{QStringLiteral("BANKCODE"), b.code, QStringLiteral("帐户编码"), QStringLiteral("edtCode")},
             {QStringLiteral("BANKNAME"), b.name, QStringLiteral("帐户名称"), QStringLiteral("edtName")},
             {QStringLiteral("BANKNOTE"), b.note, QStringLiteral("备注说明"), QStringLiteral("edtNote")}}))
        return FieldFault{t->field, t->message};
    if (isNew && m_dm.haveValue(QStringLiteral("ZlBank"), QStringLiteral("BankCode"), b.code))
        return FieldFault{QStringLiteral("edtCode"),
                          QStringLiteral("已存在该结算帐户编码，请重新输入一个。")};
    return std::nullopt;
}

// The right is checked before any database work. Code and name are stored trimmed and the note as
// typed. The opening balance is rounded to the configured money places. BANKMONEY starts at 0, so
// the balance equals the opening balance until recalculate runs. value_or(true) matters only when
// the caller skipped check.
void BankService::insert(const Bank& b, const QString& operMan)
{
    requireRight(QStringLiteral("mmZlBank"), QStringLiteral("btnAdd"), QStringLiteral("结算帐户管理：新建"));
    // Taken once so that INPUTDATE and LASTDATE of a new record are equal.
    const QString now = nowText();
    fb::Transaction tx(m_dm.connection());
    fb::exec(
        tx,
        QStringLiteral("INSERT INTO ZLBANK (BANKCODE, BANKNAME, BANKNOTE, INITMONEY, BANKMONEY, BANKSTATE, "
                       "OPERMAN, INPUTDATE, LASTDATE) VALUES (:BANKCODE, :BANKNAME, :BANKNOTE, :INITMONEY, "
                       ":BANKMONEY, :BANKSTATE, :OPERMAN, :INPUTDATE, :LASTDATE)"),
        {{QStringLiteral("BANKCODE"), b.code.trimmed()},
         {QStringLiteral("BANKNAME"), b.name.trimmed()},
         {QStringLiteral("BANKNOTE"), b.note},
         {QStringLiteral("INITMONEY"),
          QVariant::fromValue(b.initMoney.rounded(m_dm.settings().moneyPlaces()))},
         {QStringLiteral("BANKMONEY"), QVariant::fromValue(Decimal())},
         {QStringLiteral("BANKSTATE"), b.state.value_or(true)},
         {QStringLiteral("OPERMAN"), operMan},
         {QStringLiteral("INPUTDATE"), now},
         {QStringLiteral("LASTDATE"), now}});
    tx.commit();
}

// Matches the row by b.code exactly as given, so it must be the stored code; changing a code goes
// through renameCode. INPUTDATE and BANKMONEY keep their values.
void BankService::update(const Bank& b, const QString& operMan)
{
    requireRight(QStringLiteral("mmZlBank"), QStringLiteral("btnMod"), QStringLiteral("结算帐户管理：修改"));
    fb::Transaction tx(m_dm.connection());
    fb::exec(
        tx,
        QStringLiteral("UPDATE ZLBANK SET BANKNAME=:BANKNAME, BANKNOTE=:BANKNOTE, INITMONEY=:INITMONEY, "
                       "BANKSTATE=:BANKSTATE, OPERMAN=:OPERMAN, LASTDATE=:LASTDATE WHERE BANKCODE=:BANKCODE"),
        {{QStringLiteral("BANKCODE"), b.code},
         {QStringLiteral("BANKNAME"), b.name.trimmed()},
         {QStringLiteral("BANKNOTE"), b.note},
         {QStringLiteral("INITMONEY"),
          QVariant::fromValue(b.initMoney.rounded(m_dm.settings().moneyPlaces()))},
         {QStringLiteral("BANKSTATE"), b.state.value_or(true)},
         {QStringLiteral("OPERMAN"), operMan},
         {QStringLiteral("LASTDATE"), nowText()}});
    tx.commit();
}

// Reads the first row by column name. bankMoney is filled here only for display, since update does
// not write it back.
std::optional<Bank> BankService::find(const QString& code) const
{
    const fb::ResultSet rs =
        fb::select(m_dm.connection(), QStringLiteral("SELECT * FROM ZLBANK WHERE BANKCODE=:c"),
                   {{QStringLiteral("c"), code}});
    if (rs.isEmpty())
        return std::nullopt;
    Bank b;
    b.code = rs.value(0, QStringLiteral("BANKCODE")).toString();
    b.name = rs.value(0, QStringLiteral("BANKNAME")).toString();
    b.note = rs.value(0, QStringLiteral("BANKNOTE")).toString();
    b.initMoney = fb::toDecimal(rs.value(0, QStringLiteral("INITMONEY")));
    b.bankMoney = fb::toDecimal(rs.value(0, QStringLiteral("BANKMONEY")));
    b.state = rs.value(0, QStringLiteral("BANKSTATE")).toBool();
    return b;
}

Decimal BankService::balance(const QString& code) const
{
    return fb::toDecimal(fb::scalar(
        m_dm.connection(),
        QStringLiteral("SELECT COALESCE(INITMONEY,0)+COALESCE(BANKMONEY,0) FROM ZLBANK WHERE BANKCODE=:c"),
        {{QStringLiteral("c"), code}}));
}

// A read-only transaction opened just for the probe. Unlike remove, it checks no right, so a
// dialog can warn before the user confirms.
std::optional<QString> BankService::inUseMessage(const QString& code) const
{
    fb::Transaction tx(m_dm.connection(), fb::Transaction::Mode::ReadOnly);
    auto used = usedBy(tx, code);
    tx.commit();
    return used;
}

// The usage probe and the DELETE share one transaction. When a bill uses the account, the message
// is returned before the DELETE and commit, so nothing is deleted.
std::optional<QString> BankService::remove(const QString& code)
{
    requireRight(QStringLiteral("mmZlBank"), QStringLiteral("btnDel"), QStringLiteral("结算帐户管理：删除"));
    fb::Transaction tx(m_dm.connection());
    if (auto used = usedBy(tx, code))
        return used;
    fb::exec(tx, QStringLiteral("DELETE FROM ZLBANK WHERE BANKCODE=:sCode"),
             {{QStringLiteral("sCode"), code}});
    tx.commit();
    return std::nullopt;
}

// Uses the same right as update. The three bill tables listed match those in kUses, so every
// reference that blocks deletion is renamed too.
RenameResult BankService::renameCode(const QString& oldCode, const QString& newCode)
{
    requireRight(QStringLiteral("mmZlBank"), QStringLiteral("btnMod"), QStringLiteral("结算帐户管理：修改"));
    static const KeyColumn uses[] = {
        {"YSYFMONEY", "BANKCODE"}, {"SZBILL", "BANKCODE"}, {"SKFKBILL", "BANKCODE"}};
    return renameKey(m_dm.connection(), {"ZLBANK", "BANKCODE"}, uses, oldCode, newCode);
}

// Six audited parts (ISSH true), each grouped by BANKCODE, are summed again per account by the
// outer query. Income minus expense from SZBILL by SZTYPE. SKFKBILL type 1 minus type 2, both with
// YSYF false. YSYFMoney type 1 minus type 2. Each use of a value gets its own parameter name.
// Example: income 500, expense 200, advance type 2 50 gives 250. Accounts with no audited bill get
// no entry.
std::map<QString, Decimal> BankService::movements() const
{
    const fb::ResultSet rs = fb::select(
        m_dm.connection(),
        QStringLiteral(
            "SELECT BANKCODE, SUM(BillMoney) AS BillMoney FROM (SELECT BankCode, SUM(BillMoney) AS BillMoney "
            "FROM "
            "SZBILL WHERE SZTYPE=:sIn AND ISSH=:iSH GROUP BY BANKCODE UNION ALL SELECT BANKCODE, "
            "0-SUM(BillMoney) "
            "AS BillMoney FROM SZBILL WHERE SZTYPE=:sOut AND ISSH=:iSH2 GROUP BY BANKCODE UNION ALL SELECT "
            "BANKCODE, SUM(BILLMONEY) AS BillMoney FROM SKFKBILL WHERE BILLTYPE=1 AND YSYF=:iState AND "
            "ISSH=:iSH3 "
            "GROUP BY BANKCODE UNION ALL SELECT BANKCODE, 0-SUM(BILLMONEY) AS BillMoney FROM SKFKBILL WHERE "
            "BILLTYPE=2 AND YSYF=:iState2 AND ISSH=:iSH4 GROUP BY BANKCODE UNION ALL SELECT BANKCODE, "
            "0-SUM(BILLMONEY) AS BillMoney FROM YSYFMoney WHERE BillType=2 AND ISSH=:iSH5 GROUP BY BANKCODE "
            "UNION "
            "ALL SELECT BANKCODE, SUM(BILLMONEY) AS BillMoney FROM YSYFMoney WHERE BillType = 1 AND "
            "ISSH=:iSH6 "
            "GROUP BY BANKCODE ) K GROUP BY k.BANKCODE "),
        {{QStringLiteral("sIn"), QStringLiteral("日常收入")},
         {QStringLiteral("sOut"), QStringLiteral("日常支出")},
         {QStringLiteral("iSH"), true},
         {QStringLiteral("iSH2"), true},
         {QStringLiteral("iSH3"), true},
         {QStringLiteral("iSH4"), true},
         {QStringLiteral("iSH5"), true},
         {QStringLiteral("iSH6"), true},
         {QStringLiteral("iState"), false},
         {QStringLiteral("iState2"), false}});
    // The outer GROUP BY yields each BANKCODE once, so each key is written once.
    std::map<QString, Decimal> out;
    for (int r = 0; r < rs.size(); ++r)
        out[rs.value(r, 0).toString()] = fb::toDecimal(rs.value(r, 1));
    return out;
}

// The sums are read once before the loop, so every account is set from the same snapshot of the
// bills.
void BankService::recalculate()
{
    const std::map<QString, Decimal> sums = movements();
    const fb::ResultSet accounts =
        fb::select(m_dm.connection(), QStringLiteral("SELECT BANKCODE FROM ZLBANK"));
    // Account by account: an error stops the run, and the accounts written keep their new values
    // (each value stands on its own, so running again completes the work).
    for (int r = 0; r < accounts.size(); ++r) {
        const QString code = accounts.value(r, 0).toString();
        const auto it = sums.find(code);
        // An account whose audited bills were all un-audited or deleted has no movement left.
        const Decimal value = it == sums.end() ? Decimal() : it->second;
        fb::Transaction tx(m_dm.connection());
        fb::exec(tx, QStringLiteral("UPDATE ZlBank SET BankMoney=:dMoney WHERE BANKCODE=:sCode"),
                 {{QStringLiteral("dMoney"), QVariant::fromValue(value)}, {QStringLiteral("sCode"), code}});
        tx.commit();
    }
}

} // namespace hemu::core
