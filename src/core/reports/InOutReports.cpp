// How stock moved in a period: the in/out summary per goods and warehouse (audited bills only,
// beside the stock of now) and the three movement details (every stock-moving line, the lines
// with a partner, the lines of a department). Their union branches are generated from the
// stock movements of the bill kind table (table, type, warehouse column, direction), so they
// name exactly the movements an audit applies.

#include "core/bills/BillKind.h"
#include "core/bills/InOutTotals.h"
#include "core/bills/StockMovements.h"
#include "core/reports/ReportDescription.h"
#include "data/Schema.h"

#include <stdexcept>

namespace hemu::reports {

namespace {

using bills::KindId;
using K = ColumnKind;

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

// The detail's 单据类型 of each measure (InOutMeasure names the movement), in the order of the
// summary's plain branches.
struct MovementNames
{
    const char* measure;
    const char* detailType;
};

constexpr MovementNames kNames[] = {
    {"CKJH", "采购入库单"}, {"CKTH", "采购退货单"}, {"SXCH", "销售送货单"},   {"SXTH", "销售退货单"},
    {"SPRK", "其它入库单"}, {"SPCK", "其它出库单"}, {"CKDBIN", "仓库调货单"}, {"CKDBOUT", "仓库调货单"},
    {"SCRK", "生产入库单"}, {"LRTH", "领用退回单"}, {"LRCH", "领用出库单"},   {"KCPD", "仓库盘点单"},
};

struct Branch
{
    const bills::StockMovement* movement;
    const MovementNames* names;
    bool hasAmount() const { return !movement->kind->family->amount.isEmpty(); }
    bool out() const { return movement->sign < 0; }
};

const MovementNames& namesOf(const char* measure)
{
    for (const MovementNames& n : kNames)
        if (qstrcmp(n.measure, measure) == 0)
            return n;
    throw std::logic_error("unknown in/out measure");
}

Branch branch(const MovementNames& n)
{
    return {&bills::inOutMeasure(n.measure).movement(), &n};
}

// One branch of a union: the header a joined with its lines b, the kind's type, the period
// in the branch's own pair of dates.
QString fromWhere(const Branch& b, int index, const QString& extraTables = {},
                  const QString& extraCondition = {})
{
    const bills::StockMovement& m = *b.movement;
    QString s = QStringLiteral(" FROM %1 a JOIN %2 b ON a.BILLCODE=b.BILLCODE%3 WHERE ")
                    .arg(m.headerTable, m.lineTable, extraTables);
    if (!m.typeColumn.isEmpty())
        s += QStringLiteral("a.%1='%2' AND ").arg(m.typeColumn, m.type);
    s += extraCondition;
    s += QStringLiteral("a.DDATE BETWEEN :dDate%1 AND :dDate%2").arg(2 * index - 1).arg(2 * index);
    return s;
}

// ---- the summary -------------------------------------------------------------------------

// The measure columns of one line or one branch: the branch's own quantity and amount in its
// columns (`value` wraps the column, e.g. "SUM(b.%1)"), `zero` in every other kind's.
QStringList measuresOf(const MovementNames& n, const QString& value, const QString& zero)
{
    QStringList measures;
    for (const bills::InOutMeasure& m : bills::inOutMeasures()) {
        const bool mine = qstrcmp(m.name, n.measure) == 0;
        measures << (mine ? value.arg(m.movement().quantityColumn) : zero) + QStringLiteral(" AS ") +
                        m.qtyColumn();
        if (m.hasAmount())
            measures << (mine ? value.arg(m.movement().kind->family->amount) : zero) +
                            QStringLiteral(" AS ") + m.moneyColumn();
    }
    return measures;
}

// The period's totals of a summary row: in and out from the direction of each movement (the
// stocktake's difference counts as in, with its sign, and has no amount) and the balance.
// `prefix` qualifies the measure columns ("T."), `wrap` encloses each sum of them ("SUM(%1)").
QStringList periodTotals(const QString& prefix, const QString& wrap)
{
    QStringList inQty, inMoney, outQty, outMoney;
    for (const bills::InOutMeasure& m : bills::inOutMeasures()) {
        const bool out = m.movement().sign < 0;
        (out ? outQty : inQty) << prefix + m.qtyColumn();
        if (m.hasAmount())
            (out ? outMoney : inMoney) << prefix + m.moneyColumn();
    }
    const auto total = [&](const QStringList& terms) { return wrap.arg(terms.join(QLatin1Char('+'))); };
    return {total(inQty) + QStringLiteral(" AS RKQTY"), total(inMoney) + QStringLiteral(" AS RKMONEY"),
            total(outQty) + QStringLiteral(" AS CKQTY"), total(outMoney) + QStringLiteral(" AS CKMONEY"),
            QStringLiteral("%1-%2 AS THISQTY").arg(total(inQty), total(outQty))};
}

// The sums of a summary row over the rows `T` (branch rows): each kind's measures and the
// period's totals.
QStringList summarySums()
{
    QStringList sums;
    for (const bills::InOutMeasure& m : bills::inOutMeasures()) {
        sums << QStringLiteral("SUM(T.%1) AS %1").arg(m.qtyColumn());
        if (m.hasAmount())
            sums << QStringLiteral("SUM(T.%1) AS %1").arg(m.moneyColumn());
    }
    return sums + periodTotals(QStringLiteral("T."), QStringLiteral("SUM(%1)"));
}

// The summary as the union of each kind's lines grouped by the eight goods and warehouse
// columns, grouped again by them and joined with the stock rows.
QString plainSummarySql()
{
    const QString goods = QStringLiteral("b.SPCODE, b.SPNAME, b.SPKG, b.SPDW, b.SPCOLOR, b.SPPINPAI, b.SPSN");
    QStringList parts;
    int index = 0;
    for (const MovementNames& n : kNames) {
        const Branch own = branch(n);
        const bills::StockMovement& m = *own.movement;
        parts << QStringLiteral("SELECT %1, a.%2 AS CKNAME, %3")
                         .arg(goods, m.warehouseColumn,
                              measuresOf(n, QStringLiteral("SUM(b.%1)"), QStringLiteral("SUM(0)"))
                                  .join(QStringLiteral(", "))) +
                     fromWhere(own, ++index, {}, QStringLiteral("a.ISSH=TRUE AND ")) +
                     QStringLiteral(" GROUP BY %1, a.%2").arg(goods, m.warehouseColumn);
    }
    return QStringLiteral(
               "SELECT T.SPCODE, T.SPNAME, T.SPKG, T.SPDW, T.SPCOLOR, T.SPPINPAI, T.SPSN, T.CKNAME, ") +
           summarySums().join(QStringLiteral(", ")) + QStringLiteral(", MAX(S.SPQTY) AS NOWQTY FROM (") +
           parts.join(QStringLiteral(" UNION ALL ")) +
           QStringLiteral(
               ") T, STOCKINFO S WHERE S.CKNAME=T.CKNAME AND T.SPCODE=S.SPCODE {filters} "
               "GROUP BY T.SPCODE, T.SPNAME, T.SPKG, T.SPDW, T.SPCOLOR, T.CKNAME, T.SPPINPAI, T.SPSN");
}

// The same rows from the monthly totals. The audits keep, per month, warehouse, goods code
// and goods texts of the lines (INOUTKEY), the sums of each movement and the number of lines
// (INOUTMONTH); the whole months of the period are read there and only the days before and
// after them from the lines, each line with its key. The rows of a key are summed; a key with
// no line in the period gives no row, as a group without lines does not exist in the plain
// form; keys are shown with their texts and joined with the stock rows.
QString summarySql()
{
    QStringList monthSums, sums, shown;
    for (const char* c : schema::kInOutMeasures) {
        const QString name = QString::fromLatin1(c);
        monthSums << QStringLiteral("SUM(M.%1) AS %1").arg(name);
        sums << QStringLiteral("SUM(U.%1) AS %1").arg(name);
        shown << QStringLiteral("Y.") + name;
    }
    shown << periodTotals(QStringLiteral("Y."), QStringLiteral("(%1)"));
    // The months are summed per key on their own (in key order along IX_INOUTMONTH_KEY, no sort
    // of the wide rows); only the few rows per key that result meet the days' lines.
    const QString months = QStringLiteral("SELECT M.KEYID, SUM(M.LINES) AS LINES, %1 FROM INOUTMONTH M WHERE "
                                          "M.MDATE BETWEEN :dMonth1 AND :dMonth2 GROUP BY M.KEYID")
                               .arg(monthSums.join(QStringLiteral(", ")));
    const QString days = bills::inOutLineRowsSql(
        QStringLiteral("(a.DDATE BETWEEN :dHead1 AND :dHead2 OR a.DDATE BETWEEN :dTail1 AND :dTail2)"),
        false);
    return QStringLiteral(
               "SELECT * FROM (SELECT K.SPCODE, K.SPNAME, K.SPKG, K.SPDW, K.SPCOLOR, K.SPPINPAI, "
               "K.SPSN, K.CKNAME, %1, S.SPQTY AS NOWQTY FROM (SELECT U.KEYID, SUM(U.LINES) AS LINES, "
               "%2 FROM (%3 UNION ALL %4) U GROUP BY U.KEYID) Y JOIN INOUTKEY K ON K.ID=Y.KEYID JOIN "
               "STOCKINFO S ON S.CKNAME=K.CKNAME AND S.SPCODE=K.SPCODE WHERE Y.LINES>0) T WHERE 1=1 "
               "{filters}")
        .arg(shown.join(QStringLiteral(", ")), sums.join(QStringLiteral(", ")), months, days);
}

void prepareSummary(fb::Connection& connection)
{
    bills::ensureInOutTotals(connection);
}

std::vector<ReportColumn> summaryColumns()
{
    std::vector<ReportColumn> c{
        {QStringLiteral("SPCODE"), u("商品编码")}, {QStringLiteral("SPNAME"), u("商品名称")},
        {QStringLiteral("SPKG"), u("规格型号")},   {QStringLiteral("SPDW"), u("单位")},
        {QStringLiteral("SPCOLOR"), u("颜色")},    {QStringLiteral("SPPINPAI"), u("品牌")},
        {QStringLiteral("SPSN"), u("条形码")},     {QStringLiteral("CKNAME"), u("仓库名称")}};
    const struct
    {
        const char* measure;
        const char* title; // "采购进货" → 采购进货总数量, 采购进货总金额
    } shown[] = {{"CKJH", "采购进货"}, {"CKTH", "采购退货"}, {"SXCH", "销售出货"},   {"SXTH", "销售退货"},
                 {"SPRK", "其它入库"}, {"SPCK", "其它出库"}, {"LRCH", "领用出库"},   {"LRTH", "领用退回"},
                 {"SCRK", "生产入库"}, {"KCPD", "盘点损溢"}, {"CKDBIN", "调货入库"}, {"CKDBOUT", "调货出库"},
                 {"RK", "本期入库"},   {"CK", "本期出库"}};
    for (const auto& s : shown) {
        const QString name = QString::fromLatin1(s.measure);
        const QString title = u(s.title);
        const bool hasAmount = name == QLatin1String("RK") || name == QLatin1String("CK") ||
                               bills::inOutMeasure(s.measure).hasAmount();
        // The totals in blue (in) and green (out).
        const QString color = name == QLatin1String("RK")   ? QStringLiteral("#0000ff")
                              : name == QLatin1String("CK") ? QStringLiteral("#008040")
                                                            : QString();
        c.push_back({name + QStringLiteral("QTY"), title + u("总数量"), K::Count, true, {}, {}, color});
        if (hasAmount)
            c.push_back({name + QStringLiteral("MONEY"), title + u("总金额"), K::Money, true, {}, {}, color});
    }
    const QString red = QStringLiteral("#ff0000");
    c.push_back({QStringLiteral("THISQTY"), u("本期结余总数量"), K::Count, true, {}, {}, red});
    c.push_back({QStringLiteral("NOWQTY"), u("现有库存数量"), K::Count, true, {}, {}, red});
    return c;
}

// ---- the details -------------------------------------------------------------------------

// The line's quantity or amount as it changes the stock: as stored on an incoming line,
// subtracted from 0 on an outgoing one.
QString signedValue(const Branch& b, const QString& column)
{
    return b.out() ? QStringLiteral("0-COALESCE(b.%1,0)").arg(column) : QStringLiteral("b.%1").arg(column);
}

QString detailType(const Branch& b)
{
    return QStringLiteral("'%1' AS STYPE").arg(u(b.names->detailType));
}

std::vector<Branch> branches(std::initializer_list<const char*> measures)
{
    std::vector<Branch> out;
    for (const char* m : measures)
        out.push_back(branch(namesOf(m)));
    return out;
}

QString detailStatement(const QStringList& parts)
{
    return QStringLiteral("SELECT * FROM (") + parts.join(QStringLiteral(" UNION ALL ")) +
           QStringLiteral(") SPINOUT WHERE 1=1 {filters}");
}

QString movementDetailSql()
{
    QStringList parts;
    int index = 0;
    for (const Branch& b : branches({"CKJH", "CKTH", "SXCH", "SXTH", "LRCH", "LRTH", "SCRK", "CKDBIN",
                                     "CKDBOUT", "SPRK", "SPCK", "KCPD"})) {
        const bills::StockMovement& m = *b.movement;
        parts << QStringLiteral(
                     "SELECT a.%1 AS CKNAME, a.BILLCODE, a.DDATE, a.BILLMAN, %2, a.ISSH, %3 AS SPQTY, "
                     "b.SPCODE, b.SPNAME, b.SPKG, b.SPDW, b.SPCOLOR, b.SPPINPAI, b.SPSN")
                         .arg(m.warehouseColumn, detailType(b), signedValue(b, m.quantityColumn)) +
                     fromWhere(b, ++index);
    }
    return detailStatement(parts);
}

QString partnerDetailSql()
{
    QStringList parts;
    int index = 0;
    for (const Branch& b : branches({"CKJH", "CKTH", "SXCH", "SXTH", "SPRK", "SPCK"})) {
        const bills::StockMovement& m = *b.movement;
        const bills::BillFamily& f = *m.kind->family;
        // Other receipts and issues carry no order and no discount.
        const bool order = !f.orderLink.isEmpty();
        const bool discount = !f.discountedPrice.isEmpty();
        parts << QStringLiteral(
                     "SELECT a.%1 AS CKNAME, a.BILLCODE, a.CUSCODE, a.CUSNAME, %2 AS DBILLCODE, "
                     "a.MYBILLCODE, a.DDATE, a.BILLMAN, %3, a.ISSH, a.SHMAN, %4 AS SPQTY, b.SPCODE, "
                     "b.SPNAME, b.SPPRICE, %5 AS JK, %6 AS JKPRICE, %7 AS SPMONEY, b.SPNOTE, b.SPKG, "
                     "b.SPDW, b.SPCOLOR, b.SPPINPAI, b.SPSN")
                         .arg(m.warehouseColumn,
                              order ? QStringLiteral("a.%1").arg(f.orderLink) : QStringLiteral("''"),
                              detailType(b), signedValue(b, m.quantityColumn),
                              discount ? QStringLiteral("b.JK") : QStringLiteral("1"),
                              discount ? QStringLiteral("b.%1").arg(f.discountedPrice)
                                       : QStringLiteral("b.%1").arg(f.price),
                              signedValue(b, f.amount)) +
                     fromWhere(b, ++index);
    }
    return detailStatement(parts);
}

QString departmentDetailSql()
{
    QStringList parts;
    int index = 0;
    for (const Branch& b : branches({"LRCH", "LRTH", "SCRK"})) {
        const bills::StockMovement& m = *b.movement;
        const bills::BillFamily& f = *m.kind->family;
        // Only bills whose department exists.
        parts << QStringLiteral(
                     "SELECT c.CLASSNAME, a.%1 AS CKNAME, a.BILLCODE, a.DDATE, a.BILLMAN, %2, a.ISSH, "
                     "a.SHMAN, a.MYBILLCODE, %3 AS SPQTY, b.SPCODE, b.SPNAME, b.SPPRICE, %4 AS SPMONEY, "
                     "b.SPNOTE, b.SPKG, b.SPDW, b.SPCOLOR, b.SPPINPAI, b.SPSN, a.DEPTID")
                         .arg(m.warehouseColumn, detailType(b), signedValue(b, m.quantityColumn),
                              signedValue(b, f.amount)) +
                     fromWhere(b, ++index, QStringLiteral(" JOIN ZLEMPLOYEECLASS c ON a.DEPTID=c.ID"));
    }
    return detailStatement(parts);
}

// ---- the windows -------------------------------------------------------------------------

ReportFilter goods(const char* key, const char* caption, const QString& column, const char* field)
{
    return {QString::fromLatin1(key), u(caption), FilterInput::Goods, column, QString::fromLatin1(field)};
}

// The filter pairs of the left page, in the order they are shown; `prefix` qualifies the
// columns of the summary ("T.").
std::vector<ReportFilter> inOutFilters(const QString& prefix, bool handler)
{
    std::vector<ReportFilter> f{
        goods("cbbSpCode", "商品编码", prefix + QStringLiteral("SPCODE"), "SPCODE"),
        goods("cbbSpName", "商品名称", prefix + QStringLiteral("SPNAME"), "SPNAME"),
        goods("cbbSpKg", "规格型号", prefix + QStringLiteral("SPKG"), "SPKG"),
        goods("cbbPinPai", "品牌名称", prefix + QStringLiteral("SPPINPAI"), "SPPINPAI"),
        goods("cbbColor", "颜色名称", prefix + QStringLiteral("SPCOLOR"), "SPCOLOR"),
        goods("cbbSn", "条形码", prefix + QStringLiteral("SPSN"), "SPSN"),
        {QStringLiteral("cbbCK"), u("仓库选择"), FilterInput::Warehouse, prefix + QStringLiteral("CKNAME")}};
    if (handler)
        f.push_back(
            {QStringLiteral("cbbMan"), u("经手人"), FilterInput::Employee, QStringLiteral("BILLMAN")});
    return f;
}

ReportDescription base(const char* window, const char* caption, const char* menu, const char* rights)
{
    ReportDescription d;
    d.window = QString::fromLatin1(window);
    d.caption = u(caption);
    d.menuName = QString::fromLatin1(menu);
    d.rightsName = QString::fromLatin1(rights);
    d.captionTables = {QStringLiteral("ZLSPINFO")};
    return d;
}

ReportDescription summary()
{
    // The summary's buttons follow the rights of the menu item that opens it.
    ReportDescription d = base("TfrmInOutSum", "进出存汇总", "mmJXCSUM", "mmJXCSUM");
    d.errorPrefix = u("生成商品进出存汇总表出错,请重试：");
    d.errorIsWarning = true;
    d.filters = inOutFilters(QStringLiteral("T."), false);
    d.notes = {u("未审核单据不在汇总范围")};
    d.variants.push_back({{}, summarySql(), summaryColumns()});
    d.prepare = prepareSummary;
    return d;
}

ReportDescription detail(const char* window, const char* caption, const char* menu, const char* error,
                         TBillType print)
{
    ReportDescription d = base(window, caption, menu, menu);
    d.errorPrefix = u(error);
    d.filters = inOutFilters({}, true);
    d.statusColumn = QStringLiteral("ISSH");
    d.defaultStatus = StatusChoice::Audited;
    d.printKind = print;
    return d;
}

ReportColumn issh()
{
    return {QStringLiteral("ISSH"), u("审核状态"), K::Bool, false, u("已审核"), u("未审核")};
}

ReportDescription movementDetail()
{
    ReportDescription d = detail("TfrmInOutDetail", "库存出入明细报表", "mmJXCDetail",
                                 "生成商品出入库明细报表错误,请重试：", btInOutDetail);
    d.variants.push_back({{},
                          movementDetailSql(),
                          {{QStringLiteral("CKNAME"), u("仓库名称")},
                           {QStringLiteral("BILLCODE"), u("单据编号")},
                           {QStringLiteral("BILLMAN"), u("经手人")},
                           {QStringLiteral("STYPE"), u("单据类型")},
                           {QStringLiteral("SPQTY"), u("数量变动"), K::Count, true},
                           {QStringLiteral("SPCODE"), u("商品编码")},
                           {QStringLiteral("SPNAME"), u("商品名称")},
                           {QStringLiteral("SPKG"), u("规格型号")},
                           {QStringLiteral("SPDW"), u("单位")},
                           {QStringLiteral("SPCOLOR"), u("颜色")},
                           {QStringLiteral("SPPINPAI"), u("品牌")},
                           {QStringLiteral("SPSN"), u("条形码")},
                           issh(),
                           {QStringLiteral("DDATE"), u("业务日期"), K::Date}}});
    return d;
}

ReportDescription partnerDetail()
{
    ReportDescription d = detail("TfrmInOutDetailByUnit", "往来单位出入库明细", "mmInOutDetailByUnit",
                                 "生成往来单位出入库明细报表错误,请重试：", btInOutDetailByUnit);
    d.filters.push_back(
        {QStringLiteral("cbbUnit"), u("客户名称"), FilterInput::Partner, QStringLiteral("CUSNAME")});
    d.variants.push_back({{},
                          partnerDetailSql(),
                          {{QStringLiteral("CKNAME"), u("仓库名称")},
                           {QStringLiteral("BILLCODE"), u("单据编号")},
                           {QStringLiteral("CUSCODE"), u("往来单位编码")},
                           {QStringLiteral("CUSNAME"), u("往来单位名称")},
                           {QStringLiteral("DBILLCODE"), u("订单号码")},
                           {QStringLiteral("MYBILLCODE"), u("自定义单号")},
                           {QStringLiteral("DDATE"), u("业务日期"), K::Date},
                           {QStringLiteral("BILLMAN"), u("经手人")},
                           {QStringLiteral("STYPE"), u("单据类型")},
                           issh(),
                           {QStringLiteral("SHMAN"), u("审核人")},
                           {QStringLiteral("SPQTY"), u("数量"), K::Count, true},
                           {QStringLiteral("SPCODE"), u("商品编码")},
                           {QStringLiteral("SPNAME"), u("商品名称")},
                           {QStringLiteral("SPPRICE"), u("单价"), K::Price},
                           {QStringLiteral("JK"), u("折扣"), K::Price},
                           {QStringLiteral("JKPRICE"), u("折后价"), K::Price},
                           {QStringLiteral("SPMONEY"), u("金额"), K::Money, true},
                           {QStringLiteral("SPNOTE"), u("备注说明")},
                           {QStringLiteral("SPKG"), u("规格型号")},
                           {QStringLiteral("SPDW"), u("单位")},
                           {QStringLiteral("SPCOLOR"), u("颜色")},
                           {QStringLiteral("SPPINPAI"), u("品牌")},
                           {QStringLiteral("SPSN"), u("条形码")}}});
    return d;
}

ReportDescription departmentDetail()
{
    ReportDescription d = detail("TfrmInOutDetailByDept", "部门出入明细表", "mmInOutDetailByDept",
                                 "生成商品出入库明细报表错误,请重试：", btInOutDetailByDept);
    d.filters.push_back(
        {QStringLiteral("cbbDept"), u("部门名称"), FilterInput::Department, QStringLiteral("DEPTID")});
    d.variants.push_back({{},
                          departmentDetailSql(),
                          {{QStringLiteral("CLASSNAME"), u("部门名称")},
                           {QStringLiteral("CKNAME"), u("仓库名称")},
                           {QStringLiteral("BILLCODE"), u("单据编码")},
                           {QStringLiteral("DDATE"), u("业务日期"), K::Date},
                           {QStringLiteral("BILLMAN"), u("经手人")},
                           {QStringLiteral("STYPE"), u("单据类型")},
                           issh(),
                           {QStringLiteral("SHMAN"), u("审核人")},
                           {QStringLiteral("MYBILLCODE"), u("自定义单号")},
                           {QStringLiteral("SPQTY"), u("数量"), K::Count, true},
                           {QStringLiteral("SPCODE"), u("商品编码")},
                           {QStringLiteral("SPNAME"), u("商品名称")},
                           {QStringLiteral("SPKG"), u("规格型号")},
                           {QStringLiteral("SPPRICE"), u("单价"), K::Price},
                           {QStringLiteral("SPMONEY"), u("金额"), K::Money, true},
                           {QStringLiteral("SPNOTE"), u("备注说明")},
                           {QStringLiteral("SPDW"), u("单位")},
                           {QStringLiteral("SPCOLOR"), u("颜色")},
                           {QStringLiteral("SPPINPAI"), u("品牌")},
                           {QStringLiteral("SPSN"), u("条形码")}}});
    return d;
}

} // namespace

QString inOutSummaryPlainSql()
{
    return plainSummarySql();
}

std::vector<ReportDescription> inOutReports()
{
    return {summary(), movementDetail(), partnerDetail(), departmentDetail()};
}

} // namespace hemu::reports
