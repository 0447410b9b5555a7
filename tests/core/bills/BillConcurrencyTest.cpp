/*
 * Tests BillService under concurrency. twoClients starts two threads, each with its own connection
 * and service; they wait on a latch so their work overlaps, and any exception is rethrown on the
 * test thread after both have joined. The tests check that concurrent saves get distinct codes,
 * that concurrent audits of one bill apply it once, that simultaneous receipts keep the weighted
 * average cost, and that a new goods name gets a single totals key. A seeded random sequence of
 * saves, audits, unaudits, edits and deletes is then checked against the stock and in/out totals
 * recounts.
 */
#include <gtest/gtest.h>

#include <latch>
#include <random>
#include <set>
#include <thread>

#include "BillFixture.h"
#include "core/bills/BillService.h"
#include "core/bills/InOutTotals.h"
#include "core/bills/StockCheck.h"
#include "data/fb/Connection.h"

using namespace hemu;
using namespace hemu::bills;
using hemu::test::BillFixture;

namespace {

// Runs `client(i, service)` for two clients on connections of their own, started together;
// rethrows what either of them threw.
template <class F> void twoClients(BillFixture& f, F&& client)
{
    // Each client writes only its own slot, and the slots are read only after both threads have
    // joined.
    std::exception_ptr failure[2];
    // Both threads arrive only after opening their connection and service, so the client bodies
    // start together instead of one finishing while the other is still connecting.
    std::latch start(2);
    auto run = [&](int i) {
        try {
            auto connection = f.set().openSecondConnection();
            BillService svc(*connection, QStringLiteral("client%1").arg(i));
            start.arrive_and_wait();
            client(i, svc);
        } catch (...) {
            failure[i] = std::current_exception();
        }
    };
    std::thread a(run, 0);
    std::thread b(run, 1);
    a.join();
    b.join();
    // When both clients failed, client 0's exception is the one rethrown.
    for (auto& e : failure)
        if (e)
            std::rethrow_exception(e);
}

} // namespace

TEST(BillConcurrency, TwoClientsSavingAtOnceGetDifferentCodes)
{
    BillFixture f;
    // Six bills per client, each with two lines, gives 12 bills and 24 line rows.
    constexpr int kEach = 6;
    std::vector<QString> codes[2];
    twoClients(f, [&](int i, BillService& svc) {
        for (int n = 0; n < kEach; ++n) {
            BillDocument doc = BillFixture::bill(KindId::SalesDelivery, {{"G1", "1", "1"}, {"G2", "2", "1"}});
            codes[i].push_back(svc.saveNew(billKind(KindId::SalesDelivery), doc));
        }
    });
    std::set<QString> all(codes[0].begin(), codes[0].end());
    all.insert(codes[1].begin(), codes[1].end());
    // A duplicate code would shrink the set below 12.
    EXPECT_EQ(all.size(), size_t(2 * kEach));
    EXPECT_EQ(f.value(QStringLiteral("SELECT COUNT(*) FROM BUSBILL")).toInt(), 2 * kEach);
    EXPECT_EQ(f.value(QStringLiteral("SELECT COUNT(*) FROM BUSBILL_2")).toInt(), 4 * kEach);
}

TEST(BillConcurrency, TwoClientsAuditingOneBillApplyItOnce)
{
    BillFixture f;
    const BillKind& xs = billKind(KindId::SalesDelivery);
    for (int round = 0; round < 3; ++round) {
        BillService mine(f.dm());
        BillDocument doc = BillFixture::bill(KindId::SalesDelivery, {{"G1", "3", "1"}, {"G2", "1", "1"}});
        const QString code = mine.saveNew(xs, doc);
        BillOutcome outcome[2];
        // The two calls differ only in the third argument, so both of its values take part in the
        // race.
        twoClients(f, [&](int i, BillService& svc) { outcome[i] = svc.audit(xs, code, i == 1); });
        // Exactly one audit takes effect and the other sees the bill as already audited.
        EXPECT_EQ(std::count(std::begin(outcome), std::end(outcome), BillOutcome::Done), 1);
        EXPECT_EQ(std::count(std::begin(outcome), std::end(outcome), BillOutcome::AlreadyAudited), 1);
        // Each round sells 3 of G1, so after round r the stock is −3 × (r + 1): −3, −6, then −9.
        EXPECT_EQ(f.stock(QStringLiteral("G1"))->first, BillFixture::d("-3") * Decimal::fromInt(round + 1));
    }
    // An empty result means the stored stock agrees with the recount from the bills.
    EXPECT_TRUE(checkStock(f.set().connection()).empty());
}

