/*
 * Seeds a small March 2026 company and checks every bill report window against hand-worked rows.
 * The seed has sales, purchases and their orders and returns, other receipts and issues, issues to
 * departments, production receipts, a stocktake and transfers, in two warehouses, two goods
 * classes, two departments and two handlers. Heads go into the bill tables and lines into their
 * "_2" tables, each insert in its own transaction. One table of cases, keyed by window, variant
 * caption, filters and status, drives three tests: in-process results, and the admin tool's row
 * counts and bill codes. Footer sums and ordering are checked across all detail and count reports.
 * A last test on generated benchmark data checks that issue bills join existing departments.
 */
#include <map>

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include "core/bills/BillGenerator.h"
#include "core/reports/ReportQuery.h"
#include "data/Dm.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"
#include "support/TestAccountSet.h"

using namespace hemu;
using namespace hemu::reports;

namespace {

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

// One line of a seeded bill: goods, quantity, amount (and the stocktake's book and counted
// quantities, or the order's delivered quantity, in `extra`).
struct Line
{
    const char* sp;
    const char* qty;
    const char* money;
    // extra1 goes to SPSYSQTY on PDBILL_2 and to SPDHQTY on DBILL_2, and extra2 only to SPPDQTY. A
    // null pointer binds as a null value.
    const char* extra1 = nullptr;
    const char* extra2 = nullptr;
};

// March 2026 of a small company: every bill kind, audited and not, two customers, two
// handlers, two departments, two warehouses, two goods classes; one delivery in April.
class BillReports : public ::testing::Test
{
protected:
    // Master data goes in one committed transaction before any bill. Each head and line then opens
    // and commits its own.
    void SetUp() override
    {
        fb::Transaction tx(set.connection());
        auto x = [&](const char* sql, fb::Params p = {}) { fb::exec(tx, u(sql), p); };
        for (const char* ck : {"总仓", "分仓"})
            x("INSERT INTO ZLCKINFO (CKNAME, CKSTATE) VALUES (:n, TRUE)", {{QStringLiteral("n"), u(ck)}});
        // Top-level classes (PARENTID 0). Their ids appear in filter texts such as "11)笔类".
        x("INSERT INTO ZLSPCLASS (ID, PARENTID, CLASSNAME) VALUES (11, 0, '笔类')");
        x("INSERT INTO ZLSPCLASS (ID, PARENTID, CLASSNAME) VALUES (12, 0, '尺类')");
        x("INSERT INTO ZLEMPLOYEECLASS (ID, PARENTID, CLASSNAME) VALUES (21, 0, '行政部')");
        x("INSERT INTO ZLEMPLOYEECLASS (ID, PARENTID, CLASSNAME) VALUES (22, 0, '仓储部')");
        // G1 and G2 are in class 11, G3 and G4 in class 12. SPSN is 69 followed by the code.
        for (const auto& [code, cls] :
             {std::pair{"G1", 11}, std::pair{"G2", 11}, std::pair{"G3", 12}, std::pair{"G4", 12}})
            x("INSERT INTO ZLSPINFO (SPCODE, SPNAME, SPKG, SPDW, SPSN, SPPINPAI, SPCOLOR, CLASSID) VALUES "
              "(:c, :n, "
              "'规格', '支', :sn, '牌', '红', :cls)",
              {{QStringLiteral("c"), u(code)},
               {QStringLiteral("n"), u("名称") + u(code)},
               {QStringLiteral("sn"), u("69") + u(code)},
               {QStringLiteral("cls"), cls}});
        tx.commit();

        trade("BUSBILL", "XS1", "XS", "2026-03-05", true, "C1", "华联超市", "李四", "总仓",
              {{"G1", "2", "4"}, {"G2", "1", "1"}});
        // The only unaudited sale, in the second warehouse by the second handler and customer. It
        // is what the Unaudited and All cases add.
        trade("BUSBILL", "XS2", "XS", "2026-03-10", false, "C2", "万家超市", "王五", "分仓",
              {{"G1", "3", "6"}});
        // Dated April, so every March case leaves it out.
        trade("BUSBILL", "XS3", "XS", "2026-04-02", true, "C1", "华联超市", "李四", "总仓",
              {{"G1", "5", "10"}});
        trade("BUSBILL", "XT1", "XT", "2026-03-12", true, "C1", "华联超市", "李四", "总仓",
              {{"G1", "1", "2"}, {"G3", "1", "5"}});
        trade("BUSBILL", "JH1", "JH", "2026-03-03", true, "V1", "得力文具", "李四", "总仓",
              {{"G1", "10", "10"}});
        trade("BUSBILL", "TH1", "TH", "2026-03-20", true, "V1", "得力文具", "王五", "总仓",
              {{"G1", "2", "2"}});
        // A sales order of 10 with 5 already delivered.
        trade("DBILL", "XD1", "XS", "2026-03-01", true, "C1", "华联超市", "李四", "总仓",
              {{"G1", "10", "20", "5"}});
        trade("DBILL", "JD1", "JH", "2026-03-02", false, "V1", "得力文具", "李四", "总仓",
              {{"G2", "20", "10", "0"}});
        other("RK1", "RK", "2026-03-06", "V1", "得力文具", "赠品入库", {{"G2", "4", "2"}});
        other("CK1", "CK", "2026-03-07", "C1", "华联超市", "报损出库", {{"G2", "1", "0.5"}});
        other("CK2", "CK", "2026-03-08", "C1", "华联超市", "赠送出库", {{"G1", "1", "1"}});
        issue("LR1", "LR", "2026-03-09", 21, "周敏", "李四", {{"G1", "3", "3"}});
        issue("LT1", "LT", "2026-03-11", 21, "周敏", "李四", {{"G1", "1", "1"}});
        issue("SC1", "SC", "2026-03-13", 22, "赵工", "王五", {{"G4", "2", "12"}});
        issue("LR2", "LR", "2026-03-14", 22, "赵工", "王五", {{"G2", "2", "1"}});
        head("PDBILL", "PD1", {{"CKNAME", u("总仓")}}, "2026-03-15", true, "李四");
        // Stocktake line: book quantity 10, counted 9, quantity -1, with no money column.
        line("PDBILL_2", "PD1", 1, {"G1", "-1", nullptr, "10", "9"});
        // Two transfers in opposite directions between the warehouses, so the in and out filters
        // can be told apart.
        head("DBBILL", "DB1", {{"OUTCK", u("总仓")}, {"INCK", u("分仓")}}, "2026-03-16", true, "李四");
        line("DBBILL_2", "DB1", 1, {"G1", "2", "2"});
        head("DBBILL", "DB2", {{"OUTCK", u("分仓")}, {"INCK", u("总仓")}}, "2026-03-17", true, "李四");
        line("DBBILL_2", "DB2", 1, {"G2", "1", "0.5"});
    }

