// Stocktake and transfer benchmark on a generated account set (hemu-admin generate): audit and
// un-audit of a 200-line stocktake and of a 200-line transfer, each beside isql running the
// same statements with their values written in on the same database file.
//
//   bench_stockmoves [--home DIR] [--name NAME] [--runs R] [--bills N --lines N --goods N]
//
// Without --home a small set is generated in a temporary folder. isql's own start-up is
// measured with an empty script and subtracted. Prints milliseconds and ratios ours / isql.
// The recount over every kind (stocktakes and transfers included) is bench_bills' last figure.

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "common/AppPaths.h"
#include "core/bills/BillGenerator.h"
#include "core/bills/BillKind.h"
#include "core/bills/BillService.h"
#include "core/bills/StockCheck.h"
#include "core/bills/StockRule.h"
#include "core/setup/AccountSets.h"
#include "core/setup/ProgramFolder.h"
#include "data/Dm.h"
#include "data/fb/Connection.h"
#include "data/fb/ResultSet.h"
#include "support/IsqlBaseline.h"

using namespace hemu;
using hemu::bench::isqlSeconds;
using hemu::bench::quoted;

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

QString num(Decimal d)
{
    return d.toPlainString();
}

using Stock = std::map<QString, bills::StockState>; // by goods code, one warehouse

Stock stockOf(fb::Connection& c, const QString& ck)
{
    Stock s;
    const fb::ResultSet rs =
        fb::select(c, QStringLiteral("SELECT SPCODE, SPQTY, SPPRICE FROM STOCKINFO WHERE CKNAME=:ck"),
                   {{QStringLiteral("ck"), ck}});
    for (int r = 0; r < rs.size(); ++r)
        s[rs.value(r, 0).toString().trimmed()] = {fb::toDecimal(rs.value(r, 1)),
                                                  fb::toDecimal(rs.value(r, 2))};
    return s;
}

QString descSet(const bills::BillLine& l)
{
    return QStringLiteral("SPNAME=%1, SPKG=%2, SPDW=%3, SPSN=%4, SPPINPAI=%5, SPCOLOR=%6")
        .arg(quoted(l.spName), quoted(l.spKg), quoted(l.spDw), quoted(l.spSn), quoted(l.spPinPai),
             quoted(l.spColor));
}

// The statements of one audit (sign +1) or un-audit (−1) of a stocktake, values written in:
// the guarded flip, the header and lines read, one increment of the stored difference per line.
QString stocktakeScript(const QString& code, const QString& ck, const std::vector<bills::BillLine>& lines,
                        int sign)
{
    QString s = sign > 0
                    ? QStringLiteral("UPDATE PDBILL SET ISSH=TRUE, SHMAN='admin' WHERE BILLCODE=%1 AND ISSH "
                                     "IS DISTINCT FROM TRUE;\n")
                    : QStringLiteral("UPDATE PDBILL SET ISSH=FALSE, SHMAN='admin' WHERE BILLCODE=%1 AND "
                                     "ISSH=TRUE;\n");
    s = s.arg(quoted(code));
    s += QStringLiteral("SELECT CKNAME FROM PDBILL WHERE BILLCODE=%1;\n").arg(quoted(code));
    s += QStringLiteral(
             "SELECT SPCODE, SPNAME, SPKG, SPDW, SPSN, SPPINPAI, SPCOLOR, SPQTY, 0, 0 FROM PDBILL_2 "
             "WHERE BILLCODE=%1 ORDER BY SH;\n")
             .arg(quoted(code));
    for (const bills::BillLine& l : lines)
        s += QStringLiteral("UPDATE STOCKINFO SET SPQTY=COALESCE(SPQTY,0)+(%1), %2 WHERE CKNAME=%3 AND "
                            "SPCODE=%4;\n")
                 .arg(num(sign > 0 ? l.qty : -l.qty), descSet(l), quoted(ck), quoted(l.spCode));
    return s + QStringLiteral("COMMIT;\n");
}

