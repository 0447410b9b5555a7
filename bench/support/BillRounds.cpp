/*
 * Benchmarks bill operations of the program against isql replaying the same statements. For each
 * kind, billRounds saves a 200-line draft, records one audit and un-audit as an isql script,
 * alternates timing the program's pairs against the script, removes the draft, then times the
 * kind's month list. It then gives a customer many open deliveries, times a receipt settling 200
 * deliveries and that customer's bill picker, and optionally checks the two stock recount forms
 * against STOCKINFO. Every helper opens and closes its own Session, so isql can take the file in
 * between. The order save, record, time, remove is needed because recording and timing both audit
 * the stored draft.
 */
#include "support/BillRounds.h"

#include <map>
#include <memory>
#include <stdexcept>

#include <QElapsedTimer>

#include "core/bills/BillKind.h"
#include "core/bills/BillListQuery.h"
#include "core/bills/BillService.h"
#include "core/bills/Settlement.h"
#include "core/bills/StockCheck.h"
#include "data/Dm.h"
#include "data/fb/Connection.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"
#include "support/Alternate.h"
#include "support/BenchSession.h"
#include "support/IsqlBaseline.h"

namespace hemu::bench {

namespace {

using bills::KindId;

// Used both for the lines of each bill and for the number of deliveries a receipt settles.
constexpr int kLines = 200;
// Open deliveries the picker customer must have before its statement is timed.
constexpr int kPickerBills = 5000;
// Used instead of o.runs for list statements.
constexpr int kListReads = 100;

double elapsedMs(const QElapsedTimer& t)
{
    // Nanoseconds to fractional milliseconds: 2,500,000 ns gives 2.5.
    return double(t.nsecsElapsed()) / 1e6;
}

// A 200-line bill of `kind` in the first warehouse: a partner's in/out bill for the last
// partner (a supplier), a department's for the first department, a sales delivery for K00001;
// a transfer moves the goods to the second warehouse, a stocktake counts 1 to 5 more of each.
bills::BillDocument roundsBill(fb::Connection& c, const bills::BillKind& kind)
{
    bills::BillDocument doc;
    doc.header.date = QDate::currentDate();
    doc.header.billMan = QStringLiteral("admin");
    // Both warehouses are read at once: the first is every bill's, and the second is used only as
    // a transfer's target.
    const fb::ResultSet cks =
        fb::select(c, QStringLiteral("SELECT FIRST 2 CKNAME FROM ZLCKINFO ORDER BY CKNAME"));
    doc.header.ckName = cks.value(0, 0).toString().trimmed();
    // The branches are exclusive, so the transfer test is reached only when the kind's party
    // matches none of the three.
    if (kind.party == bills::Party::Partner) {
        // Descending order picks the partner with the highest code.
        const fb::ResultSet p = fb::select(
            c, QStringLiteral("SELECT FIRST 1 CUSCODE, CUSNAME FROM ZLCUSTOM ORDER BY CUSCODE DESC"));
        doc.header.cusCode = p.value(0, 0).toString();
        doc.header.cusName = p.value(0, 1).toString();
        // The stock direction of the kind picks between the two in/out type strings.
        doc.header.inOutType = kind.direction == bills::StockDirection::In ? QStringLiteral("其它入库")
                                                                           : QStringLiteral("其它出库");
    } else if (kind.party == bills::Party::Department) {
        doc.header.deptId =
            fb::scalar(c, QStringLiteral("SELECT FIRST 1 ID FROM ZLEMPLOYEECLASS ORDER BY ID")).toInt();
        doc.header.lrMan = QStringLiteral("职员1");
    } else if (kind.party == bills::Party::Customer) {
        doc.header.cusCode = QStringLiteral("K00001");
        doc.header.cusName = fb::scalar(c, QStringLiteral("SELECT CUSNAME FROM ZLCUSTOM WHERE CUSCODE=:c"),
                                        {{QStringLiteral("c"), doc.header.cusCode}})
                                 .toString();
    } else if (kind.id == KindId::Transfer) {
        // Only transfers check for a second row; other kinds read just the first.
        if (cks.size() < 2)
            throw std::runtime_error("a transfer needs two warehouses");
        doc.header.inCkName = cks.value(1, 0).toString().trimmed();
    }
    // The first 200 goods at their cost price.
    doc.lines = goodsLines(c, kLines, QStringLiteral("SPINPRICE"));
    // goodsLines fills only per-line amounts, so the header totals are summed here; five lines of
    // quantities 1 to 5 at 10 give a bill quantity of 15 and money of 150.
    for (bills::BillLine& l : doc.lines) {
        l.inPrice = l.price;
        if (kind.id == KindId::Stocktake) {
            // The stored difference is what the audit moves; the book quantity does not matter.
            l.sysQty = Decimal();
            // With sysQty zero, the counted quantity is the whole difference the audit applies.
            l.pdQty = l.qty;
        }
        doc.header.billQty += l.qty;
        doc.header.billMoney += l.money;
    }
    return doc;
}

// Audit + un-audit of a stored bill, `runs` times in one attachment: milliseconds per pair.
double oursPairs(const QString& db, const bills::BillKind& kind, const QString& code, int runs)
{
    // The Session opens before the timer starts, so attaching is left out of the program's figure.
    Session s(db);
    bills::BillService svc(s.dm);
    QElapsedTimer t;
    t.start();
    // Each audit is undone before the next, so every pass starts from the same un-audited bill;
    // with runs of 10 the total covers 10 pairs.
    for (int i = 0; i < runs; ++i) {
        svc.audit(kind, code, false);
        svc.unaudit(kind, code);
    }
    return elapsedMs(t) / runs;
}

// The statements one audit + un-audit runs, with their values, as an isql script.
QString recordedPair(const QString& db, const bills::BillKind& kind, const QString& code, int* statements)
{
    Session s(db);
    bills::BillService svc(s.dm);
    // The recorder is built after the Session and destroyed before it, so the script holds only
    // the audit and un-audit statements, not the opening or closing of the attachment.
    ScriptRecorder rec;
    // A refused audit would leave isql replaying a different, shorter script.
    if (svc.audit(kind, code, false) != bills::BillOutcome::Done ||
        svc.unaudit(kind, code) != bills::BillOutcome::Done)
        throw std::runtime_error("the benchmark's bill was not audited and un-audited");
    *statements = rec.statements();
    return rec.script();
}

void auditCase(const BillRoundsOptions& o, const bills::BillKind& kind, const QString& code,
               const QString& what, const std::function<void(const QString&)>& print)
{
    int statements = 0;
    // The script is recorded once before the rounds and replayed unchanged in each; the program
    // repeats the live audit each round.
    const QString script = recordedPair(o.db, kind, code, &statements);
    // Warm-up is on; each round of the program opens a fresh attachment inside oursPairs.
    const Alternated a = alternate(
        o.rounds, true, [&] { return oursPairs(o.db, kind, code, o.runs); },
        [&] { return isqlMsPerRun(o.db, script, o.runs); });
    print(QStringLiteral("%1 — audit + un-audit of %2 (%3 statements a pair): %4")
              .arg(kind.title, what)
              .arg(statements)
              .arg(a.text()));
}

// A statement read `runs` times in one attachment: milliseconds per read.
double oursReads(const QString& db, const QString& sql, const fb::Params& params, int runs, int* rows)
{
    Session s(db);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < runs; ++i)
        *rows = fb::select(s.c(), sql, params).size();
    return elapsedMs(t) / runs;
}

void readCase(const BillRoundsOptions& o, int runs, const QString& title, const QString& sql,
              const fb::Params& params, const std::function<void(const QString&)>& print)
{
    int rows = 0;
    // The parameters are written in as literals, and the statement is replayed as plain text.
    const QString script = withLiterals(sql, params) + QStringLiteral(";\n");
    const Alternated a = alternate(
        o.rounds, true, [&] { return oursReads(o.db, sql, params, runs, &rows); },
        [&] { return isqlMsPerRun(o.db, script, runs); });
    // The row count comes from the program's reads, not from isql.
    print(QStringLiteral("%1 (%2 rows, %3 reads a round): %4").arg(title).arg(rows).arg(runs).arg(a.text()));
}

// A customer with kPickerBills open deliveries: audited, nothing settled, no receipt line on
// them. Bills of other customers are handed over once; the set keeps them.
QString pickerCustomer(const QString& db)
{
    Session s(db);
    const QString cus = QStringLiteral("K00002");
    // One condition serves both the count and the selection, so every handed-over bill counts
    // toward the target.
    const QString open = QStringLiteral(
        "BILLTYPE='XS' AND ISSH=TRUE AND ISOVER=FALSE AND COALESCE(GETEDMONEY,0)=0 AND NOT EXISTS (SELECT 1 "
        "FROM SKFKBILL_2 R WHERE R.BUSBILLCODE=BUSBILL.BILLCODE)");
    const qint64 have =
        fb::scalar(s.c(), QStringLiteral("SELECT COUNT(*) FROM BUSBILL WHERE CUSCODE=:c AND ") + open,
                   {{QStringLiteral("c"), cus}})
            .toLongLong();
    // Only the shortfall is moved: with 4,200 open, 800 bills are taken from other customers. The
    // update is committed, so later runs find enough and skip this.
    if (have < kPickerBills) {
        fb::Transaction tx(s.c());
        const QString name = fb::scalar(tx, QStringLiteral("SELECT CUSNAME FROM ZLCUSTOM WHERE CUSCODE=:c"),
                                        {{QStringLiteral("c"), cus}})
                                 .toString();
        // The codes first: an IN over a FIRST subquery would run the subquery for every row.
        const fb::ResultSet codes = fb::select(
            tx,
            QStringLiteral("SELECT FIRST %1 BILLCODE FROM BUSBILL WHERE CUSCODE<>:c AND %2 ORDER BY "
                           "BILLCODE")
                .arg(kPickerBills - have)
                .arg(open),
            {{QStringLiteral("c"), cus}});
        // The statement is prepared once, with customer and name bound once; only the bill code is
        // rebound per row.
        fb::Query hand(tx, QStringLiteral("UPDATE BUSBILL SET CUSCODE=:c, CUSNAME=:n WHERE BILLCODE=:b"));
        hand.bind(QStringLiteral("c"), cus).bind(QStringLiteral("n"), name);
        for (int r = 0; r < codes.size(); ++r) {
            hand.bind(QStringLiteral("b"), codes.value(r, 0));
            hand.execute();
        }
        // Committed before the Session closes, so isql sees the handed-over bills.
        tx.commit();
    }
    return cus;
}

// A receipt settling half of each of 200 open deliveries (other than the picker customer's).
QString saveReceipt(const QString& db, const QString& pickerCus)
{
    Session s(db);
    // The picker customer is left out, so its open count stays as pickerCustomer set it; only
    // deliveries with a balance left are taken.
    const fb::ResultSet open = fb::select(
        s.c(),
        QStringLiteral("SELECT FIRST %1 BILLCODE, YSMONEY-COALESCE(GETEDMONEY,0) FROM BUSBILL WHERE "
                       "BILLTYPE='XS' AND ISSH=TRUE AND ISOVER=FALSE AND YSMONEY>COALESCE(GETEDMONEY,0) AND "
                       "CUSCODE<>:c ORDER BY BILLCODE DESC")
            .arg(kLines),
        {{QStringLiteral("c"), pickerCus}});
    bills::BillDocument receipt;
    receipt.header.date = QDate::currentDate();
    receipt.header.billMan = QStringLiteral("admin");
    receipt.header.cusCode = QStringLiteral("K00001");
    receipt.header.bankCode =
        fb::scalar(s.c(), QStringLiteral("SELECT FIRST 1 BANKCODE FROM ZLBANK ORDER BY BANKCODE")).toString();
    for (int r = 0; r < open.size(); ++r) {
        bills::BillLine l;
        l.sh = r + 1;
        l.refCode = open.value(r, 0).toString().trimmed();
        l.refType = QStringLiteral("销售送货单");
        // Half the remaining balance at two decimals: a balance of 10.04 gives 5.02.
        l.money = (fb::toDecimal(open.value(r, 1)) * Decimal::fromString(QStringLiteral("0.5"))).rounded(2);
        // The header total is the sum of the line amounts.
        receipt.header.billMoney += l.money;
        receipt.lines.push_back(l);
    }
    bills::BillService svc(s.dm);
    // The returned code is what auditCase audits and removeDraft deletes.
    return svc.saveNew(bills::billKind(KindId::SalesReceipt), receipt);
}

void removeDraft(const QString& db, const bills::BillKind& kind, const QString& code)
{
    Session s(db);
    // Called after the timed pairs, which end with an un-audit, so the draft is removed from its
    // un-audited state.
    bills::BillService(s.dm).remove(kind, code);
}

bool recountCase(const BillRoundsOptions& o, const std::function<void(const QString&)>& print)
{
    std::map<bills::StockKey, Decimal> byUnion;
    std::map<bills::StockKey, Decimal> byCase;
    double unionMs = 0;
    std::map<bills::StockKey, Decimal> stored;
    {
        Session s(o.db);
        QString kinds;
        // The line counts of each table are printed to show the size of the data the recount
        // covers.
        for (const char* t : {"BUSBILL_2", "RKBILL_2", "LRBILL_2", "PDBILL_2", "DBBILL_2"})
            kinds += QStringLiteral(" %1 %2;")
                         .arg(QLatin1String(t))
                         .arg(fb::scalar(s.c(), QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(t))
                                  .toLongLong());
        print(QStringLiteral("recount over the lines of:%1").arg(kinds));
        QElapsedTimer t;
        t.start();
        // The union form is timed in one run only; the single-CASE form is the one timed in
        // rounds.
        byUnion = bills::recountStock(s.c(), bills::RecountForm::UnionOfGroups);
        unionMs = elapsedMs(t);
        byCase = bills::recountStock(s.c(), bills::RecountForm::SingleCase);
        const fb::ResultSet rows =
            fb::select(s.c(), QStringLiteral("SELECT CKNAME, SPCODE, SPQTY FROM STOCKINFO WHERE SPQTY<>0"));
        // Keys are trimmed so they match those of the recount; only non-zero stock rows are read.
        for (int r = 0; r < rows.size(); ++r)
            stored[{rows.value(r, 0).toString().trimmed(), rows.value(r, 1).toString().trimmed()}] =
                fb::toDecimal(rows.value(r, 2));
    }
    const double isqlUnionMs = isqlMsPerRun(
        o.db, bills::stockRecountSql(bills::RecountForm::UnionOfGroups) + QStringLiteral(";\n"), 1);
    // Quantities of 0 have no row to compare with: leave them out on both sides.
    std::map<bills::StockKey, Decimal> nonZero;
    for (const auto& [key, qty] : byCase)
        if (!qty.isZero())
            nonZero.emplace(key, qty);
    // Compares keys and quantities exactly, zero quantities included.
    const bool same = byUnion == byCase;
    // Zero quantities are dropped first because STOCKINFO was read without them.
    const bool inStep = nonZero == stored;

    const QString caseScript = bills::stockRecountSql(bills::RecountForm::SingleCase) + QStringLiteral(";\n");
    // No warm-up pair here. Each round opens its own attachment, and the opening falls outside the
    // timer.
    const Alternated a = alternate(
        o.rounds, false,
        [&] {
            Session s(o.db);
            QElapsedTimer t;
            t.start();
            bills::recountStock(s.c(), bills::RecountForm::SingleCase);
            return elapsedMs(t);
        },
        [&] { return isqlMsPerRun(o.db, caseScript, 1); });
    print(QStringLiteral("stock recount, single pass with CASE (%1 warehouse/goods pairs): %2")
              .arg(byCase.size())
              .arg(a.text()));
    print(QStringLiteral("stock recount, union of grouped joins (one run): ours %1 ms, isql %2 ms, ratio %3; "
                         "union/case %4")
              .arg(unionMs, 0, 'f', 0)
              .arg(isqlUnionMs, 0, 'f', 0)
              .arg(unionMs / std::max(isqlUnionMs, 0.001), 0, 'f', 2)
              .arg(unionMs / std::max(a.oursMs(), 0.001), 0, 'f', 2));
    print(QStringLiteral("the two formulations give the same quantities: %1; STOCKINFO equals them: %2")
              .arg(same ? QStringLiteral("yes") : QStringLiteral("NO"),
                   inStep ? QStringLiteral("yes") : QStringLiteral("NO")));
    return same && inStep;
}

} // namespace