    // Adds BILLCODE, DDATE (parsed as ISO), ISSH and BILLMAN to the given fields. Each name
    // becomes both a column and a :name placeholder. The table and column names are spliced into
    // the SQL text, while every value is bound.
    void head(const char* table, const char* code, std::vector<std::pair<const char*, QVariant>> fields,
              const char* date, bool audited, const char* man)
    {
        fields.emplace_back("BILLCODE", u(code));
        fields.emplace_back("DDATE", QDate::fromString(QString::fromLatin1(date), Qt::ISODate));
        fields.emplace_back("ISSH", audited);
        fields.emplace_back("BILLMAN", u(man));
        QStringList names;
        QStringList values;
        fb::Params params;
        for (const auto& [name, value] : fields) {
            names << QString::fromLatin1(name);
            values << QStringLiteral(":") + QString::fromLatin1(name);
            params.emplace_back(QString::fromLatin1(name), value);
        }
        fb::Transaction tx(set.connection());
        fb::exec(
            tx,
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(QString::fromLatin1(table), names.join(QLatin1Char(',')), values.join(QLatin1Char(','))),
            params);
        tx.commit();
    }

    // Common line columns are always set. PDBILL_2 lines take book and counted quantities instead
    // of money. All other lines take SPMONEY with SPPRICE fixed at 1, and DBILL_2 lines also take
    // the delivered quantity.
    void line(const char* table, const char* code, int sh, const Line& l)
    {
        const QString t = QString::fromLatin1(table);
        const auto dec = [](const char* v) {
            return v ? QVariant::fromValue(Decimal::fromString(QString::fromLatin1(v))) : QVariant();
        };
        QString cols =
            QStringLiteral("BILLCODE, SH, SPCODE, SPNAME, SPKG, SPDW, SPSN, SPPINPAI, SPCOLOR, SPQTY");
        QString vals = QStringLiteral(":c, :sh, :sp, :n, '规格', '支', :sn, '牌', '红', :q");
        fb::Params p{{QStringLiteral("c"), u(code)},
                     {QStringLiteral("sh"), sh},
                     {QStringLiteral("sp"), u(l.sp)},
                     {QStringLiteral("n"), u("名称") + u(l.sp)},
                     {QStringLiteral("sn"), u("69") + u(l.sp)},
                     {QStringLiteral("q"), dec(l.qty)}};
        if (t == QLatin1String("PDBILL_2")) {
            cols += QStringLiteral(", SPSYSQTY, SPPDQTY");
            vals += QStringLiteral(", :e1, :e2");
            p.emplace_back(QStringLiteral("e1"), dec(l.extra1));
            p.emplace_back(QStringLiteral("e2"), dec(l.extra2));
        } else {
            cols += QStringLiteral(", SPMONEY, SPPRICE");
            vals += QStringLiteral(", :m, 1");
            p.emplace_back(QStringLiteral("m"), dec(l.money));
            if (t == QLatin1String("DBILL_2")) {
                cols += QStringLiteral(", SPDHQTY");
                vals += QStringLiteral(", :e1");
                p.emplace_back(QStringLiteral("e1"), dec(l.extra1));
            }
        }
        fb::Transaction tx(set.connection());
        fb::exec(tx, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t, cols, vals), p);
        tx.commit();
    }

