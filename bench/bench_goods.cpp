// Goods list benchmark: the list window's first page and the picker's keyword search on a
// large catalogue, each beside the same statement run by isql on the same account set.
//
//   bench_goods [--goods N] [--runs R] [--dir DIR]
//
// Prints milliseconds per run and the ratio window / isql. isql's own start-up is measured
// with an empty script and subtracted.

#include <chrono>
#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include "common/AppPaths.h"
#include "common/PasswordHash.h"
#include "core/framework/ListQuery.h"
#include "core/masterdata/GoodsQueries.h"
#include "core/setup/AccountSets.h"
#include "core/setup/ProgramFolder.h"
#include "data/Dm.h"
#include "data/fb/Query.h"
#include "data/fb/Transaction.h"
#include "support/IsqlBaseline.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/RowsModel.h"
#include "ui/masterdata/GoodsListPage.h"
#include "ui/masterdata/GoodsPicker.h"

using namespace hemu;
using hemu::bench::isqlSeconds;

namespace {

// Flushes after every line so progress shows at once, even when stdout is piped.
void print(const QString& s)
{
    std::printf("%s\n", s.toUtf8().constData());
    std::fflush(stdout);
}

// Inserts one class row and n goods in one transaction through a single prepared statement. Six
// name words and codes cycle: i = 7 gives code "S000008", name "绿茶7号", spec "107ml", brand "品牌7"
// and IM code "LC7".
void fill(fb::Connection& c, int n)
{
    fb::Transaction tx(c);
    fb::exec(tx, QStringLiteral("INSERT INTO ZLSPCLASS (PARENTID, CLASSNAME) VALUES (0, '全部')"));
    fb::Query q(tx, QStringLiteral(
                        "INSERT INTO ZLSPINFO (SPCODE, SPNAME, SPKG, SPDW, SPPINPAI, SPCOLOR, SPSN, CLASSID, "
                        "SPINPRICE, SPOUTPRICE, SPSTATE, IMCODE, SPNOTE) VALUES (:c, :n, :k, '个', :b, '红', "
                        ":sn, 1, 8, 12.5, TRUE, :im, NULL)"));
    const QString words[] = {QStringLiteral("红茶"), QStringLiteral("绿茶"),   QStringLiteral("咖啡"),
                             QStringLiteral("果汁"), QStringLiteral("矿泉水"), QStringLiteral("饼干")};
    const QString ims[] = {QStringLiteral("HC"), QStringLiteral("LC"),  QStringLiteral("KF"),
                           QStringLiteral("GZ"), QStringLiteral("KQS"), QStringLiteral("BG")};
    for (int i = 0; i < n; ++i) {
        q.bind(QStringLiteral("c"), QStringLiteral("S%1").arg(i + 1, 6, 10, QLatin1Char('0')))
            .bind(QStringLiteral("n"), QStringLiteral("%1%2号").arg(words[i % 6]).arg(i))
            .bind(QStringLiteral("k"), QStringLiteral("%1ml").arg(100 + i % 900))
            .bind(QStringLiteral("b"), QStringLiteral("品牌%1").arg(i % 50))
            .bind(QStringLiteral("sn"), QStringLiteral("69%1").arg(i, 11, 10, QLatin1Char('0')))
            .bind(QStringLiteral("im"), QStringLiteral("%1%2").arg(ims[i % 6]).arg(i));
        q.execute();
    }
    tx.commit();
}

// The page statement with its values written in, for isql.
QString literal(const core::ListQuery& q, int first, int skip)
{
    // Copies the filter's values and appends the paging values: iFirst is the row count and iSkip
    // the offset. withLiterals writes them into the page statement.
    fb::Params params = q.params;
    params.emplace_back(QStringLiteral("iFirst"), first);
    params.emplace_back(QStringLiteral("iSkip"), skip);
    return bench::withLiterals(q.pageSql(), params);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    hemu::useMinimumHashCostForTests();
    QApplication app(argc, argv);
    int goods = 100000;
    int runs = 20;
    QString home;
    const QStringList args = app.arguments();
    // Options come in name/value pairs. Unknown names are ignored, and so is a name given last
    // without a value.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--goods"))
            goods = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--runs"))
            runs = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--dir"))
            home = args[i + 1];
    }
    // The temporary folder lives until main returns, so the account set stays on disk through the
    // isql runs.
    QTemporaryDir tmp;
    if (home.isEmpty())
        home = tmp.path();
    AppPaths::setProgramDir(home);
    const QString name = QStringLiteral("bench");
    const QString db = AppPaths::accountSetFile(name);
    // An account set is created only when its file is missing.
    if (!QFile::exists(db)) {
        setup::initProgramFolder();
        setup::createLocalAccountSet(name, QString());
    }

