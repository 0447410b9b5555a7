/*
 * Runs the sales reports against a fixture database and checks rows, sums, chart points and
 * refused requests. SetUp saves one purchase and four sales bills, then clears one bill's costs,
 * so each figure can be traced by hand. run builds the statement for one window, keeps it in
 * m_last and executes it. sum and chartPoints reuse that kept statement, so each must follow a run
 * of the same window. rows flattens and sorts results so checks ignore the report's order.
 */
#include <gtest/gtest.h>

#include "core/bills/BillFixture.h"
#include "core/bills/BillService.h"
#include "core/reports/ReportChart.h"
#include "core/reports/ReportQuery.h"
#include "data/Dm.h"
#include "data/fb/ResultSet.h"

using namespace hemu;
using namespace hemu::reports;
using bills::KindId;
using hemu::test::BillFixture;

namespace {

QStringList L(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* t : texts)
        out << QString::fromUtf8(t);
    return out;
}

QDate day(const char* text)
{
    return QDate::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd"));
}

// Sales of March 2026: two audited bills on the 5th (the same goods on both), an unaudited
// one on the 31st, and an audited one on April 1st; the goods were bought at 1.00 before.
class SalesReports : public ::testing::Test
{
protected:
    // The bills must be saved in this order: the cost clearing needs m_xs2's code, and the profit
    // checks expect m_xs1's code to sort before m_xs2's.
    void SetUp() override
    {
        save(KindId::PurchaseReceipt, "2026-02-01",
             {{"G1", "20", "1"}, {"G2", "20", "0.5"}, {"G3", "5", "3"}}, true);
        m_xs1 = save(KindId::SalesDelivery, "2026-03-05", {{"G1", "2", "2"}, {"G2", "1", "1"}}, true);
        m_xs2 = save(KindId::SalesDelivery, "2026-03-05", {{"G1", "3", "2"}}, true);
        // This bill is left unaudited. The customer, handler and profit reports leave it out when
        // asked for audited bills, while the day, month and year reports still list it.
        save(KindId::SalesDelivery, "2026-03-31", {{"G3", "1", "5"}}, false);
        save(KindId::SalesDelivery, "2026-04-01", {{"G1", "1", "2"}}, true);
        // The second bill's lines carry no cost: its whole receivable is profit.
        f.exec(QStringLiteral("UPDATE BUSBILL_2 SET SPINMONEY=NULL, SPINPRICE=NULL WHERE BILLCODE=:c"),
               {{QStringLiteral("c"), m_xs2}});
    }

    QString save(KindId kind, const char* date,
                 std::initializer_list<std::tuple<const char*, const char*, const char*>> lines, bool audit)
    {
        // The loop below overrides each line's inPrice: G1 costs 1 and every other goods 0.5, G3
        // included, whatever the purchase paid.
        bills::BillDocument doc = BillFixture::bill(kind, lines);
        doc.header.date = day(date);
        // The cost the goods filling proposes: the preset purchase price.
        for (bills::BillLine& l : doc.lines)
            l.inPrice = l.spCode == QLatin1String("G1") ? BillFixture::d("1") : BillFixture::d("0.5");
        bills::BillService svc(f.dm());
        const QString code = svc.saveNew(bills::billKind(kind), doc, day(date));
        if (audit) {
            EXPECT_EQ(svc.audit(bills::billKind(kind), code, false), bills::BillOutcome::Done);
        }
        return code;
    }

    // filters are key/value pairs. status defaults to audited bills only, which not every report
    // applies, as the day report's rows show.
    fb::ResultSet run(const char* window, const char* from, const char* to,
                      std::vector<std::pair<QString, QString>> filters = {},
                      StatusChoice status = StatusChoice::Audited)
    {
        const ReportDescription* d = findReport(QString::fromLatin1(window));
        EXPECT_NE(d, nullptr) << window;
        ReportRequest r = defaultRequest(*d, day(from));
        r.from = day(from);
        r.to = day(to);
        r.filters = std::move(filters);
        r.status = status;
        m_last = buildStatement(*d, r);
        return runReport(f.set().connection(),
                         orderedStatement(*d, m_last, 0, d->variants[0].columns[0].field, false));
    }

    Decimal sum(const char* window, const char* field)
    {
        for (const auto& [name, value] :
             reportSums(f.set().connection(), *findReport(QString::fromLatin1(window)), m_last, 0))
            if (name == QLatin1String(field))
                return value;
        ADD_FAILURE() << field << " has no sum";
        return {};
    }

    // Rows as "a|b|c" texts of the given columns, sorted.
    static QStringList rows(const fb::ResultSet& rs, std::initializer_list<const char*> columns)
    {
        QStringList out;
        for (int r = 0; r < rs.size(); ++r) {
            QStringList cells;
            for (const char* c : columns) {
                const QVariant v = rs.value(r, QString::fromLatin1(c));
                // Decimals print in plain form and dates in ISO form. Any other value, a null
                // included, goes through toString, so a null cell becomes an empty field.
                cells << (v.metaType() == QMetaType::fromType<Decimal>() ? v.value<Decimal>().toPlainString()
                          : v.metaType().id() == QMetaType::QDate        ? v.toDate().toString(Qt::ISODate)
                                                                         : v.toString());
            }
            out << cells.join(QLatin1Char('|'));
        }
        out.sort();
        return out;
    }