    void lines(const char* header, const char* code, std::initializer_list<Line> ls)
    {
        const QByteArray lineTable = QByteArray(header) + "_2";
        int sh = 0;
        for (const Line& l : ls)
            line(lineTable.constData(), code, ++sh, l);
    }

    // MONEYTYPE is 现金 only for audited bills and 月结 otherwise, so a 结算方式=现金 filter keeps audited
    // bills only. SHTYPE is always 自提, so 送货方式=送货 matches nothing.
    void trade(const char* table, const char* code, const char* type, const char* date, bool audited,
               const char* cus, const char* cusName, const char* man, const char* ck,
               std::initializer_list<Line> ls)
    {
        head(table, code,
             {{"BILLTYPE", u(type)},
              {"CUSCODE", u(cus)},
              {"CUSNAME", u(cusName)},
              {"CKNAME", u(ck)},
              {"MONEYTYPE", audited ? u("现金") : u("月结")},
              {"SHTYPE", u("自提")}},
             date, audited, man);
        lines(table, code, ls);
    }

    // Other receipts (RK) and issues (CK) share the RKBILL head. They are always audited, in 总仓,
    // by 李四.
    void other(const char* code, const char* type, const char* date, const char* cus, const char* cusName,
               const char* inOut, std::initializer_list<Line> ls)
    {
        head("RKBILL", code,
             {{"BILLTYPE", u(type)},
              {"CUSCODE", u(cus)},
              {"CUSNAME", u(cusName)},
              {"INOUTTYPE", u(inOut)},
              {"CKNAME", u("总仓")}},
             date, true, "李四");
        lines("RKBILL", code, ls);
    }

    // Issues (LR), their returns (LT) and production receipts (SC) share the LRBILL head. DEPTID
    // is a ZLEMPLOYEECLASS id, 21 or 22.
    void issue(const char* code, const char* type, const char* date, int dept, const char* person,
               const char* man, std::initializer_list<Line> ls)
    {
        head("LRBILL", code,
             {{"BILLTYPE", u(type)}, {"DEPTID", dept}, {"LRMAN", u(person)}, {"CKNAME", u("总仓")}}, date,
             true, man);
        lines("LRBILL", code, ls);
    }

