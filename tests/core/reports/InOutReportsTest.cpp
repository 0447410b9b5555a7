// The stock in/out summary and the movement details on one month of bills of every stock
// kind: which lines each report lists, their signs, the transfer's two sides, the stocktake's
// difference, the period bounds, the status choice and the filters.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include "core/bills/BillFixture.h"
#include "core/bills/BillService.h"
#include "core/bills/InOutTotals.h"
#include "core/reports/ReportExport.h"
#include "core/reports/ReportQuery.h"
#include "data/Dm.h"
#include "data/fb/ResultSet.h"

using namespace hemu;
using namespace hemu::reports;
using bills::KindId;
using hemu::test::BillFixture;

namespace {

using Lines = BillFixture::Lines;
// Alias for the fixture's static day helper, so the bills and cases can write day("2026-03-02")
// and get the date.
constexpr auto day = &BillFixture::day;

// March 2026 in 总仓 (a transfer into 分仓), every kind once or twice; drafts on the 15th and
// 16th, an audited sale on April 1st, a production receipt on the 31st for a department that
// has since been deleted, and a sale of G1 under a new name on the 20th.
class InOutWorld
{
public:
    // Departments 1 to 3 are inserted before any bill names them as deptId. Department 3 is
    // removed only after its production receipt has been saved and audited, so that bill keeps ID
    // 3 with no department row behind it.
    InOutWorld()
    {
        f.exec(
            QStringLiteral("INSERT INTO ZLEMPLOYEECLASS (ID, PARENTID, CLASSNAME) VALUES (1, 0, '行政部')"));
        f.exec(
            QStringLiteral("INSERT INTO ZLEMPLOYEECLASS (ID, PARENTID, CLASSNAME) VALUES (2, 0, '仓储部')"));
        f.exec(
            QStringLiteral("INSERT INTO ZLEMPLOYEECLASS (ID, PARENTID, CLASSNAME) VALUES (3, 0, '临时组')"));
        // Each line is goods code, quantity, price. For example, G2 at 20 × 0.5 gives the 10 of
        // money that the partner detail expects.
        save(KindId::PurchaseReceipt, "2026-03-02", {{"G1", "10", "1"}, {"G2", "20", "0.5"}});
        save(KindId::PurchaseReturn, "2026-03-03", {{"G1", "1", "1"}});
        save(KindId::SalesDelivery, "2026-03-04", {{"G1", "2", "2"}});
        save(KindId::SalesReturn, "2026-03-05", {{"G1", "1", "2"}});
        save(KindId::OtherReceipt, "2026-03-06", {{"G3", "5", "3"}});
        save(KindId::OtherIssue, "2026-03-07", {{"G3", "1", "3"}});
        // The issue for use and its return go to department 1, and the first production receipt
        // goes to department 2. These are the lines the department detail lists under their class
        // names.
        save(KindId::IssueForUse, "2026-03-08", {{"G2", "3", "0.5"}}, true, 1);
        save(KindId::IssueReturn, "2026-03-09", {{"G2", "1", "0.5"}}, true, 1);
        save(KindId::ProductionReceipt, "2026-03-10", {{"G4", "4", "6"}}, true, 2);
        // The transfer names only its source here. The reports show it as +5 in 分仓 and −5 in 总仓.
        save(KindId::Transfer, "2026-03-11", {{"G1", "5", "1"}});
        // The stocktake line holds the counted difference, −2 at price 0. It lowers G2's total in
        // from 21 to 19 but adds no money.
        save(KindId::Stocktake, "2026-03-12", {{"G2", "-2", "0"}});
        // This sale and the next receipt are left as drafts. Only the Unaudited and All choices of
        // the detail reports list them.
        save(KindId::SalesDelivery, "2026-03-15", {{"G2", "1", "1"}}, false);
        save(KindId::OtherReceipt, "2026-03-16", {{"G3", "2", "3"}}, false, 0, QStringLiteral("分仓"));
        // The rename gives this line the name 改名G1 while the code stays G1. The summary then shows
        // a second G1 row in 总仓 with the same stock.
        save(KindId::SalesDelivery, "2026-03-20", {{"G1", "1", "2"}}, true, 0, {}, QStringLiteral("改名G1"));
        save(KindId::ProductionReceipt, "2026-03-31", {{"G4", "1", "6"}}, true, 3);
        // This sale is audited but falls after March. In March reports it shows only through the
        // current stock, which is why G3's NOWQTY is 3 while its THISQTY is 4.
        save(KindId::SalesDelivery, "2026-04-01", {{"G3", "1", "5"}});
        // The delete runs last, so the 31st's receipt was audited while department 3 still
        // existed.
        f.exec(QStringLiteral("DELETE FROM ZLEMPLOYEECLASS WHERE ID=3"));
    }

