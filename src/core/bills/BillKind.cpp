/*
 * Builds the fixed table of bill kinds once and serves lookups into it by id, by header table and
 * type value, or by print kind. Each row names its storage family and the per-kind switches that
 * the generic bill code reads. The table's order must match KindId, because billKind indexes it
 * directly. The header and line table names are copied from each row's family after the rows are
 * written.
 */
#include "core/bills/BillKind.h"

#include <stdexcept>

namespace hemu::bills {

namespace {

// Returns the rows in KindId order. It throws std::logic_error if any row is out of place.
std::vector<BillKind> makeKinds()
{
    // Local, not namespace-scope constants: the table may be built during another file's
    // static initialisation (a test's global kind reference), before such constants exist.
    const QString salesSettled =
        QStringLiteral("单据去审失败，已发生收款核销记录。如需去审请删除相关的销售收款单");
    // This is the refusal text of the two purchase trade kinds. salesSettled serves the two sales
    // trade kinds.
    const QString purchaseSettled =
        QStringLiteral("单据去审失败，已发生付款核销记录。如需去审请删除相关的采购付款单");
    // Only the four trade kinds set this settle table. Every other row keeps the empty default,
    // which the header defines as no settlement check on un-audit.
    const QString settle = QStringLiteral("SKFKBILL_2");
    // "XS" and "JH" are each used as the type value of both a trade kind and an order kind, and as
    // the picker mode of many rows.
    const QString xs = QStringLiteral("XS");
    const QString jh = QStringLiteral("JH");
    // Turns a UTF-8 literal into a QString, so the Chinese texts below keep their characters.
    auto s = [](const char* text) { return QString::fromUtf8(text); };

    // Designated initialisers must follow BillKind's member order, and any member a row omits
    // keeps its default. For example, PurchaseReceipt gives no noBillText and so shows the generic
    // text, and no row sets the caption members or headerTable and lineTable. Rows must appear in
    // KindId order. Orders and the money kinds use StockDirection::None, so movesStock is false
    // for them. Only PurchaseReceipt uses CostBasis::DiscountedPrice. SalesReturn, PurchaseReturn
    // and IssueReturn list as pickSources the kind whose lines they take back.
    std::vector<BillKind> k{
        {.id = KindId::SalesDelivery,
         .family = &tradeFamily(),
         .billType = xs,
         .prefix = s("XS."),
         .title = s("销售送货单"),
         .layout = LineLayout::PricedDiscount,
         .fillKey = xs,
         .pickerMode = xs,
         .party = Party::Customer,
         .direction = StockDirection::Out,
         .movesOrder = true,
         .listAuditSetsOver = true,
         .asksStock = true,
         .settleTable = settle,
         .settleRefusal = salesSettled,
         .printKind = btSXCH,
         .menuName = s("mmSXCH"),
         .listCaption = s("销售送货单管理"),
         .captionFlag = s("SXCH"),
         .windowName = s("frmSXCH"),
         .billWindowName = s("frmSXCHBill"),
         .noBillText = s("当前没有销售送货单据。"),
         .noCodeToViewText = s("请选择一张销售送货单后点查看。")},
        {.id = KindId::SalesReturn,
         .family = &tradeFamily(),
         .billType = s("XT"),
         .prefix = s("XT."),
         .title = s("销售退货单"),
         .layout = LineLayout::PricedPlain,
         .fillKey = s("XT"),
         .pickerMode = xs,
         .party = Party::Customer,
         .direction = StockDirection::In,
         .keepsReduction = false,
         .settleTable = settle,
         .settleRefusal = salesSettled,
         .pickSources = {KindId::SalesDelivery},
         .pickCaption = s("从销售送货单中选择"),
         .printKind = btSXTH,
         .menuName = s("mmSXTH"),
         .listCaption = s("销售退货单管理"),
         .captionFlag = s("SXTH"),
         .windowName = s("frmSXTH"),
         .billWindowName = s("frmSXTHBill"),
         .noBillText = s("当前没有退货单据。"),
         .noCodeToViewText = s("请选择一张退货单后点查看。")},
        {.id = KindId::PurchaseReceipt,
         .family = &tradeFamily(),
         .billType = jh,
         .prefix = s("JH."),
         .title = s("采购进货单"),
         .layout = LineLayout::PricedDiscount,
         .fillKey = jh,
         .pickerMode = jh,
         .party = Party::Supplier,
         .direction = StockDirection::In,
         .cost = CostBasis::DiscountedPrice,
         .movesOrder = true,
         .listAuditSetsOver = true,
         .settleTable = settle,
         .settleRefusal = purchaseSettled,
         .printKind = btCKJH,
         .menuName = s("mmCKJH"),
         .listCaption = s("采购进货管理"),
         .captionFlag = s("CKJH"),
         .windowName = s("frmCKJH"),
         .billWindowName = s("frmCKJHBill")},
        {.id = KindId::PurchaseReturn,
         .family = &tradeFamily(),
         .billType = s("TH"),
         .prefix = s("TH."),
         .title = s("采购退货单"),
         .layout = LineLayout::PricedPlain,
         .fillKey = s("TH"),
         .pickerMode = jh,
         .party = Party::Supplier,
         .direction = StockDirection::Out,
         .cost = CostBasis::Price,
         .keepsReduction = false,
         .asksStock = true,
         .settleTable = settle,
         .settleRefusal = purchaseSettled,
         .pickSources = {KindId::PurchaseReceipt},
         .pickCaption = s("从采购进货单中选择"),
         .printKind = btCKTH,
         .menuName = s("mmCKTH"),
         .listCaption = s("采购退货管理"),
         .captionFlag = s("CKTH"),
         .windowName = s("frmCKTH"),
         .billWindowName = s("frmCKTHBill"),
         .noBillText = s("当前没有退货单据。"),
         .noCodeToViewText = s("请选择一张退货单后点查看。")},
        {.id = KindId::CustomerOrder,
         .family = &orderFamily(),
         .billType = xs,
         .prefix = s("XD."),
         .title = s("客户订货单"),
         .layout = LineLayout::Order,
         .fillKey = s("XD"),
         .pickerMode = xs,
         .party = Party::Customer,
         .direction = StockDirection::None,
         .asksStock = true,
         .printKind = btSXCHD,
         .menuName = s("mmSXCHD"),
         .listCaption = s("客户订货单管理"),
         .captionFlag = s("SXCHD"),
         .windowName = s("frmSXCHD"),
         .billWindowName = s("frmSXCHDBill"),
         .noBillText = s("当前没有订单据。"),
         .noCodeToViewText = s("请选择一张订单后点查看。")},
        {.id = KindId::PurchaseOrder,
         .family = &orderFamily(),
         .billType = jh,
         .prefix = s("JD."),
         .title = s("采购订货单"),
         .layout = LineLayout::Order,
         .fillKey = s("JD"),
         .pickerMode = jh,
         .party = Party::Supplier,
         .direction = StockDirection::None,
         .printKind = btCKJHD,
         .menuName = s("mmCKJHD"),
         .listCaption = s("采购订货单管理"),
         .captionFlag = s("CKJHD"),
         .windowName = s("frmCKJHD"),
         .billWindowName = s("frmCKJHDBill"),
         .noBillText = s("当前没有订单据。"),
         .noCodeToViewText = s("请选择一张订单后点查看。")},
        {.id = KindId::OtherIssue,
         .family = &otherInOutFamily(),
         .billType = s("CK"),
         .prefix = s("CK."),
         .title = s("其它出库单"),
         .layout = LineLayout::PricedPlain,
         .fillKey = s("CK"),
         .pickerMode = xs,
         .party = Party::Partner,
         .direction = StockDirection::Out,
         .asksStock = true,
         .pickSources = {KindId::OtherReceipt},
         .pickCaption = s("从其它出库单中选择"),
         .printKind = btSPCK,
         .menuName = s("mmSPCK"),
         .listCaption = s("其它出库管理"),
         .captionFlag = s("SPCK"),
         .windowName = s("frmSPCK"),
         .billWindowName = s("frmSPCKBill")},
        {.id = KindId::OtherReceipt,
         .family = &otherInOutFamily(),
         .billType = s("RK"),
         .prefix = s("RK."),
         .title = s("其它入库单"),
         .layout = LineLayout::PricedPlain,
         .fillKey = s("RK"),
         .pickerMode = jh,
         .party = Party::Partner,
         .direction = StockDirection::In,
         .cost = CostBasis::Price,
         .printKind = btSPRK,
         .menuName = s("mmSPRK"),
         .listCaption = s("其它入库管理"),
         .captionFlag = s("SPRK"),
         .windowName = s("frmSPRK"),
         .billWindowName = s("frmSPRKBill")},
        {.id = KindId::IssueForUse,
         .family = &issueFamily(),
         .billType = s("LR"),
         .prefix = s("LR."),
         .title = s("领用出库单"),
         .layout = LineLayout::PricedPlain,
         .fillKey = s("LR"),
         .pickerMode = xs,
         .party = Party::Department,
         .direction = StockDirection::Out,
         .asksStock = true,
         .printKind = btLRCH,
         .menuName = s("mmLRCH"),
         .listCaption = s("领用出库管理"),
         .captionFlag = s("LRCH"),
         .windowName = s("frmLRCH"),
         .billWindowName = s("frmLRCHBill")},
        {.id = KindId::IssueReturn,
         .family = &issueFamily(),
         .billType = s("LT"),
         .prefix = s("LT."),
         .title = s("领用退回单"),
         .layout = LineLayout::PricedPlain,
         .fillKey = s("LT"),
         .pickerMode = xs,
         .party = Party::Department,
         .direction = StockDirection::In,
         .pickSources = {KindId::IssueForUse},
         .pickCaption = s("从领用出库单中选择"),
         .printKind = btLRTH,
         .menuName = s("mmLRTH"),
         .listCaption = s("领用退回管理"),
         .captionFlag = s("LRTH"),
         .windowName = s("frmLRTH"),
         .billWindowName = s("frmLRTHBill")},
        {.id = KindId::ProductionReceipt,
         .family = &issueFamily(),
         .billType = s("SC"),
         .prefix = s("SC."),
         .title = s("生产入库单"),
         .layout = LineLayout::PricedPlain,
         .fillKey = s("SC"),
         .pickerMode = jh,
         .party = Party::Department,
         .direction = StockDirection::In,
         .cost = CostBasis::Price,
         .printKind = btSCRK,
         .menuName = s("mmSCRK"),
         .listCaption = s("生产入库管理"),
         .captionFlag = s("SCRK"),
         .windowName = s("frmSCRK"),
         .billWindowName = s("frmSCRKBill")},
        {.id = KindId::Stocktake,
         .family = &stocktakeFamily(),
         .prefix = s("PD."),
         .title = s("仓库盘点单"),
         .layout = LineLayout::Stocktake,
         .fillKey = s("PD"),
         .pickerMode = xs,
         .party = Party::None,
         .direction = StockDirection::StocktakeDifference,
         .printKind = btKCPD,
         .menuName = s("mmCKPD"),
         .listCaption = s("仓库盘点管理"),
         .captionFlag = s("PDBILL"),
         .windowName = s("frmKCPD"),
         .billWindowName = s("frmKCPDBill")},
        {.id = KindId::Transfer,
         .family = &transferFamily(),
         .prefix = s("DB."),
         .title = s("仓库调货单"),
         .layout = LineLayout::PricedPlain,
         .fillKey = s("DB"),
         .pickerMode = jh,
         .party = Party::None,
         .direction = StockDirection::Transfer,
         .cost = CostBasis::Price, // the destination keeps its average cost; the source never changes
         .asksStock = true,
         .printKind = btCKDB,
         .menuName = s("mmCKDB"),
         .listCaption = s("仓库调货管理"),
         .captionFlag = s("DBBILL"),
         .windowName = s("frmCKDB"),
         .billWindowName = s("frmCKDBBill")},
        // Receipts and payments: lines refer to settled bills; what an audit settles and moves
        // comes from their row in the settlement table (Settlement.cpp).
        {.id = KindId::SalesReceipt,
         .family = &moneyFamily(),
         .billType = s("1"),
         .prefix = s("SK."),
         .title = s("销售收款单"),
         .layout = LineLayout::PricedPlain, // not used: the receipt window has its own grid
         .fillKey = s("SK"),
         .pickerMode = xs,
         .party = Party::Customer,
         .direction = StockDirection::None,
         .printKind = btSXSK,
         .menuName = s("mmSXSK"),
         .listCaption = s("销售收款单管理"),
         .captionFlag = s("SXSK"),
         .windowName = s("frmSXSK"),
         .billWindowName = s("frmSXSKBill")},
        {.id = KindId::PurchasePayment,
         .family = &moneyFamily(),
         .billType = s("2"),
         .prefix = s("FK."),
         .title = s("采购付款单"),
         .layout = LineLayout::PricedPlain,
         .fillKey = s("FK"),
         .pickerMode = jh,
         .party = Party::Supplier,
         .direction = StockDirection::None,
         .printKind = btJHFK,
         .menuName = s("mmJHFK"),
         .listCaption = s("采购付款单管理"),
         .captionFlag = s("JHFK"),
         .windowName = s("frmJHFK"),
         .billWindowName = s("frmJHFKBill")},
    };
    // Checks each row's id against its position. A misplaced row throws here, inside the first
    // call of billKinds. If that static initialisation throws, C++ retries it on the next call.
    for (std::size_t i = 0; i < k.size(); ++i) {
        if (static_cast<std::size_t>(k[i].id) != i)
            throw std::logic_error("bill kind table out of KindId order");
        // These copies are what findKind, billListQuery and billLinesSql read as the kind's table
        // names.
        k[i].headerTable = k[i].family->headerTable;
        k[i].lineTable = k[i].family->lineTable;
    }
    return k;
}

} // namespace

const std::vector<BillKind>& billKinds()
{
    // A function-local static is built on first use, and C++ makes that first build thread-safe.
    // Each later call returns the same vector, so references and pointers into it stay valid for
    // the program's lifetime.
    static const std::vector<BillKind> kinds = makeKinds();
    return kinds;
}

const BillKind& billKind(KindId id)
{
    // at() throws std::out_of_range for an id cast from a value outside 0..14. It never reads past
    // the table.
    return billKinds().at(static_cast<size_t>(id));
}

const BillKind* findKind(const QString& headerTable, const QString& billType)
{
    // A linear scan over the 15 rows. The first row that matches wins.
    for (const BillKind& k : billKinds()) {
        // Both parts compare without regard to case, and only the type value is trimmed.
        // SalesDelivery and CustomerOrder share "XS", so only the header table tells them apart.
        // Stocktake and Transfer have no type value, so they match an empty or blank type.
        if (k.headerTable.compare(headerTable, Qt::CaseInsensitive) == 0 &&
            k.billType.compare(billType.trimmed(), Qt::CaseInsensitive) == 0)
            return &k;
    }
    // No row has this pair, for example a known table with an unknown type value.
    return nullptr;
}

const BillKind* kindOfPrint(int printKind)
{
    for (const BillKind& k : billKinds()) {
        // Print kinds are compared as plain ints. The first row in table order with that value is
        // returned.
        if (k.printKind == printKind)
            return &k;
    }
    // Returned for a print kind that no row uses.
    return nullptr;
}

} // namespace hemu::bills
