// The sales statistics and profit windows: sales deliveries (BUSBILL type XS) summed per
// day, month and year, by goods line or whole bill, per customer and handler, and the profit
// per bill and per line from the cost amounts written at audit.

#include "core/reports/ReportDescription.h"

namespace hemu::reports {

namespace {

using K = ColumnKind;

// Converts four UTF-8 literals in the order key, caption, column, field. The column is what
// buildStatement compares in " AND column = :fN", so it must use an alias the statement's FROM
// defines.
ReportFilter goodsFilter(const char* key, const char* caption, const char* column, const char* field)
{
    return {QString::fromUtf8(key), QString::fromUtf8(caption), FilterInput::Goods, QString::fromUtf8(column),
            QString::fromUtf8(field)};
}

ReportFilter customerFilter()
{
    return {QStringLiteral("cbbUnit"), QStringLiteral("客户名称"), FilterInput::Partner,
            QStringLiteral("a.CUSNAME")};
}

ReportFilter handlerFilter()
{
    return {QStringLiteral("cbbMan"), QStringLiteral("经手人"), FilterInput::Employee,
            QStringLiteral("a.BILLMAN")};
}

ReportFilter auditFilter()
{
    return {QStringLiteral("cbbSh"), QStringLiteral("审核状态"), FilterInput::AuditState,
            QStringLiteral("a.ISSH")};
}

ReportFilter classFilter()
{
    return {QStringLiteral("cbbClass"), QStringLiteral("商品类别"), FilterInput::GoodsClass,
            QStringLiteral("c.CLASSID")};
}

// The six goods filters compare columns of alias b, so they fit only statements that join
// BUSBILL_2 as b.
std::vector<ReportFilter> goodsFilters()
{
    return {goodsFilter("cbbSpCode", "货品编码", "b.SPCODE", "SPCODE"),
            goodsFilter("cbbSpName", "货品名称", "b.SPNAME", "SPNAME"),
            goodsFilter("cbbkg", "货品规格", "b.SPKG", "SPKG"),
            goodsFilter("cbbPinPai", "品牌名称", "b.SPPINPAI", "SPPINPAI"),
            goodsFilter("cbbColor", "颜色名称", "b.SPCOLOR", "SPCOLOR"),
            goodsFilter("cbbSn", "条形码", "b.SPSN", "SPSN")};
}

std::vector<ReportFilter> goodsLineFilters()
{
    // The filters are listed in this order: customer, handler, the two type lists, the six goods
    // filters, class and audit state.
    std::vector<ReportFilter> f{customerFilter(),
                                handlerFilter(),
                                {QStringLiteral("cbbMoneyType"),
                                 QStringLiteral("结算方式"),
                                 FilterInput::TypeList,
                                 QStringLiteral("a.MONEYTYPE"),
                                 {},
                                 7},
                                {QStringLiteral("cbbShType"),
                                 QStringLiteral("送货方式"),
                                 FilterInput::TypeList,
                                 QStringLiteral("a.SHTYPE"),
                                 {},
                                 8}};
    // goodsFilters returns a new vector, so its elements can be moved out.
    for (ReportFilter& g : goodsFilters())
        f.push_back(std::move(g));
    // The class filter compares c.CLASSID, which needs the ZLSPINFO join the goods-line text
    // makes.
    f.push_back(classFilter());
    f.push_back(auditFilter());
    return f;
}

std::vector<ReportColumn> goodsColumns(const QString& periodTitle)
{
    // Field names must match the aliases goodsLineSql selects, because mapColumns and the sums
    // find result columns by name. Only the first title changes with the grain.
    return {{QStringLiteral("DDATE"), periodTitle},
            {QStringLiteral("SPCODE"), QStringLiteral("商品编码")},
            {QStringLiteral("SPNAME"), QStringLiteral("商品名称")},
            {QStringLiteral("SPKG"), QStringLiteral("规格型号")},
            {QStringLiteral("SPDW"), QStringLiteral("计量单位")},
            {QStringLiteral("SPPINPAI"), QStringLiteral("商品品牌")},
            {QStringLiteral("SPCOLOR"), QStringLiteral("商品颜色")},
            {QStringLiteral("SPSN"), QStringLiteral("条形码")},
            {QStringLiteral("SPQTY"), QStringLiteral("送货数量"), K::Money, true},
            {QStringLiteral("SPMONEY"), QStringLiteral("送货金额"), K::Money, true}};
}

std::vector<ReportColumn> billColumns(const QString& periodTitle)
{
    // Matches the aliases wholeBillSql selects; DDATE holds the day, month or year text depending
    // on the grain.
    return {{QStringLiteral("DDATE"), periodTitle},
            {QStringLiteral("BILLMONEY"), QStringLiteral("货款金额"), K::Money, true},
            {QStringLiteral("YHMONEY"), QStringLiteral("优惠金额"), K::Money, true},
            {QStringLiteral("YSMONEY"), QStringLiteral("应收金额"), K::Money, true},
            {QStringLiteral("GETEDMONEY"), QStringLiteral("已收金额"), K::Money, true}};
}

// The period a row stands for: the date, its month "yyyy-mm" or its year "yyyy".
struct Grain
{
    // Expression selected as DDATE.
    const char* select;
    // Expression the rows are grouped by; each grain uses the same text as its select.
    const char* group;
    // Title of the first column.
    const char* title;
};

// The day grain groups by the full date; month and year take the first 7 and 4 characters of
// DDATE.
constexpr Grain kDay{"A.DDATE", "A.DDATE", "送货日期"};
constexpr Grain kMonth{"LEFT(A.DDATE,7)", "LEFT(A.DDATE,7)", "送货月份"};
constexpr Grain kYear{"LEFT(A.DDATE,4)", "LEFT(A.DDATE,4)", "送货年份"};

QString goodsLineSql(const Grain& g)
{
    // %1 and %2 take the grain's expressions, and {filters} is where buildStatement puts the
    // conditions. :dDate1 and :dDate2 get the request's from and to. Grouping by every goods
    // column gives one row per period and goods item.
    return QStringLiteral(
               "SELECT %1 AS DDATE, B.SPCODE, B.SPNAME, B.SPKG, B.SPDW, B.SPPINPAI, B.SPCOLOR, B.SPSN, "
               "SUM(B.SPQTY) AS SPQTY, SUM(B.SPMONEY) AS SPMONEY FROM BUSBILL A, BUSBILL_2 B, ZLSPINFO C "
               "WHERE A.BILLTYPE='XS' AND A.BILLCODE=B.BILLCODE AND B.SPCODE=C.SPCODE AND A.DDATE BETWEEN "
               ":dDate1 AND :dDate2 {filters} GROUP BY %2, B.SPCODE, B.SPNAME, B.SPKG, B.SPDW, B.SPPINPAI, "
               "B.SPCOLOR, B.SPSN")
        .arg(QString::fromLatin1(g.select), QString::fromLatin1(g.group));
}

QString wholeBillSql(const Grain& g)
{
    // Reads BUSBILL alone, so only filters on a.* columns can go into its {filters}; there is one
    // row per period.
    return QStringLiteral("SELECT %1 AS DDATE, SUM(A.BILLMONEY) AS BILLMONEY, SUM(A.YHMONEY) AS YHMONEY, "
                          "SUM(A.YSMONEY) AS YSMONEY, SUM(A.GETEDMONEY) AS GETEDMONEY FROM BUSBILL A WHERE "
                          "A.BILLTYPE='XS' AND A.DDATE BETWEEN :dDate1 AND :dDate2 {filters} GROUP BY %2")
        .arg(QString::fromLatin1(g.select), QString::fromLatin1(g.group));
}

// Per-window settings shared by goodsLine and wholeBill. The strings are UTF-8 literals converted
// when a description is built, and grain points at one of the constexpr grains above.
struct Window
{
    const char* window;
    const char* caption;
    const char* menu;
    const char* rights;
    const char* error;
    const Grain* grain;
    DefaultPeriod period;
    QuickRangeKind quick;
    std::optional<TBillType> print;
};

ReportDescription goodsLine(const Window& w)
{
    ReportDescription d;
    d.window = QString::fromUtf8(w.window);
    d.caption = QString::fromUtf8(w.caption);
    d.menuName = QString::fromUtf8(w.menu);
    d.rightsName = QString::fromUtf8(w.rights);
    d.errorPrefix = QString::fromUtf8(w.error);
    d.period = w.period;
    d.quickRange = w.quick;
    // Every goods-line window gets the full filter list, including the b and c filters the joined
    // text supports.
    d.filters = goodsLineFilters();
    const QString title = QString::fromUtf8(w.grain->title);
    // The SQL and the column titles come from the same grain, so the DDATE expression and its
    // title agree.
    d.variants.push_back({{},
                          goodsLineSql(*w.grain),
                          goodsColumns(title),
                          QStringLiteral("DDATE"),
                          QStringLiteral("SPMONEY"),
                          QStringLiteral("SPQTY")});
    d.captionTables = {QStringLiteral("ZLSPINFO")};
    d.printKind = w.print;
    // Every goods-line window charts as a timeline; wholeBill keeps this setting.
    d.chart = ChartKind::Timeline;
    return d;
}

ReportDescription wholeBill(const Window& w)
{
    // Starts from goodsLine to reuse the window fields, then replaces what differs: filters, the
    // variant, caption tables, and printKind.
    ReportDescription d = goodsLine(w);
    // Only filters on a.* columns, because wholeBillSql has no b or c alias.
    d.filters = {customerFilter(), handlerFilter(), auditFilter()};
    d.variants = {{{},
                   wholeBillSql(*w.grain),
                   billColumns(QString::fromUtf8(w.grain->title)),
                   QStringLiteral("DDATE"),
                   QStringLiteral("YSMONEY"),
                   {}}};
    d.captionTables = {QStringLiteral("BUSBILL")};
    // Cleared, so whole-bill windows have no print kind even though their Window copies one.
    d.printKind.reset();
    return d;
}

// One builder for two windows: customer picks every name, the filter, the grouping keys and the
// leading columns.
ReportDescription partnerSum(bool customer)
{
    ReportDescription d;
    d.window = customer ? QStringLiteral("TfrmKhSum") : QStringLiteral("TfrmEmpSum");
    d.caption = customer ? QStringLiteral("按客户统计送货") : QStringLiteral("按经手人统计报表");
    d.menuName = customer ? QStringLiteral("mmkhsum") : QStringLiteral("mmEmpSum");
    d.rightsName = customer ? QStringLiteral("mmkhSum") : QStringLiteral("mmEmpSum");
    d.errorPrefix =
        customer ? QStringLiteral("按客户统计报表出错：") : QStringLiteral("按经手人统计报表出错：");
    // These filter columns have no alias because the statement reads BUSBILL alone.
    d.filters = {customer ? ReportFilter{QStringLiteral("cbbUnit"), QStringLiteral("客户名称"),
                                         FilterInput::Partner, QStringLiteral("CUSNAME")}
                          : ReportFilter{QStringLiteral("cbbMan"), QStringLiteral("经手人"),
                                         FilterInput::Employee, QStringLiteral("BILLMAN")}};
    // With statusColumn set, buildStatement adds ISSH = :bStatus from the request's status choice;
    // there is no audit filter.
    d.statusColumn = QStringLiteral("ISSH");
    // keys fill both the select list and GROUP BY through %1. The customer version therefore
    // groups by code and name and yields one row per pair.
    const QString keys = customer ? QStringLiteral("CUSCODE, CUSNAME") : QStringLiteral("BILLMAN");
    std::vector<ReportColumn> cols;
    if (customer)
        cols = {{QStringLiteral("CUSCODE"), QStringLiteral("客户编码")},
                {QStringLiteral("CUSNAME"), QStringLiteral("客户名称")}};
    else
        cols = {{QStringLiteral("BILLMAN"), QStringLiteral("经手人")}};
    // The five total columns follow the key columns in both versions; BILLQTY takes the count
    // places and the rest take the money places.
    for (const ReportColumn& c : std::vector<ReportColumn>{
             {QStringLiteral("BILLMONEY"), QStringLiteral("货款金额"), K::Money, true},
             {QStringLiteral("BILLQTY"), QStringLiteral("送货数量"), K::Count, true},
             {QStringLiteral("YHMONEY"), QStringLiteral("优惠金额"), K::Money, true},
             {QStringLiteral("YSMONEY"), QStringLiteral("应收金额"), K::Money, true},
             {QStringLiteral("GETEDMONEY"), QStringLiteral("已收金额"), K::Money, true}})
        cols.push_back(c);
    d.variants.push_back(
        {{},
         QStringLiteral(
             "SELECT %1, SUM(BILLMONEY) AS BILLMONEY, SUM(BILLQTY) AS BILLQTY, SUM(YHMONEY) AS YHMONEY, "
             "SUM(YSMONEY) AS YSMONEY, SUM(GETEDMONEY) AS GETEDMONEY FROM BUSBILL WHERE BILLTYPE='XS' "
             "AND DDATE BETWEEN :dDate1 AND :dDate2 {filters} GROUP BY %1")
             .arg(keys),
         cols,
         customer ? QStringLiteral("CUSNAME") : QStringLiteral("BILLMAN"),
         QStringLiteral("YSMONEY"),
         {}});
    d.captionTables = {QStringLiteral("BUSBILL")};
    // The two versions get different print kinds and both use the TopTen chart.
    d.printKind = customer ? btKhSum : btEmpSum;
    d.chart = ChartKind::TopTen;
    return d;
}

ReportDescription billProfit()
{
    ReportDescription d;
    d.window = QStringLiteral("TfrmBillLRSum");
    d.caption = QStringLiteral("整张销售送货单利润统计");
    d.menuName = QStringLiteral("mmBillLR");
    d.rightsName = QStringLiteral("mmBillLR");
    d.errorPrefix = QStringLiteral("生成送货单利润报表错误：");
    // Only audited bills count, since a.ISSH=TRUE is in the text; there is neither a status column
    // nor an audit filter.
    d.filters = {customerFilter(), handlerFilter()};
    d.notes = {QStringLiteral("提醒：未审核单据不在统计范围内"), QStringLiteral("利润=应收金额-成本金额")};
    // COALESCE turns a missing line cost into 0, and the profit is the bill's YSMONEY minus the
    // summed costs, one row per bill. Example: YSMONEY 100 with line costs 30 and null gives
    // SPINMONEY 30 and MYMONEY 70.
    d.variants.push_back(
        {{},
         QStringLiteral(
             "SELECT a.BILLCODE, a.DDATE, a.CUSCODE, a.CUSNAME, a.BILLMAN, a.BILLMONEY, a.YHMONEY, "
             "a.YSMONEY, SUM(COALESCE(b.SPINMONEY,0)) AS SPINMONEY, "
             "COALESCE(a.YSMONEY,0)-SUM(COALESCE(b.SPINMONEY,0)) AS MYMONEY FROM BUSBILL a, BUSBILL_2 b "
             "WHERE a.BILLTYPE='XS' AND a.BILLCODE=b.BILLCODE AND a.ISSH=TRUE AND a.DDATE BETWEEN "
             ":dDate1 AND :dDate2 {filters} GROUP BY a.BILLCODE, a.DDATE, a.CUSCODE, a.CUSNAME, "
             "a.BILLMAN, a.BILLMONEY, a.YHMONEY, a.YSMONEY"),
         {{QStringLiteral("BILLCODE"), QStringLiteral("单据编号")},
          {QStringLiteral("DDATE"), QStringLiteral("送货日期")},
          {QStringLiteral("CUSCODE"), QStringLiteral("客户编码")},
          {QStringLiteral("CUSNAME"), QStringLiteral("客户名称")},
          {QStringLiteral("BILLMAN"), QStringLiteral("经手人")},
          {QStringLiteral("BILLMONEY"), QStringLiteral("货款金额"), K::Money, true},
          {QStringLiteral("YHMONEY"), QStringLiteral("优惠金额"), K::Money, true},
          {QStringLiteral("YSMONEY"), QStringLiteral("应收金额"), K::Money, true},
          {QStringLiteral("SPINMONEY"), QStringLiteral("成本金额"), K::Money, true},
          {QStringLiteral("MYMONEY"), QStringLiteral("利润"), K::Money, true}}});
    d.captionTables = {QStringLiteral("BUSBILL")};
    // viewKind, viewHidden and viewEmptyText are set the same way in lineProfit.
    d.viewKind = bills::KindId::SalesDelivery;
    d.viewHidden = false;
    d.viewEmptyText = QStringLiteral("没有数据可查看。");
    return d;
}

ReportDescription lineProfit()
{
    // One row per bill line, with no GROUP BY. The join to ZLSPINFO as c lets the class filter's
    // c.CLASSID apply.
    ReportDescription d;
    d.window = QStringLiteral("TfrmSpLR");
    d.caption = QStringLiteral("商品利润明细");
    d.menuName = QStringLiteral("mmSpLR");
    d.rightsName = QStringLiteral("mmSpLR");
    d.errorPrefix = QStringLiteral("生成商品利润明细出错：");
    // Goods filters come first, then class, customer and handler. There is no audit filter, since
    // the text already requires a.ISSH=TRUE.
    d.filters = goodsFilters();
    d.filters.push_back(classFilter());
    d.filters.push_back(customerFilter());
    d.filters.push_back(handlerFilter());
    d.notes = {QStringLiteral("未审核单据不在统计范围内")};
    // MYMONEY is the line amount minus its cost, with nulls taken as 0: SPMONEY 50 and no
    // SPINMONEY give 50. The cost price is selected as MYPRICE to match its column.
    d.variants.push_back(
        {{},
         QStringLiteral(
             "SELECT a.DDATE, b.BILLCODE, a.CUSCODE, a.CUSNAME, a.BILLMAN, b.SPCODE, b.SPNAME, b.SPKG, "
             "b.SPDW, b.SPPINPAI, b.SPCOLOR, b.SPSN, b.SPQTY, b.SPPRICE, b.JK, b.JKPRICE, b.SPMONEY, "
             "b.SPINPRICE AS MYPRICE, b.SPINMONEY, COALESCE(b.SPMONEY,0)-COALESCE(b.SPINMONEY,0) AS "
             "MYMONEY FROM BUSBILL a, BUSBILL_2 b, ZLSPINFO c WHERE a.BILLTYPE='XS' AND "
             "a.BILLCODE=b.BILLCODE AND a.ISSH=TRUE AND b.SPCODE=c.SPCODE AND a.DDATE BETWEEN :dDate1 "
             "AND :dDate2 {filters}"),
         {{QStringLiteral("DDATE"), QStringLiteral("送货日期")},
          {QStringLiteral("BILLCODE"), QStringLiteral("单据编号")},
          {QStringLiteral("CUSCODE"), QStringLiteral("客户编码")},
          {QStringLiteral("CUSNAME"), QStringLiteral("客户名称")},
          {QStringLiteral("BILLMAN"), QStringLiteral("经手人")},
          {QStringLiteral("SPCODE"), QStringLiteral("商品编码")},
          {QStringLiteral("SPNAME"), QStringLiteral("商品名称")},
          {QStringLiteral("SPKG"), QStringLiteral("规格型号")},
          {QStringLiteral("SPDW"), QStringLiteral("计量单位")},
          {QStringLiteral("SPPINPAI"), QStringLiteral("商品品牌")},
          {QStringLiteral("SPCOLOR"), QStringLiteral("商品颜色")},
          {QStringLiteral("SPSN"), QStringLiteral("条形码")},
          {QStringLiteral("SPQTY"), QStringLiteral("数量"), K::Money, true},
          {QStringLiteral("SPPRICE"), QStringLiteral("单价"), K::Price},
          {QStringLiteral("JK"), QStringLiteral("折扣"), K::Price},
          {QStringLiteral("JKPRICE"), QStringLiteral("折后价"), K::Price},
          {QStringLiteral("SPMONEY"), QStringLiteral("金额"), K::Money, true},
          {QStringLiteral("MYPRICE"), QStringLiteral("成本价"), K::Price},
          {QStringLiteral("SPINMONEY"), QStringLiteral("成本金额"), K::Money, true},
          {QStringLiteral("MYMONEY"), QStringLiteral("利润"), K::Money, true}}});
    // Caption tables name ZLSPINFO, as in the goods-line windows.
    d.captionTables = {QStringLiteral("ZLSPINFO")};
    d.printKind = btSpLRSum;
    d.viewKind = bills::KindId::SalesDelivery;
    d.viewHidden = false;
    d.viewEmptyText = QStringLiteral("没有数据可查看。");
    return d;
}

} // namespace

// Returns ten descriptions in a fixed order: three goods-line windows, three whole-bill windows,
// the customer and handler sums, then the two profit windows.
std::vector<ReportDescription> salesReports()
{
    using P = DefaultPeriod;
    using Q = QuickRangeKind;
    // day, month and year differ in grain, default period, quick range and print kind.
    const Window day{
        "TfrmDaySale", "每日商品送货统计", "mmDaySale", "mmDaySaleReport", "生成每日送货统计报表错误：",
        &kDay,         P::CurrentMonth,    Q::None,     btDaySale};
    const Window month{
        "TfrmMonthSale", "每月商品送货统计", "mmMonthSale", "mmMonthSaleReport", "生成每月送货统计报表错误：",
        &kMonth,         P::CurrentMonth,    Q::Month,      btMonthSale};
    const Window year{
        "TfrmYearSale", "年终销售报表", "mmYearSale", "mmYearSaleReport", "生成年终送货统计报表错误：",
        &kYear,         P::CurrentYear, Q::Year,      btYearSale};
    // Each whole-bill window copies its goods-line Window and changes only the window and menu
    // names. Caption, rights name, error prefix, grain, period and quick range stay the same.
    Window dayBill = day;
    dayBill.window = "TfrmDaySaleBill";
    dayBill.menu = "mmDaySaleBill";
    Window monthBill = month;
    monthBill.window = "TfrmMonthSaleBill";
    monthBill.menu = "mmMonthSaleBill";
    Window yearBill = year;
    yearBill.window = "TfrmYearSaleBill";
    yearBill.menu = "mmYearSaleBill";
    return {goodsLine(day),       goodsLine(month),    goodsLine(year),  wholeBill(dayBill),
            wholeBill(monthBill), wholeBill(yearBill), partnerSum(true), partnerSum(false),
            billProfit(),         lineProfit()};
}

} // namespace hemu::reports
