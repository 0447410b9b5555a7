/*
 * Seeds a company through BillFixture: two bank accounts plus March 2026 trade bills, opening
 * balances and account movements, audited and not, with some dated outside the period. The tests
 * then check the receivable/payable count reports and the account detail report row by row and by
 * footer sum. run() builds and runs a statement and keeps both the description and the statement,
 * and footer() reads the sums of that last statement, so footer must follow run. One test checks
 * that the account detail over all dates matches BankService's recalculated balance. Another
 * checks ordering by a non-ASCII column and that a filter value containing quotes is matched only
 * as a literal.
 */
#include <gtest/gtest.h>

#include "core/bills/BillFixture.h"
#include "core/masterdata/BankService.h"
#include "core/reports/ReportQuery.h"
#include "data/Dm.h"
#include "data/fb/ResultSet.h"

using namespace hemu;
using namespace hemu::reports;
using hemu::test::BillFixture;

namespace {

// Parses an ISO yyyy-MM-dd text; anything else gives a null QDate.
QDate day(const char* text)
{
    return QDate::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd"));
}

// Wraps the fixture's Decimal in a QVariant so it binds as a Decimal, not as text.
QVariant money(const char* text)
{
    return QVariant::fromValue(BillFixture::d(text));
}

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

// A seeded company: trade bills, opening balances and account movements of March 2026 around
// two accounts A1 (opening 1000) and A2 (opening 500), each case one row.
class BalanceReports : public ::testing::Test
{
protected:
    // Clears ZLBANK first so only A1 and A2 exist while the reports run.
    void SetUp() override
    {
        f.exec(QStringLiteral("DELETE FROM ZLBANK"));
        bank("A1", "现金", "1000", "2025-12-01 09:00:00");
        bank("A2", "银行", "500", "imported"); // an entry time that is no date

        // Customer C1: delivery 100 less 10 discount, 30 received; a return of 20; an
        // unaudited delivery and an April delivery that do not count.
        trade("XS1", "XS", "2026-03-03", "C1", "100", "10", "30", true);
        trade("XT1", "XT", "2026-03-10", "C1", "20", "0", "0", true);
        trade("XS2", "XS", "2026-03-11", "C1", "500", "0", "0", false);
        trade("XS3", "XS", "2026-04-01", "C1", "70", "0", "0", true);
        // Customer C2 only returned goods: a negative receivable.
        trade("XT2", "XT", "2026-03-12", "C2", "50", "0", "0", true);
        // Openings: C3 settled in full (left out), C4 partly settled, C5 outside the period.
        opening("QC1", 1, "2026-03-01", "C3", "40", "40");
        opening("QC2", 1, "2026-03-01", "C4", "80", "20");
        opening("QC3", 1, "2026-02-28", "C5", "15", "0");
        // Supplier side: purchase 200 with 50 paid, a return of 30, an opening payable of 70.
        trade("JH1", "JH", "2026-03-04", "V1", "200", "0", "50", true);
        trade("TH1", "TH", "2026-03-05", "V1", "30", "0", "0", true);
        opening("QC4", 2, "2026-03-02", "V2", "70", "0");

        // Account movements.
        sz("SZ1", u("日常收入"), "2026-03-06", "A1", "200", true);
        sz("SZ2", u("日常收入"), "2026-03-07", "A1", "999", false); // unaudited: moves nothing
        sz("SZ3", u("日常支出"), "2026-03-08", "A1", "50", true);
        sz("SZ4", u("日常收入"), "2026-02-10", "A1", "300", true); // before the period
        skfk("SK1", 1, false, "2026-03-09", "A1", "120");
        skfk("SK2", 1, true, "2026-03-09", "A1", "80"); // settles an advance: not a movement
        skfk("FK1", 2, false, "2026-03-10", "A2", "60");
        advance("YS1", 1, "2026-03-02", "A1", "80");
        advance("YF1", 2, "2026-03-03", "A2", "40");
    }

    // Inserts an active account (BANKSTATE TRUE) with its opening money and the note 期初. The stamp
    // is bound as text to INPUTDATE exactly as given, which is how A2 gets a value that is no
    // date.
    void bank(const char* code, const char* name, const char* init, const char* stamp)
    {
        f.exec(QStringLiteral(
                   "INSERT INTO ZLBANK (BANKCODE, BANKNAME, BANKSTATE, INITMONEY, BANKNOTE, INPUTDATE) "
                   "VALUES (:c, :n, TRUE, :m, :t, :d)"),
               {{QStringLiteral("c"), QString::fromLatin1(code)},
                {QStringLiteral("n"), u(name)},
                {QStringLiteral("m"), money(init)},
                {QStringLiteral("t"), u("期初")},
                {QStringLiteral("d"), QString::fromLatin1(stamp)}});
    }