    Dm dm;
    dm.openFile(db);
    dm.userCode = dm.userName = QStringLiteral("admin");
    Dm::setCurrent(&dm);
    const qint64 have =
        fb::scalar(dm.connection(), QStringLiteral("SELECT COUNT(*) FROM ZLSPINFO")).toLongLong();
    // Goods are generated only into an empty catalogue. Otherwise the existing count is reported,
    // and --goods has no effect.
    if (have == 0) {
        QElapsedTimer t;
        t.start();
        fill(dm.connection(), goods);
        print(QStringLiteral("generated %1 goods in %2 s")
                  .arg(goods)
                  .arg(double(t.elapsed()) / 1000, 0, 'f', 1));
    } else {
        goods = int(have);
    }

    core::GoodsFilter firstPage;
    core::GoodsFilter keyword;
    keyword.keyword = QStringLiteral("咖啡9999");
    keyword.onlyEnabled = true;
    // The same filters the window and picker use, rebuilt here so isql can later run identical
    // statements.
    const core::ListQuery listQuery = core::goodsListQuery(firstPage);
    const core::ListQuery keyQuery = core::goodsListQuery(keyword);

    // The list window: a refresh reads the first page into the grid's model.
    ui::GoodsListPage page;
    page.resize(1200, 700);
    QElapsedTimer t;
    t.start();
    // Each refresh rereads the first page; the total is divided by runs. The row count is taken
    // from the last refresh.
    for (int i = 0; i < runs; ++i)
        page.refreshRecord();
    const double listMs = double(t.nsecsElapsed()) / 1e6 / runs;
    const int listRows = page.grid()->model()->rowCount();

    // The picker: Enter in the keyword edit.
    ui::GoodsPicker picker;
    // The picker searches the same keyword as keyQuery, so both sides run one statement.
    picker.keyEdit()->setText(keyword.keyword);
    t.restart();
    for (int i = 0; i < runs; ++i)
        picker.search();
    const double keyMs = double(t.nsecsElapsed()) / 1e6 / runs;
    const int keyRows = picker.grid()->model()->rowCount();

    // Must come before any isql call, since only one process may hold the file.
    Dm::setCurrent(nullptr);
    dm.disconnect(); // the embedded engine lets one process at a time open the file

    // The list runs with the window's page size from offset 0; the keyword search reads the first
    // 200 rows.
    const QString listSql = literal(listQuery, ui::GoodsListPage::kPageSize, 0) + QStringLiteral(";\n");
    const QString keySql = literal(keyQuery, 200, 0) + QStringLiteral(";\n");
    // Each isql figure subtracts this start-up cost and divides by runs. For example, 0.5 s for 20
    // runs with a 0.1 s base gives (0.5 − 0.1) × 1000 / 20 = 20 ms.
    const double base = isqlSeconds(db, QStringLiteral("SELECT 1 FROM RDB$DATABASE;\n"));
    const double isqlList = (isqlSeconds(db, listSql.repeated(runs)) - base) * 1000 / runs;
    const double isqlKey = (isqlSeconds(db, keySql.repeated(runs)) - base) * 1000 / runs;

    print(QStringLiteral("goods: %1, runs: %2").arg(goods).arg(runs));
    // The divisor is floored at 0.01 ms, so an isql time at or below zero after subtraction still
    // yields a finite ratio.
    print(QStringLiteral("list first page (%1 rows): window %2 ms, isql %3 ms, ratio %4")
              .arg(listRows)
              .arg(listMs, 0, 'f', 2)
              .arg(isqlList, 0, 'f', 2)
              .arg(listMs / std::max(isqlList, 0.01), 0, 'f', 2));
    print(QStringLiteral("keyword search (%1 rows): picker %2 ms, isql %3 ms, ratio %4")
              .arg(keyRows)
              .arg(keyMs, 0, 'f', 2)
              .arg(isqlKey, 0, 'f', 2)
              .arg(keyMs / std::max(isqlKey, 0.01), 0, 'f', 2));
    // Shows the keyword statement with its values written in, as isql ran it.
    print(QStringLiteral("statement: ") + keySql.trimmed());
    return 0;
}
