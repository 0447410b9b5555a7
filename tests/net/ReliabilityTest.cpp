/*
 * Tests saving and auditing sales deliveries against a server-hosted account set under two kinds
 * of stress: four threads with their own connections sharing goods, and a child process killed
 * with SIGKILL in the middle of its work. The fixture seeds each test's fresh account set with one
 * warehouse, goods G1 to G8 and customer C1 in a single transaction. The kill test runs this same
 * executable again, filtered down to the ReliabilityChild test, and passes it the database path
 * through an environment variable. After the work, both tests check the database itself: bill and
 * line counts, the stock of G1, and checkStock.
 */
#include <csignal>
#include <set>
#include <thread>
#include <vector>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include "NetServers.h"
#include "core/bills/BillKind.h"
#include "core/bills/BillService.h"
#include "core/bills/StockCheck.h"
#include "data/fb/Connection.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"

using namespace hemu;
using hemu::test::NetServers;

namespace {

// Carries the database path to the child process; when it is unset, the child test skips itself.
const char kChildVariable[] = "HEMU_RELIABILITY_CHILD";

// Connection parameters for the account set on the test server as SYSDBA, with host and password
// taken from NetServers.
fb::ConnectParams remote(const QString& database)
{
    fb::ConnectParams p;
    p.host = NetServers::firebirdHost();
    p.database = database;
    p.user = QStringLiteral("SYSDBA");
    p.password = NetServers::password();
    return p;
}

Decimal dec(int n)
{
    return Decimal::fromInt(n);
}

/// A sales delivery for C1 from 总仓 with the given (goods, quantity) lines at price 2.
bills::BillDocument delivery(const std::vector<std::pair<QString, int>>& lines)
{
    bills::BillDocument doc;
    doc.header.date = QDate::currentDate();
    doc.header.oDate = doc.header.date;
    doc.header.billMan = QStringLiteral("李四");
    doc.header.cusCode = QStringLiteral("C1");
    doc.header.cusName = QStringLiteral("华联超市");
    doc.header.ckName = QStringLiteral("总仓");
    // Line numbers start at 1 in the order given. For {G1,1},{G3,2} the money is 2 and 4, so
    // billQty is 3 and billMoney is 6.
    int sh = 0;
    for (const auto& [sp, qty] : lines) {
        bills::BillLine l;
        l.sh = ++sh;
        l.spCode = sp;
        l.spName = QStringLiteral("商品") + sp;
        l.qty = dec(qty);
        l.price = dec(2);
        l.jkPrice = l.price;
        l.money = l.qty * l.price;
        doc.header.billQty += l.qty;
        doc.header.billMoney += l.money;
        doc.lines.push_back(l);
    }
    // The amount receivable is set equal to the whole bill money.
    doc.header.ysMoney = doc.header.billMoney;
    return doc;
}

/// An account set on the server with one warehouse, goods G1..G8 and customer C1.
class ReliabilityTest : public ::testing::Test
{
protected:
    QString name;
    QString path;

    void SetUp() override
    {
        HEMU_REQUIRE_SERVERS();
        name = NetServers::uniqueName("rel");
        path = NetServers::addAccountSet(name);
        fb::Connection c;
        // One transaction covers every seed row and is committed at the end.
        c.open(remote(path));
        fb::Transaction tx(c);
        fb::exec(tx, QStringLiteral("INSERT INTO ZLCKINFO (CKNAME, CKSTATE) VALUES ('总仓', TRUE)"));
        // Every goods G1 to G8 gets in-price 1 and out-price 2, matching the price 2 that
        // delivery() puts on each line.
        for (int g = 1; g <= 8; ++g)
            fb::exec(tx,
                     QStringLiteral("INSERT INTO ZLSPINFO (SPCODE, SPNAME, SPINPRICE, SPOUTPRICE, SPSTATE) "
                                    "VALUES (:c, :n, 1, 2, TRUE)"),
                     {{QStringLiteral("c"), QStringLiteral("G%1").arg(g)},
                      {QStringLiteral("n"), QStringLiteral("商品G%1").arg(g)}});
        fb::exec(tx, QStringLiteral("INSERT INTO ZLCUSTOM (CUSCODE, CUSNAME) VALUES ('C1', '华联超市')"));
        tx.commit();
    }
    void TearDown() override
    {
        // A failed test keeps its database file for inspection. The path is empty when SetUp
        // stopped before the account set was made.
        if (!path.isEmpty() && !HasFailure())
            QFile::remove(path);
    }
};

} // namespace

