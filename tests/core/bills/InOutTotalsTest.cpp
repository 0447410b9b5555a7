// The monthly in/out totals: kept by audits and un-audits exactly as a rebuild from the bills
// gives them, checked month by month, built once for an account set made before them, and
// rebuilt when bills are cleared.

#include <gtest/gtest.h>

#include "core/backup/DataClearing.h"
#include "core/bills/BillFixture.h"
#include "core/bills/BillService.h"
#include "core/bills/InOutTotals.h"
#include "data/Schema.h"
#include "data/fb/Connection.h"
#include "data/fb/ResultSet.h"
#include "support/ScriptedMessenger.h"

using namespace hemu;
using bills::KindId;
using hemu::test::BillFixture;

namespace {

using Lines = BillFixture::Lines;
// Pointer to BillFixture's static day, so dates can be written as day("2026-03-02").
constexpr auto day = &BillFixture::day;

// Wraps a BillFixture with helpers that save, audit and un-audit bills through BillService and
// read the stored monthly totals back as sortable strings.
class TotalsWorld
{
public:
    // Saves a new bill of the kind in 总仓, dated date and optionally with the goods renamed, and
    // returns the code saveNew assigns. The date is also passed to saveNew.
    QString save(KindId kind, const char* date, Lines lines, const QString& rename = {})
    {
        bills::BillDocument doc =
            BillFixture::datedBill(kind, day(date), lines, QStringLiteral("总仓"), rename);
        return service().saveNew(bills::billKind(kind), doc, day(date));
    }
    void audit(KindId kind, const QString& code)
    {
        // Audits with false as the third argument. Any outcome other than Done fails the test but
        // does not stop it.
        EXPECT_EQ(service().audit(bills::billKind(kind), code, false), bills::BillOutcome::Done);
    }
    void unaudit(KindId kind, const QString& code)
    {
        EXPECT_EQ(service().unaudit(bills::billKind(kind), code), bills::BillOutcome::Done);
    }
    // A new service on each call, built over the fixture's dm.
    bills::BillService service() { return bills::BillService(f.dm()); }

    // Every stored month as "month|warehouse|code|name|lines|measures…", sorted.
    QStringList totals()
    {
        // The measure columns come from schema::kInOutMeasures and follow M.LINES, so the SELECT
        // and cell() share one column order.
        QString measures;
        for (const char* c : schema::kInOutMeasures)
            measures += QStringLiteral(", M.") + QString::fromLatin1(c);
        const fb::ResultSet rs = fb::select(
            f.dm().connection(),
            QStringLiteral("SELECT M.MDATE, K.CKNAME, K.SPCODE, COALESCE(K.SPNAME, '-'), M.LINES%1 FROM "
                           "INOUTMONTH M JOIN INOUTKEY K ON K.ID=M.KEYID")
                .arg(measures));
        QStringList out;
        for (const auto& row : rs.rows) {
            QStringList cells;
            // Decimals print in plain form, dates as year-month and other values trimmed, giving
            // rows like 2026-03|总仓|G1|新名G1|2|….
            for (const QVariant& v : row)
                cells << (v.metaType() == QMetaType::fromType<Decimal>() ? v.value<Decimal>().toPlainString()
                          : v.metaType().id() == QMetaType::QDate
                              ? v.toDate().toString(QStringLiteral("yyyy-MM"))
                              : v.toString().trimmed());
            out << cells.join(QLatin1Char('|'));
        }
        // The SELECT has no ORDER BY; sorting lets two snapshots be compared with ==.
        out.sort();
        return out;
    }

    BillFixture f;
};

// The columns of a totals row as totals() writes them, by name.
QString cell(const QString& row, const char* column)
{
    // The five leading names match the SELECT in totals(), and the measures follow in the same
    // order. An unknown column gives indexOf −1, and value() then returns a default QString.
    QStringList names{QStringLiteral("MDATE"), QStringLiteral("CKNAME"), QStringLiteral("SPCODE"),
                      QStringLiteral("SPNAME"), QStringLiteral("LINES")};
    for (const char* c : schema::kInOutMeasures)
        names << QString::fromLatin1(c);
    return row.split(QLatin1Char('|')).value(int(names.indexOf(QString::fromLatin1(column))));
}

// The prefix is read as UTF-8 so the warehouse names in it match the rows.
QStringList rowsOf(const QStringList& rows, const char* prefix)
{
    QStringList out;
    for (const QString& r : rows)
        if (r.startsWith(QString::fromUtf8(prefix)))
            out << r;
    return out;
}

} // namespace

