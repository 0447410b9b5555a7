// Report benchmark on a generated account set (hemu-admin generate): the sales statistics of a
// year by goods and by bill, per customer and handler, profit per bill of the year and per line
// of a month, the receivable and payable counts and the account detail of the year, each in
// alternating rounds beside isql running the same statement on the same file; then (unless
// --no-stock) the stock view and the stock recount, and the peak memory of the program while it
// shows a report of about a million rows. --inout runs only the stock in/out summary (after
// building its monthly totals when the set has none) and the three movement details.
//
//   bench_reports --home DIR --name NAME --year YYYY [--month M] [--rounds R] [--windows W,W…]
//                 [--no-stock] [--inout [--summary-only] [--periods month,year,part]]
//                 [--part all|bills|details|counts]
//
// Times are medians of R rounds, isql's own start-up measured with an empty script and
// subtracted. "first rows" is the grid showing its first block from an open cursor, "sums" the
// footer sums computed by the database.

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "common/AppPaths.h"
#include "core/bills/StockCheck.h"
#include "core/reports/ReportExport.h"
#include "core/reports/ReportQuery.h"
#include "core/reports/StockView.h"
#include "data/Dm.h"
#include "data/Schema.h"
#include "data/fb/Connection.h"
#include "data/fb/ResultSet.h"
#include "support/Alternate.h"
#include "support/BenchSession.h"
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

// The machine's load average over the last minute, five and fifteen minutes.
QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2);
}

struct Bench
{
    QString db;
    int rounds = 3;
    double isqlBase = 0;

    double isqlMs(const QString& sql, const fb::Params& params) const
    {
        const QString script = bench::withLiterals(sql, params) + QStringLiteral(";\n");
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("s.sql")));
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        f.write(script.toUtf8());
        f.close();
        QElapsedTimer t;
        t.start();
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(QStringLiteral("isql-fb"),
                {QStringLiteral("-q"), QStringLiteral("-ch"), QStringLiteral("UTF8"), QStringLiteral("-u"),
                 QStringLiteral("SYSDBA"), db, QStringLiteral("-i"), f.fileName()});
        p.waitForFinished(-1);
        const double elapsed = ms(t);
        const QString errors = QString::fromUtf8(p.readAllStandardError()).trimmed();
        if (!errors.isEmpty())
            print(QStringLiteral("isql: ") + errors.left(300));
        return elapsed - isqlBase * 1000;
    }

    struct Figures
    {
        double first = 0; // milliseconds: first rows (ours) or the statement (isql)
        double sums = 0;
    };

    // First rows in a grid and the footer sums, beside isql's figures for the statement and
    // the sum statement. The first rows include the report's preparation, as the window runs it.
    Figures ours(const QString& title, const ReportDescription& d, const ReportStatement& st,
                 double isqlStatement, double isqlSums)
    {
        std::vector<double> first, sums;
        int rows = 0;
        for (int r = 0; r < rounds; ++r) {
            ui::DataGrid grid;
            grid.setColumns(ui::gridColumns(d.variants[0].columns));
            QElapsedTimer t;
            t.start();
            if (d.prepare)
                d.prepare(Dm::current().connection());
            auto cursor = std::make_shared<ReportCursor>(Dm::current().connection(), st);
            grid.model()->load([cursor](int n, int) { return cursor->fetch(n); }, ui::kReportPageSize);
            first.push_back(ms(t));
            t.restart();
            grid.model()->setSums(reportSums(Dm::current().connection(), d, st, 0));
            sums.push_back(ms(t));
            rows = grid.model()->rowCount();
        }
        print(QStringLiteral("%1: first %2 rows %3 ms, sums %4 ms; isql statement %5 ms, isql sums %6 ms; "
                             "ratios first/isql %7, sums/isql-sums %8")
                  .arg(title)
                  .arg(rows)
                  .arg(median(first), 0, 'f', 1)
                  .arg(median(sums), 0, 'f', 1)
                  .arg(isqlStatement, 0, 'f', 1)
                  .arg(isqlSums, 0, 'f', 1)
                  .arg(median(first) / std::max(isqlStatement, 0.001), 0, 'f', 2)
                  .arg(median(sums) / std::max(isqlSums, 0.001), 0, 'f', 2));
        return {median(first), median(sums)};
    }
};