    test::TestAccountSet set;
};

struct Case
{
    const char* window;
    const char* group; // 统计类型, empty for the first
    std::vector<std::pair<const char*, const char*>> filters;
    // Also turned into the --status word when the same case runs through the admin tool.
    StatusChoice status;
    // Column names as the statement's result names them: table fields for details, captions for
    // counts.
    std::vector<const char*> columns;
    std::vector<const char*> rows; // "a|b|c" of the columns, sorted
};

// Decimals print through toPlainString, e.g. 0.5, and everything else through QVariant::toString.
QString text(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>().toPlainString();
    return v.toString();
}

// Starts from the default request for 2026-03-15 and picks the variant whose caption equals the
// group; a later equal caption wins. An empty group matches only a variant with an empty caption,
// so otherwise the default variant stays.
ReportRequest requestOf(const ReportDescription& d, const Case& c)
{
    ReportRequest r = defaultRequest(d, QDate(2026, 3, 15));
    for (size_t i = 0; i < d.variants.size(); ++i)
        if (d.variants[i].caption == u(c.group))
            r.variant = int(i);
    for (const auto& [name, value] : c.filters)
        r.filters.emplace_back(u(name), u(value));
    r.status = c.status;
    return r;
}

// Same joined and sorted form as expected(), so rows compare regardless of result order.
QStringList rowsOf(const fb::ResultSet& rs, const std::vector<const char*>& columns)
{
    QStringList out;
    for (int r = 0; r < rs.size(); ++r) {
        QStringList cells;
        for (const char* c : columns)
            cells << text(rs.value(r, u(c)));
        out << cells.join(QLatin1Char('|'));
    }
    out.sort();
    return out;
}

QStringList expected(const std::vector<const char*>& rows)
{
    QStringList out;
    for (const char* r : rows)
        out << u(r);
    out.sort();
    return out;
}

using S = StatusChoice;