bool billRounds(const BillRoundsOptions& o, const std::function<void(const QString&)>& print)
{
    print(QStringLiteral("alternating rounds (ours, isql, ours, …): %1 rounds of %2 runs each, medians")
              .arg(o.rounds)
              .arg(o.runs));
    // Each warehouse kind and the sales delivery: a 200-line bill audited and un-audited (with
    // the stock rows and the monthly in/out totals it keeps), and its list on the month.
    for (KindId id : {KindId::SalesDelivery, KindId::OtherIssue, KindId::OtherReceipt, KindId::IssueForUse,
                      KindId::IssueReturn, KindId::ProductionReceipt, KindId::Stocktake, KindId::Transfer}) {
        const bills::BillKind& kind = bills::billKind(id);
        QString code;
        {
            Session s(o.db);
            bills::BillDocument doc = roundsBill(s.c(), kind);
            code = bills::BillService(s.dm).saveNew(kind, doc);
        }
        auditCase(o, kind, code, QStringLiteral("a 200-line bill"), print);
        removeDraft(o.db, kind, code);
        // The month filter covers the drafts, which are dated today, but each is already removed
        // before its list is read.
        const core::ListQuery list = bills::billListQuery(kind, bills::BillSearch::thisMonth());
        // A list statement takes a few milliseconds: enough reads that isql's start-up, subtracted,
        // stays small beside them.
        readCase(o, kListReads, kind.title + QStringLiteral(" — list on the month (statement)"), list.sql(),
                 list.params, print);
    }

    // Receipts: a receipt settling 200 deliveries, and the bill picker of a busy customer.
    const QString cus = pickerCustomer(o.db);
    const bills::BillKind& sk = bills::billKind(KindId::SalesReceipt);
    // Saved after pickerCustomer, so its lines skip that customer's deliveries.
    const QString receipt = saveReceipt(o.db, cus);
    auditCase(o, sk, receipt, QStringLiteral("a receipt settling 200 deliveries"), print);
    removeDraft(o.db, sk, receipt);
    // The range from 2000 to 2100 lets the date filter admit every bill.
    const auto picker = bills::openBillsStatement(bills::settleSide(KindId::SalesReceipt), cus,
                                                  QDate(2000, 1, 1), QDate(2100, 1, 1));
    // The picker uses o.runs reads a round, not kListReads.
    readCase(o, o.runs, QStringLiteral("bill picker of customer %1 (statement)").arg(cus), picker.first,
             picker.second, print);

    // With recount off, the result is true and the recount never runs.
    return !o.recount || recountCase(o, print);
}

} // namespace hemu::bench
