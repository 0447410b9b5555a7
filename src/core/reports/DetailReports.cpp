// The bill detail windows (明细表): every line of one bill kind in the period with its header
// fields. The thirteen windows are rows of one table; the bill kind table gives the tables,
// the type value, the party and the bill window 查看 opens, and a few small functions give
// what truly differs (the department join of the issue bills, the in/out type list of the
// other bills, the two warehouses of the transfers).

#include "core/reports/DetailReports.h"

#include "core/framework/FieldCaptions.h"

namespace hemu::reports {

namespace {

using bills::KindId;
using bills::Party;
using K = ColumnKind;

// Every caption and key in this file goes through UTF-8, so the Chinese literals are decoded as
// written.
QString u(const char* text)
{
    return QString::fromUtf8(text);
}

// Only goods filters pass goodsField and only type-list filters pass a nonzero typeList; the
// defaults mark a filter as neither.
ReportFilter filter(const char* key, const char* caption, FilterInput input, const char* column,
                    const char* goodsField = "", int typeList = 0)
{
    return {u(key), u(caption), input, u(column), u(goodsField), typeList};
}

// Shared by every party branch below, so a bill kind's detail always offers the handler on
// a.BILLMAN.
ReportFilter handler()
{
    return filter("cbbMan", "经  手 人", FilterInput::Employee, "a.BILLMAN");
}

// The class filter reads c.CLASSID, so any statement using these filters must join ZLSPINFO as
// alias c, as billDetailSql does.
std::vector<ReportFilter> goodsAndClass()
{
    return {filter("cbbSpCode", "货品编码", FilterInput::Goods, "b.SPCODE", "SPCODE"),
            filter("cbbSpName", "货品名称", FilterInput::Goods, "b.SPNAME", "SPNAME"),
            filter("cbbKg", "货品规格", FilterInput::Goods, "b.SPKG", "SPKG"),
            filter("cbbPinPai", "品牌名称", FilterInput::Goods, "b.SPPINPAI", "SPPINPAI"),
            filter("cbbColor", "颜色名称", FilterInput::Goods, "b.SPCOLOR", "SPCOLOR"),
            filter("cbbSn", "条形码", FilterInput::Goods, "b.SPSN", "SPSN"),
            filter("cbbClass", "商品类别", FilterInput::GoodsClass, "c.CLASSID")};
}

ReportFilter warehouse()
{
    return filter("cbbCk", "仓库名称", FilterInput::Warehouse, "a.CKNAME");
}

// `more` is taken by value so its filters can be moved rather than copied into `to`.
void append(std::vector<ReportFilter>& to, std::vector<ReportFilter> more)
{
    for (ReportFilter& f : more)
        to.push_back(std::move(f));
}

// Any party other than customer or supplier falls through to 对方单位; only the trade kinds and
// Party::Partner call this.
QString partnerCaption(const bills::BillKind& kind)
{
    if (kind.party == Party::Customer)
        return QStringLiteral("客户名称");
    if (kind.party == Party::Supplier)
        return QStringLiteral("供应商");
    return QStringLiteral("对方单位");
}

} // namespace

// The order is relied on: the count reports drop cbbMoneyType, cbbShType, cbbLrMan and
// cbbInOutType from this list and insert their own type filters at index 2, so every party branch
// must put its party filter first and handler() second, except Party::None, which has only the
// handler.
std::vector<ReportFilter> billDetailFilters(const bills::BillKind& kind)
{
    std::vector<ReportFilter> f;
    switch (kind.party) {
    case Party::Customer:
    case Party::Supplier:
        // Trade kinds filter on the partner name as text, then the handler, then their two header
        // type lists.
        f = {{QStringLiteral("cbbUnit"), partnerCaption(kind), FilterInput::Partner,
              QStringLiteral("a.CUSNAME")},
             handler(),
             filter("cbbMoneyType", "结算方式", FilterInput::TypeList, "a.MONEYTYPE", "", 7),
             filter("cbbShType", "送货方式", FilterInput::TypeList, "a.SHTYPE", "", 8)};
        break;
    case Party::Partner:
        // The other receipts and issues: their own type list (10 入库类型, 11 出库类型).
        f = {{QStringLiteral("cbbUnit"), partnerCaption(kind), FilterInput::Partner,
              QStringLiteral("a.CUSNAME")},
             handler(),
             {QStringLiteral("cbbInOutType"),
              kind.partyCaption,
              FilterInput::TypeList,
              QStringLiteral("a.INOUTTYPE"),
              {},
              kind.direction == bills::StockDirection::In ? 10 : 11}};
        break;
    // The department filter compares a.DEPTID, the id, not the joined department name.
    case Party::Department:
        f = {filter("cbbDept", "部门名称", FilterInput::Department, "a.DEPTID"), handler(),
             filter("cbbLrMan", "领用人", FilterInput::Employee, "a.LRMAN")};
        break;
    case Party::None:
        f = {handler()};
        break;
    }
    // Goods and class filters come after the party filters and before the warehouse filters in
    // every kind.
    append(f, goodsAndClass());
    // Transfers have no single warehouse column; they are filtered on both ends, matching the
    // OUTCK and INCK columns of detailColumns.
    if (kind.id == KindId::Transfer) {
        f.push_back(filter("cbbInCk", "调入仓库", FilterInput::Warehouse, "a.INCK"));
        f.push_back(filter("cbbOutCk", "调出仓库", FilterInput::Warehouse, "a.OUTCK"));
    } else {
        f.push_back(warehouse());
    }
    return f;
}

namespace {

// Takes a QString title for captions that come from the kind table; columns default to unsummed
// text.
ReportColumn col(const char* field, const QString& title, K kind = K::Text, bool sum = false)
{
    return {u(field), title, kind, sum};
}

ReportColumn col(const char* field, const char* title, K kind = K::Text, bool sum = false)
{
    return col(field, u(title), kind, sum);
}

// The columns of a kind's detail and the select list giving them (header a, line b, goods c,
// department d), so that every result column has one name and title clicks can order by it.
std::vector<ReportColumn> detailColumns(const bills::BillKind& kind)
{
    // Customer and supplier bills are the trade kinds; they alone get settlement, delivery and
    // receivable columns.
    const bool trade = kind.party == Party::Customer || kind.party == Party::Supplier;
    const bool customer = kind.party == Party::Customer;
    std::vector<ReportColumn> c{col("BILLCODE", "单据编号"), col("DDATE", "业务日期", K::Date)};
    if (kind.isOrder())
        c.push_back(col("ODATE", "交货日期", K::Date));
    // The partner code and name are shown for customers, suppliers and Party::Partner kinds;
    // department and party-less kinds have no CUSCODE or CUSNAME column.
    if (kind.party != Party::None && kind.party != Party::Department) {
        c.push_back(col("CUSCODE", trade ? (customer ? "客户编码" : "供应商编码") : "对方单位编码"));
        c.push_back(col("CUSNAME", trade ? (customer ? "客户名称" : "供应商名称") : "单位名称"));
    }
    if (kind.party == Party::Partner)
        c.push_back(col("INOUTTYPE", kind.partyCaption));
    // CLASSNAME is read from alias d, which billDetailSql joins only for Party::Department, so no
    // other kind may add this column.
    if (kind.party == Party::Department) {
        c.push_back(col("CLASSNAME", kind.partyCaption));
        c.push_back(col("LRMAN", kind.personCaption));
    }
    c.push_back(col("BILLMAN", "经手人"));
    if (kind.id == KindId::Transfer) {
        c.push_back(col("OUTCK", "调出仓库"));
        c.push_back(col("INCK", "调入仓库"));
    } else {
        c.push_back(col("CKNAME", kind.warehouseCaption.isEmpty() ? u("仓库名称") : kind.warehouseCaption));
    }
    if (trade) {
        c.push_back(col("MONEYTYPE", "结算方式"));
        c.push_back(col("SHTYPE", "送货方式"));
    }
    // Goods fields come from the line table b, as aliasOf lists them.
    for (const auto& [f, t] :
         {std::pair{"SH", "序号"}, std::pair{"SPCODE", "商品编码"}, std::pair{"SPNAME", "商品名称"},
          std::pair{"SPKG", "规格型号"}, std::pair{"SPDW", "单位"}, std::pair{"SPPINPAI", "品牌"},
          std::pair{"SPCOLOR", "颜色"}, std::pair{"SPSN", "条形码"}})
        c.push_back(col(f, t));
    // A stocktake line has book, counted and difference quantities, all summed, and no price or
    // amount; its SPQTY is the difference.
    if (kind.id == KindId::Stocktake) {
        c.push_back(col("SPSYSQTY", "帐面数量", K::Count, true));
        c.push_back(col("SPPDQTY", "盘点数量", K::Count, true));
        c.push_back(col("SPQTY", "盈亏数量", K::Count, true));
    } else {
        c.push_back(col("SPPRICE", "单价", K::Price));
        c.push_back(col("SPQTY", "数量", K::Count, true));
        // Discount and discounted price are shown except for the PricedPlain line layout.
        if (kind.layout != bills::LineLayout::PricedPlain) {
            c.push_back(col("JK", "折扣", K::Price));
            c.push_back(col("JKPRICE", "折后价", K::Price));
        }
        c.push_back(col("SPMONEY", "金额", K::Money, true));
        if (kind.isOrder())
            c.push_back(col("SPDHQTY", customer ? "出货数量" : "收货数量", K::Count, true));
    }
    c.push_back(col("SPNOTE", "备注"));
    // Stocktakes carry no header totals, so BILLQTY and BILLMONEY are left out for them; these
    // header totals are not summed, since they repeat on every line of a bill.
    if (kind.id != KindId::Stocktake) {
        c.push_back(col("BILLQTY", "合计数量", K::Count));
        if (kind.isOrder())
            c.push_back(col("BILLDHQTY", customer ? "合计出货数量" : "合计收货数量", K::Count));
        c.push_back(col("BILLMONEY", "合计金额", K::Money));
    }
    // Reduction is shown only for kinds that keep one; orders show the receivable or payable but
    // no amount received or paid.
    if (trade) {
        if (kind.keepsReduction)
            c.push_back(col("YHMONEY", "优惠金额", K::Money));
        c.push_back(col("YSMONEY", customer ? "应收金额" : "应付金额", K::Money));
        if (!kind.isOrder())
            c.push_back(col("GETEDMONEY", customer ? "已收金额" : "已付金额", K::Money));
    }
    // ISSH is shown as 已审核 or 未审核 rather than as a raw boolean.
    ReportColumn sh = col("ISSH", "审核状态", K::Bool);
    sh.trueText = QStringLiteral("已审核");
    sh.falseText = QStringLiteral("未审核");
    c.push_back(sh);
    c.push_back(col("BILLNOTE", "摘要说明"));
    c.push_back(col("CLASSID", "商品类别"));
    return c;
}

// The table alias each detail column is read from.
QChar aliasOf(const QString& field)
{
    // Any line-table column must be listed here; a field missing from this list is read from
    // header alias a.
    static const QStringList lineFields = {
        QStringLiteral("SH"),       QStringLiteral("SPCODE"),  QStringLiteral("SPNAME"),
        QStringLiteral("SPKG"),     QStringLiteral("SPDW"),    QStringLiteral("SPPINPAI"),
        QStringLiteral("SPCOLOR"),  QStringLiteral("SPSN"),    QStringLiteral("SPPRICE"),
        QStringLiteral("SPQTY"),    QStringLiteral("JK"),      QStringLiteral("JKPRICE"),
        QStringLiteral("SPMONEY"),  QStringLiteral("SPDHQTY"), QStringLiteral("SPNOTE"),
        QStringLiteral("SPSYSQTY"), QStringLiteral("SPPDQTY")};
    // CLASSID is the goods class, from ZLSPINFO c; CLASSNAME is the department name, from
    // ZLEMPLOYEECLASS d.
    if (field == QLatin1String("CLASSID"))
        return QLatin1Char('c');
    if (field == QLatin1String("CLASSNAME"))
        return QLatin1Char('d');
    return lineFields.contains(field) ? QLatin1Char('b') : QLatin1Char('a');
}

} // namespace

// For a sales delivery, sums gives SELECT SUM(b.SPQTY), SUM(b.SPMONEY); for a stocktake,
// SUM(b.SPSYSQTY), SUM(b.SPPDQTY), SUM(b.SPQTY); the FROM and WHERE are the same in both forms.
QString billDetailSql(const bills::BillKind& kind, bool sums)
{
    // The lines, or (sums) one row of the footer sums of the summed columns over the same lines.
    QStringList select;
    for (const ReportColumn& c : detailColumns(kind))
        if (!sums || c.sum)
            select << (sums ? QStringLiteral("SUM(%1.%2)") : QStringLiteral("%1.%2"))
                          .arg(QString(aliasOf(c.field)), c.field);
    const bool department = kind.party == Party::Department;
    QString sql = QStringLiteral("SELECT %1 FROM %2 a, %3 b, ZLSPINFO c")
                      .arg(select.join(QStringLiteral(", ")), kind.headerTable, kind.lineTable);
    if (department)
        sql += QStringLiteral(", ZLEMPLOYEECLASS d");
    sql += QStringLiteral(" WHERE ");
    // Kinds without a type value have their own header table, so no BILLTYPE condition is added.
    if (kind.hasType())
        sql += QStringLiteral("a.BILLTYPE='%1' AND ").arg(kind.billType);
    if (department)
        sql += QStringLiteral("a.DEPTID=d.ID AND ");
    // The date parameters and the {filters} marker stay in the text unfilled, and the statement
    // always ends with them.
    sql += QStringLiteral("a.BILLCODE=b.BILLCODE AND b.SPCODE=c.SPCODE AND a.DDATE BETWEEN :dDate1 AND "
                          ":dDate2 {filters}");
    return sql;
}

namespace {

// One detail window: what the kind table does not say.
struct Detail
{
    const char* window;
    KindId kind;
    const char* caption;
    // Used in the error prefix; emptySubject is used in the empty-view text and may be shorter, as
    // 送货单 for the sales delivery.
    const char* subject; // the report's name in its error and empty texts: "销售退货单"
    const char* emptySubject;
};

ReportDescription detail(const Detail& w)
{
    const bills::BillKind& kind = bills::billKind(w.kind);
    ReportDescription d;
    d.window = u(w.window);
    d.caption = u(w.caption);
    // mid(1) drops the leading T and replace(0, 3, …) swaps the next three characters, frm, for
    // mm, so every window name must start with Tfrm.
    d.menuName = d.window.mid(1).replace(0, 3, QStringLiteral("mm")); // TfrmSXCHDetail → mmSXCHDetail
    d.rightsName = d.menuName;
    d.errorPrefix = QStringLiteral("生成%1明细报表出错：").arg(u(w.subject));
    d.viewEmptyText = QStringLiteral("当前没有%1明细报表。").arg(u(w.emptySubject));
    d.filters = billDetailFilters(kind);
    d.statusColumn = QStringLiteral("a.ISSH");
    d.statusRunsAtOnce = false;
    // A detail has exactly one variant with no caption; its footer sums come from the same
    // statement in sums form.
    ReportVariant lines{{}, billDetailSql(kind), detailColumns(kind)};
    lines.sumSql = billDetailSql(kind, true);
    d.variants.push_back(std::move(lines));
    // The captions are looked up in the goods table and in the header table under the field flag
    // of the kind's bill window.
    d.captionTables = {QStringLiteral("ZLSPINFO"),
                       kind.headerTable + QLatin1Char('/') + core::fieldFlagForWindow(kind.windowName)};
    d.viewKind = w.kind;
    d.viewHidden = false;
    return d;
}

} // namespace

std::vector<ReportDescription> billDetailReports()
{
    // Thirteen rows, each KindId used once; the output keeps this order.
    const Detail rows[] = {
        {"TfrmSXCHDetail", KindId::SalesDelivery, "销售送货明细表", "销售送货单", "送货单"},
        {"TfrmSXTHDetail", KindId::SalesReturn, "销售退货明细表", "销售退货单", "销售退货单"},
        {"TfrmSXCHDDetail", KindId::CustomerOrder, "客户订单明细表", "客户订单", "客户订单"},
        {"TfrmCKJHDetail", KindId::PurchaseReceipt, "采购进货明细表", "采购单", "采购单"},
        {"TfrmCKTHDetail", KindId::PurchaseReturn, "采购退货明细表", "采购退货单", "采购退货单"},
        {"TfrmCKJHDDetail", KindId::PurchaseOrder, "采购订货单明细表", "采购订单", "采购订单"},
        {"TfrmSPRKDetail", KindId::OtherReceipt, "其它入库明细表", "其它入库单", "其它入库单"},
        {"TfrmSPCKDetail", KindId::OtherIssue, "其它出库明细表", "其它出库单", "其它出库单"},
        {"TfrmLRCHDetail", KindId::IssueForUse, "领用出库明细表", "领用出库单", "领用出库单"},
        {"TfrmLRTHDetail", KindId::IssueReturn, "领用退回明细表", "领用退回单", "领用退回单"},
        {"TfrmSCRKDetail", KindId::ProductionReceipt, "生产入库明细表", "生产入库单", "生产入库单"},
        {"TfrmKCPDDetail", KindId::Stocktake, "仓库盘点明细表", "仓库盘点单", "仓库盘点单"},
        {"TfrmCKDBDetail", KindId::Transfer, "仓库调货明细表", "仓库调货单", "调货单"},
    };
    std::vector<ReportDescription> out;
    for (const Detail& w : rows)
        out.push_back(detail(w));
    return out;
}

} // namespace hemu::reports