TEST_F(ReliabilityTest, FourClientsSaveAndAuditSalesDeliveriesOnSharedGoods)
{
    constexpr int kClients = 4;
    // Bills per client come from HEMU_RELIABILITY_BILLS when it is set, otherwise 250. A value
    // that is not a number reads as 0, which gives zero bills.
    const int each = qEnvironmentVariableIsSet("HEMU_RELIABILITY_BILLS")
                         ? qEnvironmentVariableIntValue("HEMU_RELIABILITY_BILLS")
                         : 250;
    const bills::BillKind& xs = bills::billKind(bills::KindId::SalesDelivery);
    // Each thread writes only its own slot of these arrays, so they need no lock; they are read
    // only after every join.
    std::vector<QString> codes[kClients];
    QString failure[kClients];
    QElapsedTimer clock;
    clock.start();
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.emplace_back([&, i] {
            // n lives outside the try so the catch can report which bill the client stopped at.
            int n = 0;
            try {
                fb::Connection c;
                c.open(remote(path));
                bills::BillService svc(c, QStringLiteral("client%1").arg(i));
                for (; n < each; ++n) {
                    // Every bill takes G1, and one more goods shared with another client.
                    bills::BillDocument doc = delivery(
                        {{QStringLiteral("G1"), 1}, {QStringLiteral("G%1").arg(2 + (n + i) % 4), 2}});
                    // For client i=1 at n=2 the second goods is G(2+3%4)=G5. Across clients and
                    // bills, the picks cycle over G2 to G5, so every such goods is hit by several
                    // clients.
                    const QString code = svc.saveNew(xs, doc);
                    if (svc.audit(xs, code, false) != bills::BillOutcome::Done)
                        throw std::runtime_error("audit of " + code.toStdString() + " not done");
                    // A code is recorded only after its audit returned Done. A throw ends this
                    // client but not the others.
                    codes[i].push_back(code);
                }
            } catch (const std::exception& e) {
                failure[i] = QStringLiteral("client %1 stopped at bill %2 of %3: %4")
                                 .arg(i)
                                 .arg(n + 1)
                                 .arg(each)
                                 .arg(QString::fromUtf8(e.what()));
            }
        });
    }
    for (auto& t : clients)
        t.join();
    for (const QString& f : failure)
        EXPECT_TRUE(f.isEmpty()) << f.toStdString();
    // Measures from before the threads were started until all of them joined.
    const qint64 ms = clock.elapsed();

    // The set drops duplicates, so its size equals the total only when no two saves got the same
    // code.
    std::set<QString> all;
    for (const auto& list : codes)
        all.insert(list.begin(), list.end());
    const int total = kClients * each;
    EXPECT_EQ(int(all.size()), total) << "every bill has its own code";

    fb::Connection c;
    c.open(remote(path));
    // The first two counts together prove every bill is audited and none is missing or extra. With
    // two lines per bill there are 2*total lines.
    EXPECT_EQ(fb::scalar(c, QStringLiteral("SELECT COUNT(*) FROM BUSBILL WHERE ISSH=TRUE")).toInt(), total);
    EXPECT_EQ(fb::scalar(c, QStringLiteral("SELECT COUNT(*) FROM BUSBILL")).toInt(), total) << "no lost bill";
    EXPECT_EQ(fb::scalar(c, QStringLiteral("SELECT COUNT(*) FROM BUSBILL_2")).toInt(), 2 * total);
    // Each audited delivery takes one G1, so G1's stock is expected to end at minus the bill
    // count, e.g. -1000 for 4 x 250.
    EXPECT_EQ(fb::toDecimal(fb::scalar(c, QStringLiteral("SELECT SPQTY FROM STOCKINFO WHERE SPCODE='G1'"))),
              dec(-total));
    // An empty result means every stock row agrees with the audited bills.
    const auto differences = bills::checkStock(c);
    EXPECT_TRUE(differences.empty()) << differences.size() << " stock rows disagree with the audited bills";
    std::printf("[ reliability ] %d clients x %d bills saved and audited in %lld ms\n", kClients, each,
                static_cast<long long>(ms));
}