// Every window on the same March: its kind only, its period, its filters and status.
const std::vector<Case>& cases()
{
    // Built once and shared by the tests. For example, TfrmXSCount audited by customer: 华联超市 G1 is
    // XS1's 2 for 4 against XT1's 1 for 2, giving 2|4|1|2. With All, 万家超市's XS2 adds G1 3, so by
    // goods G1 is 5 for 10. TfrmLRCount 行政部 G1 is LR1's 3/3 against LT1's 1/1, and SC1 is not
    // counted there. TfrmOtherCount with 出库类型 报损出库 keeps CK1's G2 issue of 1 and all receipts
    // (RK1's 4), so no G1 row is left.
    static const std::vector<Case> all = {
        // Details: the kind's lines of the period (XS3 is in April).
        {"TfrmSXCHDetail", "", {}, S::Audited, {"BILLCODE", "SPCODE", "SPQTY"}, {"XS1|G1|2", "XS1|G2|1"}},
        {"TfrmSXCHDetail", "", {}, S::Unaudited, {"BILLCODE", "SPCODE"}, {"XS2|G1"}},
        {"TfrmSXCHDetail", "", {}, S::All, {"BILLCODE"}, {"XS1", "XS1", "XS2"}},
        {"TfrmSXCHDetail",
         "",
         {{"客户名称", "华联超市"}, {"商品类别", "11)笔类"}, {"cbbCk", "总仓"}, {"结算方式", "现金"}},
         S::All,
         {"BILLCODE", "SPCODE", "CLASSID"},
         {"XS1|G1|11", "XS1|G2|11"}},
        {"TfrmSXCHDetail", "", {{"经  手 人", "王五"}, {"cbbSpCode", "G1"}}, S::All, {"BILLCODE"}, {"XS2"}},
        {"TfrmSXCHDetail", "", {{"送货方式", "送货"}}, S::All, {"BILLCODE"}, {}},
        {"TfrmSXTHDetail", "", {}, S::Audited, {"BILLCODE", "SPCODE", "SPMONEY"}, {"XT1|G1|2", "XT1|G3|5"}},
        {"TfrmSXTHDetail", "", {{"商品类别", "12)尺类"}}, S::Audited, {"SPCODE"}, {"G3"}},
        {"TfrmCKJHDetail",
         "",
         {{"供应商", "得力文具"}},
         S::Audited,
         {"BILLCODE", "CUSNAME"},
         {"JH1|得力文具"}},
        {"TfrmCKTHDetail", "", {}, S::Audited, {"BILLCODE", "BILLMAN"}, {"TH1|王五"}},
        {"TfrmSXCHDDetail", "", {}, S::Audited, {"BILLCODE", "SPQTY", "SPDHQTY"}, {"XD1|10|5"}},
        {"TfrmCKJHDDetail", "", {}, S::Audited, {"BILLCODE"}, {}},
        {"TfrmCKJHDDetail", "", {}, S::Unaudited, {"BILLCODE", "SPCODE"}, {"JD1|G2"}},
        {"TfrmSPRKDetail", "", {}, S::Audited, {"BILLCODE", "INOUTTYPE"}, {"RK1|赠品入库"}},
        {"TfrmSPCKDetail", "", {}, S::Audited, {"BILLCODE"}, {"CK1", "CK2"}},
        {"TfrmSPCKDetail", "", {{"出库类型", "报损出库"}}, S::Audited, {"BILLCODE"}, {"CK1"}},
        {"TfrmLRCHDetail",
         "",
         {},
         S::Audited,
         {"BILLCODE", "CLASSNAME", "LRMAN"},
         {"LR1|行政部|周敏", "LR2|仓储部|赵工"}},
        {"TfrmLRCHDetail", "", {{"部门名称", "22)仓储部"}}, S::Audited, {"BILLCODE"}, {"LR2"}},
        {"TfrmLRCHDetail", "", {{"领用人", "周敏"}}, S::Audited, {"BILLCODE"}, {"LR1"}},
        {"TfrmLRTHDetail", "", {}, S::Audited, {"BILLCODE", "CLASSNAME"}, {"LT1|行政部"}},
        {"TfrmSCRKDetail", "", {}, S::Audited, {"BILLCODE", "SPCODE", "SPMONEY"}, {"SC1|G4|12"}},
        {"TfrmKCPDDetail", "", {}, S::Audited, {"BILLCODE", "SPSYSQTY", "SPPDQTY", "SPQTY"}, {"PD1|10|9|-1"}},
        {"TfrmCKDBDetail",
         "",
         {},
         S::Audited,
         {"BILLCODE", "OUTCK", "INCK"},
         {"DB1|总仓|分仓", "DB2|分仓|总仓"}},
        // Both warehouses of a transfer at once.
        {"TfrmCKDBDetail",
         "",
         {{"调入仓库", "分仓"}, {"调出仓库", "总仓"}},
         S::Audited,
         {"BILLCODE"},
         {"DB1"}},
        {"TfrmCKDBDetail", "", {{"调入仓库", "分仓"}, {"调出仓库", "分仓"}}, S::Audited, {"BILLCODE"}, {}},

        // Counts: the kind in the first pair, its counter-kind in the second. G1 sold and
        // returned by 华联超市 is one row; G3 only returned shows zero deliveries.
        {"TfrmXSCount",
         "按客户统计",
         {},
         S::Audited,
         {"客户名称", "商品编码", "销售送货数量", "销售送货金额", "销售退货数量", "销售退货金额"},
         {"华联超市|G1|2|4|1|2", "华联超市|G2|1|1|0|0", "华联超市|G3|0|0|1|5"}},
        {"TfrmXSCount",
         "按客户统计",
         {},
         S::All,
         {"客户名称", "商品编码", "销售送货数量"},
         {"华联超市|G1|2", "华联超市|G2|1", "华联超市|G3|0", "万家超市|G1|3"}},
        {"TfrmXSCount", "按客户统计", {}, S::Unaudited, {"客户名称", "商品编码"}, {"万家超市|G1"}},
        {"TfrmXSCount",
         "按经手人统计",
         {},
         S::All,
         {"经手人", "商品编码", "销售送货数量", "销售退货数量"},
         {"李四|G1|2|1", "李四|G2|1|0", "李四|G3|0|1", "王五|G1|3|0"}},
        {"TfrmXSCount",
         "按商品统计",
         {},
         S::All,
         {"商品编码", "销售送货数量", "销售送货金额", "销售退货数量"},
         {"G1|5|10|1", "G2|1|1|0", "G3|0|0|1"}},
        {"TfrmXSCount", "按商品统计", {{"商品类别", "12)尺类"}}, S::All, {"商品编码"}, {"G3"}},
        {"TfrmCKCount",
         "按供应商统计",
         {},
         S::Audited,
         {"供应商名称", "商品编码", "采购收货数量", "采购退货数量", "采购退货金额"},
         {"得力文具|G1|10|2|2"}},
        {"TfrmCKCount",
         "按经手人统计",
         {},
         S::Audited,
         {"经手人", "采购收货数量", "采购退货数量"},
         {"李四|10|0", "王五|0|2"}},
        {"TfrmLRCount",
         "按部门统计",
         {},
         S::Audited,
         {"部门名称", "商品编码", "领用数量", "领用金额", "退回数量", "退回金额"},
         {"行政部|G1|3|3|1|1", "仓储部|G2|2|1|0|0"}},
        {"TfrmLRCount", "按部门统计", {{"部门名称", "21)行政部"}}, S::Audited, {"部门名称"}, {"行政部"}},
        {"TfrmLRCount",
         "按商品统计",
         {},
         S::Audited,
         {"商品编码", "领用数量", "退回数量"},
         {"G1|3|1", "G2|2|0"}},
        {"TfrmOtherCount",
         "按往来单位统计",
         {},
         S::Audited,
         {"单位名称", "商品编码", "出库数量", "出库金额", "入库数量", "入库金额"},
         {"华联超市|G1|1|1|0|0", "华联超市|G2|1|0.5|0|0", "得力文具|G2|0|0|4|2"}},
        // The out type restricts the issues only, the in type the receipts only.
        {"TfrmOtherCount",
         "按商品统计",
         {{"出库类型", "报损出库"}},
         S::Audited,
         {"商品编码", "出库数量", "入库数量"},
         {"G2|1|4"}},
        {"TfrmOtherCount",
         "按商品统计",
         {{"入库类型", "赠品入库"}, {"出库类型", "赠送出库"}},
         S::Audited,
         {"商品编码", "出库数量", "入库数量"},
         {"G1|1|0", "G2|0|4"}},
        {"TfrmSCCount",
         "按部门统计",
         {},
         S::Audited,
         {"部门名称", "商品编码", "入库数量", "入库金额"},
         {"仓储部|G4|2|12"}},
        {"TfrmSCCount", "按经手人统计", {}, S::Audited, {"经手人", "入库数量"}, {"王五|2"}},
        {"TfrmSXCHDCount",
         "",
         {},
         S::Audited,
         {"客户编码", "商品编码", "订货数量", "订货金额", "已发货数量"},
         {"C1|G1|10|20|5"}},
        {"TfrmCKJHDCount",
         "",
         {},
         S::All,
         {"供应商编码", "商品编码", "订货数量", "已发货数量"},
         {"V1|G2|20|0"}},
    };
    // Returned by reference so each test walks the same cases.
    return all;
}

} // namespace