    // Saves a new bill dated date in warehouse ck, or 总仓 when ck is empty, optionally under a new
    // goods name. It audits the bill unless audit is false and returns the bill code from saveNew.
    QString save(KindId kind, const char* date, Lines lines, bool audit = true, int dept = 0,
                 const QString& ck = {}, const QString& rename = {})
    {
        bills::BillDocument doc = BillFixture::datedBill(kind, day(date), lines,
                                                         ck.isEmpty() ? QStringLiteral("总仓") : ck, rename);
        doc.header.deptId = dept;
        doc.header.lrMan = QStringLiteral("周敏");
        // A BillService is built per bill on the fixture's data module, so each save and audit
        // goes to the same account set.
        bills::BillService svc(f.dm());
        const bills::BillKind& k = bills::billKind(kind);
        const QString code = svc.saveNew(k, doc, day(date));
        if (audit) {
            // EXPECT rather than ASSERT: a failed audit is reported with the kind's title, and the
            // remaining bills are still built.
            EXPECT_EQ(svc.audit(k, code, false), bills::BillOutcome::Done) << k.title.toStdString();
        }
        return code;
    }

    // Each InOutWorld owns its own fixture, so every test starts from the same bills regardless of
    // the others.
    BillFixture f;
};

// Turns a cell into the text the cases compare. Decimals become plain strings, dates ISO, booleans
// T/F, NULL "-", and anything else its string with blanks trimmed. An empty text therefore prints
// as nothing, not "-", as the empty DBILLCODE at the end of the partner-detail rows shows.
QString text(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>().toPlainString();
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("T") : QStringLiteral("F");
    if (v.isNull())
        return QStringLiteral("-");
    return v.toString().trimmed();
}

// Rows as "a|b|c" texts of the given columns, sorted.
QStringList rows(const fb::ResultSet& rs, const std::vector<const char*>& columns)
{
    // One "a|b|c" string per result row, only the requested columns and in their given order.
    QStringList out;
    for (int r = 0; r < rs.size(); ++r) {
        QStringList cells;
        for (const char* c : columns)
            cells << text(rs.value(r, QString::fromLatin1(c)));
        out << cells.join(QLatin1Char('|'));
    }
    // Sorted, because the tests state rows in any order; callers sort the expected list the same
    // way.
    out.sort();
    return out;
}

// Builds the statement for a report window. It starts from its default request, then sets the
// period, the ticked filters as name/value pairs in the given order, and the status choice.
ReportStatement statement(const char* window, const char* from, const char* to,
                          const std::vector<std::pair<const char*, const char*>>& filters,
                          StatusChoice status)
{
    const ReportDescription* d = findReport(QString::fromLatin1(window));
    // A report name that finds nothing is reported with the name before the description is used.
    EXPECT_NE(d, nullptr) << window;
    ReportRequest r = defaultRequest(*d, day(from));
    // The period is set explicitly after defaultRequest, so whatever period the default carried is
    // replaced by from and to.
    r.from = day(from);
    r.to = day(to);
    for (const auto& [k, v] : filters)
        r.filters.emplace_back(QString::fromUtf8(k), QString::fromUtf8(v));
    r.status = status;
    return buildStatement(*d, r);
}

// One report run: a label, the window name, an inclusive period, filters, the status choice, the
// columns to project, and the expected rows as "|"-joined texts in any order.
struct Case
{
    const char* what;
    const char* window;
    const char* from;
    const char* to;
    std::vector<std::pair<const char*, const char*>> filters;
    StatusChoice status;
    std::vector<const char*> columns;
    std::vector<const char*> expected;
};

constexpr auto Audited = StatusChoice::Audited;
constexpr auto Unaudited = StatusChoice::Unaudited;

// Summary columns: per warehouse and goods row, the totals in and out with their money, the net
// change in the period and the current stock.
const std::vector<const char*> kSumCols{"CKNAME", "SPCODE",  "SPNAME",  "RKQTY", "RKMONEY",
                                        "CKQTY",  "CKMONEY", "THISQTY", "NOWQTY"};
// Detail columns: bill kind, warehouse, goods, signed quantity and the audited flag.
const std::vector<const char*> kMoveCols{"STYPE", "CKNAME", "SPCODE", "SPQTY", "ISSH"};

// All cases run on one InOutWorld. For 总仓/G1/名称G1 in March: in 10+1=11 (money 10+2=12), out
// 1+2+5=8 (money 1+4+5=10), net 3. The stock is 2 because the renamed sale of 1 also draws on it.
// The renamed row shows out 1 and net −1 with the same stock 2.
const Case kCases[] = {
    {"a period without bills is empty",
     "TfrmInOutSum",
     "2026-02-01",
     "2026-02-28",
     {},
     Audited,
     kSumCols,
     {}},
    {"a period without bills is empty",
     "TfrmInOutDetail",
     "2026-02-01",
     "2026-02-28",
     {},
     Audited,
     kMoveCols,
     {}},
    {"a period without bills is empty",
     "TfrmInOutDetailByUnit",
     "2026-02-01",
     "2026-02-28",
     {},
     Audited,
     kMoveCols,
     {}},
    {"a period without bills is empty",
     "TfrmInOutDetailByDept",
     "2026-02-01",
     "2026-02-28",
     {},
     Audited,
     kMoveCols,
     {}},
    {"the month: renamed goods in two rows with the same stock; the transfer in both warehouses; the "
     "stocktake loss lowers the total in and no amount; audited bills only",
     "TfrmInOutSum",
     "2026-03-01",
     "2026-03-31",
     {},
     Audited,
     kSumCols,
     {"分仓|G1|名称G1|5|5|0|0|5|5", "总仓|G1|名称G1|11|12|8|10|3|2", "总仓|G1|改名G1|0|0|1|2|-1|2",
      "总仓|G2|名称G2|19|10.5|3|1.5|16|16", "总仓|G3|名称G3|5|15|1|3|4|3", "总仓|G4|名称G4|5|30|0|0|5|5"}},
    {"each kind in its own measure",
     "TfrmInOutSum",
     "2026-03-01",
     "2026-03-31",
     {{"cbbSpCode", "G1"}},
     Audited,
     {"CKNAME", "SPNAME", "CKJHQTY", "CKJHMONEY", "CKTHQTY", "SXCHQTY", "SXCHMONEY", "SXTHQTY", "CKDBINQTY",
      "CKDBINMONEY", "CKDBOUTQTY", "CKDBOUTMONEY"},
     {"分仓|名称G1|0|0|0|0|0|0|5|5|0|0", "总仓|名称G1|10|10|1|2|4|1|0|0|5|5",
      "总仓|改名G1|0|0|0|1|2|0|0|0|0|0"}},
    {"warehouse bills and the stocktake in their measures",
     "TfrmInOutSum",
     "2026-03-01",
     "2026-03-31",
     {{"cbbCK", "总仓"}, {"cbbSpName", "名称G2"}},
     Audited,
     {"SPCODE", "LRCHQTY", "LRCHMONEY", "LRTHQTY", "LRTHMONEY", "KCPDQTY", "SPRKQTY", "SCRKQTY"},
     {"G2|3|1.5|1|0.5|-2|0|0"}},
    {"the end date is included, the day after is not",
     "TfrmInOutSum",
     "2026-03-31",
     "2026-03-31",
     {},
     Audited,
     {"CKNAME", "SPCODE", "SCRKQTY", "SCRKMONEY", "THISQTY"},
     {"总仓|G4|1|6|1"}},
    {"the end date is included, the day after is not",
     "TfrmInOutDetail",
     "2026-03-20",
     "2026-03-31",
     {},
     Audited,
     kMoveCols,
     {"生产入库单|总仓|G4|1|T", "销售送货单|总仓|G1|-1|T"}},
    {"transfer rows: in to the destination, out of the source",
     "TfrmInOutDetail",
     "2026-03-01",
     "2026-03-31",
     {{"cbbSpCode", "G1"}},
     Audited,
     kMoveCols,
     {"仓库调货单|分仓|G1|5|T", "仓库调货单|总仓|G1|-5|T", "采购入库单|总仓|G1|10|T",
      "采购退货单|总仓|G1|-1|T", "销售送货单|总仓|G1|-1|T", "销售送货单|总仓|G1|-2|T",
      "销售退货单|总仓|G1|1|T"}},
    {"the stocktake's stored difference with its sign",
     "TfrmInOutDetail",
     "2026-03-01",
     "2026-03-31",
     {{"cbbSpCode", "G2"}},
     Audited,
     kMoveCols,
     {"仓库盘点单|总仓|G2|-2|T", "采购入库单|总仓|G2|20|T", "领用出库单|总仓|G2|-3|T",
      "领用退回单|总仓|G2|1|T"}},
    {"warehouse in/out kinds in the detail",
     "TfrmInOutDetail",
     "2026-03-01",
     "2026-03-31",
     {{"cbbSpCode", "G3"}},
     Audited,
     kMoveCols,
     {"其它入库单|总仓|G3|5|T", "其它出库单|总仓|G3|-1|T"}},
    {"blank ticked filters add no condition",
     "TfrmInOutDetail",
     "2026-03-10",
     "2026-03-12",
     {{"cbbSpCode", "  "}, {"cbbSpName", ""}, {"cbbCK", " "}, {"cbbMan", "  "}, {"cbbSn", ""}},
     Audited,
     kMoveCols,
     {"仓库盘点单|总仓|G2|-2|T", "仓库调货单|分仓|G1|5|T", "仓库调货单|总仓|G1|-5|T",
      "生产入库单|总仓|G4|4|T"}},
    {"统计未审核单据 lists only the drafts",
     "TfrmInOutDetail",
     "2026-03-01",
     "2026-03-31",
     {},
     Unaudited,
     kMoveCols,
     {"其它入库单|分仓|G3|2|F", "销售送货单|总仓|G2|-1|F"}},
    {"统计全部单据 with a warehouse",
     "TfrmInOutDetail",
     "2026-03-01",
     "2026-03-31",
     {{"cbbCK", "分仓"}},
     StatusChoice::All,
     kMoveCols,
     {"仓库调货单|分仓|G1|5|T", "其它入库单|分仓|G3|2|F"}},
    {"the summary never counts drafts, whatever the status",
     "TfrmInOutSum",
     "2026-03-15",
     "2026-03-16",
     {},
     StatusChoice::All,
     kSumCols,
     {}},
    {"a value is never SQL",
     "TfrmInOutDetail",
     "2026-03-01",
     "2026-03-31",
     {{"cbbSpCode", "G1' OR 'a'='a"}},
     StatusChoice::All,
     kMoveCols,
     {}},
    {"partner detail: a customer's lines, amounts signed",
     "TfrmInOutDetailByUnit",
     "2026-03-01",
     "2026-03-31",
     {{"cbbUnit", "华联超市"}},
     Audited,
     {"STYPE", "CUSCODE", "SPNAME", "SPQTY", "SPPRICE", "JK", "JKPRICE", "SPMONEY", "DBILLCODE"},
     {"销售送货单|C1|名称G1|-2|2|1|2|-4|", "销售送货单|C1|改名G1|-1|2|1|2|-2|",
      "销售退货单|C1|名称G1|1|2|1|2|2|"}},
    {"partner detail: other receipts and issues without order or discount",
     "TfrmInOutDetailByUnit",
     "2026-03-01",
     "2026-03-31",
     {{"cbbUnit", "得力文具"}, {"cbbMan", "李四"}},
     Audited,
     {"STYPE", "SPCODE", "SPQTY", "SPPRICE", "JK", "JKPRICE", "SPMONEY", "DBILLCODE"},
     {"其它入库单|G3|5|3|1|3|15|", "其它出库单|G3|-1|3|1|3|-3|", "采购入库单|G1|10|1|1|1|10|",
      "采购入库单|G2|20|0.5|1|0.5|10|", "采购退货单|G1|-1|1|1|1|-1|"}},
    {"partner detail: drafts of other receipts too",
     "TfrmInOutDetailByUnit",
     "2026-03-01",
     "2026-03-31",
     {},
     Unaudited,
     {"STYPE", "CKNAME", "SPQTY", "SPMONEY", "ISSH"},
     {"其它入库单|分仓|2|6|F", "销售送货单|总仓|-1|-1|F"}},
    {"department detail: existing departments only",
     "TfrmInOutDetailByDept",
     "2026-03-01",
     "2026-03-31",
     {},
     Audited,
     {"CLASSNAME", "STYPE", "SPCODE", "SPQTY", "SPMONEY", "DEPTID"},
     {"仓储部|生产入库单|G4|4|24|2", "行政部|领用出库单|G2|-3|-1.5|1", "行政部|领用退回单|G2|1|0.5|1"}},
    {"department detail: one department",
     "TfrmInOutDetailByDept",
     "2026-03-01",
     "2026-03-31",
     {{"cbbDept", "1)行政部"}},
     Audited,
     {"CLASSNAME", "STYPE", "SPQTY"},
     {"行政部|领用出库单|-3", "行政部|领用退回单|1"}},
};

} // namespace

