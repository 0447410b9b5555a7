#pragma once

#include <map>
#include <optional>

#include <QString>

#include "core/masterdata/Bank.h"
#include "core/masterdata/MasterRecord.h"
#include "data/fb/ResultSet.h"

namespace hemu {
class Dm;
}

namespace hemu::core {

/// Every write to the settlement accounts: save, deletion, code change and the recalculation
/// of the audited movements (BANKMONEY). The balance shown is INITMONEY + BANKMONEY.
class BankService
{
public:
    explicit BankService(Dm& dm);

    /// The account list with BankMoney = opening balance + movements.
    static QString listSql();
    fb::ResultSet list() const;

    /// The dialog's checks: code, name, state, and for a new record a code already present.
    std::optional<FieldFault> check(const Bank& bank, bool isNew) const;
    /// Inserts a new account with no movements; the opening balance is rounded to MoneySet.
    void insert(const Bank& bank, const QString& operMan);
    /// Writes name, note, opening balance and state (not the movements). Throws fb::DbError.
    void update(const Bank& bank, const QString& operMan);
    std::optional<Bank> find(const QString& code) const;
    /// Opening balance + movements.
    Decimal balance(const QString& code) const;

    /// The warning naming the first kind of bill that uses the account (advances, income and
    /// expense, receipts and payments, in that order), or nothing when unused.
    std::optional<QString> inUseMessage(const QString& code) const;
    /// Deletes the account unless a bill uses it; returns that bill's warning when refused.
    std::optional<QString> remove(const QString& code);

    /// Replaces the code in the advance, income/expense and receipt/payment bills and in
    /// ZLBANK in one transaction. Throws fb::DbError after rolling back.
    RenameResult renameCode(const QString& oldCode, const QString& newCode);

    /// The audited movement of every account that has one: daily income − expense, customer
    /// receipts − supplier payments not drawn on an advance, advances received − paid.
    std::map<QString, Decimal> movements() const;
    /// Writes each account's movement into BANKMONEY, account by account; accounts without
    /// any audited movement get 0. Throws fb::DbError; accounts already written keep their values.
    void recalculate();

private:
    Dm& m_dm;
};

} // namespace hemu::core