// Builds a history from March to May, then checks the totals kept by audits against expected
// values and against a full rebuild.
TEST(InOutTotals, AuditsKeepWhatARebuildFromTheBillsGives)
{
    TotalsWorld w;
    // save returns the new bill's code, which audit takes at once.
    w.audit(KindId::PurchaseReceipt,
            w.save(KindId::PurchaseReceipt, "2026-03-02", {{"G1", "10", "1"}, {"G2", "5", "2"}}));
    // Two lines of one goods under a new name: one key, two lines.
    w.audit(KindId::SalesDelivery, w.save(KindId::SalesDelivery, "2026-03-20",
                                          {{"G1", "2", "3"}, {"G1", "1", "3"}}, QStringLiteral("新名G1")));
    // The transfer takes 3 of G1 out of 总仓 into 分仓, so April gets one G1 row for each warehouse.
    w.audit(KindId::Transfer, w.save(KindId::Transfer, "2026-04-03", {{"G1", "3", "1"}}));
    // A stocktake difference of −1 for G2, which appears below as KCPDQTY.
    w.audit(KindId::Stocktake, w.save(KindId::Stocktake, "2026-04-05", {{"G2", "-1", "0"}}));
    // Audited, taken back and audited again; a May sale taken back leaves no May row.
    const QString back = w.save(KindId::PurchaseReturn, "2026-04-08", {{"G2", "1", "2"}});
    w.audit(KindId::PurchaseReturn, back);
    w.unaudit(KindId::PurchaseReturn, back);
    // After the round trip, April's G2 row counts the return once (CKTHQTY 1) next to the
    // stocktake, so LINES is 2.
    w.audit(KindId::PurchaseReturn, back);
    const QString may = w.save(KindId::SalesDelivery, "2026-05-01", {{"G2", "1", "4"}});
    w.audit(KindId::SalesDelivery, may);
    w.unaudit(KindId::SalesDelivery, may);
    // A draft counts nowhere.
    w.save(KindId::SalesDelivery, "2026-03-21", {{"G1", "7", "3"}});

    const QStringList kept = w.totals();
    // The March sale has two G1 lines, 2 and 1 at 3 each, under one key for the new name: SXCHQTY
    // 3 and SXCHMONEY 9.
    const QStringList renamed = rowsOf(kept, "2026-03|总仓|G1|新名G1|");
    ASSERT_EQ(renamed.size(), 1) << kept.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(cell(renamed[0], "LINES"), QStringLiteral("2"));
    EXPECT_EQ(cell(renamed[0], "SXCHQTY"), QStringLiteral("3"));
    EXPECT_EQ(cell(renamed[0], "SXCHMONEY"), QStringLiteral("9"));
    const QStringList in = rowsOf(kept, "2026-04|分仓|G1|");
    ASSERT_EQ(in.size(), 1);
    EXPECT_EQ(cell(in[0], "CKDBINQTY"), QStringLiteral("3"));
    EXPECT_EQ(cell(rowsOf(kept, "2026-04|总仓|G1|")[0], "CKDBOUTQTY"), QStringLiteral("3"));
    const QStringList april = rowsOf(kept, "2026-04|总仓|G2|");
    ASSERT_EQ(april.size(), 1);
    EXPECT_EQ(cell(april[0], "LINES"), QStringLiteral("2"));
    EXPECT_EQ(cell(april[0], "KCPDQTY"), QStringLiteral("-1"));
    EXPECT_EQ(cell(april[0], "CKTHQTY"), QStringLiteral("1"));
    EXPECT_TRUE(rowsOf(kept, "2026-05").isEmpty()) << kept.join(QLatin1Char('\n')).toStdString();
    // checkInOutTotals returns the months where the stored totals differ from what the bills give;
    // empty means they agree.
    EXPECT_TRUE(bills::checkInOutTotals(w.f.dm().connection()).empty());

    // A rebuild from the bills must give the very snapshot the audits kept.
    bills::rebuildInOutTotals(w.f.dm().connection());
    EXPECT_EQ(w.totals(), kept);
}