// Builds the world once and checks every case in kCases against it. SCOPED_TRACE puts the window
// and the case label on any failure.
TEST(InOutReports, CasesOnOneMonthOfEveryKind)
{
    InOutWorld w;
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.window) + ": " + c.what);
        // Each case's statement runs on the account set's own connection.
        const fb::ResultSet rs =
            runReport(w.f.set().connection(), statement(c.window, c.from, c.to, c.filters, c.status));
        QStringList expected;
        for (const char* e : c.expected)
            expected << QString::fromUtf8(e);
        // Expected rows are sorted the same way rows() sorts the result, so only the set of rows
        // must match.
        expected.sort();
        EXPECT_EQ(rows(rs, c.columns), expected);
    }
}

// Over all dates the summary's net change per warehouse and goods is the stock itself (the
// set started empty), and per row it is the sum of the audited detail lines: both reports
// take their directions from the same movements the audits applied.
TEST(InOutReports, SummaryAgreesWithTheStockAndTheDetail)
{
    InOutWorld w;
    fb::Connection& c = w.f.set().connection();
    // A period wide enough to take in every bill, so the summed net change per warehouse and goods
    // equals the current stock.
    const fb::ResultSet sum =
        runReport(c, statement("TfrmInOutSum", "2000-01-01", "2099-12-31", {}, StatusChoice::Audited));
    const fb::ResultSet lines =
        runReport(c, statement("TfrmInOutDetail", "2000-01-01", "2099-12-31", {}, StatusChoice::Audited));
    // Keyed "warehouse/goods". A renamed goods gives two summary rows with one key, so the values
    // are added together, not assigned.
    std::map<QString, Decimal> net;
    std::map<QString, Decimal> detail;
    for (int r = 0; r < sum.size(); ++r) {
        const QString key = text(sum.value(r, QStringLiteral("CKNAME"))) + QLatin1Char('/') +
                            text(sum.value(r, QStringLiteral("SPCODE")));
        const Decimal thisQty = fb::toDecimal(sum.value(r, QStringLiteral("THISQTY")));
        // Within each row the net change is the total in minus the total out. For 总仓/G1/改名G1 that
        // is 0 − 1 = −1.
        EXPECT_EQ(thisQty, fb::toDecimal(sum.value(r, QStringLiteral("RKQTY"))) -
                               fb::toDecimal(sum.value(r, QStringLiteral("CKQTY"))));
        net[key] += thisQty;
        // Every row, renamed ones included, shows the stock that the fixture's lookup returns for
        // its warehouse and goods.
        EXPECT_EQ(fb::toDecimal(sum.value(r, QStringLiteral("NOWQTY"))),
                  w.f.stock(text(sum.value(r, QStringLiteral("SPCODE"))),
                            text(sum.value(r, QStringLiteral("CKNAME"))))
                      ->first)
            << key.toStdString();
    }
    for (int r = 0; r < lines.size(); ++r)
        detail[text(lines.value(r, QStringLiteral("CKNAME"))) + QLatin1Char('/') +
               text(lines.value(r, QStringLiteral("SPCODE")))] +=
            fb::toDecimal(lines.value(r, QStringLiteral("SPQTY")));
    // Both maps hold the same keys with the same totals, so the summary and the detail agree
    // movement for movement.
    EXPECT_EQ(net, detail);
    const fb::ResultSet stock = fb::select(c, QStringLiteral("SELECT CKNAME, SPCODE, SPQTY FROM STOCKINFO"));
    // ASSERT: with a different count of stock rows the per-row comparison below would not mean
    // anything.
    ASSERT_EQ(stock.size(), int(net.size()));
    // Each stock row's quantity equals the net change summed for its key, so no key in net lacks a
    // stock row.
    for (int r = 0; r < stock.size(); ++r)
        EXPECT_EQ(net[text(stock.value(r, 0)) + QLatin1Char('/') + text(stock.value(r, 1))],
                  fb::toDecimal(stock.value(r, 2)));

    // Goods that moved but have no stock row are not listed (inner join with the stock).
    w.f.exec(QStringLiteral("DELETE FROM STOCKINFO WHERE CKNAME='总仓' AND SPCODE='G4'"));
    const fb::ResultSet after =
        runReport(c, statement("TfrmInOutSum", "2026-03-01", "2026-03-31", {}, StatusChoice::Audited));
    // March had six summary rows. With 总仓/G4's stock row deleted only five remain, and G4 is not
    // among them.
    EXPECT_EQ(after.size(), 5);
    EXPECT_FALSE(rows(after, {"SPCODE"}).contains(QStringLiteral("G4")));
}