// ---- Bill detail and count windows ------------------------------------------------------
// Every detail window and every group mode of every count window for a month, then for a
// year, beside isql running the same statements. Self-contained: for each statement isql runs
// first, then this process opens the file, measures and closes it again (the embedded engine
// lets one process at a time hold it), so each line is printed as soon as it is measured.
void benchBillReports(const Bench& b, int year, int month, bool details, bool counts)
{
    const QDate monthFrom(year, month, 1);
    std::vector<ReportDescription> all;
    if (details)
        all = billDetailReports();
    if (counts)
        for (ReportDescription& d : billCountReports())
            all.push_back(std::move(d));
    for (const bool wholeYear : {false, true})
        for (const ReportDescription& listed : all) {
            const ReportDescription& d = *findReport(listed.window);
            for (int v = 0; v < int(d.variants.size()); ++v) {
                ReportRequest r = defaultRequest(d, monthFrom);
                r.from = wholeYear ? QDate(year, 1, 1) : monthFrom;
                r.to = wholeYear ? QDate(year, 12, 31) : monthFrom.addMonths(1).addDays(-1);
                r.variant = v;
                const ReportStatement st = buildStatement(d, r);
                const ReportStatement sumSt = sumStatement(d, st, v);
                std::vector<double> isqlFirst, isqlSums;
                for (int round = 0; round < b.rounds; ++round) {
                    isqlFirst.push_back(b.isqlMs(st.sql, st.params));
                    isqlSums.push_back(sumSt.sql.isEmpty() ? 0 : b.isqlMs(sumSt.sql, sumSt.params));
                }
                std::vector<double> first, sums;
                int rows = 0;
                {
                    Dm dm;
                    dm.openFile(b.db);
                    Dm::setCurrent(&dm);
                    for (int round = 0; round < b.rounds; ++round) {
                        ui::DataGrid grid;
                        grid.setColumns(ui::gridColumns(d.variants[size_t(v)].columns));
                        QElapsedTimer t;
                        t.start();
                        auto cursor = std::make_shared<ReportCursor>(dm.connection(), st);
                        grid.model()->load([cursor](int n, int) { return cursor->fetch(n); },
                                           ui::kReportPageSize);
                        first.push_back(ms(t));
                        t.restart();
                        grid.model()->setSums(reportSums(dm.connection(), d, st, v));
                        sums.push_back(ms(t));
                        rows = grid.model()->rowCount();
                    }
                    Dm::setCurrent(nullptr);
                }
                const QString mode = d.variants[size_t(v)].caption;
                print(QStringLiteral("%1%2 (%3): first %4 rows %5 ms, sums %6 ms; isql statement %7 ms, isql "
                                     "sums %8 ms; ratios first/isql %9, sums/isql-sums %10")
                          .arg(d.window, mode.isEmpty() ? QString() : QLatin1Char(' ') + mode,
                               wholeYear ? QStringLiteral("year %1").arg(year)
                                         : QStringLiteral("month %1-%2").arg(year).arg(month))
                          .arg(rows)
                          .arg(median(first), 0, 'f', 1)
                          .arg(median(sums), 0, 'f', 1)
                          .arg(median(isqlFirst), 0, 'f', 1)
                          .arg(median(isqlSums), 0, 'f', 1)
                          .arg(median(first) / std::max(median(isqlFirst), 0.001), 0, 'f', 2)
                          .arg(median(sums) / std::max(median(isqlSums), 0.001), 0, 'f', 2));
            }
        }
}
// ---- end of the bill detail and count windows ----------------------------------------------

