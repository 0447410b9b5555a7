#pragma once

#include <optional>
#include <utility>

#include <QList>

#include <QDate>
#include <QString>

#include "common/Decimal.h"
#include "core/masterdata/MasterRecord.h"
#include "core/money/MoneyKind.h"
#include "data/fb/ResultSet.h"

namespace hemu::fb {
class Connection;
class Transaction;
} // namespace hemu::fb

namespace hemu::core {

/// One opening balance, advance or income/expense record (the columns its table has).
struct MoneyRecord
{
    QString code;
    QDate date;
    QString billMan;
    QString cusCode, cusName;   // opening balances and advances
    QString bankCode, bankName; // advances and income/expense
    QString szType, feeType;    // income/expense
    Decimal money;
    Decimal getedMoney; // opening balances: settled so far
    QString note;
    bool isSh = false;
    QString shMan;
};

/// What a guarded write or an audit came to.
enum class MoneyOutcome
{
    Done,
    NotFound,
    AlreadyAudited, // audit of an audited record
    NotAudited,     // un-audit of a draft
    Locked // edit/delete of an audited record, or of an opening balance a receipt/payment line settles
};

/// Which income/expense rows the list shows (全部 / 收入单据 / 支出单据).
enum class SzFilter
{
    All,
    Income,
    Expense
};

/// Every read and write of the opening balances, advances and income/expense records.
/// Each write is one transaction; every value is a bound parameter. Audits flip ISSH with a
/// guarded update and move the balances by increments in the same transaction, so two
/// clients can neither apply one record twice nor lose each other's balance changes.
class MoneyService
{
public:
    explicit MoneyService(fb::Connection& connection);

    /// The list rows of a kind in code order (income/expense narrowed by `filter`).
    fb::ResultSet list(const MoneyKind& kind, SzFilter filter = SzFilter::All) const;
    std::optional<MoneyRecord> find(const MoneyKind& kind, const QString& code) const;

    /// The dialog's checks in their order; `amountText` is the amount as typed. For a new
    /// record also a code already stored and, for opening balances, a partner that already has
    /// one of the kind's type.
    std::optional<FieldFault> check(const MoneyKind& kind, const MoneyRecord& record,
                                    const QString& amountText, bool isNew) const;

    /// Stores a new record (ISSH false, GETEDMONEY 0). The code is taken again when another
    /// client stored the shown one meanwhile; `record.code` gets the stored code. For opening
    /// balances the check for an existing one of the partner and the insert share one
    /// transaction with the partner row locked, so two clients cannot both add one: the second
    /// gets the fault. Throws fb::DbError.
    std::optional<FieldFault> insert(const MoneyKind& kind, MoneyRecord& record, const QString& operMan);
    /// Writes an edited record (not its input time, settled amount or audit state). Refused
    /// (Locked) for an audited advance or income/expense record and for an opening balance that
    /// a receipt/payment line settles; an opening balance moved to a partner that already has
    /// another one of its type gets that fault. Throws fb::DbError.
    MoneyOutcome update(const MoneyKind& kind, const MoneyRecord& record, const QString& operMan,
                        std::optional<FieldFault>* fault = nullptr);
    /// Deletes a record unless it is Locked as for update(). Throws fb::DbError.
    MoneyOutcome remove(const MoneyKind& kind, const QString& code);

    /// The accounts in use as (code, name), in code order (the dialogs' account drop-down).
    QList<std::pair<QString, QString>> activeAccounts() const;

    /// True when a receipt or payment line (SKFKBILL_2) refers to the code.
    bool isReferenced(const QString& code) const;

    /// Audits an advance or income/expense record: ISSH true, SHMAN the operator, and the
    /// partner's advance balance and/or the account's BANKMONEY moved by the amount, in one
    /// transaction. Throws fb::DbError after rolling back.
    MoneyOutcome audit(const MoneyKind& kind, const QString& code, const QString& operName);
    /// The exact reverse of audit().
    MoneyOutcome unaudit(const MoneyKind& kind, const QString& code, const QString& operName);

    /// The account sign of a record: +1 money in, −1 money out, 0 none.
    static int bankSign(const MoneyKind& kind, const QString& szType);

private:
    MoneyOutcome flip(const MoneyKind& kind, const QString& code, const QString& operName, bool audit);

    fb::Connection& m_connection;
};

} // namespace hemu::core