namespace {

// Every cell as stored: NULL apart from an empty text, blanks kept, numbers as plain decimals.
QStringList exactRows(const fb::ResultSet& rs)
{
    // Compares every column in result order, without trimming. NULL becomes <NULL>, decimals their
    // plain text, and other values are bracketed so an empty text shows as [] and trailing blanks
    // remain visible.
    QStringList out;
    for (const auto& row : rs.rows) {
        QStringList cells;
        for (const QVariant& v : row)
            cells << (v.isNull() ? QStringLiteral("<NULL>")
                      : v.metaType() == QMetaType::fromType<Decimal>()
                          ? v.value<Decimal>().toPlainString()
                          : QLatin1Char('[') + v.toString() + QLatin1Char(']'));
        out << cells.join(QLatin1Char('|'));
    }
    out.sort();
    return out;
}

// One kind's lines of the bills of a day.
void setLineTexts(BillFixture& f, KindId kind, const char* date, const char* goods,
                  const QString& assignments)
{
    // Updates the lines of every bill of that kind dated date for that goods, using the kind's
    // line and header tables. The assignments are pasted into the SQL as given.
    const bills::BillKind& k = bills::billKind(kind);
    f.exec(QStringLiteral("UPDATE %1 b SET %2 WHERE b.SPCODE='%3' AND EXISTS (SELECT 1 FROM %4 a WHERE "
                          "a.BILLCODE=b.BILLCODE AND a.DDATE='%5')")
               .arg(k.lineTable, assignments, QString::fromLatin1(goods), k.headerTable,
                    QString::fromLatin1(date)));
}

} // namespace