// A transfer's audit (+1) or un-audit (−1): the guarded flip, the two warehouses read twice
// (the same-warehouse check and the legs), the lines, then per line the destination's locked
// read and guarded rewrite with the average cost, and the source's increment. `into` holds the
// destination's stock before the action and is moved on as the engine moves it.
QString transferScript(const QString& code, const QString& out, const QString& in,
                       const std::vector<bills::BillLine>& lines, Stock& into, int sign)
{
    QString s = sign > 0
                    ? QStringLiteral("UPDATE DBBILL SET ISSH=TRUE, SHMAN='admin' WHERE BILLCODE=%1 AND ISSH "
                                     "IS DISTINCT FROM TRUE;\n")
                    : QStringLiteral("UPDATE DBBILL SET ISSH=FALSE, SHMAN='admin' WHERE BILLCODE=%1 AND "
                                     "ISSH=TRUE;\n");
    s = s.arg(quoted(code));
    if (sign > 0)
        s += QStringLiteral("SELECT OUTCK, INCK FROM DBBILL WHERE BILLCODE=%1;\n").arg(quoted(code));
    s += QStringLiteral("SELECT OUTCK, INCK FROM DBBILL WHERE BILLCODE=%1;\n").arg(quoted(code));
    s += QStringLiteral(
             "SELECT SPCODE, SPNAME, SPKG, SPDW, SPSN, SPPINPAI, SPCOLOR, SPQTY, SPPRICE, SPMONEY FROM "
             "DBBILL_2 WHERE BILLCODE=%1 ORDER BY SH;\n")
             .arg(quoted(code));
    for (const bills::BillLine& l : lines) {
        s += QStringLiteral("SELECT SPQTY, SPPRICE FROM STOCKINFO WHERE CKNAME=%1 AND SPCODE=%2;\n")
                 .arg(quoted(in), quoted(l.spCode));
        const bills::StockState before = into[l.spCode];
        const bills::StockState after =
            bills::applyStockRule(before, l.qty, l.price, l.money, sign > 0, true, sign < 0);
        s += QStringLiteral("UPDATE STOCKINFO SET SPQTY=%1, SPPRICE=%2, %3 WHERE CKNAME=%4 AND SPCODE=%5 AND "
                            "COALESCE(SPQTY,0)=%6 AND COALESCE(SPPRICE,0)=%7;\n")
                 .arg(num(after.qty), num(after.price), descSet(l), quoted(in), quoted(l.spCode),
                      num(before.qty), num(before.price));
        into[l.spCode] = after;
        s += QStringLiteral("UPDATE STOCKINFO SET SPQTY=COALESCE(SPQTY,0)+(%1), %2 WHERE CKNAME=%3 AND "
                            "SPCODE=%4;\n")
                 .arg(num(sign > 0 ? -l.qty : l.qty), descSet(l), quoted(out), quoted(l.spCode));
    }
    return s + QStringLiteral("COMMIT;\n");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString home;
    QString name = QStringLiteral("bench");
    int runs = 10;
    bills::GenerateOptions gen;
    gen.goods = 2000;
    gen.partners = 400;
    gen.bills = 4000;
    gen.lines = 40000;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        const QString a = args[i];
        const QString v = args[i + 1];
        if (a == QLatin1String("--home"))
            home = v;
        else if (a == QLatin1String("--name"))
            name = v;
        else if (a == QLatin1String("--runs"))
            runs = std::max(1, v.toInt());
        else if (a == QLatin1String("--bills"))
            gen.bills = v.toInt();
        else if (a == QLatin1String("--lines"))
            gen.lines = v.toInt();
        else if (a == QLatin1String("--goods"))
            gen.goods = v.toInt();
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
        bills::generateBenchmarkData(fill.connection(), gen);
        print(QStringLiteral("generated %1 bills, about %2 lines").arg(gen.bills).arg(gen.lines));
    }

    Dm dm;
    dm.openFile(db);
    dm.userCode = dm.userName = QStringLiteral("admin");
    Dm::setCurrent(&dm);
    fb::Connection& c = dm.connection();
    const fb::ResultSet cks =
        fb::select(c, QStringLiteral("SELECT FIRST 2 CKNAME FROM ZLCKINFO ORDER BY CKNAME"));
    if (cks.size() < 2) {
        print(QStringLiteral("the account set needs two warehouses"));
        return 1;
    }
    const QString out = cks.value(0, 0).toString().trimmed();
    const QString in = cks.value(1, 0).toString().trimmed();
    const Stock inBefore = stockOf(c, in);
    const Stock outBefore = stockOf(c, out);

    // 200 goods, each once: the stocktake counts them in the first warehouse, the transfer moves
    // them from the first to the second.
    const fb::ResultSet goods = fb::select(
        c,
        QStringLiteral("SELECT FIRST 200 SPCODE, SPNAME, SPKG, SPDW, SPSN, SPPINPAI, SPINPRICE FROM ZLSPINFO "
                       "ORDER BY SPCODE"));
    bills::BillDocument count;
    bills::BillDocument move;
    for (bills::BillDocument* d : {&count, &move}) {
        d->header.date = QDate::currentDate();
        d->header.billMan = QStringLiteral("admin");
        d->header.ckName = out;
    }
    move.header.inCkName = in;
    for (int r = 0; r < goods.size(); ++r) {
        bills::BillLine l;
        l.sh = r + 1;
        l.spCode = goods.value(r, 0).toString().trimmed();
        l.spName = goods.value(r, 1).toString().trimmed();
        l.spKg = goods.value(r, 2).toString().trimmed();
        l.spDw = goods.value(r, 3).toString().trimmed();
        l.spSn = goods.value(r, 4).toString().trimmed();
        l.spPinPai = goods.value(r, 5).toString().trimmed();
        bills::BillLine counted = l;
        const auto at = outBefore.find(l.spCode);
        counted.sysQty = at == outBefore.end() ? Decimal() : at->second.qty;
        counted.pdQty = counted.sysQty + Decimal::fromInt(r % 5 - 2);
        counted.qty = counted.pdQty - counted.sysQty;
        count.lines.push_back(counted);
        l.qty = Decimal::fromInt(1 + r % 5);
        l.price = fb::toDecimal(goods.value(r, 6));
        l.jkPrice = l.price;
        l.money = l.qty * l.price;
        move.header.billQty += l.qty;
        move.header.billMoney += l.money;
        move.lines.push_back(l);
    }
    bills::BillService svc(dm);
    const bills::BillKind& pd = bills::billKind(bills::KindId::Stocktake);
    const bills::BillKind& dbk = bills::billKind(bills::KindId::Transfer);
    const QString pdCode = svc.saveNew(pd, count);
    const QString dbCode = svc.saveNew(dbk, move);
    struct Figures
    {
        double audit = 0;
        double unaudit = 0;
    } pdMs, dbMs;
    QElapsedTimer t;
    for (int i = 0; i < runs; ++i) {
        t.restart();
        svc.audit(pd, pdCode, false);
        pdMs.audit += ms(t);
        t.restart();
        svc.unaudit(pd, pdCode);
        pdMs.unaudit += ms(t);
        t.restart();
        svc.audit(dbk, dbCode, false);
        dbMs.audit += ms(t);
        t.restart();
        svc.unaudit(dbk, dbCode);
        dbMs.unaudit += ms(t);
    }
    for (Figures* f : {&pdMs, &dbMs}) {
        f->audit /= runs;
        f->unaudit /= runs;
    }
    const bool clean = bills::checkStock(c).empty();
    Stock into = stockOf(c, in);
    Dm::setCurrent(nullptr);
    dm.disconnect(); // the embedded engine lets one process at a time open the file

    const double base = isqlSeconds(db, QStringLiteral("SELECT 1 FROM RDB$DATABASE;\n"));
    QString pdScript;
    QString dbScript;
    for (int i = 0; i < runs; ++i) {
        pdScript +=
            stocktakeScript(pdCode, out, count.lines, +1) + stocktakeScript(pdCode, out, count.lines, -1);
        dbScript += transferScript(dbCode, out, in, move.lines, into, +1) +
                    transferScript(dbCode, out, in, move.lines, into, -1);
    }
    const double isqlPd = (isqlSeconds(db, pdScript) - base) * 1000 / runs;
    const double isqlDb = (isqlSeconds(db, dbScript) - base) * 1000 / runs;

    auto line = [](const QString& what, const Figures& f, double isql) {
        print(
            QStringLiteral("audit + un-audit of a 200-line %1: engine %2 ms (%3 + %4), isql %5 ms, ratio %6")
                .arg(what)
                .arg(f.audit + f.unaudit, 0, 'f', 1)
                .arg(f.audit, 0, 'f', 1)
                .arg(f.unaudit, 0, 'f', 1)
                .arg(isql, 0, 'f', 1)
                .arg((f.audit + f.unaudit) / std::max(isql, 0.001), 0, 'f', 2));
    };
    line(QStringLiteral("stocktake"), pdMs, isqlPd);
    line(QStringLiteral("transfer"), dbMs, isqlDb);
    print(QStringLiteral("check-stock after the runs: %1")
              .arg(clean ? QStringLiteral("clean") : QStringLiteral("DIFFERS")));
    return clean ? 0 : 1;
}