// Damages one month each way: a changed measure, a removed row and an extra row. Each is then
// reported by month, warehouse, goods and column.
TEST(InOutTotals, CheckNamesTheMonthsThatDisagreeWithTheLines)
{
    TotalsWorld w;
    w.audit(KindId::PurchaseReceipt, w.save(KindId::PurchaseReceipt, "2026-03-02", {{"G1", "10", "1"}}));
    w.audit(KindId::SalesDelivery, w.save(KindId::SalesDelivery, "2026-04-02", {{"G2", "1", "1"}}));
    w.audit(KindId::OtherReceipt, w.save(KindId::OtherReceipt, "2026-06-02", {{"G3", "1", "1"}}));
    fb::Connection& c = w.f.dm().connection();
    ASSERT_TRUE(bills::checkInOutTotals(c).empty());

    // March: CKJHMONEY off by one, reported under that column.
    w.f.exec(QStringLiteral("UPDATE INOUTMONTH SET CKJHMONEY=CKJHMONEY+1 WHERE MDATE='2026-03-01'"));
    // April: the row is removed, which is reported under LINES.
    w.f.exec(QStringLiteral("DELETE FROM INOUTMONTH WHERE MDATE='2026-04-01'"));
    // May: a row with no bills behind it, using G3's KEYID, also reported under LINES.
    w.f.exec(QStringLiteral("INSERT INTO INOUTMONTH (MDATE, KEYID, LINES) SELECT '2026-05-01', ID, 1 FROM "
                            "INOUTKEY WHERE SPCODE='G3'"));
    QStringList found;
    for (const bills::InOutTotalsDifference& d : bills::checkInOutTotals(c))
        found << QStringLiteral("%1 %2 %3 %4")
                     .arg(d.month.toString(QStringLiteral("yyyy-MM")), d.ckName, d.spCode, d.column);
    // The differences come back in no guaranteed order.
    found.sort();
    EXPECT_EQ(found, QStringList({QStringLiteral("2026-03 总仓 G1 CKJHMONEY"),
                                  QStringLiteral("2026-04 总仓 G2 LINES"),
                                  QStringLiteral("2026-05 总仓 G3 LINES")}));

    // The rebuild clears all three differences.
    bills::rebuildInOutTotals(c);
    EXPECT_TRUE(bills::checkInOutTotals(c).empty());
}

// An account set of the first layout: no totals tables, version 1. Opening it adds the
// tables; the first ensure fills them from the bills and raises the version, once.
TEST(InOutTotals, AnAccountSetMadeBeforeGetsItsTotalsOnce)
{
    TotalsWorld w;
    w.audit(KindId::PurchaseReceipt, w.save(KindId::PurchaseReceipt, "2026-03-02", {{"G1", "10", "1"}}));
    w.audit(KindId::Transfer, w.save(KindId::Transfer, "2026-04-03", {{"G1", "3", "1"}}));
    const QStringList kept = w.totals();
    // Three rows: March for G1 in 总仓, and April for each side of the transfer.
    ASSERT_EQ(kept.size(), 3);

    // The snapshot kept above is what the first ensure must rebuild after this reopen.
    w.f.set().reopenAsFirstLayout();
    Dm& dm = w.f.dm();
    EXPECT_EQ(fb::scalar(dm.connection(), QStringLiteral("SELECT COUNT(*) FROM INOUTMONTH")).toInt(), 0);
    EXPECT_EQ(fb::scalar(dm.connection(), QStringLiteral("SELECT VERSION FROM SCHEMAINFO")).toInt(), 1);
    // The index already exists after opening, before any ensure is called.
    EXPECT_TRUE(
        fb::scalar(dm.connection(),
                   QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME='IX_INOUTMONTH_KEY'"))
            .isValid());

    // The first ensure fills the rows from the bills and raises the version to
    // kInOutTotalsVersion.
    bills::ensureInOutTotals(dm.connection());
    EXPECT_EQ(w.totals(), kept);
    EXPECT_EQ(fb::scalar(dm.connection(), QStringLiteral("SELECT VERSION FROM SCHEMAINFO")).toInt(),
              schema::kInOutTotalsVersion);
    // Built: a second call leaves the rows alone (a changed row stays changed).
    w.f.exec(QStringLiteral("UPDATE INOUTMONTH SET LINES=LINES+5"));
    // The raised version marks the totals as built, so the damaged LINES stays and the check still
    // finds it.
    bills::ensureInOutTotals(dm.connection());
    EXPECT_FALSE(bills::checkInOutTotals(dm.connection()).empty());
}

// Clears only the BUSBILL tables. The purchase receipt's row goes, while the other receipt's G2
// row for March remains.
TEST(InOutTotals, ClearingBillsLeavesTheTotalsOfWhatRemains)
{
    TotalsWorld w;
    w.audit(KindId::PurchaseReceipt, w.save(KindId::PurchaseReceipt, "2026-03-02", {{"G1", "10", "1"}}));
    w.audit(KindId::OtherReceipt, w.save(KindId::OtherReceipt, "2026-03-03", {{"G2", "4", "1"}}));
    test::ScriptedMessenger msg;
    // Scripts a yes answer to any question the clearing puts.
    msg.answer(true);
    // One flag per clearable table, set for those whose name starts with BUSBILL.
    std::vector<bool> checks(backup::DataClearing::tables().size(), false);
    for (size_t i = 0; i < checks.size(); ++i)
        checks[i] = backup::DataClearing::tables()[i].table.startsWith(QLatin1String("BUSBILL"));
    backup::DataClearing(w.f.dm()).run(checks, backup::ClearChoice::SelectNone, {});

    const QStringList left = w.totals();
    ASSERT_EQ(left.size(), 1) << left.join(QLatin1Char('\n')).toStdString();
    // What remains is the other receipt's 4 of G2.
    EXPECT_EQ(cell(left[0], "SPRKQTY"), QStringLiteral("4"));
    EXPECT_TRUE(bills::checkInOutTotals(w.f.dm().connection()).empty());
}