ReportStatement statementOf(const QString& window, const QDate& from, const QDate& to)
{
    const ReportDescription& d = *findReport(window);
    ReportRequest r = defaultRequest(d, from);
    r.from = from;
    r.to = to;
    return buildStatement(d, r);
}

// The sales statistics and profit windows and the receivable, payable and account detail
// windows, timed in alternating rounds (ours, isql, ours, …) with a fresh attachment of ours
// per round, closed before isql opens the file. "first rows" is the grid showing its first
// block from the open cursor, beside isql running (and printing) the whole statement; "sums"
// the footer-sum statement on both sides.
void salesAndBalanceRounds(const QString& db, int rounds, int year, int month, const QStringList& only)
{
    const QDate yearFrom(year, 1, 1);
    const QDate yearTo(year, 12, 31);
    const QDate monthFrom(year, month, 1);
    const QDate monthTo = monthFrom.addMonths(1).addDays(-1);
    struct Case
    {
        const char* window;
        QDate from;
        QDate to;
    };
    const std::vector<Case> cases{
        {"TfrmDaySale", yearFrom, yearTo},       {"TfrmMonthSale", yearFrom, yearTo},
        {"TfrmYearSale", yearFrom, yearTo},      {"TfrmDaySaleBill", yearFrom, yearTo},
        {"TfrmMonthSaleBill", yearFrom, yearTo}, {"TfrmYearSaleBill", yearFrom, yearTo},
        {"TfrmKhSum", yearFrom, yearTo},         {"TfrmEmpSum", yearFrom, yearTo},
        {"TfrmBillLRSum", yearFrom, yearTo},     {"TfrmSpLR", monthFrom, monthTo},
        {"TfrmYsGetCount", yearFrom, yearTo},    {"TfrmYfGetCount", yearFrom, yearTo},
        {"TfrmBankDetail", yearFrom, yearTo},    {"TfrmSXCHDCount", yearFrom, yearTo},
        {"TfrmCKJHDCount", yearFrom, yearTo},    {"TfrmOtherCount", yearFrom, yearTo}};
    print(QStringLiteral("alternating rounds (ours, isql, ours, …), medians of %1 rounds:").arg(rounds));
    for (const Case& c : cases) {
        const QString window = QString::fromLatin1(c.window);
        if (!only.isEmpty() && !only.contains(window))
            continue;
        const ReportDescription& d = *findReport(window);
        const ReportStatement st = statementOf(window, c.from, c.to);
        const ReportStatement sums = sumStatement(d, st, 0);
        const QString statementScript = bench::withLiterals(st.sql, st.params) + QStringLiteral(";\n");
        const QString sumScript = bench::withLiterals(sums.sql, sums.params) + QStringLiteral(";\n");
        int rows = 0;
        // Ours: the grid's first block from a new cursor, `n` times on one fresh attachment.
        const auto firstRows = [&](int n) {
            bench::Session s(db);
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < n; ++i) {
                ui::DataGrid grid;
                grid.setColumns(ui::gridColumns(d.variants[0].columns));
                auto cursor = std::make_shared<ReportCursor>(s.dm.connection(), st);
                grid.model()->load([cursor](int k, int) { return cursor->fetch(k); }, ui::kReportPageSize);
                rows = grid.model()->rowCount();
            }
            return ms(t) / n;
        };
        const auto footer = [&](int n) {
            bench::Session s(db);
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < n; ++i)
                reportSums(s.dm.connection(), d, st, 0);
            return ms(t) / n;
        };
        // A statement of a few milliseconds is repeated inside each round (on both sides alike)
        // until a round takes about a second, so that isql's start-up, subtracted, stays small.
        const auto repeats = [](double probeMs) {
            return std::clamp(int(1000 / std::max(probeMs, 1.0)), 1, 50);
        };
        const int firstReps = repeats(firstRows(1));
        const int sumReps = repeats(footer(1));
        const bench::Alternated first = bench::alternate(
            rounds, false, [&] { return firstRows(firstReps); },
            [&] { return bench::isqlMsPerRun(db, statementScript, firstReps); });
        const bench::Alternated total = bench::alternate(
            rounds, false, [&] { return footer(sumReps); },
            [&] { return bench::isqlMsPerRun(db, sumScript, sumReps); });
        const QString period = c.from.month() == c.to.month() ? c.from.toString(QStringLiteral("yyyy-MM"))
                                                              : QString::number(c.from.year());
        print(QStringLiteral("%1 %2 (%3), first %4 rows (%5 a round): %6")
                  .arg(window, d.caption, period)
                  .arg(rows)
                  .arg(firstReps)
                  .arg(first.text()));
        print(QStringLiteral("%1 %2 (%3), sums (%4 a round): %5")
                  .arg(window, d.caption, period)
                  .arg(sumReps)
                  .arg(total.text()));
    }
}

