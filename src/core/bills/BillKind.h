#pragma once

#include <vector>

#include <QString>

#include "core/bills/BillLayout.h"
#include "core/printing/BillType.h"

namespace hemu::bills {

/// Which way an audit moves the goods of a bill's lines.
enum class StockDirection
{
    None, // orders: auditing touches nothing but the bill
    In,
    Out
};

/// Which stored line values are the price p and the amount m of the moving-average rule.
enum class CostBasis
{
    None,            // the kind does not keep the average cost
    DiscountedPrice, // p = JKPRICE, m = SPMONEY (purchase receipt)
    Price            // p = SPPRICE, m = SPMONEY (purchase return)
};

/// The trade bill kinds. The value is the row of the kind table.
enum class KindId
{
    SalesDelivery,   // XS in BUSBILL
    SalesReturn,     // XT in BUSBILL
    PurchaseReceipt, // JH in BUSBILL
    PurchaseReturn,  // TH in BUSBILL
    CustomerOrder,   // XS in DBILL
    PurchaseOrder,   // JH in DBILL
};

/// One row of the bill-kind table: everything the generic save, audit, un-audit, delete,
/// list and print code needs to know about a kind. Table, column and prefix texts are the
/// only identifiers ever spliced into statements, and they come from this table alone.
struct BillKind
{
    KindId id;
    QString headerTable; // "BUSBILL"
    QString lineTable;   // "BUSBILL_2"
    QString billType;    // BILLTYPE value: "XS"
    QString prefix;      // code prefix: "XS."
    QString title;       // 销售送货单
    LineLayout layout;
    QString fillKey;    // goods-filling key (XS, XT, XD, JH, TH, JD)
    QString pickerMode; // mode the goods picker opens in (XS or JH)
    StockDirection direction;
    CostBasis cost;
    bool isOrder = false;           // DBILL: ODATE, BILLDHQTY, SPDHQTY
    bool movesOrder = false;        // auditing raises the linked order's delivered quantities
    bool listAuditSetsOver = false; // the list's audit sets ISOVER = (YSMONEY = GETEDMONEY)
    bool keepsReduction = true;     // YHMONEY typed; the returns store 0
    bool asksStock = false;         // the iStockTip question on save
    bool customerParty = true;      // customer (true) or supplier
    QString settleTable{};          // receipt lines that block un-auditing ("SKFKBILL_2"), empty for none
    QString settleRefusal{};        // message of that refusal
    TBillType printKind = btSXCH;
    QString menuName{};       // rights and registry name: "mmSXCH"
    QString listCaption{};    // 销售送货单管理
    QString captionFlag{};    // SYSFIELDINFO flag of the list: "SXCH"
    QString windowName{};     // list window component name: "frmSXCH"
    QString billWindowName{}; // bill window component name: "frmSXCHBill"

    bool movesStock() const { return direction != StockDirection::None; }
    bool keepsCost() const { return cost != CostBasis::None; }
};

/// The row of a kind.
const BillKind& billKind(KindId id);
/// Every kind, in table order.
const std::vector<BillKind>& billKinds();
/// The kind with this header table and BILLTYPE, or nullptr.
const BillKind* findKind(const QString& headerTable, const QString& billType);

} // namespace hemu::bills
