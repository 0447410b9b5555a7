/*
 * Runs the hemu-admin tool as a child process against a demo account set and checks its output
 * against the in-process report code. The CSV it prints for TfrmKhSum must have the same customer
 * codes as runReport gives for the same period and status. A name filter must narrow the output,
 * and bad input must exit with status 2 and a message that names what is accepted. A stock
 * quantity changed directly in STOCKINFO must be put right by recount, after which check-stock
 * exits 0. The test's own connection is closed before each tool run and reopened before each
 * in-process query or update.
 */
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include "core/bills/StockCheck.h"
#include "core/reports/ReportQuery.h"
#include "core/setup/DemoBills.h"
#include "core/setup/DemoData.h"
#include "data/Dm.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"
#include "support/TestAccountSet.h"

using namespace hemu;

namespace {

// Finds the tool next to the test binary: /proc/self/exe is resolved to the running executable (a
// Linux path), and ../tools/admin/hemu-admin is taken relative to its directory.
QString adminProgram()
{
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QFileInfo(self).dir().absoluteFilePath(QStringLiteral("../tools/admin/hemu-admin"));
}

struct AdminRun
{
    int code;
    QString out;
    QString err;
};

// Prepends "--home <home>" to the given arguments and waits up to 120000 ms. The code is -1 unless
// the process ended with a normal exit, so a crash never reads as success. Output and error text
// are decoded as UTF-8.
AdminRun admin(const QString& home, const QStringList& args)
{
    QProcess p;
    p.start(adminProgram(), QStringList{QStringLiteral("--home"), home} + args);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

TEST(AdminReportCommand, SameRowsAsTheWindowAndClearRefusals)
{
    // Skips rather than fails when the tool binary is absent or not executable.
    if (!QFileInfo(adminProgram()).isExecutable())
        GTEST_SKIP() << "hemu-admin not built";
    test::TestAccountSet set;
    setup::fillDemoMasterData(set.connection());
    set.dm().userName = QStringLiteral("admin");
    const QDate today(2026, 6, 20);
    setup::fillDemoBills(set.dm(), today);
    const QString home = set.programDir();
    set.dm().disconnect(); // the command opens the file itself

    const QStringList period{QStringLiteral("--from"), QStringLiteral("2026-05-01"), QStringLiteral("--to"),
                             QStringLiteral("2026-06-30")};
    const AdminRun r =
        admin(home, QStringList{QStringLiteral("report"), QStringLiteral("test"), QStringLiteral("TfrmKhSum"),
                                QStringLiteral("--status"), QStringLiteral("all")} +
                        period);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The first line is the CSV header; SkipEmptyParts drops the empty piece after the trailing
    // newline.
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines[0], QStringLiteral("客户编码,客户名称,货款金额,送货数量,优惠金额,应收金额,已收金额"));

    // Reopens the account set so the same request can be run in-process.
    set.dm().openFile(set.accountSetPath());
    const reports::ReportDescription& d = *reports::findReport(QStringLiteral("TfrmKhSum"));
    reports::ReportRequest req = reports::defaultRequest(d, today);
    req.from = QDate(2026, 5, 1);
    req.to = QDate(2026, 6, 30);
    req.status = reports::StatusChoice::All;
    const fb::ResultSet rows = reports::runReport(set.connection(), reports::buildStatement(d, req));
    ASSERT_GT(rows.size(), 0);
    // One header line plus exactly one printed line per result row.
    EXPECT_EQ(lines.size(), rows.size() + 1);
    QStringList printed;
    QStringList expected;
    // Only the first CSV field, the customer code, is compared, and both lists are sorted, so the
    // tool may print rows in any order.
    for (int i = 1; i < lines.size(); ++i)
        printed << lines[i].section(QLatin1Char(','), 0, 0);
    for (int i = 0; i < rows.size(); ++i)
        expected << rows.value(i, QStringLiteral("CUSCODE")).toString();
    printed.sort();
    expected.sort();
    EXPECT_EQ(printed, expected);
    // The totals line goes to standard error, which keeps standard output plain CSV.
    EXPECT_TRUE(r.err.contains(QStringLiteral("合计")));
    EXPECT_TRUE(r.err.contains(QStringLiteral("应收金额=")));

    // A filter narrows to one customer.
    const QString name = rows.value(0, QStringLiteral("CUSNAME")).toString();
    set.dm().disconnect();
    const AdminRun one =
        admin(home, QStringList{QStringLiteral("report"), QStringLiteral("test"), QStringLiteral("TfrmKhSum"),
                                QStringLiteral("--filter"), QStringLiteral("客户名称=") + name} +
                        period);
    EXPECT_EQ(one.code, 0);
    // At most the header and one row. A name shared by no other customer can match only that
    // customer.
    EXPECT_LE(one.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 2);

    // Refusals name what is accepted, exit status 2.
    const struct
    {
        QStringList args;
        const char* mentions;
    } refusals[] = {
        {{QStringLiteral("report"), QStringLiteral("test"), QStringLiteral("TfrmNothing")}, "TfrmDaySale"},
        {{QStringLiteral("report"), QStringLiteral("test"), QStringLiteral("TfrmDaySale"),
          QStringLiteral("--filter"), QStringLiteral("颜色=红")},
         "颜色名称"},
        {{QStringLiteral("report"), QStringLiteral("test"), QStringLiteral("TfrmDaySale"),
          QStringLiteral("--from"), QStringLiteral("2026-13-01")},
         "YYYY-MM-DD"},
        {{QStringLiteral("report"), QStringLiteral("test"), QStringLiteral("TfrmKhSum"),
          QStringLiteral("--status"), QStringLiteral("some")},
         "audited"},
    };
    // Each bad command must exit with 2 and name an accepted alternative: a known window, a known
    // filter field, the date format, or a status word.
    for (const auto& c : refusals) {
        const AdminRun bad = admin(home, c.args);
        EXPECT_EQ(bad.code, 2) << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(bad.err.contains(QString::fromUtf8(c.mentions))) << bad.err.toStdString();
    }

    // recount puts a corrupted row right; check-stock is clean afterwards.
    set.dm().openFile(set.accountSetPath());
    {
        fb::Transaction tx(set.connection());
        // Adds 5 to one goods' stored quantity without any bill, so the stored stock no longer
        // matches the bills.
        fb::exec(tx, QStringLiteral("UPDATE STOCKINFO SET SPQTY=SPQTY+5 WHERE SPCODE='S00001'"));
        tx.commit();
    }
    set.dm().disconnect();
    const AdminRun rc = admin(home, {QStringLiteral("recount"), QStringLiteral("test")});
    EXPECT_EQ(rc.code, 0);
    // recount must report that it corrected a stock quantity, and check-stock then finds nothing
    // to flag.
    EXPECT_TRUE(rc.out.contains(QStringLiteral("修正库存数量"))) << rc.out.toStdString();
    EXPECT_EQ(admin(home, {QStringLiteral("check-stock"), QStringLiteral("test")}).code, 0);
}