// ---- The stock in/out summary and the three movement details (--inout runs only these) ----
//
// First the summary's preparation, as its window does before a run: an account set made
// before the monthly totals existed gets them built (timed and printed once). Then each
// statement for the month and for the year (the summary also for a period that is not whole
// months, so that the days before and after the whole months are read from the lines): first
// rows and footer sums beside isql running the same statement with the values written in.
// The summary also runs the plain grouping of the lines by the eight goods and warehouse
// columns for the same periods; each period's summary is read to its last row in both forms,
// and its window's statement is compared with isql running the plain statement (first rows,
// sums, all rows) and with ours running it. Each case runs isql first, then ours on a fresh
// attachment, closed again (the embedded engine lets one process at a time hold the file),
// so the two sides of a line meet the same load.
// --summary-only leaves out the details, --windows and --periods (month, year, part) run only
// the cases named; with HEMU_DUMP_SQL=FILE the statements are written to
// FILE with their values as literals (for isql and its plans) and nothing is run.

// Builds the monthly totals when the set has none yet (the summary window's preparation).
void prepareInOut(const QString& db)
{
    Dm dm;
    dm.openFile(db);
    fb::Connection& c = dm.connection();
    const ReportDescription& d = *findReport(QStringLiteral("TfrmInOutSum"));
    const bool had = fb::scalar(c, QStringLiteral("SELECT MAX(VERSION) FROM SCHEMAINFO")).toInt() >=
                     schema::kInOutTotalsVersion;
    QElapsedTimer t;
    t.start();
    if (d.prepare)
        d.prepare(c);
    const double seconds = ms(t) / 1000;
    const auto count = [&](const char* table) {
        return fb::scalar(c, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table)))
            .toLongLong();
    };
    print(QStringLiteral("set %1: lines BUSBILL_2 %2, RKBILL_2 %3, LRBILL_2 %4, DBBILL_2 %5, PDBILL_2 %6")
              .arg(db)
              .arg(count("BUSBILL_2"))
              .arg(count("RKBILL_2"))
              .arg(count("LRBILL_2"))
              .arg(count("DBBILL_2"))
              .arg(count("PDBILL_2")));
    if (!had)
        print(QStringLiteral("monthly totals built in %1 s").arg(seconds, 0, 'f', 1));
    print(QStringLiteral("monthly totals: %1 keys (INOUTKEY), %2 month rows (INOUTMONTH)")
              .arg(count("INOUTKEY"))
              .arg(count("INOUTMONTH")));
    dm.disconnect();
}