    BillFixture f;
    QString m_xs1;
    QString m_xs2;
    ReportStatement m_last;
};

} // namespace

TEST_F(SalesReports, GoodsLineStatisticsByDayMonthAndYear)
{
    // The end date is included; without an audit filter unaudited bills count.
    EXPECT_EQ(rows(run("TfrmDaySale", "2026-03-01", "2026-03-31"), {"DDATE", "SPCODE", "SPQTY", "SPMONEY"}),
              L({"2026-03-05|G1|5|10", "2026-03-05|G2|1|1", "2026-03-31|G3|1|5"}));
    // G1's 5 is 2 + 3 from the two bills of the 5th; 7 is 5 + 1 + 1 over the three lines.
    EXPECT_EQ(sum("TfrmDaySale", "SPQTY"), BillFixture::d("7"));
    // 16 is G1's 5 × 2 plus G2's 1 × 1 plus G3's 1 × 5.
    EXPECT_EQ(sum("TfrmDaySale", "SPMONEY"), BillFixture::d("16"));
    EXPECT_EQ(rows(run("TfrmDaySale", "2026-03-01", "2026-03-31",
                       {{QStringLiteral("cbbSh"), QStringLiteral("已审核")}}),
                   {"SPCODE"}),
              L({"G1", "G2"}));
    // The audit filter, given here by caption rather than control name, keeps only the unaudited
    // bill's G3.
    EXPECT_EQ(rows(run("TfrmDaySale", "2026-03-01", "2026-03-31",
                       {{QStringLiteral("审核状态"), QStringLiteral("未审核")}}),
                   {"SPCODE"}),
              L({"G3"}));
    EXPECT_EQ(rows(run("TfrmDaySale", "2026-03-01", "2026-03-31",
                       {{QStringLiteral("cbbSpCode"), QStringLiteral("G2")}}),
                   {"SPCODE"}),
              L({"G2"}));
    // A ticked filter left blank adds nothing.
    EXPECT_EQ(
        run("TfrmDaySale", "2026-03-01", "2026-03-31", {{QStringLiteral("cbbUnit"), QStringLiteral("  ")}})
            .size(),
        3);

    EXPECT_EQ(rows(run("TfrmMonthSale", "2026-03-01", "2026-04-30"), {"DDATE", "SPCODE", "SPQTY"}),
              L({"2026-03|G1|5", "2026-03|G2|1", "2026-03|G3|1", "2026-04|G1|1"}));
    // The year adds April's G1 to March's: 5 + 1 = 6 at 2 each, which makes 12.
    EXPECT_EQ(rows(run("TfrmYearSale", "2026-01-01", "2026-12-31"), {"DDATE", "SPCODE", "SPQTY", "SPMONEY"}),
              L({"2026|G1|6|12", "2026|G2|1|1", "2026|G3|1|5"}));
}

TEST_F(SalesReports, WholeBillCustomerAndHandlerTotals)
{
    // One row per day: 11 is the first bill's 2 × 2 + 1 × 1 = 5 plus the second's 3 × 2 = 6.
    EXPECT_EQ(rows(run("TfrmDaySaleBill", "2026-03-01", "2026-03-31"), {"DDATE", "BILLMONEY", "YSMONEY"}),
              L({"2026-03-05|11|11", "2026-03-31|5|5"}));
    EXPECT_EQ(rows(run("TfrmMonthSaleBill", "2026-03-01", "2026-04-30"), {"DDATE", "BILLMONEY"}),
              L({"2026-03|16", "2026-04|2"}));
    EXPECT_EQ(rows(run("TfrmYearSaleBill", "2026-01-01", "2026-12-31"), {"DDATE", "BILLMONEY"}),
              L({"2026|18"}));

    // Audited only: 11 from the two bills of the 5th, with quantity 2 + 1 + 3 = 6.
    EXPECT_EQ(rows(run("TfrmKhSum", "2026-03-01", "2026-03-31"), {"CUSCODE", "BILLMONEY", "BILLQTY"}),
              L({"C1|11|6"}));
    // All adds the unaudited 5, and Unaudited keeps only that 5.
    EXPECT_EQ(
        rows(run("TfrmKhSum", "2026-03-01", "2026-03-31", {}, StatusChoice::All), {"CUSCODE", "BILLMONEY"}),
        L({"C1|16"}));
    EXPECT_EQ(rows(run("TfrmKhSum", "2026-03-01", "2026-03-31", {}, StatusChoice::Unaudited), {"BILLMONEY"}),
              L({"5"}));
    EXPECT_TRUE(run("TfrmKhSum", "2026-03-01", "2026-03-31",
                    {{QStringLiteral("客户名称"), QStringLiteral("得力文具")}})
                    .isEmpty());
    // 13 is 5 + 6 + 2 over the three audited bills up to April 1st; the unaudited 5 is left out.
    EXPECT_EQ(rows(run("TfrmEmpSum", "2026-03-01", "2026-04-30"), {"BILLMAN", "YSMONEY"}), L({"李四|13"}));

    // The chart sums the whole result by label, the top ten by amount.
    run("TfrmMonthSale", "2026-03-01", "2026-04-30");
    const auto points =
        chartPoints(f.set().connection(), *findReport(QStringLiteral("TfrmMonthSale")), m_last, 0);
    // Two labels, March and April. March comes first with amount 16 and quantity 7, the totals of
    // its three goods rows.
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].label, QStringLiteral("2026-03"));
    EXPECT_EQ(points[0].amount, BillFixture::d("16"));
    EXPECT_EQ(points[0].qty, BillFixture::d("7"));
}

