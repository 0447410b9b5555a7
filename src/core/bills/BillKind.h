#pragma once

#include <vector>

#include <QString>

#include "core/bills/BillFamily.h"
#include "core/bills/BillLayout.h"
#include "core/printing/BillType.h"

namespace hemu::bills {

/// Which way an audit moves the goods of a bill's lines.
enum class StockDirection
{
    None,               // orders: auditing touches nothing but the bill
    In,                 // into the header's warehouse
    Out,                // out of the header's warehouse
    Transfer,           // out of the source warehouse, into the destination
    StocktakeDifference // the stored difference (may be negative) into the counted warehouse
};

/// Which stored line values are the price p and the amount m of the moving-average rule.
enum class CostBasis
{
    None,            // the kind does not keep the average cost
    DiscountedPrice, // p = JKPRICE, m = SPMONEY (purchase receipt)
    Price            // p = SPPRICE, m = SPMONEY (purchase return, other and production receipts,
                     // the destination of a transfer)
};

/// Whom a bill is made out to.
enum class Party
{
    Customer,
    Supplier,
    Partner,    // any customer or supplier, optional (other receipts and issues)
    Department, // a department (ZlEmployeeClass) and the person who takes or delivers the goods
    None
};

/// The bill kinds. The value is the row of the kind table.
enum class KindId
{
    SalesDelivery,     // XS in BUSBILL
    SalesReturn,       // XT in BUSBILL
    PurchaseReceipt,   // JH in BUSBILL
    PurchaseReturn,    // TH in BUSBILL
    CustomerOrder,     // XS in DBILL
    PurchaseOrder,     // JH in DBILL
    OtherIssue,        // CK in RKBILL
    OtherReceipt,      // RK in RKBILL
    IssueForUse,       // LR in LRBILL
    IssueReturn,       // LT in LRBILL
    ProductionReceipt, // SC in LRBILL
    Stocktake,         // PDBILL
    Transfer,          // DBBILL
    SalesReceipt,      // 1 in SKFKBILL: money received against sales bills
    PurchasePayment,   // 2 in SKFKBILL: money paid against purchase bills
};

/// One row of the bill-kind table: the family the kind is stored in and what truly differs
/// between kinds of one family. Read by the generic save, audit, un-audit, delete, list,
/// recount and print code; rows are written with designated initialisers (BillKind.cpp).
struct BillKind
{
    KindId id;
    const BillFamily* family;
    QString billType{}; // value of the family's type column ("XS"); empty without one
    QString prefix;     // code prefix: "XS."
    QString title;      // 销售送货单
    LineLayout layout;
    QString fillKey;    // goods-filling key (XS, XT, XD, JH, TH, JD, CK, RK, LR, LT, SC, PD, DB)
    QString pickerMode; // mode the goods picker opens in (XS or JH)
    Party party;
    StockDirection direction;
    CostBasis cost = CostBasis::None;
    bool movesOrder = false;           // auditing raises the linked order's delivered quantities
    bool listAuditSetsOver = false;    // the list's audit sets ISOVER = (YSMONEY = GETEDMONEY)
    bool keepsReduction = true;        // YHMONEY typed; the returns store 0
    bool asksStock = false;            // the iStockTip question on save
    QString settleTable{};             // receipt lines that block un-auditing ("SKFKBILL_2"), empty for none
    QString settleRefusal{};           // message of that refusal
    std::vector<KindId> pickSources{}; // kinds whose stored lines "从…中选择" copies
    QString pickCaption{};             // that entry's caption
    // Header captions of the warehouse kinds: the in/out type or the department ("出库类型",
    // "领用部门"), the person ("领用人") and the warehouse ("出货仓库"). A missing value is asked
    // for with "请选择" + caption + "。".
    QString partyCaption{};
    QString personCaption{};
    QString warehouseCaption{};
    TBillType printKind = btSXCH;
    QString menuName{};                                    // rights and registry name: "mmSXCH"
    QString listCaption{};                                 // 销售送货单管理
    QString captionFlag{};                                 // SYSFIELDINFO flag of the list: "SXCH"
    QString windowName{};                                  // list window component name: "frmSXCH"
    QString billWindowName{};                              // bill window component name: "frmSXCHBill"
    QString noBillText = QStringLiteral("当前没有单据。"); // the list's audit without a bill
    QString noCodeToViewText = QStringLiteral("请选择一单后点查看。"); // 查看 on a row without a code
    // The list's 去审 of a bill that is not audited, and its question before 删除.
    QString notAuditedText = QStringLiteral("单据已经处于未审核状态，不需执行此操作。");
    QString deleteQuestion = QStringLiteral("是否真的要删除当前选中的单据？");

    // Taken from the family when the table is built; never written in a row.
    QString headerTable{};
    QString lineTable{};

    bool movesStock() const { return direction != StockDirection::None; }
    bool keepsCost() const { return cost != CostBasis::None; }
    bool isOrder() const { return !family->delivered.isEmpty(); }
    bool customerParty() const { return party == Party::Customer; }
    bool hasType() const { return family->hasType(); }
};

/// The row of a kind.
const BillKind& billKind(KindId id);
/// Every kind, in table order.
const std::vector<BillKind>& billKinds();
/// The kind with this header table and type value (empty for tables without one), or nullptr.
const BillKind* findKind(const QString& headerTable, const QString& billType);
/// The kind printed with this print kind, or nullptr.
const BillKind* kindOfPrint(int printKind);

} // namespace hemu::bills