    // YSMONEY is derived as bill less discount, e.g. XS1: 100 - 10 = 90. CUSNAME is the code
    // followed by 公司, which is what the name filters such as C2公司 match.
    void trade(const char* code, const char* type, const char* date, const char* cus, const char* bill,
               const char* yh, const char* geted, bool audited)
    {
        const Decimal ys = BillFixture::d(bill) - BillFixture::d(yh);
        f.exec(QStringLiteral(
                   "INSERT INTO BUSBILL (BILLCODE, BILLTYPE, DDATE, CUSCODE, CUSNAME, BILLMONEY, "
                   "YHMONEY, YSMONEY, GETEDMONEY, ISSH) VALUES (:c, :t, :d, :p, :n, :b, :y, :s, :g, :a)"),
               {{QStringLiteral("c"), QString::fromLatin1(code)},
                {QStringLiteral("t"), QString::fromLatin1(type)},
                {QStringLiteral("d"), day(date)},
                {QStringLiteral("p"), QString::fromLatin1(cus)},
                {QStringLiteral("n"), QString::fromLatin1(cus) + u("公司")},
                {QStringLiteral("b"), money(bill)},
                {QStringLiteral("y"), money(yh)},
                {QStringLiteral("s"), QVariant::fromValue(ys)},
                {QStringLiteral("g"), money(geted)},
                {QStringLiteral("a"), audited}});
    }

    // The seeds use type 1 for the customer openings (C3 to C5) and 2 for the supplier opening
    // (V2). GETEDMONEY is the part already settled.
    void opening(const char* code, int type, const char* date, const char* cus, const char* bill,
                 const char* geted)
    {
        f.exec(
            QStringLiteral("INSERT INTO INITMONEY (BILLCODE, BILLTYPE, DDATE, CUSCODE, CUSNAME, BILLMONEY, "
                           "GETEDMONEY) VALUES (:c, :t, :d, :p, :n, :b, :g)"),
            {{QStringLiteral("c"), QString::fromLatin1(code)},
             {QStringLiteral("t"), type},
             {QStringLiteral("d"), day(date)},
             {QStringLiteral("p"), QString::fromLatin1(cus)},
             {QStringLiteral("n"), QString::fromLatin1(cus) + u("公司")},
             {QStringLiteral("b"), money(bill)},
             {QStringLiteral("g"), money(geted)}});
    }

    // Shared parameters of the movement bills. BANKNAME is the code followed by 帐户, giving the
    // code)name form "A2)A2帐户" that the account filter accepts.
    fb::Params moneyParams(const char* code, const char* date, const char* bank, const char* amount)
    {
        return {{QStringLiteral("c"), QString::fromLatin1(code)},
                {QStringLiteral("d"), day(date)},
                {QStringLiteral("k"), QString::fromLatin1(bank)},
                {QStringLiteral("n"), QString::fromLatin1(bank) + u("帐户")},
                {QStringLiteral("m"), money(amount)}};
    }

    // The movement kind is the caption text itself (日常收入 or 日常支出). audited decides whether it
    // moves the account.
    void sz(const char* code, const QString& type, const char* date, const char* bank, const char* amount,
            bool audited)
    {
        fb::Params p = moneyParams(code, date, bank, amount);
        p.emplace_back(QStringLiteral("t"), type);
        p.emplace_back(QStringLiteral("a"), audited);
        f.exec(QStringLiteral(
                   "INSERT INTO SZBILL (BILLCODE, DDATE, SZTYPE, BANKCODE, BANKNAME, BILLMONEY, ISSH) "
                   "VALUES (:c, :d, :t, :k, :n, :m, :a)"),
               p);
    }

    // Always inserted as audited. fromAdvance sets YSYF, marking a receipt or payment drawn on an
    // advance rather than new money.
    void skfk(const char* code, int type, bool fromAdvance, const char* date, const char* bank,
              const char* amount)
    {
        fb::Params p = moneyParams(code, date, bank, amount);
        p.emplace_back(QStringLiteral("t"), type);
        p.emplace_back(QStringLiteral("y"), fromAdvance);
        f.exec(QStringLiteral("INSERT INTO SKFKBILL (BILLCODE, BILLTYPE, YSYF, DDATE, BANKCODE, BANKNAME, "
                              "BILLMONEY, ISSH) VALUES (:c, :t, :y, :d, :k, :n, :m, TRUE)"),
               p);
    }