// The summary's statement (lines with their stock row's texts grouped by the stock row alone)
// gives exactly the rows of the plain grouping by the eight goods and warehouse columns: a
// goods renamed between bills, texts NULL on the line and empty on the stock row and the
// other way round, a line without a stock row, over periods and filters.
TEST(InOutReports, SummaryEqualsThePlainGrouping)
{
    // The world's bills are altered below in ways the audits never saw, to test the two groupings
    // on awkward texts.
    InOutWorld w;
    // 总仓/G2: one purchase line without a colour (NULL), the stock row's colour empty; the
    // stocktake line's colour empty as well, so it matches the stock row and the purchase
    // line does not.
    setLineTexts(w.f, KindId::PurchaseReceipt, "2026-03-02", "G2", QStringLiteral("SPCOLOR=NULL"));
    setLineTexts(w.f, KindId::Stocktake, "2026-03-12", "G2", QStringLiteral("SPCOLOR=''"));
    w.f.exec(QStringLiteral("UPDATE STOCKINFO SET SPCOLOR='' WHERE CKNAME='总仓' AND SPCODE='G2'"));
    // G3: the stock row's size NULL, the lines' sizes empty on the issue, NULL on the receipt.
    w.f.exec(QStringLiteral("UPDATE STOCKINFO SET SPKG=NULL WHERE SPCODE='G3'"));
    setLineTexts(w.f, KindId::OtherIssue, "2026-03-07", "G3", QStringLiteral("SPKG=''"));
    setLineTexts(w.f, KindId::OtherReceipt, "2026-03-06", "G3", QStringLiteral("SPKG=NULL"));
    // G4: every text NULL on the stock row and on the first production receipt, a new brand
    // on the second.
    w.f.exec(QStringLiteral("UPDATE STOCKINFO SET SPNAME=NULL, SPKG=NULL, SPDW=NULL, SPCOLOR=NULL, "
                            "SPPINPAI=NULL, SPSN=NULL WHERE SPCODE='G4'"));
    setLineTexts(w.f, KindId::ProductionReceipt, "2026-03-10", "G4",
                 QStringLiteral("SPNAME=NULL, SPKG=NULL, SPDW=NULL, SPCOLOR=NULL, SPPINPAI=NULL, SPSN=NULL"));
    setLineTexts(w.f, KindId::ProductionReceipt, "2026-03-31", "G4", QStringLiteral("SPPINPAI='新牌'"));
    // The transfer's receiving side renamed too: 分仓/G1 has lines of two names.
    setLineTexts(w.f, KindId::PurchaseReturn, "2026-03-03", "G1", QStringLiteral("SPSN='旧条码'"));
    // A pair without a stock row moved in April.
    w.save(KindId::OtherReceipt, "2026-04-02", {{"G3", "1", "1"}}, true, 0, QStringLiteral("分仓"));
    // The stock row is removed after the April receipt's audit, so that receipt's lines exist with
    // no stock row for them.
    w.f.exec(QStringLiteral("DELETE FROM STOCKINFO WHERE CKNAME='分仓' AND SPCODE='G3'"));
    // The texts above were changed behind the audits' back: the monthly totals follow the lines.
    bills::rebuildInOutTotals(w.f.dm().connection());

    // A copy of the summary's description whose first variant runs the plain grouping. Everything
    // else, such as filters and columns, is left as it was.
    ReportDescription plain = *findReport(QStringLiteral("TfrmInOutSum"));
    plain.variants[0].sql = inOutSummaryPlainSql();
    // The two statements must differ, or the comparison below would check a statement against
    // itself.
    ASSERT_NE(plain.variants[0].sql, findReport(QStringLiteral("TfrmInOutSum"))->variants[0].sql);

    const struct
    {
        const char* from;
        const char* to;
        std::vector<std::pair<const char*, const char*>> filters;
        int rows; // of either form, to show the case is not empty by accident
    } cases[] = {
        {"2026-02-01", "2026-02-28", {}, 0},
        {"2026-03-01", "2026-03-31", {}, 10},
        {"2026-03-01", "2026-04-30", {}, 10},
        {"2026-03-20", "2026-03-31", {}, 2},
        {"2026-01-01", "2026-12-31", {{"cbbSpCode", "G1"}}, 4},
        {"2026-03-01", "2026-03-31", {{"cbbSpName", "改名G1"}}, 1},
        {"2026-03-01", "2026-03-31", {{"cbbCK", "总仓"}, {"cbbSpCode", "G2"}}, 2},
        {"2026-03-01", "2026-03-31", {{"cbbPinPai", "新牌"}}, 1},
        {"2026-03-01", "2026-03-31", {{"cbbColor", " "}, {"cbbSn", ""}}, 10},
        {"2026-04-01", "2026-04-30", {{"cbbCK", "分仓"}}, 0},
        // Whole months from the totals and the days around them from the lines.
        {"2026-03-05", "2026-04-01", {}, 8},
        {"2026-02-15", "2026-04-30", {}, 10},
        {"2026-03-01", "2026-04-01", {{"cbbSpCode", "G3"}}, 2},
        {"2026-03-11", "2026-03-11", {}, 2},
        {"2026-03-31", "2026-03-01", {}, 0},
    };
    // Both forms run on the data module's connection, which the rebuilt totals were written
    // through.
    fb::Connection& c = w.f.dm().connection();
    for (const auto& cs : cases) {
        SCOPED_TRACE(std::string(cs.from) + " " + cs.to);
        // One request built against the plain copy is passed to both descriptions, so only their
        // SQL differs.
        ReportRequest r = defaultRequest(plain, day(cs.from));
        r.from = day(cs.from);
        r.to = day(cs.to);
        for (const auto& [k, v] : cs.filters)
            r.filters.emplace_back(QString::fromUtf8(k), QString::fromUtf8(v));
        const fb::ResultSet expected = runReport(c, buildStatement(plain, r));
        const fb::ResultSet fast =
            runReport(c, buildStatement(*findReport(QStringLiteral("TfrmInOutSum")), r));
        // The column names and their order must match as well as the rows.
        EXPECT_EQ(fast.columns, expected.columns);
        EXPECT_EQ(exactRows(fast), exactRows(expected));
        // The row count guards against both forms agreeing only because they are empty. On failure
        // it prints the expected rows.
        EXPECT_EQ(expected.size(), cs.rows) << exactRows(expected).join(QLatin1Char('\n')).toStdString();
    }
}