TEST_F(BillReports, EveryWindowReturnsItsKindsRowsForItsFilters)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(std::string(c.window) + " " + c.group);
        const ReportDescription* d = findReport(u(c.window));
        ASSERT_NE(d, nullptr);
        const ReportRequest r = requestOf(*d, c);
        // A named group that matched no caption would leave the default variant. This check
        // catches that before comparing rows.
        if (*c.group) {
            ASSERT_EQ(d->variants[size_t(r.variant)].caption, u(c.group));
        }
        const ReportStatement st = buildStatement(*d, r);
        // The built SQL must contain no '{' at all. It is printed on failure, as is the row
        // mismatch below.
        EXPECT_FALSE(st.sql.contains(QLatin1Char('{'))) << st.sql.toStdString();
        EXPECT_EQ(rowsOf(runReport(set.connection(), st), c.columns), expected(c.rows))
            << st.sql.toStdString();
    }
}

TEST_F(BillReports, FooterSumsAndTitleOrderCoverTheWholeResult)
{
    const ReportDescription& d = *findReport(QStringLiteral("TfrmXSCount"));
    ReportRequest r = defaultRequest(d, QDate(2026, 3, 15));
    r.status = StatusChoice::All;
    const ReportStatement st = buildStatement(d, r);
    std::map<QString, QString> sums;
    for (const auto& [field, value] : reportSums(set.connection(), d, st, 0))
        sums[field] = value.toPlainString();
    // With All statuses, deliveries are 2 + 1 (XS1) + 3 (XS2) = 6 for 4 + 1 + 6 = 11, and returns
    // are 1 + 1 = 2 for 2 + 5 = 7.
    EXPECT_EQ(sums[u("销售送货数量")], QStringLiteral("6"));
    EXPECT_EQ(sums[u("销售送货金额")], QStringLiteral("11"));
    EXPECT_EQ(sums[u("销售退货数量")], QStringLiteral("2"));
    EXPECT_EQ(sums[u("销售退货金额")], QStringLiteral("7"));
    const fb::ResultSet ordered =
        runReport(set.connection(), orderedStatement(d, st, 0, u("销售送货数量"), true));
    ASSERT_EQ(ordered.size(), 4);
    EXPECT_EQ(text(ordered.value(0, u("销售送货数量"))), QStringLiteral("3"));

    // Every detail and count statement can be ordered by each of its columns and summed.
    for (const ReportDescription& report : reportDescriptions()) {
        // Only windows whose names end in Detail or Count are checked, and TfrmBankDetail is left
        // out of this loop.
        if (!report.window.endsWith(QLatin1String("Detail")) &&
            !report.window.endsWith(QLatin1String("Count")))
            continue;
        if (report.window == QLatin1String("TfrmBankDetail"))
            continue;
        for (size_t v = 0; v < report.variants.size(); ++v) {
            SCOPED_TRACE(report.window.toStdString() + " " + report.variants[v].caption.toStdString());
            ReportRequest all = defaultRequest(report, QDate(2026, 3, 15));
            all.variant = int(v);
            all.status = StatusChoice::All;
            const ReportStatement s = buildStatement(report, all);
            // Each column of each variant must work as an order field without the query throwing.
            for (const ReportColumn& c : report.variants[v].columns)
                EXPECT_NO_THROW(
                    runReport(set.connection(), orderedStatement(report, s, int(v), c.field, false)))
                    << c.field.toStdString();
            // A report's own sum statement gives what summing its rows gives.
            ReportStatement grouped = s;
            // The copy has no sumSql. Its sums must match the report's own sum statement field by
            // field, in the same order.
            grouped.sumSql.clear();
            const auto own = reportSums(set.connection(), report, s, int(v));
            const auto rows = reportSums(set.connection(), report, grouped, int(v));
            ASSERT_EQ(own.size(), rows.size());
            for (size_t i = 0; i < own.size(); ++i)
                EXPECT_EQ(own[i].second, rows[i].second) << own[i].first.toStdString();
        }
    }
}

