/*
 * Tests that the money service stays consistent when two clients work on one account set at the
 * same time. A helper runs the same work on two threads. Each thread has its own second connection
 * and service, and a latch releases both together so their calls overlap. An exception from either
 * thread is kept and rethrown after both threads join. One test has both clients save an opening
 * balance with the same code for one partner and expects exactly one refusal; the other has both
 * audit the same ten records and expects each amount added once.
 */
#include <gtest/gtest.h>

#include <latch>
#include <thread>

#include "core/masterdata/MasterDataTestUtil.h"
#include "core/money/MoneyService.h"
#include "data/fb/Connection.h"
#include "support/TestAccountSet.h"

using namespace hemu;
using namespace hemu::core;
using test::execSql;

namespace {

// Builds a record for partner K001 and account B01 with an amount of 100, so the expected totals
// below are multiples of 100.
MoneyRecord record(const QString& code)
{
    MoneyRecord r;
    r.code = code;
    r.date = QDate(2026, 3, 1);
    r.billMan = QStringLiteral("张三");
    r.cusCode = QStringLiteral("K001");
    r.cusName = QStringLiteral("甲");
    r.bankCode = QStringLiteral("B01");
    r.bankName = QStringLiteral("现金");
    r.money = Decimal::fromInt(100);
    return r;
}

/// Runs `work(service, client)` on two connections of their own, started together.
template <typename F> void twoClients(test::TestAccountSet& set, F work)
{
    // One slot per client, indexed 0 or 1, so an exception on either thread reaches the test
    // thread instead of ending the program.
    std::exception_ptr failure[2];
    std::latch start(2);
    auto client = [&](int i) {
        try {
            auto connection = set.openSecondConnection();
            MoneyService svc(*connection);
            // Connection and service are built before the latch, so neither client starts work
            // while the other is still connecting.
            start.arrive_and_wait();
            work(svc, i);
        } catch (...) {
            failure[i] = std::current_exception();
        }
    };
    std::thread a(client, 0);
    std::thread b(client, 1);
    a.join();
    b.join();
    // Rethrows only the first failure found, client 0 before client 1, and only after both threads
    // have joined.
    for (auto& e : failure)
        if (e)
            std::rethrow_exception(e);
}

} // namespace

TEST(MoneyConcurrency, TwoClientsAddingAnOpeningBalanceForOnePartnerStoreOne)
{
    test::TestAccountSet set;
    execSql(set.connection(), QStringLiteral("INSERT INTO ZLCUSTOM (CUSCODE, CUSNAME) VALUES ('K001', 'A')"));
    const MoneyKind& k = moneyKind(MoneyKindId::InitGet);
    // Three rounds, each starting from an empty INITMONEY, give the race more than one chance to
    // show.
    for (int round = 0; round < 3; ++round) {
        execSql(set.connection(), QStringLiteral("DELETE FROM INITMONEY"));
        bool refused[2] = {false, false};
        twoClients(set, [&](MoneyService& svc, int i) {
            // Both show the same code, as two dialogs opened at once do.
            MoneyRecord r = record(QStringLiteral("YS.20260301-00001"));
            // insert returns a fault when it refuses, so has_value() marks the refused client.
            refused[i] = svc.insert(k, r, QStringLiteral("client%1").arg(i)).has_value();
        });
        // Fails both when both clients are refused and when both are accepted.
        EXPECT_NE(refused[0], refused[1]);
        EXPECT_EQ(fb::scalar(set.connection(), QStringLiteral("SELECT COUNT(*) FROM INITMONEY")).toInt(), 1);
    }
}

TEST(MoneyConcurrency, TwoClientsAuditingAdvancesAtOnceLoseNoIncrement)
{
    test::TestAccountSet set;
    execSql(set.connection(),
            QStringLiteral(
                "INSERT INTO ZLCUSTOM (CUSCODE, CUSNAME, YSMONEY, YFMONEY) VALUES ('K001', 'A', 0, 0)"));
    execSql(set.connection(), QStringLiteral("INSERT INTO ZLBANK (BANKCODE, BANKNAME, BANKSTATE, INITMONEY, "
                                             "BANKMONEY) VALUES ('B01', 'X', TRUE, 0, 0)"));
    const MoneyKind& k = moneyKind(MoneyKindId::YsMoney);
    constexpr int kEach = 5;
    MoneyService mine(set.connection());
    QStringList codes;
    for (int n = 0; n < 2 * kEach; ++n) {
        MoneyRecord r = record(QStringLiteral("RS.20260301-%1").arg(n + 1, 5, 10, QLatin1Char('0')));
        ASSERT_FALSE(mine.insert(k, r, QStringLiteral("admin")));
        codes << r.code;
    }
    twoClients(set, [&](MoneyService& svc, int i) {
        // Each client audits every record; each record is applied once, every increment kept.
        for (const QString& code : codes)
            svc.audit(k, code, QStringLiteral("client%1").arg(i));
    });
    // Ten records of 100 give 1000; a lost increment from interleaved audits, or a record applied
    // by both clients, gives another total.
    EXPECT_EQ(fb::toDecimal(fb::scalar(set.connection(), QStringLiteral("SELECT YSMONEY FROM ZLCUSTOM"))),
              Decimal::fromInt(100 * 2 * kEach));
    EXPECT_EQ(fb::toDecimal(fb::scalar(set.connection(), QStringLiteral("SELECT BANKMONEY FROM ZLBANK"))),
              Decimal::fromInt(100 * 2 * kEach));
}