namespace {

// Looks for hemu-admin relative to the directory of the running test binary, through Linux's
// /proc/self/exe.
QString adminProgram()
{
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QFileInfo(self).dir().absoluteFilePath(QStringLiteral("../tools/admin/hemu-admin"));
}

// Drops carriage returns and empty lines and sorts every line after the first, so the CSV header
// stays on top and the row order does not matter.
QStringList sortedLines(QString text)
{
    QStringList l = text.remove(QLatin1Char('\r')).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!l.isEmpty()) // keep the header first
        std::sort(l.begin() + 1, l.end());
    return l;
}

} // namespace

// hemu-admin report writes the rows the window shows (the same statement and formats).
TEST(InOutReports, AdminReportGivesTheSameRows)
{
    // The test is skipped, not failed, when the admin tool is not beside the test binary.
    if (!QFileInfo(adminProgram()).isExecutable())
        GTEST_SKIP() << "hemu-admin not built";
    InOutWorld w;
    // Each run pairs the window's status choice with the tool's --status word. The same filter
    // keys go to the in-process statement and to the tool's --filter arguments.
    const struct
    {
        const char* window;
        StatusChoice status;
        const char* statusArg;
        std::vector<std::pair<const char*, const char*>> filters;
    } runs[] = {{"TfrmInOutSum", Audited, "audited", {}},
                {"TfrmInOutDetail", StatusChoice::All, "all", {{"仓库选择", "总仓"}}},
                {"TfrmInOutDetailByUnit", Audited, "audited", {{"客户名称", "华联超市"}}},
                {"TfrmInOutDetailByDept", StatusChoice::All, "all", {}},
                {"TfrmInOutDetailByDept", Audited, "audited", {{"部门名称", "2)仓储部"}}}};
    const QString home = w.f.set().programDir();
    for (const auto& run : runs) {
        SCOPED_TRACE(run.window);
        const ReportDescription& d = *findReport(QString::fromLatin1(run.window));
        const ReportStatement st = statement(run.window, "2026-03-01", "2026-03-31", run.filters, run.status);
        const QString file = home + QStringLiteral("expected.csv");
        // The in-process export writes the first variant's columns as CSV with the report's
        // caption. This file is what the tool's output must match.
        exportReport(w.f.set().connection(), st, d.variants[0].columns, w.f.dm().settings(), file,
                     ExportFormat::Csv, d.caption);
        QFile in(file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QStringList expected = sortedLines(QString::fromUtf8(in.readAll()));
        // Beyond the header there must be at least one row, so an empty report cannot pass.
        EXPECT_GT(expected.size(), 1);

        // The tool gets the same period, status and filters as the statement built above, and
        // writes the report to standard output.
        QStringList args{QStringLiteral("--home"),          home,
                         QStringLiteral("report"),          QStringLiteral("test"),
                         QString::fromLatin1(run.window),   QStringLiteral("--from"),
                         QStringLiteral("2026-03-01"),      QStringLiteral("--to"),
                         QStringLiteral("2026-03-31"),      QStringLiteral("--status"),
                         QString::fromLatin1(run.statusArg)};
        for (const auto& [k, v] : run.filters)
            args << QStringLiteral("--filter")
                 << QString::fromUtf8(k) + QLatin1Char('=') + QString::fromUtf8(v);
        w.f.dm().disconnect(); // the command opens the file itself
        QProcess p;
        p.start(adminProgram(), args);
        // Waits up to two minutes for the tool to finish.
        p.waitForFinished(120000);
        // The file is reopened before the exit code is checked, so a failed ASSERT does not leave
        // the fixture disconnected.
        w.f.dm().openFile(w.f.set().accountSetPath());
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        // Compared after the same sorting, so the tool's output must have the export's header and
        // the same set of rows.
        EXPECT_EQ(sortedLines(QString::fromUtf8(p.readAllStandardOutput())), expected);
    }
}

// The summary's period in whole months (from the totals) and the days around them (from the
// lines); an empty part has its first date after its last.
TEST(InOutReports, PeriodSplitsAtMonthBoundaries)
{
    // For example, Jan 15 to Mar 10 splits into a head of Jan 15–31, the whole month of February,
    // and a tail of Mar 1–10. Months are given by their first days. A period with no whole month
    // is all head, even across a month boundary, as Jan 31 to Feb 1 shows. A leap February counts
    // whole, and a period whose start is after its end leaves all three parts empty.
    const struct
    {
        const char* from;
        const char* to;
        const char* head; // "first..last" or "-" for an empty part
        const char* months;
        const char* tail;
    } cases[] = {
        {"2026-01-01", "2026-12-31", "-", "2026-01-01..2026-12-01", "-"},
        {"2026-03-01", "2026-03-31", "-", "2026-03-01..2026-03-01", "-"},
        {"2026-01-15", "2026-03-10", "2026-01-15..2026-01-31", "2026-02-01..2026-02-01",
         "2026-03-01..2026-03-10"},
        {"2026-03-05", "2026-03-20", "2026-03-05..2026-03-20", "-", "-"},
        {"2026-01-31", "2026-02-01", "2026-01-31..2026-02-01", "-", "-"},
        {"2024-02-01", "2024-02-29", "-", "2024-02-01..2024-02-01", "-"},
        {"2026-02-15", "2026-04-30", "2026-02-15..2026-02-28", "2026-03-01..2026-04-01", "-"},
        {"2026-03-01", "2026-04-01", "-", "2026-03-01..2026-03-01", "2026-04-01..2026-04-01"},
        {"2026-04-01", "2026-03-01", "-", "-", "-"},
    };
    // Prints a part as "first..last", or "-" when its first date is after its last, which is how
    // splitPeriod marks an empty part.
    const auto part = [](const QDate& a, const QDate& b) {
        return a > b ? QStringLiteral("-")
                     : a.toString(Qt::ISODate) + QStringLiteral("..") + b.toString(Qt::ISODate);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.to);
        // The head, the months and the tail are each compared in that printed form.
        const PeriodParts p = splitPeriod(day(c.from), day(c.to));
        EXPECT_EQ(part(p.headFrom, p.headTo), QString::fromLatin1(c.head));
        EXPECT_EQ(part(p.firstMonth, p.lastMonth), QString::fromLatin1(c.months));
        EXPECT_EQ(part(p.tailFrom, p.tailTo), QString::fromLatin1(c.tail));
    }
}
