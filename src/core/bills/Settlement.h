#pragma once

#include <array>
#include <optional>
#include <utility>

#include <QDate>
#include <QString>
#include <QStringList>

#include "common/Decimal.h"
#include "core/bills/BillKind.h"
#include "data/fb/ResultSet.h"

namespace hemu::fb {
class Connection;
class Transaction;
} // namespace hemu::fb

namespace hemu::bills {

/// One kind of bill a receipt or payment line settles.
struct SettledSource
{
    QString prefix;   // first two letters of its code: "XS"
    QString typeText; // the line's BILLTYPE text: "销售送货单"
    QString busType;  // BUSBILL.BILLTYPE; empty for an opening balance (INITMONEY)
    int sign;         // −1 for a return: its line amounts are negative and its settled amount
                      // grows by their size
    bool opening() const { return busType.isEmpty(); }
};

/// The row of texts and signs that tells a sales receipt from a purchase payment.
struct SettleSide
{
    KindId kind;
    QString pickerType;    // the bill picker's kind: "XS" / "JH"
    QString companionType; // the returns it lists too: "XT" / "TH"
    int openingType;       // INITMONEY.BILLTYPE of the opening balances: 1 / 2
    QString advanceColumn; // ZLCUSTOM column of the advance balance: "YSMONEY" / "YFMONEY"
    int bankSign;          // +1 money into the account, −1 out of it
    std::array<SettledSource, 3> sources;
    QString partnerLabel;   // "客户名称" / "供 应 商"
    QString balanceLabel;   // "预收余额" / "预付余额"
    QString advanceCheck;   // "预收款余额结算" / "预付款余额结算"
    QStringList gridTitles; // the ten line-grid titles
    QString newTitle, editTitle, viewTitle;
    QString noPartner;     // CheckBill: "请选择待收款的客户。"
    QString pickNoPartner; // the bill picker without a partner
    QString advanceShort;  // CheckBill and audit: the advance balance does not cover the total
};

/// The row of a receipt or payment kind; nullptr for every other kind.
const SettleSide* settleSide(const BillKind& kind);
const SettleSide& settleSide(KindId id);
/// The source a line refers to, by its type text, else by the first two letters of its code.
const SettledSource* sourceOf(const SettleSide& side, const QString& typeText, const QString& code);

/// Applies (sign +1) or reverses (−1) every stored line of a receipt or payment inside the
/// caller's transaction: the settled amount of each referenced bill or opening balance moves
/// by the line amount, ISOVER is compared on the stored values, and the account's BANKMONEY or
/// the partner's advance balance moves by the total. Every change is an increment in one
/// UPDATE, so receipts audited at the same moment by other clients all count. Drawing on the
/// advance balance is checked in the same UPDATE: when it no longer covers the total, throws
/// fb::DbError with the side's advanceShort text and the caller's transaction rolls back.
void applySettlement(fb::Transaction& tx, const BillKind& kind, const QString& code, int sign);

/// The bill picker's rows: audited unsettled bills and returns of the partner and its open
/// opening balances in the date range, with BILLMONEY, YHMONEY, YSMONEY, GETEDMONEY and NOMONEY.
fb::ResultSet openBills(fb::Connection& connection, const SettleSide& side, const QString& cusCode,
                        const QDate& from, const QDate& to);
/// The statement openBills() runs, with its parameters (benchmarks replay it).
std::pair<QString, fb::Params> openBillsStatement(const SettleSide& side, const QString& cusCode,
                                                  const QDate& from, const QDate& to);

/// A stored receipt's lines with the referenced bills' amounts as they are now (returns
/// negated), in line order: SH, BUSBILLCODE, BILLTYPE, BILLMONEY, YHMONEY, YSMONEY, GETED, NOMONEY,
/// GETEDMONEY (this line's amount), GETNOTE.
fb::ResultSet receiptLines(fb::Connection& connection, const SettleSide& side, const QString& code);

/// The partner's advance balance (YSMONEY for customers, YFMONEY for suppliers); 0 when unknown.
Decimal advanceBalance(fb::Connection& connection, const SettleSide& side, const QString& cusCode);

} // namespace hemu::bills
