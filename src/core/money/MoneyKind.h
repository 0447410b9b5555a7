#pragma once

#include <QString>

namespace hemu::core {

/// The three money records kept one row per record (no line grid).
enum class MoneyFamily
{
    Opening,      // INITMONEY: live when saved, settled by receipts and payments
    Advance,      // YSYFMONEY: draft until audited; moves the partner's advance balance and an account
    IncomeExpense // SZBILL: draft until audited; moves an account only
};

/// One list kind of the money records: which rows it shows, how its code is made, what its
/// windows say and what an audit moves. The five kinds share two or three windows, which
/// read everything that differs from here.
struct MoneyKind
{
    QString menuName;   // main-menu item and rights key (mmInitGetMoney …)
    QString listName;   // list window's component name (frmInitGetMoney …)
    QString dialogName; // record dialog's component name
    MoneyFamily family;
    QString table;    // INITMONEY, YSYFMONEY, SZBILL
    int billType = 0; // 1 receivable / advance receipt, 2 payable / advance payment; 0 for SZBILL
    QString prefix;   // code prefix for GetBillCode
    QString caption;  // list caption
    QString partnerCodeTitle, partnerNameTitle;
    QString amountTitle;  // column title of BILLMONEY
    QString settledTitle; // column title of GETEDMONEY (opening balances)
    QString amountLabel;  // dialog label of the amount

    // List messages.
    QString noRow;         // 修改/删除 without a row
    QString askDelete;     // 删除's question
    QString lockedEdit;    // opening balance a receipt/payment line refers to; advances/SZ: audited
    QString lockedDelete;  // likewise for deletion
    QString noBillToAudit; // 审核/去审 on an empty list

    /// The partner balance an audit moves (YSMONEY / YFMONEY), empty when none.
    QString partnerBalance;
    /// +1 when an audit puts the amount into the account, −1 when it takes it out; 0 when the
    /// record's SZTYPE decides (income and expense).
    int bankSign = 0;

    bool isOpening() const { return family == MoneyFamily::Opening; }
    bool audits() const { return family != MoneyFamily::Opening; }
    bool hasPartner() const { return family != MoneyFamily::IncomeExpense; }
};

enum class MoneyKindId
{
    InitGet,
    InitPay,
    YsMoney,
    YfMoney,
    SzMoney
};

/// The description of a kind (a fixed row of a table in code).
const MoneyKind& moneyKind(MoneyKindId id);

/// The SZTYPE texts of income and expense.
inline QString incomeText()
{
    return QStringLiteral("日常收入");
}
inline QString expenseText()
{
    return QStringLiteral("日常支出");
}

} // namespace hemu::core
