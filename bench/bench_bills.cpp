// Bill engine benchmark on a generated account set (hemu-admin generate): the audit of a
// 200-line bill of every trade kind and opening the sales list on a month, each beside the same
// statements run by isql on the same database (the delivery's audit as the program ran it, recorded);
// then, in alternating rounds (support/BillRounds), the delivery, the warehouse kinds, a receipt, the
// bill picker and the stock recount in its two formulations.
//
//   bench_bills [--home DIR] [--name NAME] [--runs R] [--rounds R] [--no-recount]
//               [--bills N --lines N --goods N --partners N]
//
// Without --home a small set is generated in a temporary folder. isql's own start-up is
// measured with an empty script and subtracted. Prints milliseconds and ratios ours / isql.

#include <algorithm>
#include <cstdio>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "common/AppPaths.h"
#include "common/TextUtil.h"
#include "core/bills/BillGenerator.h"
#include "core/bills/BillKind.h"
#include "core/bills/BillListQuery.h"
#include "core/bills/BillService.h"
#include "core/setup/AccountSets.h"
#include "core/setup/ProgramFolder.h"
#include "data/Dm.h"
#include "data/fb/Connection.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"
#include "support/BenchSession.h"
#include "support/BillRounds.h"
#include "support/IsqlBaseline.h"
#include "ui/bills/BillList.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/RowsModel.h"

using namespace hemu;
using hemu::bench::isqlSeconds;