    // Advances are always inserted as audited; type 1 is the receivable side (YS1) and 2 the
    // payable side (YF1).
    void advance(const char* code, int type, const char* date, const char* bank, const char* amount)
    {
        fb::Params p = moneyParams(code, date, bank, amount);
        p.emplace_back(QStringLiteral("t"), type);
        f.exec(
            QStringLiteral("INSERT INTO YSYFMONEY (BILLCODE, BILLTYPE, DDATE, BANKCODE, BANKNAME, BILLMONEY, "
                           "ISSH) VALUES (:c, :t, :d, :k, :n, :m, TRUE)"),
            p);
    }

    // Starts from the report's default request, dated at `from`, then overrides the period and
    // filters. It remembers the description and built statement for footer().
    fb::ResultSet run(const char* window, const char* from, const char* to,
                      std::vector<std::pair<QString, QString>> filters = {})
    {
        const ReportDescription* d = findReport(QString::fromLatin1(window));
        EXPECT_NE(d, nullptr) << window;
        ReportRequest r = defaultRequest(*d, day(from));
        r.from = day(from);
        r.to = day(to);
        r.filters = std::move(filters);
        m_report = d;
        m_last = buildStatement(*d, r);
        return runReport(f.set().connection(), m_last);
    }

    // Sums for variant 0 of the last run. If the field is absent, it records a failure and returns
    // a default Decimal so the test goes on.
    Decimal footer(const char* field)
    {
        for (const auto& [name, value] : reportSums(f.set().connection(), *m_report, m_last, 0))
            if (name == QString::fromUtf8(field))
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
                const QVariant v = rs.value(r, QString::fromUtf8(c));
                // Decimal cells go through toPlainString and others through QVariant::toString, so
                // expectations are plain texts such as C1|80|10|70|30|40.
                cells << (v.metaType() == QMetaType::fromType<Decimal>() ? v.value<Decimal>().toPlainString()
                                                                         : v.toString());
            }
            out << cells.join(QLatin1Char('|'));
        }
        out.sort();
        return out;
    }

    BillFixture f;
    // Set by run(); footer dereferences it, so it is null until the first run.
    const ReportDescription* m_report = nullptr;
    ReportStatement m_last;
};

// Sorts like rows() does, so comparisons do not depend on row order.
QStringList L(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* t : texts)
        out << QString::fromUtf8(t);
    out.sort();
    return out;
}

} // namespace

TEST_F(BalanceReports, ReceivableAndPayableCounts)
{
    const char* cols[] = {"CUSCODE", "BILLMONEY", "YHMONEY", "YSMONEY", "GETEDMONEY", "NOGETMONEY"};
    // Joins the six columns of each row into one sorted list of texts.
    const auto all = [&](const fb::ResultSet& rs) {
        return rows(rs, {cols[0], cols[1], cols[2], cols[3], cols[4], cols[5]});
    };
    const struct
    {
        const char* window;
        const char* from;
        const char* to;
        std::vector<std::pair<QString, QString>> filters;
        // C1 in March: BILLMONEY 100 less the 20 return = 80, YSMONEY 90 - 20 = 70, GETEDMONEY 30,
        // NOGETMONEY 70 - 30 = 40. V1: 200 - 30 = 170 with 50 paid, leaving 120.
        QStringList expected;
        // Expected NOGETMONEY footer: March receivables 40 + (-50) + 60 = 50, and payables 120 +
        // 70 = 190.
        const char* openSum;
    } cases[] = {
        // C1: (100-10-30) delivered less the 20 return; the unaudited and the April delivery
        // do not count. C2's return alone is negative. C3's settled opening is left out.
        {"TfrmYsGetCount",
         "2026-03-01",
         "2026-03-31",
         {},
         L({"C1|80|10|70|30|40", "C2|-50|0|-50|0|-50", "C4|80|0|80|20|60"}),
         "50"},
        {"TfrmYsGetCount",
         "2026-03-01",
         "2026-03-31",
         {{u("客户名称"), u("C2公司")}},
         L({"C2|-50|0|-50|0|-50"}),
         "-50"},
        // The opening of February counts in a period that holds its date.
        {"TfrmYsGetCount", "2026-02-01", "2026-02-28", {}, L({"C5|15|0|15|0|15"}), "15"},
        {"TfrmYfGetCount",
         "2026-03-01",
         "2026-03-31",
         {},
         L({"V1|170|0|170|50|120", "V2|70|0|70|0|70"}),
         "190"},
        {"TfrmYfGetCount",
         "2026-03-01",
         "2026-03-31",
         {{u("供应商"), u("V2公司")}},
         L({"V2|70|0|70|0|70"}),
         "70"},
    };
    for (const auto& c : cases) {
        // Labels each case in failure messages by window and start date.
        SCOPED_TRACE(std::string(c.window) + " " + c.from);
        EXPECT_EQ(all(run(c.window, c.from, c.to, c.filters)), c.expected);
        // The footer must agree with the filtered rows, e.g. -50 when only C2 is left.
        EXPECT_EQ(footer("NOGETMONEY"), BillFixture::d(c.openSum));
    }
}