namespace {

// This file's own copy of the tool lookup: the sibling ../tools/admin/hemu-admin of the test
// binary's directory.
QString adminProgram()
{
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QFileInfo(self).dir().absoluteFilePath(QStringLiteral("../tools/admin/hemu-admin"));
}

} // namespace

// Row counts are taken in-process first, while the connection is open. After disconnecting, the
// tool runs each case with March 1 to 31, the same status, the group caption and each filter as
// name=value.
TEST_F(BillReports, AdminReportGivesTheWindowsRows)
{
    if (!QFileInfo(adminProgram()).isExecutable())
        GTEST_SKIP() << "hemu-admin not built";
    // The rows of each case as the database gives them, then the same through the command.
    std::vector<std::pair<const Case*, int>> counts;
    for (const Case& c : cases()) {
        const ReportDescription& d = *findReport(u(c.window));
        counts.emplace_back(&c, runReport(set.connection(), buildStatement(d, requestOf(d, c))).size());
    }
    set.dm().disconnect(); // the command opens the file itself
    for (const auto& [c, rows] : counts) {
        SCOPED_TRACE(std::string(c->window) + " " + c->group);
        QStringList args{QStringLiteral("--home"),
                         set.programDir(),
                         QStringLiteral("report"),
                         QStringLiteral("test"),
                         u(c->window),
                         QStringLiteral("--from"),
                         QStringLiteral("2026-03-01"),
                         QStringLiteral("--to"),
                         QStringLiteral("2026-03-31"),
                         QStringLiteral("--status"),
                         c->status == S::All         ? QStringLiteral("all")
                         : c->status == S::Unaudited ? QStringLiteral("unaudited")
                                                     : QStringLiteral("audited")};
        // Only cases with a named variant pass --group, so the others get the tool's default.
        if (*c->group)
            args << QStringLiteral("--group") << u(c->group);
        for (const auto& [name, value] : c->filters)
            args << QStringLiteral("--filter") << u(name) + QLatin1Char('=') + u(value);
        QProcess p;
        p.start(adminProgram(), args);
        ASSERT_TRUE(p.waitForFinished(120000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_EQ(p.exitCode(), 0) << QString::fromUtf8(p.readAllStandardError()).toStdString();
        QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty());
        // Printed lines less the header must equal the in-process row count.
        EXPECT_EQ(lines.size() - 1, rows);
        // The first column of every printed row is the first column of a case row.
        if (!c->rows.empty() && QString::fromUtf8(c->columns[0]) == QStringLiteral("BILLCODE")) {
            lines.removeFirst();
            QStringList codes;
            for (const QString& l : lines)
                codes << l.section(QLatin1Char(','), 0, 0);
            codes.sort();
            QStringList want;
            for (const char* r : c->rows)
                want << u(r).section(QLatin1Char('|'), 0, 0);
            want.sort();
            EXPECT_EQ(codes, want);
        }
    }
}

// Generates benchmark data (30 goods, 10 partners, 400 bills, 1200 lines, ending 2026-06-30)
// instead of using the hand seed.
TEST(BillReportsOnGeneratedData, IssueBillsNameExistingDepartments)
{
    // The benchmark set's issue bills join their departments, so their reports have rows.
    test::TestAccountSet set;
    bills::GenerateOptions o;
    o.goods = 30;
    o.partners = 10;
    o.bills = 400;
    o.lines = 1200;
    o.lastDay = QDate(2026, 6, 30);
    bills::generateBenchmarkData(set.connection(), o);
    // No LRBILL row may have a DEPTID missing from ZLEMPLOYEECLASS.
    EXPECT_EQ(fb::scalar(set.connection(),
                         QStringLiteral("SELECT COUNT(*) FROM LRBILL a WHERE NOT EXISTS (SELECT 1 FROM "
                                        "ZLEMPLOYEECLASS d WHERE d.ID=a.DEPTID)"))
                  .toInt(),
              0);
    const ReportDescription& d = *findReport(QStringLiteral("TfrmLRCHDetail"));
    ReportRequest r = defaultRequest(d, o.lastDay);
    // The start moves back to 2024-01-01 while the end stays as defaultRequest gives for lastDay.
    // With all statuses, the report must list every LR line the direct join counts.
    r.from = QDate(2024, 1, 1);
    r.status = StatusChoice::All;
    const int lines =
        fb::scalar(set.connection(), QStringLiteral("SELECT COUNT(*) FROM LRBILL a JOIN LRBILL_2 b ON "
                                                    "a.BILLCODE=b.BILLCODE WHERE a.BILLTYPE='LR'"))
            .toInt();
    EXPECT_GT(lines, 0);
    EXPECT_EQ(runReport(set.connection(), buildStatement(d, r)).size(), lines);
}
