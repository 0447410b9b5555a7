/*
 * Builds the column lists of the bill list windows: billHeaderColumns gives a kind's master
 * columns and billLineColumns the columns of its lines. Both assemble GridColumn values through
 * gridColumn. The header list is chosen by kind: settle-side kinds get a receipt or payment list,
 * Partner and Department kinds go to warehouseHeaderColumns, kinds with no party go to
 * stockOnlyHeaderColumns, and the rest get the priced bill list. Order kinds, reduction keeping
 * and audit settlement add or drop columns there. Bool columns carry their yes/no texts, and sum
 * marks the money and count columns to total. Many titles switch on whether the party is a
 * customer.
 */
#include "ui/bills/BillColumns.h"

#include "core/bills/BillKind.h"
#include "core/bills/Settlement.h"

namespace hemu::ui {

// Only the four given values are set; every other member of the fresh GridColumn keeps its
// default.
GridColumn gridColumn(const QString& field, const QString& title, GridColumn::Kind kind, bool sum)
{
    GridColumn c;
    c.field = field;
    c.title = title;
    c.kind = kind;
    c.sum = sum;
    return c;
}

namespace {

// The other in/out bills (partner and in/out type) and the issues for use and production
// receipts (department and person).
// The stocktake (盘点仓库, no totals) and the transfer (调出仓库, 调入仓库, totals).
std::vector<GridColumn> stockOnlyHeaderColumns(const bills::BillKind& kind)
{
    using K = GridColumn::Kind;
    // t builds a plain text column; field names are Latin-1 and titles UTF-8.
    auto t = [](const char* f, const char* title) {
        return gridColumn(QString::fromLatin1(f), QString::fromUtf8(title));
    };
    // flag builds a Bool column that shows the given texts for true and false instead of the raw
    // value.
    auto flag = [](const char* f, const char* title, const char* yes, const char* no) {
        GridColumn c = gridColumn(QString::fromLatin1(f), QString::fromUtf8(title), K::Bool);
        c.trueText = QString::fromUtf8(yes);
        c.falseText = QString::fromUtf8(no);
        return c;
    };
    // These eleven columns come first, in the same order, for both the stocktake and the transfer.
    std::vector<GridColumn> c{t("BILLCODE", "单据编码"),
                              t("DDATE", "业务日期"),
                              t("BILLMAN", "经手人"),
                              t("BILLNOTE", "摘要说明"),
                              flag("ISSH", "审核状态", "已审核", "未审核"),
                              flag("ISPRINT", "打印状态", "已打印", "未打印"),
                              t("OPERMAN", "操作员"),
                              t("INPUTDATE", "录入时间"),
                              t("LASTDATE", "最后修改时间"),
                              t("SHMAN", "审核人"),
                              t("MYBILLCODE", "自定义单号")};
    // A stocktake ends with its single warehouse column and has no totals. A transfer adds the out
    // and in warehouses plus summed money and quantity.
    if (!kind.family->isTransfer()) {
        c.push_back(t("CKNAME", "盘点仓库"));
        return c;
    }
    c.push_back(t("OUTCK", "调出仓库"));
    c.push_back(t("INCK", "调入仓库"));
    c.push_back(gridColumn(QStringLiteral("BILLMONEY"), QStringLiteral("单据金额"), K::Money, true));
    c.push_back(gridColumn(QStringLiteral("BILLQTY"), QStringLiteral("单据数量"), K::Count, true));
    return c;
}

std::vector<GridColumn> warehouseHeaderColumns(const bills::BillKind& kind)
{
    using K = GridColumn::Kind;
    // This t takes a QString title, so captions held by the kind can be passed through.
    auto t = [](const char* f, const QString& title) { return gridColumn(QString::fromLatin1(f), title); };
    auto flag = [](const char* f, const char* title, const char* yes, const char* no) {
        GridColumn c = gridColumn(QString::fromLatin1(f), QString::fromUtf8(title), K::Bool);
        c.trueText = QString::fromUtf8(yes);
        c.falseText = QString::fromUtf8(no);
        return c;
    };
    // The five lists title the code and the warehouse each in their own words.
    const bool codeWord = kind.id == bills::KindId::OtherReceipt || kind.id == bills::KindId::IssueForUse;
    // The warehouse title comes from the kind, except for OtherReceipt and IssueReturn, which get
    // fixed titles.
    QString warehouse = kind.warehouseCaption;
    if (kind.id == bills::KindId::OtherReceipt)
        warehouse = QStringLiteral("仓库名称");
    else if (kind.id == bills::KindId::IssueReturn)
        warehouse = QStringLiteral("退回仓库");
    std::vector<GridColumn> c{
        t("BILLCODE", codeWord ? QStringLiteral("单据编码") : QStringLiteral("单据编号")),
        t("DDATE", QStringLiteral("业务日期")), t("BILLMAN", QStringLiteral("经手人"))};
    // Partner kinds get five partner contact columns plus INOUTTYPE titled with partyCaption.
    // Department kinds get only LRMAN, titled with personCaption.
    if (kind.party == bills::Party::Partner) {
        c.push_back(t("CUSCODE", QStringLiteral("对方单位编码")));
        c.push_back(t("CUSNAME", QStringLiteral("单位名称")));
        c.push_back(t("CUSPHONE", QStringLiteral("联系电话")));
        c.push_back(t("CUSADDR", QStringLiteral("联系地址")));
        c.push_back(t("CUSMAN", QStringLiteral("联系人")));
        c.push_back(t("INOUTTYPE", kind.partyCaption));
    } else {
        c.push_back(t("LRMAN", kind.personCaption));
    }
    c.push_back(gridColumn(QStringLiteral("BILLMONEY"), QStringLiteral("单据金额"), K::Money, true));
    c.push_back(gridColumn(QStringLiteral("BILLQTY"), QStringLiteral("单据数量"), K::Count, true));
    c.push_back(t("BILLNOTE", QStringLiteral("摘要说明")));
    c.push_back(flag("ISSH", "审核状态", "已审核", "未审核"));
    c.push_back(flag("ISPRINT", "打印状态", "已打印", "未打印"));
    for (const auto& [f, title] : {std::pair{"OPERMAN", "操作员"}, std::pair{"INPUTDATE", "录入时间"},
                                   std::pair{"LASTDATE", "最后修改时间"}, std::pair{"SHMAN", "审核人"},
                                   std::pair{"MYBILLCODE", "自定义单号"}})
        c.push_back(t(f, QString::fromUtf8(title)));
    // The warehouse column always comes last in these lists.
    c.push_back(t("CKNAME", warehouse));
    return c;
}

} // namespace

std::vector<GridColumn> billHeaderColumns(const bills::BillKind& kind)
{
    using K = GridColumn::Kind;
    auto t = [](const char* f, const char* title) {
        return gridColumn(QString::fromLatin1(f), QString::fromUtf8(title));
    };
    auto m = [](const char* f, const char* title, K k = K::Money) {
        return gridColumn(QString::fromLatin1(f), QString::fromUtf8(title), k, true);
    };
    const bool customer = kind.customerParty();
    // Settle-side kinds get a fixed list of 16 columns. Only BILLMONEY is summed, and its title
    // and the party titles follow the customer flag.
    if (bills::settleSide(kind)) {
        GridColumn sh = gridColumn(QStringLiteral("ISSH"), QStringLiteral("审核状态"), K::Bool);
        sh.trueText = QStringLiteral("已审核");
        sh.falseText = QStringLiteral("未审核");
        // YSYF is titled as settling from the customer's advance balance or from the supplier
        // prepayment, depending on the side.
        GridColumn ysyf = gridColumn(
            QStringLiteral("YSYF"),
            customer ? QStringLiteral("是否预收款余额结算") : QStringLiteral("是否使用预付款结算"), K::Bool);
        ysyf.trueText = QStringLiteral("是");
        ysyf.falseText = QStringLiteral("否");
        return {t("BILLCODE", customer ? "单据编码" : "单据编号"),
                t("DDATE", "业务日期"),
                t("BILLMAN", "经手人"),
                t("CUSCODE", customer ? "客户编码" : "供应商编码"),
                t("CUSNAME", customer ? "客户名称" : "供应商名称"),
                t("BILLNOTE", "摘要说明"),
                m("BILLMONEY", customer ? "收款金额" : "付款金额"),
                t("OPERMAN", "操作员"),
                sh,
                t("SHMAN", "审核人"),
                t("INPUTDATE", "录入时间"),
                t("LASTDATE", "最后修改时间"),
                t("BANKCODE", "帐户编码"),
                t("BANKNAME", "帐户名称"),
                ysyf,
                t("MYBILLCODE", customer ? "自定义单号" : "自定义编码")};
    }
    // Partner and Department kinds, and kinds with no party, use their own lists; any other party
    // value goes on to the priced bill list below.
    if (kind.party == bills::Party::Partner || kind.party == bills::Party::Department)
        return warehouseHeaderColumns(kind);
    if (kind.party == bills::Party::None)
        return stockOnlyHeaderColumns(kind);
    std::vector<GridColumn> c{t("BILLCODE", "单据编号"), t("DDATE", "业务日期")};
    // Order kinds put the delivery date ODATE right after the business date.
    if (kind.isOrder())
        c.push_back(t("ODATE", "交货日期"));
    c.push_back(t("CUSCODE", customer ? "客户编码" : "供应商编码"));
    c.push_back(t("CUSNAME", customer ? "客户名称" : "供应商名称"));
    c.push_back(t("CKNAME", "仓库名称"));
    c.push_back(t("BILLMAN", "经手人"));
    // m defaults to Money, so quantity columns pass Count explicitly; both are summed.
    c.push_back(m("BILLQTY", "合计数量", K::Count));
    // Orders add the delivered quantity after the ordered total, titled as shipped for customers
    // and received for suppliers.
    if (kind.isOrder())
        c.push_back(m("BILLDHQTY", kind.customerParty() ? "出货数量" : "收货数量", K::Count));
    c.push_back(m("BILLMONEY", "合计金额"));
    // YHMONEY appears only for kinds whose keepsReduction is set.
    if (kind.keepsReduction)
        c.push_back(m("YHMONEY", "优惠金额"));
    c.push_back(m("YSMONEY", customer ? "应收金额" : "应付金额"));
    // Only non-order kinds show received (or paid) and outstanding money, and only they list
    // DBILLCODE and FPCODE further on.
    if (!kind.isOrder()) {
        c.push_back(m("GETEDMONEY", customer ? "已收金额" : "已付金额"));
        c.push_back(m("NOGET", customer ? "未收金额" : "未付金额"));
    }
    GridColumn sh = gridColumn(QStringLiteral("ISSH"), QStringLiteral("审核状态"), K::Bool);
    sh.trueText = QStringLiteral("已审核");
    sh.falseText = QStringLiteral("未审核");
    c.push_back(sh);
    // The settlement state column ISOVER is added only for non-order kinds whose listAuditSetsOver
    // is set.
    if (!kind.isOrder() && kind.listAuditSetsOver) {
        GridColumn over = gridColumn(QStringLiteral("ISOVER"), QStringLiteral("结算状态"), K::Bool);
        over.trueText = QStringLiteral("已结算");
        over.falseText = QStringLiteral("未结算");
        c.push_back(over);
    }
    if (!kind.isOrder())
        c.push_back(t("DBILLCODE", "订单号"));
    for (const auto& [f, title] : {std::pair{"CUSMAN", "联系人"}, std::pair{"CUSPHONE", "联系电话"},
                                   std::pair{"CUSADDR", "联系地址"}, std::pair{"MONEYTYPE", "结算方式"},
                                   std::pair{"SHTYPE", "送货方式"}, std::pair{"CARNO", "送货车号"}})
        c.push_back(t(f, title));
    // Transport cost WLMONEY is a summed money column for every priced kind.
    c.push_back(m("WLMONEY", "运输费用"));
    if (!kind.isOrder())
        c.push_back(t("FPCODE", "发票号码"));
    GridColumn printed = gridColumn(QStringLiteral("ISPRINT"), QStringLiteral("打印状态"), K::Bool);
    printed.trueText = QStringLiteral("已打印");
    printed.falseText = QStringLiteral("未打印");
    c.push_back(printed);
    for (const auto& [f, title] : {std::pair{"MYBILLCODE", "自定义单号"}, std::pair{"BILLNOTE", "摘要说明"},
                                   std::pair{"SHMAN", "审核人"}, std::pair{"OPERMAN", "操作员"},
                                   std::pair{"INPUTDATE", "录入时间"}, std::pair{"LASTDATE", "最后修改时间"}})
        c.push_back(t(f, title));
    return c;
}

std::vector<GridColumn> billLineColumns(const bills::BillKind& kind)
{
    using K = GridColumn::Kind;
    auto t = [](const char* f, const char* title) {
        return gridColumn(QString::fromLatin1(f), QString::fromUtf8(title));
    };
    // Settle-side lines are the referenced business bills: five columns, with only the amount of
    // this payment summed.
    if (bills::settleSide(kind)) {
        const bool customer = kind.customerParty();
        return {t("SH", "序号"), t("BUSBILLCODE", customer ? "业务单据编码" : "业务单号"),
                t("BILLTYPE", "单据类型"),
                gridColumn(QStringLiteral("GETEDMONEY"),
                           customer ? QStringLiteral("本次收款") : QStringLiteral("本次付款"), K::Money,
                           true),
                t("GETNOTE", customer ? "备注说明" : "摘要说明")};
    }
    // Stocktake lines hold the system stock, the counted stock and the difference SPQTY. None of
    // them are summed.
    if (kind.layout == bills::LineLayout::Stocktake)
        return {t("SH", "序号"),
                t("SPCODE", "商品编码"),
                t("SPNAME", "商品名称"),
                t("SPKG", "规格型号"),
                t("SPDW", "计量单位"),
                t("SPSN", "条形码"),
                t("SPCOLOR", "颜色"),
                t("SPPINPAI", "品牌名称"),
                gridColumn(QStringLiteral("SPSYSQTY"), QStringLiteral("系统库存"), K::Count),
                gridColumn(QStringLiteral("SPPDQTY"), QStringLiteral("本次实际库存"), K::Count),
                gridColumn(QStringLiteral("SPQTY"), QStringLiteral("损溢数量"), K::Count),
                t("SPNOTE", "备注说明")};
    // Eight descriptive columns lead every priced layout, followed by price and the summed
    // quantity.
    std::vector<GridColumn> c{t("SH", "序号"),       t("SPCODE", "商品编码"), t("SPNAME", "商品名称"),
                              t("SPKG", "规格型号"), t("SPDW", "单位"),       t("SPSN", "条形码"),
                              t("SPPINPAI", "品牌"), t("SPCOLOR", "颜色")};
    c.push_back(gridColumn(QStringLiteral("SPPRICE"), QStringLiteral("单价"), K::Price));
    c.push_back(gridColumn(QStringLiteral("SPQTY"), QStringLiteral("数量"), K::Count, true));
    // Only non-PricedPlain layouts carry the discount and discounted price, matching gridEnter,
    // where PricedPlain moves from price straight to money.
    if (kind.layout != bills::LineLayout::PricedPlain) {
        c.push_back(gridColumn(QStringLiteral("JK"), QStringLiteral("折扣"), K::Price));
        c.push_back(gridColumn(QStringLiteral("JKPRICE"), QStringLiteral("折后价"), K::Price));
    }
    c.push_back(gridColumn(QStringLiteral("SPMONEY"), QStringLiteral("金额"), K::Money, true));
    // Orders add a summed delivered quantity after the money column.
    if (kind.isOrder())
        c.push_back(gridColumn(QStringLiteral("SPDHQTY"),
                               kind.customerParty() ? QStringLiteral("出货数量") : QStringLiteral("收货数量"),
                               K::Count, true));
    c.push_back(t("SPNOTE", "备注"));
    return c;
}

} // namespace hemu::ui