TEST(BillConcurrency, StockStaysInStepAfterARandomSequence)
{
    BillFixture f;
    BillService svc(f.dm());
    // The fixed seed makes the sequence, and any failure it finds, repeatable.
    std::mt19937 rng(20240601);
    const KindId kinds[] = {KindId::SalesDelivery, KindId::PurchaseReceipt, KindId::SalesReturn,
                            KindId::PurchaseReturn};
    const char* goods[] = {"G1", "G2", "G3", "G4"};
    const QString warehouses[] = {QStringLiteral("总仓"), QStringLiteral("分仓")};
    struct Saved
    {
        KindId kind;
        QString code;
        bool audited = false;
    };
    std::vector<Saved> bills;
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    for (int step = 0; step < 160; ++step) {
        // op 0–2 saves a new bill (always, while none exist), 3–5 audits, 6–7 unaudits, 8 edits
        // and 9 deletes.
        const int op = pick(10);
        if (bills.empty() || op < 3) {
            const KindId k = kinds[pick(4)];
            BillDocument doc = BillFixture::bill(k, {}, warehouses[pick(2)]);
            const int lines = 1 + pick(4);
            for (int l = 0; l < lines; ++l) {
                BillLine line;
                // Line numbers start at 1; quantities run 1–9 and prices from 1.25 to 20.25.
                line.sh = l + 1;
                line.spCode = QString::fromLatin1(goods[pick(4)]);
                line.qty = Decimal::fromInt(1 + pick(9));
                line.price = Decimal::fromString(QStringLiteral("%1.25").arg(1 + pick(20)));
                line.jkPrice = line.price;
                line.money = line.qty * line.price;
                doc.lines.push_back(line);
            }
            bills.push_back({k, svc.saveNew(billKind(k), doc)});
            continue;
        }
        Saved& b = bills[size_t(pick(int(bills.size())))];
        const BillKind& kind = billKind(b.kind);
        if (op < 6) {
            // The expected outcome follows the test's own record of whether the bill is audited;
            // the third argument is true only for op 5.
            ASSERT_EQ(svc.audit(kind, b.code, op == 5),
                      b.audited ? BillOutcome::AlreadyAudited : BillOutcome::Done);
            b.audited = true;
        } else if (op < 8) {
            ASSERT_EQ(svc.unaudit(kind, b.code), b.audited ? BillOutcome::Done : BillOutcome::NotAudited);
            b.audited = false;
        } else if (op == 8) {
            // The edit drops the first line when there is more than one and adds 1 to the last
            // line's quantity; on an audited bill it is refused.
            auto doc = svc.load(kind, b.code);
            ASSERT_TRUE(doc);
            if (doc->lines.size() > 1)
                doc->lines.erase(doc->lines.begin());
            doc->lines.back().qty += Decimal::fromInt(1);
            ASSERT_EQ(svc.saveEdited(kind, *doc),
                      b.audited ? BillOutcome::AlreadyAudited : BillOutcome::Done);
        } else {
            // The bill is erased by index derived from its address, because b refers into the
            // vector; b is not used after the erase.
            ASSERT_EQ(svc.remove(kind, b.code), b.audited ? BillOutcome::AlreadyAudited : BillOutcome::Done);
            if (!b.audited)
                bills.erase(bills.begin() + (&b - bills.data()));
        }
    }
    const auto diffs = checkStock(f.set().connection());
    // Each difference is reported separately, with its warehouse, goods and both quantities.
    for (const StockDifference& d : diffs)
        ADD_FAILURE() << d.ckName.toStdString() << " " << d.spCode.toStdString() << " stored "
                      << d.stored.toString().toStdString() << " expected "
                      << d.expected.toString().toStdString();
    // The two forms of the stock recount must produce the same rows.
    EXPECT_EQ(recountStock(f.set().connection(), RecountForm::UnionOfGroups),
              recountStock(f.set().connection(), RecountForm::SingleCase));
    EXPECT_FALSE(recountStock(f.set().connection()).empty());
    EXPECT_TRUE(checkInOutTotals(f.set().connection()).empty());

    // A quantity changed behind the bills' back is reported.
    f.exec(QStringLiteral("UPDATE STOCKINFO SET SPQTY=SPQTY+1 ROWS 1"));
    f.exec(QStringLiteral("INSERT INTO STOCKINFO (CKNAME, SPCODE, SPQTY) VALUES ('分仓', 'NOBILL', 2)"));
    const auto after = checkStock(f.set().connection());
    ASSERT_EQ(after.size(), 2u);
}