int benchInOut(Bench& b, int year, int month, bool summaryOnly, const QStringList& windows,
               const QStringList& periodKeys)
{
    struct InOutCase
    {
        QString title;
        const ReportDescription* report;
        ReportStatement statement;
        bool readAll = false; // the whole result read too (the summaries)
        int plain = -1;       // a window's summary: the index of the plain grouping of its period
        Bench::Figures isql{};
        Bench::Figures ours{};
        double allMs = 0;
        qint64 allRows = 0;
    };
    std::vector<InOutCase> cases;
    ReportDescription plain = *findReport(QStringLiteral("TfrmInOutSum"));
    plain.variants[0].sql = inOutSummaryPlainSql();
    const auto statementFor = [](const ReportDescription& d, const QDate& from, const QDate& to) {
        ReportRequest r = defaultRequest(d, from);
        r.from = from;
        r.to = to;
        return buildStatement(d, r);
    };
    struct Period
    {
        const char* key; // for --periods
        QString name;
        QDate from;
        QDate to;
    };
    const QDate monthFrom(year, month, 1);
    const std::vector<Period> periods{
        {"month", QStringLiteral("month %1-%2").arg(year).arg(month, 2, 10, QLatin1Char('0')), monthFrom,
         monthFrom.addMonths(1).addDays(-1)},
        {"year", QStringLiteral("year %1").arg(year), QDate(year, 1, 1), QDate(year, 12, 31)},
        {"part",
         QStringLiteral("%1 … %2").arg(QDate(year, 1, 15).toString(Qt::ISODate),
                                       QDate(year, 11, 20).toString(Qt::ISODate)),
         QDate(year, 1, 15), QDate(year, 11, 20)}};
    const auto wanted = [&](const QString& window, const Period& p) {
        return (windows.isEmpty() || windows.contains(window)) &&
               (periodKeys.isEmpty() || periodKeys.contains(QString::fromLatin1(p.key)));
    };
    const ReportDescription* summary = findReport(QStringLiteral("TfrmInOutSum"));
    for (const Period& p : periods) {
        if (!wanted(summary->window, p))
            continue;
        cases.push_back({QStringLiteral("TfrmInOutSum (%1)").arg(p.name), summary,
                         statementFor(*summary, p.from, p.to), true, int(cases.size()) + 1});
        cases.push_back({QStringLiteral("TfrmInOutSum plain grouping (%1)").arg(p.name), &plain,
                         statementFor(plain, p.from, p.to), true});
    }
    if (!summaryOnly)
        for (const char* w : {"TfrmInOutDetail", "TfrmInOutDetailByUnit", "TfrmInOutDetailByDept"})
            for (size_t i = 0; i < 2; ++i) {
                const QString window = QString::fromLatin1(w);
                if (!wanted(window, periods[i]))
                    continue;
                cases.push_back({QStringLiteral("%1 (%2)").arg(window, periods[i].name), findReport(window),
                                 statementOf(window, periods[i].from, periods[i].to)});
            }
    if (qEnvironmentVariableIsSet("HEMU_DUMP_SQL")) {
        QFile out(qEnvironmentVariable("HEMU_DUMP_SQL"));
        if (out.open(QIODevice::WriteOnly))
            for (const InOutCase& c : cases)
                out.write((bench::withLiterals(c.statement.sql, c.statement.params) + QStringLiteral(";\n"))
                              .toUtf8());
        return 0;
    }

    prepareInOut(b.db);
    const auto ratio = [](double ours, double theirs) { return ours / std::max(theirs, 0.001); };
    for (InOutCase& c : cases) {
        std::vector<double> st, sums;
        for (int r = 0; r < b.rounds; ++r) {
            st.push_back(b.isqlMs(c.statement.sql, c.statement.params));
            const ReportStatement s = sumStatement(*c.report, c.statement, 0);
            sums.push_back(b.isqlMs(s.sql, s.params));
        }
        c.isql = {median(st), median(sums)};
        Dm dm;
        dm.openFile(b.db);
        Dm::setCurrent(&dm);
        c.ours = b.ours(c.title, *c.report, c.statement, c.isql.first, c.isql.sums);
        if (c.readAll) {
            // The whole result read, as the export does.
            std::vector<double> all;
            for (int r = 0; r < b.rounds; ++r) {
                QElapsedTimer t;
                t.start();
                if (c.report->prepare)
                    c.report->prepare(dm.connection());
                c.allRows = runReport(dm.connection(), c.statement).size();
                all.push_back(ms(t));
            }
            c.allMs = median(all);
            print(QStringLiteral("%1: all %2 rows read in %3 ms")
                      .arg(c.title)
                      .arg(c.allRows)
                      .arg(c.allMs, 0, 'f', 1));
        }
        Dm::setCurrent(nullptr);
        dm.disconnect();
        print(QStringLiteral("  (load average %1)").arg(loadAverage()));
    }

    // Each period's summary: the window's statement against the plain statement run by isql
    // (the statement the report is defined by) and run by ours.
    for (const InOutCase& c : cases) {
        if (c.plain < 0)
            continue;
        const InOutCase& p = cases[size_t(c.plain)];
        print(QStringLiteral(
                  "%1, window's statement / isql running the plain statement: first rows %2 / %3 ms = "
                  "%4, sums %5 / %6 ms = %7, all %8 rows %9 / %10 ms = %11%12")
                  .arg(c.title)
                  .arg(c.ours.first, 0, 'f', 1)
                  .arg(p.isql.first, 0, 'f', 1)
                  .arg(ratio(c.ours.first, p.isql.first), 0, 'f', 3)
                  .arg(c.ours.sums, 0, 'f', 1)
                  .arg(p.isql.sums, 0, 'f', 1)
                  .arg(ratio(c.ours.sums, p.isql.sums), 0, 'f', 3)
                  .arg(c.allRows)
                  .arg(c.allMs, 0, 'f', 1)
                  .arg(p.isql.first, 0, 'f', 1)
                  .arg(ratio(c.allMs, p.isql.first), 0, 'f', 3)
                  .arg(c.allRows == p.allRows
                           ? QString()
                           : QStringLiteral(" — ROW COUNTS DIFFER (plain %1)").arg(p.allRows)));
        print(QStringLiteral(
                  "%1, window's statement / ours running the plain statement: first rows %2, sums %3, "
                  "all rows %4")
                  .arg(c.title)
                  .arg(ratio(c.ours.first, p.ours.first), 0, 'f', 3)
                  .arg(ratio(c.ours.sums, p.ours.sums), 0, 'f', 3)
                  .arg(ratio(c.allMs, p.allMs), 0, 'f', 3));
    }
    return 0;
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
        print(QStringLiteral(
            "usage: bench_reports --home DIR --name NAME --year YYYY [--month M] [--rounds "
            "R] [--windows W,W…] [--no-stock] [--inout [--summary-only] [--periods month,year,part]]"));
        return 2;
    }
    AppPaths::setProgramDir(home);
    Bench b;
    b.db = AppPaths::accountSetFile(arg("--name", QStringLiteral("big")));
    b.rounds = std::max(1, arg("--rounds", QStringLiteral("1")).toInt());
    const int year = arg("--year", QString::number(QDate::currentDate().year())).toInt();
    const int month = arg("--month", QStringLiteral("12")).toInt();
    b.isqlBase = isqlSeconds(b.db, QStringLiteral("SELECT 1 FROM RDB$DATABASE;\n"));
    b.isqlBase = isqlSeconds(b.db, QStringLiteral("SELECT 1 FROM RDB$DATABASE;\n")); // warm
    if (args.contains(QStringLiteral("--inout")))
        return benchInOut(b, year, month, args.contains(QStringLiteral("--summary-only")),
                          arg("--windows", {}).split(QLatin1Char(','), Qt::SkipEmptyParts),
                          arg("--periods", {}).split(QLatin1Char(','), Qt::SkipEmptyParts));
    // --part bills (details, counts): only the bill detail and count windows.
    const QString part = arg("--part", QStringLiteral("all"));
    const bool bills =
        part == QLatin1String("bills") || part == QLatin1String("details") || part == QLatin1String("counts");
    if (bills || part == QLatin1String("all"))
        benchBillReports(b, year, month, part != QLatin1String("counts"), part != QLatin1String("details"));
    if (bills)
        return 0;

    salesAndBalanceRounds(b.db, b.rounds, year, month,
                          arg("--windows", {}).split(QLatin1Char(','), Qt::SkipEmptyParts));
    if (args.contains(QStringLiteral("--no-stock")))
        return 0;

    struct Case
    {
        QString title;
        const ReportDescription* report;
        ReportStatement statement;
    };
    static const ReportDescription stock = stockViewReport();
    std::vector<Case> cases{{QStringLiteral("stock view"), &stock,
                             buildStatement(stock, stockRequest(Settings{}, StockFilter{}))}};

    // isql first, while this process has not opened the file (the embedded engine lets one
    // process at a time hold it), then ours on the same statements.
    std::vector<std::pair<double, double>> theirs;
    for (const Case& c : cases) {
        std::vector<double> st, sums;
        for (int r = 0; r < b.rounds; ++r) {
            st.push_back(b.isqlMs(c.statement.sql, c.statement.params));
            const ReportStatement s = sumStatement(*c.report, c.statement, 0);
            sums.push_back(s.sql.isEmpty() ? 0 : b.isqlMs(s.sql, s.params));
        }
        theirs.emplace_back(median(st), median(sums));
    }
    std::vector<double> isqlRecount;
    for (int r = 0; r < b.rounds; ++r)
        isqlRecount.push_back(b.isqlMs(bills::stockRecountSql(bills::RecountForm::SingleCase), {}));

    Dm dm;
    dm.openFile(b.db);
    Dm::setCurrent(&dm);
    print(
        QStringLiteral("set %1, %2 bill lines")
            .arg(b.db)
            .arg(fb::scalar(dm.connection(), QStringLiteral("SELECT COUNT(*) FROM BUSBILL_2")).toLongLong()));
    for (size_t i = 0; i < cases.size(); ++i)
        b.ours(cases[i].title, *cases[i].report, cases[i].statement, theirs[i].first, theirs[i].second);

    // The recount: ours (read, compare, write what differs, one transaction) beside isql's
    // best formulation of the defining statement; the result must equal the defining statement.
    {
        std::vector<double> ours;
        int changed = 0;
        for (int r = 0; r < b.rounds; ++r) {
            QElapsedTimer t;
            t.start();
            changed += recountStockRows(dm.connection()).changed();
            ours.push_back(ms(t));
        }
        const auto defining = bills::recountStock(dm.connection(), bills::RecountForm::UnionOfGroups);
        const bool clean = bills::checkStock(dm.connection()).empty();
        print(QStringLiteral("recount: %1 ms, isql (single pass with CASE) %2 ms, ratio %3; rows changed %4; "
                             "stock equals the defining statement (%5 pairs): %6")
                  .arg(median(ours), 0, 'f', 0)
                  .arg(median(isqlRecount), 0, 'f', 0)
                  .arg(median(ours) / std::max(median(isqlRecount), 0.001), 0, 'f', 2)
                  .arg(changed)
                  .arg(defining.size())
                  .arg(clean ? QStringLiteral("yes") : QStringLiteral("NO")));
    }

    // Memory while showing about a million rows: profit lines of every year, shown (first
    // block and sums) and exported, which reads every row.
    {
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
        print(QStringLiteral(
                  "memory: peak RSS %1 MB before, %2 MB showing the report (first block and sums), %3 MB "
                  "after exporting its %4 rows to CSV (%5 ms)")
                  .arg(before)
                  .arg(shown)
                  .arg(exported)
                  .arg(out.rows)
                  .arg(exportMs, 0, 'f', 0));
    }
    Dm::setCurrent(nullptr);
    return 0;
}