TEST_F(BalanceReports, AccountDetailListsOpeningRowsAndAuditedMovements)
{
    const struct
    {
        const char* from;
        const char* to;
        const char* account; // as the drop-down shows it, or empty for all accounts
        QStringList expected;
        // Expected footer: A1 in March is 1000 + 200 - 50 + 120 + 80 = 1350 and A2 is 500 - 40 -
        // 60 = 400, together 1750. In February, A1 is 1000 + 300 = 1300. The opening rows show the
        // opening money, not a balance carried to the period start.
        const char* total;
    } cases[] = {
        // March: the receipt drawn on an advance is not a movement, the advance is; the
        // unaudited income moves nothing.
        {"2026-03-01", "2026-03-31", "",
         L({"A1|期初金额|1000", "A1|日常收入|200", "A1|日常支出|-50", "A1|销售收入|120", "A1|预收款项|80",
            "A2|期初金额|500", "A2|预付款项|-40", "A2|采购支出|-60"}),
         "1750"},
        {"2026-03-01", "2026-03-31", "A2)A2帐户",
         L({"A2|期初金额|500", "A2|预付款项|-40", "A2|采购支出|-60"}), "400"},
        // A period without movements still lists every opening row.
        {"2026-01-01", "2026-01-31", "", L({"A1|期初金额|1000", "A2|期初金额|500"}), "1500"},
        {"2026-02-01", "2026-02-28", "A1", L({"A1|期初金额|1000", "A1|日常收入|300"}), "1300"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.account);
        std::vector<std::pair<QString, QString>> filters;
        // An empty account text adds no filter. A bare code like A1 is accepted as well as the
        // code)name form.
        if (*c.account)
            filters.emplace_back(u("帐户"), u(c.account));
        EXPECT_EQ(rows(run("TfrmBankDetail", c.from, c.to, filters), {"帐户编码", "收支类型", "收支金额"}),
                  c.expected);
        EXPECT_EQ(footer("收支金额"), BillFixture::d(c.total));
    }
}

TEST_F(BalanceReports, AccountDetailOverAllTimeEqualsTheAccountBalance)
{
    // recalculate must run first so balance() reflects the seeded bills.
    core::BankService banks(f.dm());
    banks.recalculate();
    for (const char* account : {"A1", "A2"}) {
        SCOPED_TRACE(account);
        // Over all dates the rows above give A1 1000 + 300 + 200 - 50 + 120 + 80 = 1650 and A2
        // 400, and the footer must equal the service's balance.
        run("TfrmBankDetail", "2000-01-01", "2099-12-31", {{u("帐户"), QString::fromLatin1(account)}});
        EXPECT_EQ(footer("收支金额"), banks.balance(QString::fromLatin1(account)));
    }
}

TEST_F(BalanceReports, OrderingByAQuotedColumnAndTheCountsAsRows)
{
    const ReportDescription* d = findReport(QStringLiteral("TfrmBankDetail"));
    ASSERT_NE(d, nullptr);
    ReportRequest r = defaultRequest(*d, day("2026-03-15"));
    // Orders by a Chinese column name, which can only appear in SQL as a quoted identifier;
    // descending puts the largest amount, A1's opening 1000, first.
    r.orderField = u("收支金额");
    r.descending = true;
    const fb::ResultSet rs = runReport(f.set().connection(), buildStatement(*d, r));
    ASSERT_GT(rs.size(), 0);
    EXPECT_EQ(fb::toDecimal(rs.value(0, u("收支金额"))), BillFixture::d("1000"));
    // A value with quotes or SQL in it is only ever a bound value.
    r.orderField.clear();
    // The filter text holds a quote and an OR clause. Matched only as a literal value, it names no
    // account, so no rows come back.
    r.filters = {{u("帐户"), u("A1' OR 1=1 --)x")}};
    const fb::ResultSet none = runReport(f.set().connection(), buildStatement(*d, r));
    EXPECT_EQ(none.size(), 0);
}