namespace {

void print(const QString& s)
{
    std::printf("%s\n", s.toUtf8().constData());
    std::fflush(stdout);
}

double ms(QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

QString ratio(double ours, double theirs)
{
    return QString::number(ours / std::max(theirs, 0.001), 'f', 2);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString home;
    QString name = QStringLiteral("bench");
    int runs = 10;
    int roundCount = 5;
    bool recount = true;
    bills::GenerateOptions gen;
    gen.goods = 2000;
    gen.partners = 400;
    gen.bills = 20000;
    gen.lines = 200000;
    const QStringList args = app.arguments();
    recount = !args.contains(QStringLiteral("--no-recount"));
    for (int i = 1; i + 1 < args.size(); ++i) {
        const QString a = args[i];
        const QString v = args[i + 1];
        if (a == QLatin1String("--home"))
            home = v;
        else if (a == QLatin1String("--name"))
            name = v;
        else if (a == QLatin1String("--runs"))
            runs = std::max(1, v.toInt());
        else if (a == QLatin1String("--rounds"))
            roundCount = std::max(1, v.toInt());
        else if (a == QLatin1String("--bills"))
            gen.bills = v.toInt();
        else if (a == QLatin1String("--lines"))
            gen.lines = v.toInt();
        else if (a == QLatin1String("--goods"))
            gen.goods = v.toInt();
        else if (a == QLatin1String("--partners"))
            gen.partners = v.toInt();
    }
    QTemporaryDir tmp;
    if (home.isEmpty())
        home = tmp.path();
    AppPaths::setProgramDir(home);
    QString db = AppPaths::accountSetFile(name);
    if (!QFile::exists(db)) {
        setup::initProgramFolder();
        setup::createLocalAccountSet(name, QString());
        db = AppPaths::accountSetFile(name);
        Dm fill;
        fill.openFile(db);
        QElapsedTimer t;
        t.start();
        bills::generateBenchmarkData(fill.connection(), gen);
        print(QStringLiteral("generated %1 bills, about %2 lines, in %3 s")
                  .arg(gen.bills)
                  .arg(gen.lines)
                  .arg(t.elapsed() / 1000));
    }

    Dm dm;
    dm.openFile(db);
    dm.userCode = dm.userName = QStringLiteral("admin");
    Dm::setCurrent(&dm);
    fb::Connection& c = dm.connection();
    const qint64 billCount = fb::scalar(c, QStringLiteral("SELECT COUNT(*) FROM BUSBILL")).toLongLong() +
                             fb::scalar(c, QStringLiteral("SELECT COUNT(*) FROM DBILL")).toLongLong();
    const qint64 lineCount = fb::scalar(c, QStringLiteral("SELECT COUNT(*) FROM BUSBILL_2")).toLongLong() +
                             fb::scalar(c, QStringLiteral("SELECT COUNT(*) FROM DBILL_2")).toLongLong();
    print(QStringLiteral("account set: %1 bills, %2 lines, %3 goods; runs: %4")
              .arg(billCount)
              .arg(lineCount)
              .arg(fb::scalar(c, QStringLiteral("SELECT COUNT(*) FROM ZLSPINFO")).toLongLong())
              .arg(runs));

    // A 200-line sales delivery, saved once.
    const bills::BillKind& xs = bills::billKind(bills::KindId::SalesDelivery);
    bills::BillService svc(dm);
    const QString ck =
        fb::scalar(c, QStringLiteral("SELECT FIRST 1 CKNAME FROM ZLCKINFO ORDER BY CKNAME")).toString();
    bills::BillDocument doc;
    doc.header.date = QDate::currentDate();
    doc.header.billMan = QStringLiteral("admin");
    doc.header.cusCode = QStringLiteral("K00001");
    doc.header.cusName = QStringLiteral("往来单位1有限公司");
    doc.header.ckName = ck;
    doc.lines = bench::goodsLines(c, 200, QStringLiteral("SPOUTPRICE"));
    QElapsedTimer t;
    t.start();
    const QString code = svc.saveNew(xs, doc);
    const double saveMs = ms(t);
    double auditMs = 0;
    double unauditMs = 0;
    for (int i = 0; i < runs; ++i) {
        t.restart();
        svc.audit(xs, code, false);
        auditMs += ms(t);
        t.restart();
        svc.unaudit(xs, code);
        unauditMs += ms(t);
    }
    auditMs /= runs;
    unauditMs /= runs;
    // The statements of one more pair, with their values, for isql to replay: the flag
    // updates, the reads, the stock rows and the monthly in/out totals.
    QString pair;
    int pairStatements = 0;
    {
        bench::ScriptRecorder rec;
        svc.audit(xs, code, false);
        svc.unaudit(xs, code);
        pair = rec.script();
        pairStatements = rec.statements();
    }

    // The same 200 lines as every other kind: audit + un-audit, and its list on the month.
    struct KindFigures
    {
        const bills::BillKind* kind;
        double auditMs = 0;
        double unauditMs = 0;
        double listMs = 0;
        int listRows = 0;
        core::ListQuery list;
    };
    std::vector<KindFigures> kinds;
    std::vector<std::pair<const bills::BillKind*, QString>> drafts{{&xs, code}}; // deleted at the end
    // The generator numbers customers first, so the last partner is a supplier.
    const fb::ResultSet supplier =
        fb::select(c, QStringLiteral("SELECT FIRST 1 CUSCODE, CUSNAME FROM ZLCUSTOM ORDER BY CUSCODE DESC"));
    for (bills::KindId id :
         {bills::KindId::PurchaseReceipt, bills::KindId::SalesReturn, bills::KindId::PurchaseReturn,
          bills::KindId::CustomerOrder, bills::KindId::PurchaseOrder}) {
        KindFigures f;
        f.kind = &bills::billKind(id);
        bills::BillDocument other = doc;
        if (!f.kind->customerParty()) {
            other.header.cusCode = supplier.value(0, 0).toString();
            other.header.cusName = supplier.value(0, 1).toString();
        }
        const QString otherCode = svc.saveNew(*f.kind, other);
        drafts.emplace_back(f.kind, otherCode);
        for (int i = 0; i < runs; ++i) {
            t.restart();
            svc.audit(*f.kind, otherCode, false);
            f.auditMs += ms(t);
            t.restart();
            svc.unaudit(*f.kind, otherCode);
            f.unauditMs += ms(t);
        }
        f.auditMs /= runs;
        f.unauditMs /= runs;
        f.list = bills::billListQuery(*f.kind, bills::BillSearch::thisMonth());
        // One untimed read first: it also cleans up the row versions the audits just left,
        // work that isql, running later, would never see.
        fb::select(c, f.list.sql(), f.list.params);
        t.restart();
        for (int i = 0; i < runs; ++i)
            f.listRows = fb::select(c, f.list.sql(), f.list.params).size();
        f.listMs = ms(t) / runs;
        kinds.push_back(std::move(f));
    }

    // Opening the sales list on the current month: the window, and its statement alone.
    const bills::BillSearch month = bills::BillSearch::thisMonth();
    const core::ListQuery listQuery = bills::billListQuery(xs, month);
    fb::select(c, listQuery.sql(), listQuery.params); // untimed, as for the other kinds
    t.restart();
    int listRows = 0;
    for (int i = 0; i < runs; ++i)
        listRows = fb::select(c, listQuery.sql(), listQuery.params).size();
    const double listQueryMs = ms(t) / runs;
    t.restart();
    for (int i = 0; i < runs; ++i) {
        ui::BillList list(bills::billKind(bills::KindId::SalesDelivery));
        listRows = list.master()->model()->rowCount();
    }
    const double listWindowMs = ms(t) / runs;

    Dm::setCurrent(nullptr);
    dm.disconnect(); // the embedded engine lets one process at a time open the file

    const double base = isqlSeconds(db, QStringLiteral("SELECT 1 FROM RDB$DATABASE;\n"));
    const double isqlPairMs = (isqlSeconds(db, pair.repeated(runs)) - base) * 1000 / runs;
    const double isqlListMs =
        (isqlSeconds(db, (bench::withLiterals(listQuery.sql(), listQuery.params) + QStringLiteral(";\n"))
                             .repeated(runs)) -
         base) *
        1000 / runs;
    std::vector<double> isqlKindListMs;
    for (const KindFigures& f : kinds)
        isqlKindListMs.push_back(
            (isqlSeconds(
                 db,
                 (bench::withLiterals(f.list.sql(), f.list.params) + QStringLiteral(";\n")).repeated(runs)) -
             base) *
            1000 / runs);
    print(QStringLiteral("save of a 200-line delivery: %1 ms").arg(saveMs, 0, 'f', 1));
    print(QStringLiteral(
              "audit + un-audit of a 200-line delivery: engine %1 ms (%2 + %3), isql %4 ms (the %6 recorded "
              "statements), ratio %5")
              .arg(auditMs + unauditMs, 0, 'f', 1)
              .arg(auditMs, 0, 'f', 1)
              .arg(unauditMs, 0, 'f', 1)
              .arg(isqlPairMs, 0, 'f', 1)
              .arg(ratio(auditMs + unauditMs, isqlPairMs))
              .arg(pairStatements));
    print(QStringLiteral("audit throughput: delivery %1 lines/s").arg(200.0 / auditMs * 1000, 0, 'f', 0));
    for (size_t i = 0; i < kinds.size(); ++i) {
        const KindFigures& f = kinds[i];
        print(QStringLiteral("%1 (200 lines): audit %2 ms (%3 lines/s), un-audit %4 ms; list on the month "
                             "(%5 rows): statement %6 ms, isql %7 ms, ratio %8")
                  .arg(f.kind->title)
                  .arg(f.auditMs, 0, 'f', 1)
                  .arg(200.0 / f.auditMs * 1000, 0, 'f', 0)
                  .arg(f.unauditMs, 0, 'f', 1)
                  .arg(f.listRows)
                  .arg(f.listMs, 0, 'f', 1)
                  .arg(isqlKindListMs[i], 0, 'f', 1)
                  .arg(ratio(f.listMs, isqlKindListMs[i])));
    }
    print(QStringLiteral("sales list on %1 (%2 rows): statement %3 ms, window %4 ms, isql %5 ms, ratio %6")
              .arg(month.begin.toString(QStringLiteral("yyyy-MM")))
              .arg(listRows)
              .arg(listQueryMs, 0, 'f', 1)
              .arg(listWindowMs, 0, 'f', 1)
              .arg(isqlListMs, 0, 'f', 1)
              .arg(ratio(listQueryMs, isqlListMs)));
    {
        // The saved drafts go again, so that a generated set can be measured many times.
        Dm again;
        again.openFile(db);
        again.userCode = again.userName = QStringLiteral("admin");
        Dm::setCurrent(&again);
        bills::BillService cleanup(again);
        for (const auto& [kind, draft] : drafts)
            cleanup.remove(*kind, draft);
        Dm::setCurrent(nullptr);
    }

    // The figures timed in alternating rounds beside the replayed statements.
    bench::BillRoundsOptions rounds;
    rounds.db = db;
    rounds.rounds = roundCount;
    rounds.runs = runs;
    rounds.recount = recount;
    return bench::billRounds(rounds, print) ? 0 : 1;
}
