#include "core/bills/BillKind.h"

namespace hemu::bills {

namespace {

std::vector<BillKind> makeKinds()
{
    // Local, not namespace-scope constants: the table may be built during another file's
    // static initialisation (a test's global kind reference), before such constants exist.
    const QString kSalesSettled =
        QStringLiteral("单据去审失败，已发生收款核销记录。如需去审请删除相关的销售收款单");
    const QString kPurchaseSettled =
        QStringLiteral("单据去审失败，已发生付款核销记录。如需去审请删除相关的采购付款单");
    std::vector<BillKind> k;
    const QString bus = QStringLiteral("BUSBILL");
    const QString busLines = QStringLiteral("BUSBILL_2");
    const QString ord = QStringLiteral("DBILL");
    const QString ordLines = QStringLiteral("DBILL_2");
    const QString settle = QStringLiteral("SKFKBILL_2");
    const QString xs = QStringLiteral("XS");
    const QString jh = QStringLiteral("JH");

    BillKind sxch{KindId::SalesDelivery,
                  bus,
                  busLines,
                  xs,
                  QStringLiteral("XS."),
                  QStringLiteral("销售送货单"),
                  LineLayout::PricedDiscount,
                  xs,
                  xs,
                  StockDirection::Out,
                  CostBasis::None};
    sxch.movesOrder = true;
    sxch.listAuditSetsOver = true;
    sxch.asksStock = true;
    sxch.settleTable = settle;
    sxch.settleRefusal = kSalesSettled;
    sxch.printKind = btSXCH;
    sxch.menuName = QStringLiteral("mmSXCH");
    sxch.listCaption = QStringLiteral("销售送货单管理");
    sxch.captionFlag = QStringLiteral("SXCH");
    sxch.windowName = QStringLiteral("frmSXCH");
    sxch.billWindowName = QStringLiteral("frmSXCHBill");
    k.push_back(sxch);

    BillKind sxth{KindId::SalesReturn,
                  bus,
                  busLines,
                  QStringLiteral("XT"),
                  QStringLiteral("XT."),
                  QStringLiteral("销售退货单"),
                  LineLayout::PricedPlain,
                  QStringLiteral("XT"),
                  xs,
                  StockDirection::In,
                  CostBasis::None};
    sxth.keepsReduction = false;
    sxth.settleTable = settle;
    sxth.settleRefusal = kSalesSettled;
    sxth.printKind = btSXTH;
    sxth.menuName = QStringLiteral("mmSXTH");
    sxth.listCaption = QStringLiteral("销售退货单管理");
    sxth.captionFlag = QStringLiteral("SXTH");
    sxth.windowName = QStringLiteral("frmSXTH");
    sxth.billWindowName = QStringLiteral("frmSXTHBill");
    k.push_back(sxth);

    BillKind ckjh{KindId::PurchaseReceipt,
                  bus,
                  busLines,
                  jh,
                  QStringLiteral("JH."),
                  QStringLiteral("采购进货单"),
                  LineLayout::PricedDiscount,
                  jh,
                  jh,
                  StockDirection::In,
                  CostBasis::DiscountedPrice};
    ckjh.movesOrder = true;
    ckjh.listAuditSetsOver = true;
    ckjh.customerParty = false;
    ckjh.settleTable = settle;
    ckjh.settleRefusal = kPurchaseSettled;
    ckjh.printKind = btCKJH;
    ckjh.menuName = QStringLiteral("mmCKJH");
    ckjh.listCaption = QStringLiteral("采购进货管理");
    ckjh.captionFlag = QStringLiteral("CKJH");
    ckjh.windowName = QStringLiteral("frmCKJH");
    ckjh.billWindowName = QStringLiteral("frmCKJHBill");
    k.push_back(ckjh);

    BillKind ckth{KindId::PurchaseReturn,
                  bus,
                  busLines,
                  QStringLiteral("TH"),
                  QStringLiteral("TH."),
                  QStringLiteral("采购退货单"),
                  LineLayout::PricedPlain,
                  QStringLiteral("TH"),
                  jh,
                  StockDirection::Out,
                  CostBasis::Price};
    ckth.keepsReduction = false;
    ckth.asksStock = true;
    ckth.customerParty = false;
    ckth.settleTable = settle;
    ckth.settleRefusal = kPurchaseSettled;
    ckth.printKind = btCKTH;
    ckth.menuName = QStringLiteral("mmCKTH");
    ckth.listCaption = QStringLiteral("采购退货管理");
    ckth.captionFlag = QStringLiteral("CKTH");
    ckth.windowName = QStringLiteral("frmCKTH");
    ckth.billWindowName = QStringLiteral("frmCKTHBill");
    k.push_back(ckth);

    BillKind sxchd{KindId::CustomerOrder,
                   ord,
                   ordLines,
                   xs,
                   QStringLiteral("XD."),
                   QStringLiteral("客户订货单"),
                   LineLayout::Order,
                   QStringLiteral("XD"),
                   xs,
                   StockDirection::None,
                   CostBasis::None};
    sxchd.isOrder = true;
    sxchd.asksStock = true;
    sxchd.printKind = btSXCHD;
    sxchd.menuName = QStringLiteral("mmSXCHD");
    sxchd.listCaption = QStringLiteral("客户订货单管理");
    sxchd.captionFlag = QStringLiteral("SXCHD");
    sxchd.windowName = QStringLiteral("frmSXCHD");
    sxchd.billWindowName = QStringLiteral("frmSXCHDBill");
    k.push_back(sxchd);

    BillKind ckjhd{KindId::PurchaseOrder,
                   ord,
                   ordLines,
                   jh,
                   QStringLiteral("JD."),
                   QStringLiteral("采购订货单"),
                   LineLayout::Order,
                   QStringLiteral("JD"),
                   jh,
                   StockDirection::None,
                   CostBasis::None};
    ckjhd.isOrder = true;
    ckjhd.customerParty = false;
    ckjhd.printKind = btCKJHD;
    ckjhd.menuName = QStringLiteral("mmCKJHD");
    ckjhd.listCaption = QStringLiteral("采购订货单管理");
    ckjhd.captionFlag = QStringLiteral("CKJHD");
    ckjhd.windowName = QStringLiteral("frmCKJHD");
    ckjhd.billWindowName = QStringLiteral("frmCKJHDBill");
    k.push_back(ckjhd);
    return k;
}

} // namespace

const std::vector<BillKind>& billKinds()
{
    static const std::vector<BillKind> kinds = makeKinds();
    return kinds;
}

const BillKind& billKind(KindId id)
{
    return billKinds().at(static_cast<size_t>(id));
}

const BillKind* findKind(const QString& headerTable, const QString& billType)
{
    for (const BillKind& k : billKinds()) {
        if (k.headerTable.compare(headerTable, Qt::CaseInsensitive) == 0 &&
            k.billType.compare(billType.trimmed(), Qt::CaseInsensitive) == 0)
            return &k;
    }
    return nullptr;
}

} // namespace hemu::bills
