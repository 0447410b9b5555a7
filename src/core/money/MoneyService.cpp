/*
 * Stores, validates, lists and audits money records for every MoneyKind, building its SQL from the
 * kind's table, bill type and family. Each changing call checks the menu right, then runs its work
 * in a fresh transaction inside withRetry, so a lock conflict or unique violation repeats the
 * whole step. An opening balance is limited to one per partner and bill type, and is frozen once a
 * SKFKBILL_2 line names it; advances and income/expense records are frozen once ISSH is true.
 * Auditing sets ISSH and, in the same transaction, moves the partner's advance balance and the
 * account balance; unauditing subtracts them back.
 */
#include "core/money/MoneyService.h"

#include <functional>

#include "common/TextUtil.h"
#include "core/admin/RightsCheck.h"
#include "data/Dm.h"
#include "data/fb/Connection.h"
#include "data/fb/DbError.h"
#include "data/fb/Query.h"
#include "data/fb/Transaction.h"

namespace hemu::core {
namespace {

// Total tries, the first one included: after the fourth failing attempt the error is rethrown.
constexpr int kAttempts = 4;

QVariant dec(Decimal d)
{
    return QVariant::fromValue(d);
}

/// " AND BILLTYPE=:iType" for the tables that keep two kinds in one table.
QString typeCondition(const MoneyKind& kind)
{
    // Kinds with billType 0 get no extra condition. keyParams must add :iType exactly when this
    // adds the condition, or the query would lack a parameter or carry an extra one.
    return kind.billType > 0 ? QStringLiteral(" AND BILLTYPE=:iType") : QString();
}

fb::Params keyParams(const MoneyKind& kind, const QString& code)
{
    fb::Params p{{QStringLiteral("sCode"), code}};
    if (kind.billType > 0)
        p.push_back({QStringLiteral("iType"), kind.billType});
    return p;
}

bool exists(fb::Transaction& tx, const MoneyKind& kind, const QString& code)
{
    // True when a row with the code, and the type if the kind has one, exists. It is used after a
    // guarded UPDATE or DELETE touched no row, to tell a blocked row from a missing one.
    return fb::scalar(tx,
                      QStringLiteral("SELECT BILLCODE FROM %1 WHERE BILLCODE=:sCode%2")
                          .arg(kind.table, typeCondition(kind)),
                      keyParams(kind, code))
        .isValid();
}

bool referencedIn(fb::Transaction& tx, const QString& code)
{
    // Any receipt/payment line naming the code counts, whatever its type; this check is applied
    // only to opening balances.
    return fb::scalar(tx, QStringLiteral("SELECT FIRST 1 BILLCODE FROM SKFKBILL_2 WHERE BUSBILLCODE=:sCode"),
                      {{QStringLiteral("sCode"), code}})
        .isValid();
}

/// Another opening balance of the kind's type for the partner (other than `exceptCode`).
bool partnerHasOpening(fb::Transaction& tx, const MoneyKind& kind, const QString& cusCode,
                       const QString& exceptCode)
{
    // update passes the record's own code so the row being edited does not count against itself;
    // insert and check pass an empty QString.
    return fb::scalar(tx,
                      QStringLiteral("SELECT FIRST 1 CUSCODE FROM INITMONEY WHERE CUSCODE=:sCode AND "
                                     "BILLTYPE=:iType AND BILLCODE<>:sExcept"),
                      {{QStringLiteral("sCode"), cusCode},
                       {QStringLiteral("iType"), kind.billType},
                       {QStringLiteral("sExcept"), exceptCode}})
        .isValid();
}

/// Holds the partner's row until the transaction ends, so a second client checking the same
/// partner waits for (and then sees) this one's opening balance.
void lockPartner(fb::Transaction& tx, const QString& cusCode)
{
    fb::select(tx, QStringLiteral("SELECT CUSCODE FROM ZLCUSTOM WHERE CUSCODE=:sCode WITH LOCK"),
               {{QStringLiteral("sCode"), cusCode}});
}

/// Runs one transaction's work again when another client held a row it had to change.
template <typename F> auto withRetry(F&& work) -> decltype(work())
{
    // work is called again from scratch on each attempt, so it must open its own transaction. Only
    // a DbError reporting a lock conflict or a unique violation is retried; every other error
    // propagates at once.
    for (int attempt = 1;; ++attempt) {
        try {
            return work();
        } catch (const fb::DbError& e) {
            if (attempt >= kAttempts || !(e.isLockConflict() || e.isUniqueViolation()))
                throw;
        }
    }
}

fb::Params recordParams(const MoneyKind& kind, const MoneyRecord& r, const QString& operMan)
{
    // sLast fills both INPUTDATE and LASTDATE on insert. Names and codes are trimmed, while the
    // note is stored as given.
    fb::Params p{{QStringLiteral("sCode"), r.code},
                 {QStringLiteral("dDate"), r.date},
                 {QStringLiteral("sMan"), r.billMan.trimmed()},
                 {QStringLiteral("dMoney"), dec(r.money)},
                 {QStringLiteral("sNote"), r.note},
                 {QStringLiteral("sOper"), operMan},
                 {QStringLiteral("sLast"), nowText()}};
    // Parameters are added only for the columns the family's SQL names, so the bound names match
    // insertSql and updateSql for each family.
    if (kind.hasPartner()) {
        p.push_back({QStringLiteral("sCus"), r.cusCode.trimmed()});
        p.push_back({QStringLiteral("sCusName"), r.cusName.trimmed()});
        p.push_back({QStringLiteral("iType"), kind.billType});
    }
    if (kind.audits()) {
        p.push_back({QStringLiteral("sBank"), r.bankCode.trimmed()});
        p.push_back({QStringLiteral("sBankName"), r.bankName.trimmed()});
    }
    if (kind.family == MoneyFamily::IncomeExpense) {
        p.push_back({QStringLiteral("sSZ"), r.szType.trimmed()});
        p.push_back({QStringLiteral("sFee"), r.feeType.trimmed()});
    }
    return p;
}

QString insertSql(const MoneyKind& kind)
{
    // New openings start with GETEDMONEY 0; new advances and income/expense records start
    // unaudited with an empty SHMAN.
    switch (kind.family) {
    case MoneyFamily::Opening:
        return QStringLiteral(
            "INSERT INTO INITMONEY (BILLCODE, BILLTYPE, DDATE, BILLMAN, CUSCODE, CUSNAME, "
            "BILLMONEY, GETEDMONEY, BILLNOTE, OPERMAN, INPUTDATE, LASTDATE) VALUES (:sCode, "
            ":iType, :dDate, :sMan, :sCus, :sCusName, :dMoney, 0, :sNote, :sOper, :sLast, "
            ":sLast)");
    case MoneyFamily::Advance:
        return QStringLiteral("INSERT INTO YSYFMONEY (BILLCODE, BILLTYPE, DDATE, BILLMAN, CUSCODE, CUSNAME, "
                              "BILLMONEY, BANKCODE, BANKNAME, BILLNOTE, ISSH, SHMAN, OPERMAN, INPUTDATE, "
                              "LASTDATE) VALUES (:sCode, :iType, :dDate, :sMan, :sCus, :sCusName, :dMoney, "
                              ":sBank, :sBankName, :sNote, FALSE, '', :sOper, :sLast, :sLast)");
    case MoneyFamily::IncomeExpense:
        return QStringLiteral("INSERT INTO SZBILL (BILLCODE, DDATE, BILLMAN, SZTYPE, FEETYPE, BANKCODE, "
                              "BANKNAME, BILLMONEY, BILLNOTE, ISSH, SHMAN, OPERMAN, INPUTDATE, LASTDATE) "
                              "VALUES (:sCode, :dDate, :sMan, :sSZ, :sFee, :sBank, :sBankName, :dMoney, "
                              ":sNote, FALSE, '', :sOper, :sLast, :sLast)");
    }
    return {};
}

QString updateSql(const MoneyKind& kind)
{
    switch (kind.family) {
    case MoneyFamily::Opening:
        return QStringLiteral("UPDATE INITMONEY SET DDATE=:dDate, BILLMAN=:sMan, CUSCODE=:sCus, "
                              "CUSNAME=:sCusName, BILLMONEY=:dMoney, BILLNOTE=:sNote, OPERMAN=:sOper, "
                              "LASTDATE=:sLast WHERE BILLCODE=:sCode AND BILLTYPE=:iType");
    case MoneyFamily::Advance:
        // The ISSH guard leaves an audited record unchanged, and the UPDATE then reports 0 rows.
        // IS DISTINCT FROM TRUE also lets a NULL ISSH count as not audited.
        return QStringLiteral("UPDATE YSYFMONEY SET DDATE=:dDate, BILLMAN=:sMan, CUSCODE=:sCus, "
                              "CUSNAME=:sCusName, BILLMONEY=:dMoney, BANKCODE=:sBank, BANKNAME=:sBankName, "
                              "BILLNOTE=:sNote, OPERMAN=:sOper, LASTDATE=:sLast WHERE BILLCODE=:sCode AND "
                              "BILLTYPE=:iType AND ISSH IS DISTINCT FROM TRUE");
    case MoneyFamily::IncomeExpense:
        return QStringLiteral("UPDATE SZBILL SET DDATE=:dDate, BILLMAN=:sMan, SZTYPE=:sSZ, FEETYPE=:sFee, "
                              "BANKCODE=:sBank, BANKNAME=:sBankName, BILLMONEY=:dMoney, BILLNOTE=:sNote, "
                              "OPERMAN=:sOper, LASTDATE=:sLast WHERE BILLCODE=:sCode AND ISSH IS DISTINCT "
                              "FROM TRUE");
    }
    return {};
}

} // namespace

MoneyService::MoneyService(fb::Connection& connection) : m_connection(connection) {}

int MoneyService::bankSign(const MoneyKind& kind, const QString& szType)
{
    // Advances use the fixed sign stored in the kind. Income/expense compares the trimmed SZTYPE
    // with the two texts, and any other value gives 0, so an audit then moves no account.
    if (kind.family != MoneyFamily::IncomeExpense)
        return kind.bankSign;
    if (szType.trimmed() == incomeText())
        return 1;
    if (szType.trimmed() == expenseText())
        return -1;
    return 0;
}

fb::ResultSet MoneyService::list(const MoneyKind& kind, SzFilter filter) const
{
    fb::Params params;
    QString where = QStringLiteral(" WHERE 1=1");
    // Two-kind tables are always filtered by type and ignore the filter argument. Only SZBILL
    // applies the income/expense filter, and SzFilter::All keeps the always-true WHERE.
    if (kind.billType > 0) {
        where = QStringLiteral(" WHERE BILLTYPE=:iType");
        params.push_back({QStringLiteral("iType"), kind.billType});
    } else if (filter != SzFilter::All) {
        where = QStringLiteral(" WHERE SZTYPE=:sType");
        params.push_back(
            {QStringLiteral("sType"), filter == SzFilter::Income ? incomeText() : expenseText()});
    }
    return fb::select(m_connection,
                      QStringLiteral("SELECT * FROM %1%2 ORDER BY BILLCODE ASC").arg(kind.table, where),
                      params);
}

std::optional<MoneyRecord> MoneyService::find(const MoneyKind& kind, const QString& code) const
{
    // Uses the same key as exists(), code plus type when the kind has one; only the first row is
    // read.
    const fb::ResultSet rs = fb::select(
        m_connection,
        QStringLiteral("SELECT * FROM %1 WHERE BILLCODE=:sCode%2").arg(kind.table, typeCondition(kind)),
        keyParams(kind, code));
    if (rs.isEmpty())
        return std::nullopt;
    const auto text = [&](const char* column) { return rs.value(0, QString::fromLatin1(column)).toString(); };
    MoneyRecord r;
    r.code = text("BILLCODE");
    r.date = rs.value(0, QStringLiteral("DDATE")).toDate();
    r.billMan = text("BILLMAN");
    r.money = fb::toDecimal(rs.value(0, QStringLiteral("BILLMONEY")));
    r.note = text("BILLNOTE");
    if (kind.hasPartner()) {
        r.cusCode = text("CUSCODE");
        r.cusName = text("CUSNAME");
    }
    // getedMoney is loaded only for openings, and the bank and audit fields only for audited
    // families; the fields of other families keep their MoneyRecord defaults.
    if (kind.isOpening())
        r.getedMoney = fb::toDecimal(rs.value(0, QStringLiteral("GETEDMONEY")));
    if (kind.audits()) {
        r.bankCode = text("BANKCODE");
        r.bankName = text("BANKNAME");
        r.isSh = rs.value(0, QStringLiteral("ISSH")).toBool();
        r.shMan = text("SHMAN");
    }
    if (kind.family == MoneyFamily::IncomeExpense) {
        r.szType = text("SZTYPE");
        r.feeType = text("FEETYPE");
    }
    return r;
}

std::optional<FieldFault> MoneyService::check(const MoneyKind& kind, const MoneyRecord& r,
                                              const QString& amountText, bool isNew) const
{
    const auto fault = [](const char* field, const char* message) {
        return FieldFault{QString::fromLatin1(field), QString::fromUtf8(message)};
    };
    // Checks run in a fixed order per family, and the first failure is returned with the name of
    // the field to focus, so this order decides which message the user sees first.
    if (r.code.trimmed().isEmpty())
        return fault("edtCode", "单据编号不能为空。");
    const std::optional<Decimal> amount = Decimal::parse(amountText.trimmed());
    // Both text that does not parse and a zero amount are rejected; the empty-text checks below
    // come first and give their own message.
    const bool amountBad = !amount || amount->isZero();
    switch (kind.family) {
    case MoneyFamily::Opening:
        if (r.cusCode.trimmed().isEmpty())
            return fault("edtCus", "往来单位不能为空。");
        if (r.billMan.trimmed().isEmpty())
            return fault("edtMan", "经办人不能为空。");
        if (amountText.trimmed().isEmpty())
            return fault("edtMoney", "期初金额不能为空。");
        if (amountBad)
            return fault("edtMoney", "请正确输入期初金额。");
        break;
    case MoneyFamily::Advance:
        if (r.bankCode.trimmed().isEmpty())
            return fault("cbbBank", "结算帐户不能为空。");
        if (r.billMan.trimmed().isEmpty())
            return fault("edtMan", "经办人不能为空。");
        if (amountText.trimmed().isEmpty())
            return fault("edtMoney", "本次金额不能为空。");
        if (amountBad)
            return fault("edtMoney", "请正确输入本次金额。");
        if (r.cusCode.trimmed().isEmpty())
            return fault("edtCus", "请选择往来单位。");
        break;
    case MoneyFamily::IncomeExpense:
        if (r.bankCode.trimmed().isEmpty())
            return fault("cbbBank", "结算帐户不能为空。");
        if (r.szType.trimmed() != incomeText() && r.szType.trimmed() != expenseText())
            return fault("cbbSZType", "请选择收支类型。");
        if (r.feeType.trimmed().isEmpty())
            return fault("edtFeeType", "请选择或输入费用类型。");
        if (r.billMan.trimmed().isEmpty())
            return fault("edtMan", "经办人不能为空。");
        if (amountText.trimmed().isEmpty())
            return fault("edtMoney", "收支金额不能为空。");
        if (amountBad)
            return fault("edtMoney", "请正确输入收支金额。");
        break;
    }
    // Edits skip the uniqueness checks; update itself enforces the opening-per-partner rule.
    if (!isNew)
        return std::nullopt;
    fb::Transaction tx(m_connection, fb::Transaction::Mode::ReadOnly);
    // The code is checked across the whole table regardless of bill type, and the partner rule is
    // checked only for openings. These reads only give early feedback: insert repeats both checks
    // inside its own write transaction.
    if (fb::scalar(tx, QStringLiteral("SELECT BILLCODE FROM %1 WHERE BILLCODE=:sCode").arg(kind.table),
                   {{QStringLiteral("sCode"), r.code.trimmed()}})
            .isValid())
        return kind.isOpening() ? fault("edtCode", "本单据已经存在，请新增另一张单据。")
                                : fault("edtCode", "本单据已经保存，请新增另一张单据。");
    if (kind.isOpening() && partnerHasOpening(tx, kind, r.cusCode.trimmed(), QString()))
        return fault("edtCus", "本往来单位已经录入期初，不需要再录。");
    tx.commit();
    return std::nullopt;
}

std::optional<FieldFault> MoneyService::insert(const MoneyKind& kind, MoneyRecord& record,
                                               const QString& operMan)
{
    // The right is checked once before any attempt, not inside the retried work.
    core::requireRight(kind.menuName, QStringLiteral("btnAdd"), QStringLiteral("新增"));
    return withRetry([&]() -> std::optional<FieldFault> {
        fb::Transaction tx(m_connection);
        if (kind.isOpening()) {
            // Locking the partner row first serialises two clients that add openings for the same
            // partner: the second waits, and its partnerHasOpening then sees the first one's row.
            lockPartner(tx, record.cusCode.trimmed());
            if (partnerHasOpening(tx, kind, record.cusCode.trimmed(), QString()))
                return FieldFault{QStringLiteral("edtCus"),
                                  QStringLiteral("本往来单位已经录入期初，不需要再录。")};
        }
        QString code = record.code.trimmed();
        // Another client may have stored the code shown in the dialog meanwhile.
        if (fb::scalar(tx, QStringLiteral("SELECT BILLCODE FROM %1 WHERE BILLCODE=:sCode").arg(kind.table),
                       {{QStringLiteral("sCode"), code}})
                .isValid())
            code =
                Dm::billCodeIn(tx, kind.table, QStringLiteral("BillCode"), kind.prefix, QDate::currentDate());
        // The record is copied so that a failed attempt leaves the caller's record untouched.
        // record.code is written back only after the commit, so the caller learns the code
        // actually stored. If a concurrent insert of the same code still slips in, the unique
        // violation makes withRetry redo the step with a freshly drawn code.
        MoneyRecord stored = record;
        stored.code = code;
        fb::exec(tx, insertSql(kind), recordParams(kind, stored, operMan));
        tx.commit();
        record.code = code;
        return std::nullopt;
    });
}

MoneyOutcome MoneyService::update(const MoneyKind& kind, const MoneyRecord& record, const QString& operMan,
                                  std::optional<FieldFault>* fault)
{
    core::requireRight(kind.menuName, QStringLiteral("btnMod"), QStringLiteral("修改"));
    return withRetry([&] {
        fb::Transaction tx(m_connection);
        const QString code = record.code.trimmed();
        if (kind.isOpening()) {
            // A referenced opening cannot be edited. Locked with no fault means the reference
            // blocks the edit; Locked with *fault set means the partner already has another
            // opening of this type.
            if (referencedIn(tx, code))
                return MoneyOutcome::Locked;
            lockPartner(tx, record.cusCode.trimmed());
            if (partnerHasOpening(tx, kind, record.cusCode.trimmed(), code)) {
                if (fault)
                    *fault = FieldFault{QStringLiteral("edtCus"),
                                        QStringLiteral("本往来单位已经录入期初，不需要再录。")};
                return MoneyOutcome::Locked;
            }
        }
        MoneyRecord stored = record;
        stored.code = code;
        // For openings, 0 rows means the code and type are gone. For audited families the ISSH
        // guard also yields 0, and exists() then separates Locked from NotFound.
        if (fb::exec(tx, updateSql(kind), recordParams(kind, stored, operMan)) != 1)
            return exists(tx, kind, code) ? MoneyOutcome::Locked : MoneyOutcome::NotFound;
        tx.commit();
        return MoneyOutcome::Done;
    });
}

MoneyOutcome MoneyService::remove(const MoneyKind& kind, const QString& code)
{
    core::requireRight(kind.menuName, QStringLiteral("btnDel"), QStringLiteral("删除"));
    return withRetry([&] {
        fb::Transaction tx(m_connection);
        if (kind.isOpening() && referencedIn(tx, code))
            return MoneyOutcome::Locked;
        // Only audited families get the ISSH guard, so an audited row is kept and reported as
        // Locked.
        const QString guard = kind.audits() ? QStringLiteral(" AND ISSH IS DISTINCT FROM TRUE") : QString();
        if (fb::exec(tx,
                     QStringLiteral("DELETE FROM %1 WHERE BILLCODE=:sCode%2%3")
                         .arg(kind.table, typeCondition(kind), guard),
                     keyParams(kind, code)) != 1)
            return exists(tx, kind, code) ? MoneyOutcome::Locked : MoneyOutcome::NotFound;
        tx.commit();
        return MoneyOutcome::Done;
    });
}

QList<std::pair<QString, QString>> MoneyService::activeAccounts() const
{
    // Returns code/name pairs of the active accounts, ordered by code.
    const fb::ResultSet rs = fb::select(
        m_connection,
        QStringLiteral("SELECT BANKCODE, BANKNAME FROM ZLBANK WHERE BANKSTATE=TRUE ORDER BY BANKCODE"));
    QList<std::pair<QString, QString>> out;
    for (int r = 0; r < rs.size(); ++r)
        out.append({rs.value(r, 0).toString(), rs.value(r, 1).toString()});
    return out;
}

bool MoneyService::isReferenced(const QString& code) const
{
    // Runs the shared reference check in its own read-only transaction.
    fb::Transaction tx(m_connection, fb::Transaction::Mode::ReadOnly);
    const bool used = referencedIn(tx, code);
    tx.commit();
    return used;
}

MoneyOutcome MoneyService::audit(const MoneyKind& kind, const QString& code, const QString& operName)
{
    return flip(kind, code, operName, true);
}

MoneyOutcome MoneyService::unaudit(const MoneyKind& kind, const QString& code, const QString& operName)
{
    return flip(kind, code, operName, false);
}

MoneyOutcome MoneyService::flip(const MoneyKind& kind, const QString& code, const QString& operName,
                                bool audit)
{
    // The right is checked before the family test, so a caller without it fails even for openings;
    // openings never audit and return NotFound.
    core::requireRight(kind.menuName, audit ? QStringLiteral("btnSh") : QStringLiteral("btnNoSh"),
                       audit ? QStringLiteral("审核") : QStringLiteral("去审"));
    if (!kind.audits())
        return MoneyOutcome::NotFound;
    return withRetry([&] {
        fb::Transaction tx(m_connection);
        fb::Params params = keyParams(kind, code);
        params.push_back({QStringLiteral("sMan"), operName});
        const QString state = audit ? QStringLiteral("ISSH=TRUE") : QStringLiteral("ISSH=FALSE");
        const QString guard =
            audit ? QStringLiteral("ISSH IS DISTINCT FROM TRUE") : QStringLiteral("ISSH=TRUE");
        // The guard makes the flip apply only from the opposite state: audit from not-TRUE (NULL
        // included), unaudit from TRUE. Zero rows then means the record is missing or already in
        // the target state.
        if (fb::exec(tx,
                     QStringLiteral("UPDATE %1 SET %2, SHMAN=:sMan WHERE BILLCODE=:sCode%3 AND %4")
                         .arg(kind.table, state, typeCondition(kind), guard),
                     params) != 1) {
            if (!exists(tx, kind, code))
                return MoneyOutcome::NotFound;
            return audit ? MoneyOutcome::AlreadyAudited : MoneyOutcome::NotAudited;
        }
        const QString partnerColumn = kind.hasPartner() ? QStringLiteral(", CUSCODE") : QString();
        const QString szColumn =
            kind.family == MoneyFamily::IncomeExpense ? QStringLiteral(", SZTYPE") : QString();
        // Reads the amount, the account and, depending on the family, the partner and SZTYPE back
        // in the same transaction, after the state change.
        const fb::ResultSet row =
            fb::select(tx,
                       QStringLiteral("SELECT BILLMONEY, BANKCODE%1%2 FROM %3 WHERE BILLCODE=:sCode")
                           .arg(partnerColumn, szColumn, kind.table),
                       {{QStringLiteral("sCode"), code}});
        const Decimal amount = fb::toDecimal(row.value(0, QStringLiteral("BILLMONEY")));
        // Unaudit applies the negated amount, so an audit followed by an unaudit leaves both
        // balances as they were.
        const Decimal signedAmount = audit ? amount : -amount;
        // A NULL balance counts as 0. Example: auditing a 600 advance payment adds 600 to the
        // partner's YFMONEY.
        if (!kind.partnerBalance.isEmpty())
            fb::exec(tx,
                     QStringLiteral("UPDATE ZLCUSTOM SET %1=COALESCE(%1,0)+:dMoney WHERE CUSCODE=:sCode")
                         .arg(kind.partnerBalance),
                     {{QStringLiteral("dMoney"), dec(signedAmount)},
                      {QStringLiteral("sCode"), row.value(0, QStringLiteral("CUSCODE")).toString()}});
        const int sign = bankSign(
            kind, szColumn.isEmpty() ? QString() : row.value(0, QStringLiteral("SZTYPE")).toString());
        // A positive sign adds signedAmount to the account and a negative sign subtracts it.
        // Example: a 600 advance payment (bankSign −1) takes 600 out of BANKMONEY on audit and
        // puts it back on unaudit. An income/expense record with any other SZTYPE gives sign 0 and
        // moves no account.
        if (sign != 0)
            fb::exec(tx,
                     QStringLiteral(
                         "UPDATE ZLBANK SET BANKMONEY=COALESCE(BANKMONEY,0)+:dMoney WHERE BANKCODE=:sCode"),
                     {{QStringLiteral("dMoney"), dec(sign > 0 ? signedAmount : -signedAmount)},
                      {QStringLiteral("sCode"), row.value(0, QStringLiteral("BANKCODE")).toString()}});
        // The ISSH change and both balance moves commit together, so the stored flag and the
        // balances move as one step.
        tx.commit();
        return MoneyOutcome::Done;
    });
}

} // namespace hemu::core
