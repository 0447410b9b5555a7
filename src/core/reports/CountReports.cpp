// The bill count windows (统计表): quantities and amounts of one bill kind summed per partner,
// department, handler or goods, set against its counter-kind in a second pair of columns
// (deliveries against returns, receipts against purchase returns, issues against returns of
// issued goods, other issues against other receipts). The seven windows are rows of one
// table; the group modes are one small function; the statements are built from the kind
// table's header and line tables and type values.

#include "core/reports/DetailReports.h"

namespace hemu::reports {

namespace {

using bills::KindId;
using K = ColumnKind;

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

/// How the rows of a count are grouped (统计类型).
enum class Group
{
    Partner,    // 按客户统计 / 按供应商统计 / 按往来单位统计
    Department, // 按部门统计
    Handler,    // 按经手人统计
    Goods       // 按商品统计
};

// One side of a count: a kind and the value each value column takes from its lines.
struct Side
{
    KindId kind;
    QStringList values; // one expression per value column: "b.SPQTY", "0" …
};

struct Count
{
    const char* window;
    const char* caption;
    const char* error;
    std::vector<Side> sides;
    std::vector<const char*> valueTitles;
    std::vector<Group> groups;
    const char* partnerWord; // "客户", "供应商", "单位"
};

struct GroupShape
{
    QString caption;
    std::vector<std::pair<QString, QString>> keys; // inner expression → column alias
    QString goodsName;                             // alias of the goods name column
    bool department = false;                       // joins ZLEMPLOYEECLASS d
};

GroupShape shapeOf(Group g, const Count& w)
{
    const QString word = u(w.partnerWord);
    // The union windows call the goods name 货品名称 in their partner and department modes.
    const QString unionName = w.sides.size() > 1 ? QStringLiteral("货品名称") : QStringLiteral("商品名称");
    switch (g) {
    case Group::Partner:
        return {QStringLiteral("按%1统计").arg(word == QStringLiteral("单位") ? u("往来单位") : word),
                {{QStringLiteral("a.CUSCODE"), word + u("编码")},
                 {QStringLiteral("a.CUSNAME"), word + u("名称")}},
                unionName};
    case Group::Department:
        return {QStringLiteral("按部门统计"),
                {{QStringLiteral("d.CLASSNAME"), QStringLiteral("部门名称")}},
                unionName,
                true};
    case Group::Handler:
        return {QStringLiteral("按经手人统计"),
                {{QStringLiteral("a.BILLMAN"), QStringLiteral("经手人")}},
                QStringLiteral("商品名称")};
    case Group::Goods:
        break;
    }
    return {QStringLiteral("按商品统计"), {}, QStringLiteral("商品名称")};
}

QString quoted(const QString& alias)
{
    return QLatin1Char('"') + alias + QLatin1Char('"');
}

const char* const kGoods[][2] = {{"SPCODE", "商品编码"}, {"SPNAME", nullptr}, {"SPKG", "规格型号"},
                                 {"SPDW", "单位"},       {"SPCOLOR", "颜色"}, {"SPPINPAI", "品牌"},
                                 {"SPSN", "条形码"}};

// One side of a count: its lines with the columns given and the value columns V1…, filtered
// by its own marker ("{filters:XS}").
QString sideSql(const Side& side, QStringList cols, const GroupShape& shape)
{
    const bills::BillKind& kind = bills::billKind(side.kind);
    for (int i = 0; i < side.values.size(); ++i)
        cols << QStringLiteral("CAST(%1 AS NUMERIC(18,4)) AS V%2").arg(side.values[i]).arg(i + 1);
    return QStringLiteral("SELECT %1 FROM %2 a, %3 b, ZLSPINFO c%4 WHERE a.BILLTYPE='%5' AND "
                          "a.BILLCODE=b.BILLCODE AND b.SPCODE=c.SPCODE%6 AND a.DDATE BETWEEN :dDate1 "
                          "AND :dDate2 {filters:%5}")
        .arg(cols.join(QStringLiteral(", ")), kind.headerTable, kind.lineTable,
             shape.department ? QStringLiteral(", ZLEMPLOYEECLASS d") : QString(), kind.billType,
             shape.department ? QStringLiteral(" AND a.DEPTID=d.ID") : QString());
}

// The footer sums of a group mode: the value columns summed over the same lines, without
// grouping them first (the sum of the groups is the sum of their lines).
QString countSumSql(const Count& w, const GroupShape& shape)
{
    QStringList sums;
    for (size_t i = 0; i < w.valueTitles.size(); ++i)
        sums << QStringLiteral("SUM(k.V%1)").arg(i + 1);
    QStringList branches;
    for (const Side& side : w.sides)
        branches << sideSql(side, {}, shape);
    return QStringLiteral("SELECT %1 FROM (%2) k")
        .arg(sums.join(QStringLiteral(", ")), branches.join(QStringLiteral(" UNION ALL ")));
}

// The statement of one group mode: the sides joined by UNION ALL and summed per group.
QString countSql(const Count& w, const GroupShape& shape)
{
    QStringList outer;
    QStringList inner;
    QStringList group;
    int key = 0;
    for (const auto& [expr, alias] : shape.keys) {
        const QString name = QStringLiteral("K%1").arg(++key);
        inner << expr + QStringLiteral(" AS ") + name;
        outer << QStringLiteral("k.") + name + QStringLiteral(" AS ") + quoted(alias);
        group << QStringLiteral("k.") + name;
    }
    for (const auto& g : kGoods) {
        const QString f = QString::fromLatin1(g[0]);
        inner << QStringLiteral("b.") + f;
        outer << QStringLiteral("k.") + f + QStringLiteral(" AS ") + quoted(g[1] ? u(g[1]) : shape.goodsName);
        group << QStringLiteral("k.") + f;
    }
    for (size_t i = 0; i < w.valueTitles.size(); ++i)
        outer << QStringLiteral("SUM(k.V%1) AS %2").arg(i + 1).arg(quoted(u(w.valueTitles[i])));

    QStringList branches;
    for (const Side& side : w.sides)
        branches << sideSql(side, inner, shape);
    return QStringLiteral("SELECT %1 FROM (%2) k GROUP BY %3")
        .arg(outer.join(QStringLiteral(", ")), branches.join(QStringLiteral(" UNION ALL ")),
             group.join(QStringLiteral(", ")));
}

std::vector<ReportColumn> countColumns(const Count& w, const GroupShape& shape)
{
    std::vector<ReportColumn> c;
    for (const auto& [expr, alias] : shape.keys)
        c.push_back({alias, alias});
    for (const auto& g : kGoods) {
        const QString title = g[1] ? u(g[1]) : shape.goodsName;
        c.push_back({title, title});
    }
    for (const char* t : w.valueTitles) {
        const QString title = u(t);
        c.push_back({title, title, title.endsWith(QStringLiteral("数量")) ? K::Count : K::Money, true});
    }
    return c;
}

// The filters of a count: those of its first kind's detail without 结算方式, 送货方式 and the
// person who takes the goods; the in/out types of the other bills apply to their own side only.
std::vector<ReportFilter> countFilters(const Count& w)
{
    std::vector<ReportFilter> out;
    for (ReportFilter& f : billDetailFilters(bills::billKind(w.sides.front().kind))) {
        if (f.key == QLatin1String("cbbMoneyType") || f.key == QLatin1String("cbbShType") ||
            f.key == QLatin1String("cbbLrMan") || f.key == QLatin1String("cbbInOutType"))
            continue;
        out.push_back(std::move(f));
    }
    for (const Side& side : w.sides) {
        const bills::BillKind& kind = bills::billKind(side.kind);
        if (kind.party != bills::Party::Partner)
            continue;
        const bool in = kind.direction == bills::StockDirection::In;
        ReportFilter f{in ? QStringLiteral("cbbInType") : QStringLiteral("cbbOutType"),
                       kind.partyCaption,
                       FilterInput::TypeList,
                       QStringLiteral("a.INOUTTYPE"),
                       {},
                       in ? 10 : 11};
        f.branch = kind.billType;
        out.insert(out.begin() + 2, std::move(f)); // after the party and the handler
    }
    return out;
}

ReportDescription count(const Count& w)
{
    ReportDescription d;
    d.window = u(w.window);
    d.caption = u(w.caption);
    d.menuName = d.window.mid(1).replace(0, 3, QStringLiteral("mm")); // TfrmXSCount → mmXSCount
    d.rightsName = d.menuName;
    d.errorPrefix = u(w.error);
    d.filters = countFilters(w);
    d.statusColumn = QStringLiteral("a.ISSH");
    d.statusRunsAtOnce = true;
    for (Group g : w.groups) {
        const GroupShape shape = shapeOf(g, w);
        ReportVariant v{w.groups.size() > 1 ? shape.caption : QString(), countSql(w, shape),
                        countColumns(w, shape)};
        v.sumSql = countSumSql(w, shape);
        d.variants.push_back(std::move(v));
    }
    d.fitColumns = true;
    return d;
}

} // namespace

std::vector<ReportDescription> billCountReports()
{
    const QStringList first{QStringLiteral("b.SPQTY"), QStringLiteral("b.SPMONEY"), QStringLiteral("0"),
                            QStringLiteral("0")};
    const QStringList second{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("b.SPQTY"),
                             QStringLiteral("b.SPMONEY")};
    const QStringList single{QStringLiteral("b.SPQTY"), QStringLiteral("b.SPMONEY")};
    const QStringList order{QStringLiteral("b.SPQTY"), QStringLiteral("b.SPMONEY"),
                            QStringLiteral("b.SPDHQTY")};
    using G = Group;
    const Count rows[] = {
        {"TfrmXSCount",
         "销售送货退货统计表",
         "生成销售送货退货统计报表出错,请重试：",
         {{KindId::SalesDelivery, first}, {KindId::SalesReturn, second}},
         {"销售送货数量", "销售送货金额", "销售退货数量", "销售退货金额"},
         {G::Partner, G::Handler, G::Goods},
         "客户"},
        {"TfrmCKCount",
         "采购进货退货统计表",
         "生成采购收货退货统计报表出错,请重试：",
         {{KindId::PurchaseReceipt, first}, {KindId::PurchaseReturn, second}},
         {"采购收货数量", "采购收货金额", "采购退货数量", "采购退货金额"},
         {G::Partner, G::Handler, G::Goods},
         "供应商"},
        {"TfrmLRCount",
         "领用出库退回统计",
         "生成领用出库退回统计报表出错,请重试：",
         {{KindId::IssueForUse, first}, {KindId::IssueReturn, second}},
         {"领用数量", "领用金额", "退回数量", "退回金额"},
         {G::Department, G::Handler, G::Goods},
         ""},
        {"TfrmOtherCount",
         "其它入库出库统计表",
         "",
         {{KindId::OtherIssue, first}, {KindId::OtherReceipt, second}},
         {"出库数量", "出库金额", "入库数量", "入库金额"},
         {G::Partner, G::Handler, G::Goods},
         "单位"},
        {"TfrmSCCount",
         "生产入库统计",
         "生成生产入库统计报表出错,请重试：",
         {{KindId::ProductionReceipt, single}},
         {"入库数量", "入库金额"},
         {G::Department, G::Handler, G::Goods},
         ""},
        {"TfrmSXCHDCount",
         "客户订单统计表",
         "生成客户订单统计报表出错,请重试：",
         {{KindId::CustomerOrder, order}},
         {"订货数量", "订货金额", "已发货数量"},
         {G::Partner},
         "客户"},
        {"TfrmCKJHDCount",
         "采购订货单统计表",
         "生成采购订单统计报表出错,请重试：",
         {{KindId::PurchaseOrder, order}},
         {"订货数量", "订货金额", "已发货数量"},
         {G::Partner},
         "供应商"},
    };
    std::vector<ReportDescription> out;
    for (const Count& w : rows)
        out.push_back(count(w));
    return out;
}

} // namespace hemu::reports
