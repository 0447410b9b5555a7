// Batch insert of bill lines through the data layer, beside the same inserts run by
// Firebird's own isql on the same machine. Prints lines per second and the ratio.
//
//   bench_data [LINES]     (default 50000)

#include <cstdio>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include "core/setup/ProgramFolder.h"
#include "data/fb/Connection.h"
#include "data/fb/Query.h"
#include "data/fb/Transaction.h"

using namespace hemu;

namespace {

// Ten consecutive lines share one bill code: i = 0..9 give "XS.20240305-00000" and i = 23 gives
// "XS.20240305-00002". Paired with SH = i % 10 + 1, each bill gets line numbers 1 to 10.
QString lineCode(int i)
{
    return QStringLiteral("XS.20240305-%1").arg(i / 10, 5, 10, QLatin1Char('0'));
}

// Opening the connection is left out of the time. The clock runs from the start of the transaction
// through its commit, and all lines go in one transaction. Returns seconds.
double viaDataLayer(const QString& db, int lines)
{
    fb::Connection c;
    fb::ConnectParams p;
    p.database = db;
    c.open(p);
    QElapsedTimer t;
    t.start();
    fb::Transaction tx(c);
    // Prepared once; every row only rebinds the seven values and executes.
    fb::Query q(
        tx, QStringLiteral("INSERT INTO BUSBILL_2 (BILLCODE, SH, SPCODE, SPNAME, SPPRICE, SPQTY, SPMONEY) "
                           "VALUES (:c, :sh, :sp, :n, :p, :q, :m)"));
    for (int i = 0; i < lines; ++i) {
        // Money is 12.5 × quantity in Decimal. For example, i = 3 gives quantity 4 and money 50.
        q.bind(QStringLiteral("c"), lineCode(i))
            .bind(QStringLiteral("sh"), i % 10 + 1)
            .bind(QStringLiteral("sp"), QStringLiteral("S%1").arg(i % 10000, 5, 10, QLatin1Char('0')))
            .bind(QStringLiteral("n"), QStringLiteral("商品%1").arg(i % 10000))
            .bind(QStringLiteral("p"), QVariant::fromValue(Decimal::fromString(QStringLiteral("12.5"))))
            .bind(QStringLiteral("q"), QVariant::fromValue(Decimal::fromInt(i % 7 + 1)))
            .bind(QStringLiteral("m"), QVariant::fromValue(Decimal::fromString(QStringLiteral("12.5")) *
                                                           Decimal::fromInt(i % 7 + 1)));
        q.execute();
    }
    tx.commit();
    return double(t.nsecsElapsed()) / 1e9;
}

// Writes the same rows as a literal INSERT script and times one isql-fb process running it.
// Writing the script is not timed, but isql's start-up and connection are. Returns -1 when the
// script cannot be written or isql-fb is not on the PATH.
double viaIsql(const QString& db, const QString& dir, int lines)
{
    const QString script = dir + QStringLiteral("/lines.sql");
    QFile f(script);
    if (!f.open(QIODevice::WriteOnly))
        return -1;
    QTextStream out(&f);
    // UTF8 names keep the Chinese goods names intact, and all inserts end in the single COMMIT
    // below, matching the data layer's one transaction.
    out << "SET NAMES UTF8;\nCONNECT '" << db << "' USER 'SYSDBA';\nSET AUTODDL OFF;\n";
    for (int i = 0; i < lines; ++i) {
        const int qty = i % 7 + 1;
        out << "INSERT INTO BUSBILL_2 (BILLCODE, SH, SPCODE, SPNAME, SPPRICE, SPQTY, SPMONEY) VALUES ('"
            << lineCode(i) << "', " << (i % 10 + 1) << ", 'S"
            << QStringLiteral("%1").arg(i % 10000, 5, 10, QLatin1Char('0')) << "', '商品" << (i % 10000)
            << "', 12.5, " << qty << ", "
            << (Decimal::fromString(QStringLiteral("12.5")) * Decimal::fromInt(qty)).toString() << ");\n";
    }
    out << "COMMIT;\n";
    f.close();
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty())
        return -1;
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(isql, {QStringLiteral("-q"), QStringLiteral("-i"), script});
    // Waits without a timeout.
    p.waitForFinished(-1);
    return double(t.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // The optional first argument is the line count; the default is 50000.
    const int lines = argc > 1 ? std::atoi(argv[1]) : 50000;
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.fdb"));
    const QString b = dir.filePath(QStringLiteral("b.fdb"));
    // Both sides start from copies of one freshly built template, so each inserts into the same
    // starting state on its own file.
    setup::buildTemplate(a);
    QFile::copy(a, b);

    const double ours = viaDataLayer(a, lines);
    const double theirs = viaIsql(b, dir.path(), lines);
    std::printf("batch insert of %d bill lines\n", lines);
    std::printf("  data layer : %8.3f s  %10.0f lines/s\n", ours, lines / ours);
    // A negative value from viaIsql means there is no baseline to compare.
    if (theirs > 0) {
        std::printf("  isql       : %8.3f s  %10.0f lines/s\n", theirs, lines / theirs);
        // With equal line counts, throughput ours / isql reduces to theirs / ours. For example, 2
        // s for ours and 1.6 s for isql gives 0.8.
        std::printf("  ratio (data layer throughput / isql throughput): %.2f (target >= 0.8)\n",
                    theirs / ours);
    } else {
        std::printf("  isql-fb not found: no baseline\n");
    }
    return 0;
}