TEST(BillConcurrency, ReceiptsAuditedAtOnceKeepTheAverageCost)
{
    BillFixture f;
    const BillKind& jh = billKind(KindId::PurchaseReceipt);
    BillService mine(f.dm());
    for (int round = 0; round < 3; ++round) {
        // Each round resets G1 to 10 pieces at 3, worth 30.
        f.exec(QStringLiteral("DELETE FROM STOCKINFO"));
        f.exec(QStringLiteral(
            "INSERT INTO STOCKINFO (CKNAME, SPCODE, SPQTY, SPPRICE) VALUES ('总仓', 'G1', 10, 3)"));
        BillDocument a = BillFixture::bill(KindId::PurchaseReceipt, {{"G1", "10", "5"}, {"G2", "1", "1"}});
        // The two receipts list G1 and G2 in opposite orders, so the concurrent audits touch the
        // goods in different orders.
        BillDocument b = BillFixture::bill(KindId::PurchaseReceipt, {{"G2", "1", "1"}, {"G1", "10", "7"}});
        const QString codes[2] = {mine.saveNew(jh, a), mine.saveNew(jh, b)};
        twoClients(f, [&](int i, BillService& svc) {
            EXPECT_EQ(svc.audit(jh, codes[i], false), BillOutcome::Done);
        });
        // In either order: 30 pieces worth 30 + 50 + 70.
        EXPECT_EQ(f.stock(QStringLiteral("G1")), std::make_pair(Decimal::fromInt(30), Decimal::fromInt(5)));
        EXPECT_EQ(f.stock(QStringLiteral("G2"))->first, Decimal::fromInt(2));
    }
}

// Two clients auditing bills of one goods under a name never audited before: the monthly
// totals get one key for it, not one each, and agree with the lines.
TEST(BillConcurrency, ANewGoodsNameAuditedAtOnceGetsOneKey)
{
    BillFixture f;
    const BillKind& xs = billKind(KindId::SalesDelivery);
    BillService mine(f.dm());
    for (int round = 0; round < 4; ++round) {
        // A fresh name each round ensures the name has never been audited before.
        const QString name = QStringLiteral("新名%1").arg(round);
        QString codes[2];
        for (QString& code : codes) {
            BillDocument doc = BillFixture::bill(KindId::SalesDelivery, {{"G3", "1", "2"}});
            doc.lines[0].spName = name;
            code = mine.saveNew(xs, doc);
        }
        twoClients(f, [&](int i, BillService& svc) {
            EXPECT_EQ(svc.audit(xs, codes[i], false), BillOutcome::Done);
        });
        // Two bills under one new name must share a single INOUTKEY row.
        EXPECT_EQ(f.value(QStringLiteral("SELECT COUNT(*) FROM INOUTKEY WHERE SPNAME=:n"),
                          {{QStringLiteral("n"), name}})
                      .toInt(),
                  1);
    }
    EXPECT_TRUE(checkInOutTotals(f.set().connection()).empty());
}