TEST_F(SalesReports, ProfitCountsAuditedBillsOnly)
{
    // Per bill: receivable minus the lines' cost; the bill without costs is all profit. The
    // unaudited bill of the 31st never counts.
    EXPECT_EQ(rows(run("TfrmBillLRSum", "2026-03-01", "2026-03-31"),
                   {"BILLCODE", "YSMONEY", "SPINMONEY", "MYMONEY"}),
              QStringList({m_xs1 + QStringLiteral("|5|2.5|2.5"), m_xs2 + QStringLiteral("|6|0|6")}));
    // 8.5 is 2.5 + 6. The first bill's receivable of 5 less its cost of 2 × 1 + 1 × 0.5 = 2.5
    // gives 2.5, and the second bill contributes its full 6.
    EXPECT_EQ(sum("TfrmBillLRSum", "MYMONEY"), BillFixture::d("8.5"));
    // Per line, MYPRICE is price less cost and MYMONEY is that times the quantity: G1 gives (2 −
    // 1) × 2 = 2 and G2 gives (1 − 0.5) × 1 = 0.5. The cost-less line has an empty MYPRICE and all
    // of its 6 as MYMONEY.
    EXPECT_EQ(rows(run("TfrmSpLR", "2026-03-01", "2026-03-31"), {"BILLCODE", "SPCODE", "MYPRICE", "MYMONEY"}),
              QStringList({m_xs1 + QStringLiteral("|G1|1|2"), m_xs1 + QStringLiteral("|G2|0.5|0.5"),
                           m_xs2 + QStringLiteral("|G1||6")}));
    // The goods-name filter keeps only G2's line.
    EXPECT_EQ(rows(run("TfrmSpLR", "2026-03-01", "2026-03-31",
                       {{QStringLiteral("货品名称"), QStringLiteral("名称G2")}}),
                   {"SPCODE"}),
              L({"G2"}));
}

TEST(ReportRequests, RefusedWithAClearMessage)
{
    const ReportDescription& d = *findReport(QStringLiteral("tfrmdaysale"));
    ReportRequest r = defaultRequest(d, QDate(2026, 3, 15));
    // A day report defaults to the calendar month holding the given day, and a year report runs to
    // the year's end.
    EXPECT_EQ(r.from, QDate(2026, 3, 1));
    EXPECT_EQ(r.to, QDate(2026, 3, 31));
    EXPECT_EQ(defaultRequest(*findReport(QStringLiteral("TfrmYearSale")), QDate(2026, 3, 15)).to,
              QDate(2026, 12, 31));

    // Each of these is refused: a filter caption the report does not know, a class value without a
    // number before ')', and an audit value outside the known choices.
    r.filters = {{QStringLiteral("颜色"), QStringLiteral("红")}};
    EXPECT_THROW(buildStatement(d, r), ReportError);
    r.filters = {{QStringLiteral("商品类别"), QStringLiteral("x)文具")}};
    EXPECT_THROW(buildStatement(d, r), ReportError);
    r.filters = {{QStringLiteral("审核状态"), QStringLiteral("都要")}};
    EXPECT_THROW(buildStatement(d, r), ReportError);
    // This request is accepted. The class value in number)name form passes, the name holding a
    // quote does not appear in the SQL text, and no {filters} placeholder is left.
    r.filters = {{QStringLiteral("商品类别"), QStringLiteral("3)文具")},
                 {QStringLiteral("客户名称"), QStringLiteral("O'Neil")}};
    const ReportStatement s = buildStatement(d, r);
    EXPECT_FALSE(s.sql.contains(QStringLiteral("O'Neil")));
    EXPECT_FALSE(s.sql.contains(QStringLiteral("{filters}")));
    // An order field that is not one of the report's column fields is refused.
    EXPECT_THROW(orderedStatement(d, s, 0, QStringLiteral("SPCODE; DROP TABLE X"), false), ReportError);
    EXPECT_EQ(findReport(QStringLiteral("TfrmNothing")), nullptr);
}