// Run only as the child of the next test: saves and audits long bills until it is killed.
TEST(ReliabilityChild, AuditsUntilKilled)
{
    const QString target = qEnvironmentVariable(kChildVariable);
    if (target.isEmpty())
        GTEST_SKIP() << "helper of KilledClient…, runs only when started by it";
    fb::Connection c;
    c.open(remote(target));
    bills::BillService svc(c, QStringLiteral("doomed"));
    const bills::BillKind& xs = bills::billKind(bills::KindId::SalesDelivery);
    std::vector<std::pair<QString, int>> lines;
    // Forty lines cycle through G1 to G8, five of each. Every child bill has exactly 40 lines,
    // which the last check of the kill test relies on.
    for (int l = 0; l < 40; ++l)
        lines.emplace_back(QStringLiteral("G%1").arg(1 + l % 8), 1);
    // Never ends on its own and ignores the audit outcome; only the parent's SIGKILL stops it.
    for (;;) {
        bills::BillDocument doc = delivery(lines);
        svc.audit(xs, svc.saveNew(xs, doc), false);
    }
}

TEST_F(ReliabilityTest, AClientKilledDuringAnAuditLeavesEveryBillWhole)
{
    // The path of the running test executable, through the Linux /proc link.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    fb::Connection c;
    c.open(remote(path));
    for (int round = 0; round < 3; ++round) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child inherits this process's environment plus the variable with this test's
        // database.
        env.insert(QString::fromLatin1(kChildVariable), path);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The filter runs only the child test in the new process.
        child.start(self, {QStringLiteral("--gtest_filter=ReliabilityChild.AuditsUntilKilled")});
        ASSERT_TRUE(child.waitForStarted(10000));
        // Let it get well into its work, then kill it at an arbitrary moment.
        const int before = fb::scalar(c, QStringLiteral("SELECT COUNT(*) FROM BUSBILL")).toInt();
        QElapsedTimer clock;
        clock.start();
        // Waits until the child has added at least three bills, giving up after 60 s.
        while (fb::scalar(c, QStringLiteral("SELECT COUNT(*) FROM BUSBILL")).toInt() < before + 3 &&
               clock.elapsed() < 60000)
            QThread::msleep(20);
        // The extra pause is 37, 74 and 111 ms over the three rounds, so each kill lands at a
        // different point.
        QThread::msleep(37 * (round + 1));
        ::kill(pid_t(child.processId()), SIGKILL);
        child.waitForFinished(10000);
    }
    // The server has rolled back whatever the dead client left open: each bill is either a
    // draft with no stock moved or audited with all of its lines moved.
    QThread::msleep(500);
    fb::Connection fresh;
    fresh.open(remote(path));
    // Three rounds that each waited for three new bills give at least nine.
    EXPECT_GE(fb::scalar(fresh, QStringLiteral("SELECT COUNT(*) FROM BUSBILL")).toInt(), 9);
    const auto differences = bills::checkStock(fresh);
    EXPECT_TRUE(differences.empty()) << differences.size() << " stock rows disagree with the audited bills";
    // Counts bills whose line count is not 40. A bill saved with only part of its lines would show
    // up here.
    EXPECT_EQ(fb::scalar(fresh, QStringLiteral("SELECT COUNT(*) FROM BUSBILL b WHERE (SELECT COUNT(*) FROM "
                                               "BUSBILL_2 l WHERE l.BILLCODE=b.BILLCODE) <> 40"))
                  .toInt(),
              0)
        << "no bill with part of its lines";
}
