// Report benchmark on a generated account set (hemu-admin generate): the stock view, the stock
// recount, the sales statistics of a year by goods and by bill, profit per line of a month,
// each beside isql running the same statement on the same file; and the peak memory of the
// program while it shows a report of about a million rows.
//
//   bench_reports --home DIR --name NAME [--rounds R]
//
// Times are medians of R alternating rounds (ours on a fresh attachment, then isql; isql's own
// start-up measured with an empty script and subtracted). "first rows" is the grid showing its
// first block from an open cursor, "sums" the footer sums computed by the database.

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "common/AppPaths.h"
#include "core/bills/StockCheck.h"
#include "core/reports/ReportExport.h"
#include "core/reports/ReportQuery.h"
#include "core/reports/StockView.h"
#include "data/Dm.h"
#include "data/fb/ResultSet.h"
#include "support/IsqlBaseline.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/RowsModel.h"
#include "ui/reports/ReportGrid.h"

using namespace hemu;
using namespace hemu::reports;
using hemu::bench::isqlSeconds;

namespace {

void print(const QString& s)
{
    std::printf("%s\n", s.toUtf8().constData());
    std::fflush(stdout);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

long peakRssMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

struct Bench
{
    QString db;
    int rounds = 3;
    double isqlBase = 0;

    double isqlMs(const QString& sql, const fb::Params& params) const
    {
        return (isqlSeconds(db, bench::withLiterals(sql, params) + QStringLiteral(";\n")) - isqlBase) * 1000;
    }

    // First rows in a grid and the footer sums, on a fresh attachment each round, beside isql
    // running the statement and the sum statement.
    void report(const QString& title, const ReportDescription& d, const ReportStatement& st, int variant = 0)
    {
        std::vector<double> first, sums, theirs, theirSums;
        int rows = 0;
        for (int r = 0; r < rounds; ++r) {
            Dm dm;
            dm.openFile(db);
            Dm::setCurrent(&dm);
            {
                ui::DataGrid grid;
                grid.setColumns(ui::gridColumns(d.variants[size_t(variant)].columns));
                QElapsedTimer t;
                t.start();
                auto cursor = std::make_shared<ReportCursor>(dm.connection(), st);
                grid.model()->load([cursor](int n, int) { return cursor->fetch(n); }, ui::kReportPageSize);
                first.push_back(ms(t));
                t.restart();
                grid.model()->setSums(reportSums(dm.connection(), d, st, variant));
                sums.push_back(ms(t));
                rows = grid.model()->rowCount();
            }
            Dm::setCurrent(nullptr);
            dm.disconnect();
            theirs.push_back(isqlMs(st.sql, st.params));
            const ReportStatement s = sumStatement(d, st, variant);
            theirSums.push_back(s.sql.isEmpty() ? 0 : isqlMs(s.sql, s.params));
        }
        print(QStringLiteral("%1: first %2 rows %3 ms, sums %4 ms; isql statement %5 ms, isql sums %6 ms; "
                             "ratios first/isql %7, sums/isql-sums %8")
                  .arg(title)
                  .arg(rows)
                  .arg(median(first), 0, 'f', 1)
                  .arg(median(sums), 0, 'f', 1)
                  .arg(median(theirs), 0, 'f', 1)
                  .arg(median(theirSums), 0, 'f', 1)
                  .arg(median(first) / std::max(median(theirs), 0.001), 0, 'f', 2)
                  .arg(median(sums) / std::max(median(theirSums), 0.001), 0, 'f', 2));
    }
};

ReportStatement statementOf(const QString& window, const QDate& from, const QDate& to)
{
    const ReportDescription& d = *findReport(window);
    ReportRequest r = defaultRequest(d, from);
    r.from = from;
    r.to = to;
    return buildStatement(d, r);
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const auto arg = [&](const char* name, const QString& def) {
        const int i = int(args.indexOf(QString::fromLatin1(name)));
        return i >= 0 && i + 1 < args.size() ? args[i + 1] : def;
    };
    const QString home = arg("--home", {});
    if (home.isEmpty()) {
        print(QStringLiteral("usage: bench_reports --home DIR --name NAME [--rounds R]"));
        return 2;
    }
    AppPaths::setProgramDir(home);
    Bench b;
    b.db = AppPaths::accountSetFile(arg("--name", QStringLiteral("big")));
    b.rounds = std::max(1, arg("--rounds", QStringLiteral("3")).toInt());
    b.isqlBase = isqlSeconds(b.db, QStringLiteral("SELECT 1 FROM RDB$DATABASE;\n"));

    Dm dm;
    dm.openFile(b.db);
    const QDate last = fb::scalar(dm.connection(), QStringLiteral("SELECT MAX(DDATE) FROM BUSBILL")).toDate();
    const QDate yearFrom(last.year(), 1, 1);
    const QDate yearTo(last.year(), 12, 31);
    const QDate monthFrom(last.year(), last.month(), 1);
    const QDate monthTo = monthFrom.addMonths(1).addDays(-1);
    print(
        QStringLiteral("set %1, year %2, %3 bill lines")
            .arg(b.db)
            .arg(last.year())
            .arg(fb::scalar(dm.connection(), QStringLiteral("SELECT COUNT(*) FROM BUSBILL_2")).toLongLong()));

    // Stock view.
    const ReportDescription stock = stockViewReport();
    b.report(QStringLiteral("stock view"), stock,
             buildStatement(stock, stockRequest(Settings{}, StockFilter{})));

    // Sales statistics of a year and profit per line of a month.
    for (const char* w : {"TfrmDaySale", "TfrmMonthSale", "TfrmYearSale", "TfrmDaySaleBill",
                          "TfrmMonthSaleBill", "TfrmYearSaleBill"})
        b.report(QString::fromLatin1(w) + QStringLiteral(" (year)"), *findReport(QString::fromLatin1(w)),
                 statementOf(QString::fromLatin1(w), yearFrom, yearTo));
    b.report(QStringLiteral("TfrmSpLR (month)"), *findReport(QStringLiteral("TfrmSpLR")),
             statementOf(QStringLiteral("TfrmSpLR"), monthFrom, monthTo));

    // The recount: ours (read, compare, write what differs, one transaction) beside isql's
    // best formulation of the defining statement; the result must equal the defining statement.
    {
        std::vector<double> ours, theirs;
        int changed = 0;
        for (int r = 0; r < b.rounds; ++r) {
            Dm fresh;
            fresh.openFile(b.db);
            QElapsedTimer t;
            t.start();
            changed += recountStockRows(fresh.connection()).changed();
            ours.push_back(ms(t));
            fresh.disconnect();
            theirs.push_back((isqlSeconds(b.db, bills::stockRecountSql(bills::RecountForm::SingleCase) +
                                                    QStringLiteral(";\n")) -
                              b.isqlBase) *
                             1000);
        }
        const auto defining = bills::recountStock(dm.connection(), bills::RecountForm::UnionOfGroups);
        const bool clean = bills::checkStock(dm.connection()).empty();
        print(QStringLiteral("recount: %1 ms, isql (single pass with CASE) %2 ms, ratio %3; rows changed %4; "
                             "stock equals the defining statement (%5 pairs): %6")
                  .arg(median(ours), 0, 'f', 0)
                  .arg(median(theirs), 0, 'f', 0)
                  .arg(median(ours) / std::max(median(theirs), 0.001), 0, 'f', 2)
                  .arg(changed)
                  .arg(defining.size())
                  .arg(clean ? QStringLiteral("yes") : QStringLiteral("NO")));
    }

    // Memory while showing about a million rows: profit lines of every year, shown (first
    // block and sums) and exported, which reads every row.
    {
        Dm::setCurrent(&dm);
        const ReportDescription& d = *findReport(QStringLiteral("TfrmSpLR"));
        const ReportStatement st =
            statementOf(QStringLiteral("TfrmSpLR"), QDate(1900, 1, 1), QDate(2999, 12, 31));
        const long before = peakRssMb();
        ui::DataGrid grid;
        grid.setColumns(ui::gridColumns(d.variants[0].columns));
        ui::showReport(&grid, d, st, st, 0);
        const long shown = peakRssMb();
        QTemporaryDir dir;
        QElapsedTimer t;
        t.start();
        const ExportOutcome out =
            exportReport(dm.connection(), st, d.variants[0].columns, dm.settings(),
                         dir.filePath(QStringLiteral("r.csv")), ExportFormat::Csv, d.caption);
        const double exportMs = ms(t);
        const long exported = peakRssMb();
        grid.model()->fetchAll();
        const long all = peakRssMb();
        print(QStringLiteral(
                  "memory: peak RSS %1 MB before, %2 MB showing the report (first block and sums), %3 MB "
                  "after exporting its %4 rows to CSV (%5 ms), %6 MB with all %7 rows scrolled into the "
                  "grid")
                  .arg(before)
                  .arg(shown)
                  .arg(exported)
                  .arg(out.rows)
                  .arg(exportMs, 0, 'f', 0)
                  .arg(all)
                  .arg(grid.model()->rowCount()));
        Dm::setCurrent(nullptr);
    }
    return 0;
}
