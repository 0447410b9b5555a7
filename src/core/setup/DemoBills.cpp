/*
 * Generates a month of trade in a demo account set whose master data is already filled. Goods and
 * parties are read back from ZLSPINFO and ZLCUSTOM, and each document goes through BillService,
 * saveNew then audit, so stock quantities and costs come from the bill engine rather than direct
 * writes. fillDemoBills first stocks both warehouses, then adds orders, daily deliveries and
 * returns, and finally calls fillDemoWarehouseBills, which chains to fillDemoStockMoves. Later
 * bills read costs and book quantities from STOCKINFO, so the order of these calls shapes their
 * figures. One seeded generator makes every random choice, so a run is repeatable for a given
 * today.
 */
#include "core/setup/DemoBills.h"

#include <random>

#include "core/bills/BillKind.h"
#include "core/bills/BillService.h"
#include "core/framework/ClassTree.h"
#include "data/Dm.h"
#include "data/fb/ResultSet.h"

namespace hemu::setup {

namespace {

using bills::BillDocument;
using bills::BillKind;
using bills::BillLine;
using bills::KindId;

// The goods fields copied onto each bill line, plus the list purchase and sale prices that set
// line prices and stock quantities below.
struct DemoGoods
{
    QString code, name, kg, dw, sn, pinPai, color;
    Decimal inPrice, outPrice;
};

// Customer or supplier fields that setParty copies into a bill header.
struct DemoParty
{
    QString code, name, addr, phone, man;
};

Decimal dec(int v)
{
    return Decimal::fromInt(v);
}

// The rate jk is applied to the price first and the result is then multiplied by qty, each rounded
// to two places; e.g. price 25.00, jk 0.95, qty 5 gives jkPrice 23.75 and money 118.75.
BillLine lineFor(const DemoGoods& g, int sh, Decimal qty, Decimal price, Decimal jk)
{
    BillLine l;
    l.sh = sh;
    l.spCode = g.code;
    l.spName = g.name;
    l.spKg = g.kg;
    l.spDw = g.dw;
    l.spSn = g.sn;
    l.spPinPai = g.pinPai;
    l.spColor = g.color;
    l.price = price;
    l.qty = qty;
    l.jk = jk;
    l.jkPrice = (price * jk).rounded(2);
    l.money = (qty * l.jkPrice).rounded(2);
    return l;
}

void setParty(BillDocument& doc, const DemoParty& p)
{
    doc.header.cusCode = p.code;
    doc.header.cusName = p.name;
    doc.header.cusAddr = p.addr;
    doc.header.cusPhone = p.phone;
    doc.header.cusMan = p.man;
}

// Recomputes the header quantity and amount from the lines and derives ysMoney as amount minus
// yhMoney; yhMoney itself is left as is, so it must be set before this call, and calling again
// after changing it updates ysMoney.
void total(BillDocument& doc)
{
    doc.header.billQty = Decimal();
    doc.header.billMoney = Decimal();
    for (const BillLine& l : doc.lines) {
        doc.header.billQty += l.qty;
        doc.header.billMoney += l.money;
    }
    doc.header.ysMoney = doc.header.billMoney - doc.header.yhMoney;
}

// A transfer of pens to 城东仓 at the source's cost, and the month-end count of 总仓 (two
// notebooks fewer, one box of pens more than the books), both audited; then a transfer of
// notebooks to 城东仓 that waits as a draft.
template <class StockPrice>
int fillDemoStockMoves(fb::Connection& c, bills::BillService& svc, const DemoGoods& pens,
                       const DemoGoods& notebook, const QDate& today, const StockPrice& stockPrice)
{
    // These names must match the ZLCKINFO rows that fillDemoMasterData adds.
    const QString main = QStringLiteral("总仓");
    const QString east = QStringLiteral("城东仓");
    const BillKind& db = bills::billKind(KindId::Transfer);
    const BillKind& pd = bills::billKind(KindId::Stocktake);
    auto transfer = [&](const DemoGoods& g, int qty, const QDate& day, bool audit) {
        BillDocument doc;
        doc.header.date = day;
        doc.header.billMan = QStringLiteral("陈强");
        doc.header.ckName = main;
        doc.header.inCkName = east;
        doc.header.billNote = QStringLiteral("城东仓补货");
        // The transfer line is priced at the source warehouse's current stock price.
        doc.lines.push_back(lineFor(g, 1, dec(qty), stockPrice(main, g.code), dec(1)));
        total(doc);
        svc.saveNew(db, doc, day);
        // Only the pen transfer is audited; the notebook transfer stays a draft.
        if (audit)
            svc.audit(db, doc.header.code, false);
    };
    transfer(pens, 50, today.addDays(-5), true);

    BillDocument count;
    count.header.date = today.addDays(-2);
    count.header.billMan = QStringLiteral("陈强");
    count.header.ckName = main;
    count.header.billNote = QStringLiteral("月末盘点");
    int sh = 0;
    // Each count line carries the difference as qty; the book quantity is read from STOCKINFO now,
    // so it already includes every bill audited before, and pdQty is book plus difference, e.g. a
    // book of 310 notebooks and diff -2 give a counted 308.
    for (const auto& [g, diff] : {std::pair{&notebook, -2}, std::pair{&pens, 1}}) {
        // Count lines carry no price, only quantities.
        BillLine l = lineFor(*g, ++sh, dec(diff), Decimal(), dec(1));
        l.sysQty = fb::toDecimal(
            fb::scalar(c, QStringLiteral("SELECT SPQTY FROM STOCKINFO WHERE CKNAME=:ck AND SPCODE=:sp"),
                       {{QStringLiteral("ck"), main}, {QStringLiteral("sp"), g->code}}));
        l.pdQty = l.sysQty + l.qty;
        count.lines.push_back(l);
    }
    svc.saveNew(pd, count, count.header.date);
    svc.audit(pd, count.header.code, false);

    transfer(notebook, 20, today.addDays(-1), false);
    // The audited transfer, the count and the draft transfer.
    return 3;
}

// The month's warehouse documents: office chairs issued to the administration and one
// brought back, a production receipt at a new cost, samples received from a supplier and
// two damp notebooks written off.
template <class StockPrice>
int fillDemoWarehouseBills(fb::Connection& c, bills::BillService& svc, const std::vector<DemoGoods>& goods,
                           const std::vector<DemoParty>& suppliers, const QDate& today,
                           const StockPrice& stockPrice)
{
    // Returns a pointer into goods, or null when the code is absent.
    auto find = [&](const char* code) -> const DemoGoods* {
        for (const DemoGoods& g : goods) {
            if (g.code == QLatin1String(code))
                return &g;
        }
        return nullptr;
    };
    const DemoGoods* chair = find("S00010");
    const DemoGoods* pens = find("S00004");
    const DemoGoods* notebook = find("S00003");
    // Without any of these three goods or without a supplier nothing is made, fillDemoStockMoves
    // is skipped too, and the result is 0.
    if (!chair || !pens || !notebook || suppliers.empty())
        return 0;
    // The returned ids go into deptId of the issue, the return and the production receipt.
    const int office =
        core::classtree::findOrAddTopLevel(c, QStringLiteral("ZlEmployeeClass"), QStringLiteral("行政部"));
    const int store =
        core::classtree::findOrAddTopLevel(c, QStringLiteral("ZlEmployeeClass"), QStringLiteral("仓储部"));
    const QString main = QStringLiteral("总仓");
    int made = 0;
    // The document is taken by value; book stamps date and 总仓, totals, saves and audits it under
    // the given kind, and counts it in made.
    auto book = [&](KindId kind, BillDocument doc, const QDate& day) {
        doc.header.date = day;
        doc.header.ckName = main;
        total(doc);
        const BillKind& k = bills::billKind(kind);
        svc.saveNew(k, doc, day);
        svc.audit(k, doc.header.code, false);
        ++made;
    };

    BillDocument issue;
    issue.header.billMan = QStringLiteral("陈强");
    issue.header.deptId = office;
    issue.header.lrMan = QStringLiteral("周敏");
    issue.header.billNote = QStringLiteral("行政部新工位");
    issue.lines.push_back(lineFor(*chair, 1, dec(3), stockPrice(main, chair->code), dec(1)));
    book(KindId::IssueForUse, issue, today.addDays(-12));

    BillDocument back;
    back.header.billMan = QStringLiteral("陈强");
    back.header.deptId = office;
    back.header.lrMan = QStringLiteral("周敏");
    back.header.billNote = QStringLiteral("多领退回");
    back.lines.push_back(lineFor(*chair, 1, dec(1), stockPrice(main, chair->code), dec(1)));
    book(KindId::IssueReturn, back, today.addDays(-10));

    BillDocument made10;
    made10.header.billMan = QStringLiteral("陈强");
    made10.header.deptId = store;
    made10.header.lrMan = QStringLiteral("王工");
    made10.header.billNote = QStringLiteral("分装笔记本");
    made10.lines.push_back(
        lineFor(*notebook, 1, dec(10), Decimal::fromString(QStringLiteral("2.50")), dec(1)));
    book(KindId::ProductionReceipt, made10, today.addDays(-8));

    BillDocument samples;
    samples.header.billMan = QStringLiteral("陈强");
    setParty(samples, suppliers[0]);
    samples.header.inOutType = QStringLiteral("样品入库");
    samples.header.billNote = QStringLiteral("供应商新品样品");
    // Samples come in at the list purchase price.
    samples.lines.push_back(lineFor(*pens, 1, dec(20), pens->inPrice, dec(1)));
    book(KindId::OtherReceipt, samples, today.addDays(-6));

    BillDocument damaged;
    damaged.header.billMan = QStringLiteral("陈强");
    damaged.header.inOutType = QStringLiteral("报损出库");
    damaged.header.billNote = QStringLiteral("库房漏水受潮");
    damaged.lines.push_back(lineFor(*notebook, 1, dec(2), stockPrice(main, notebook->code), dec(1)));
    book(KindId::OtherIssue, damaged, today.addDays(-4));
    // The stock moves run last, so the count's book quantities include these receipts and issues.
    return made + fillDemoStockMoves(c, svc, *pens, *notebook, today, stockPrice);
}

} // namespace

int fillDemoBills(Dm& dm, const QDate& today)
{
    fb::Connection& c = dm.connection();
    // Ordered by SPCODE, so the fixed indices below follow code order; with the master data, index
    // 0 is S00001 and index 3 is S00004.
    std::vector<DemoGoods> goods;
    const fb::ResultSet g =
        fb::select(c, QStringLiteral("SELECT SPCODE, SPNAME, SPKG, SPDW, SPSN, SPPINPAI, SPCOLOR, "
                                     "SPINPRICE, SPOUTPRICE FROM ZLSPINFO ORDER BY SPCODE"));
    for (int r = 0; r < g.size(); ++r)
        goods.push_back({g.value(r, 0).toString(), g.value(r, 1).toString(), g.value(r, 2).toString(),
                         g.value(r, 3).toString(), g.value(r, 4).toString(), g.value(r, 5).toString(),
                         g.value(r, 6).toString(), fb::toDecimal(g.value(r, 7)),
                         fb::toDecimal(g.value(r, 8))});
    std::vector<DemoParty> customers;
    std::vector<DemoParty> suppliers;
    const fb::ResultSet p = fb::select(
        c,
        QStringLiteral("SELECT CUSCODE, CUSNAME, CUSADDR, CUSPHONE, CUSMAN, CLASSID FROM ZLCUSTOM ORDER BY "
                       "CUSCODE"));
    // Codes from K00005 up, compared as strings, count as suppliers and lower ones as customers;
    // with the master data that gives four customers and three suppliers.
    for (int r = 0; r < p.size(); ++r) {
        DemoParty party{p.value(r, 0).toString(), p.value(r, 1).toString(), p.value(r, 2).toString(),
                        p.value(r, 3).toString(), p.value(r, 4).toString()};
        (party.code >= QStringLiteral("K00005") ? suppliers : customers).push_back(party);
    }
    // Beyond this check, the fixed indices below need at least eight goods and three customers.
    if (goods.empty() || customers.empty() || suppliers.empty())
        return 0;

    bills::BillService svc(dm);
    const BillKind& jh = bills::billKind(KindId::PurchaseReceipt);
    const BillKind& xs = bills::billKind(KindId::SalesDelivery);
    const BillKind& xd = bills::billKind(KindId::CustomerOrder);
    const BillKind& jd = bills::billKind(KindId::PurchaseOrder);
    const BillKind& xt = bills::billKind(KindId::SalesReturn);
    const BillKind& th = bills::billKind(KindId::PurchaseReturn);
    const QString main = QStringLiteral("总仓");
    const QString east = QStringLiteral("城东仓");
    // Every pick draws from this one sequence, so adding, removing or reordering a pick changes
    // every later bill.
    std::mt19937 rng(20240501);
    // Yields a value from 0 to n-1.
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    int made = 0;

    // Cheap goods come by the hundred, equipment and furniture by the piece.
    auto stockQty = [](const DemoGoods& d) {
        // E.g. A4 paper at 18.50 gets 60, pens at 0.90 get 300, the printer at 980.00 gets 8.
        return d.inPrice < dec(10) ? dec(300) : d.inPrice < dec(100) ? dec(60) : dec(8);
    };
    auto receive = [&](const QDate& day, const QString& ck, const DemoParty& supplier,
                       const std::vector<int>& which, int percentOfPrice, const QString& order = QString()) {
        BillDocument doc;
        doc.header.date = day;
        doc.header.billMan = QStringLiteral("陈强");
        doc.header.ckName = ck;
        doc.header.moneyType = QStringLiteral("银行转账");
        doc.header.billNote = QStringLiteral("月初备货");
        setParty(doc, supplier);
        // Links the receipt to the purchase order it fulfils; left empty for plain receipts.
        doc.header.dBillCode = order;
        int sh = 0;
        for (int i : which) {
            const DemoGoods& d = goods[size_t(i)];
            // List purchase price scaled by percentOfPrice, e.g. 104 percent of 18.50 gives 19.24.
            const Decimal price = (d.inPrice * dec(percentOfPrice) / dec(100)).rounded(2);
            doc.lines.push_back(
                lineFor(d, ++sh, ck == main ? stockQty(d) : stockQty(d) / dec(2), price, dec(1)));
        }
        total(doc);
        svc.saveNew(jh, doc, day);
        svc.audit(jh, doc.header.code, false);
        ++made;
    };

    const QDate first = today.addDays(-30);
    std::vector<int> all(goods.size());
    for (size_t i = 0; i < goods.size(); ++i)
        all[i] = int(i);
    // One receipt per supplier into 总仓, a smaller one into 城东仓, and a top-up later at a
    // slightly higher price so the average cost moves.
    for (size_t s = 0; s < suppliers.size(); ++s) {
        // Goods are dealt round-robin by index modulo the supplier count; with three suppliers,
        // supplier 0 gets indices 0, 3, 6 and 9.
        std::vector<int> part;
        for (int i : all) {
            if (size_t(i) % suppliers.size() == s)
                part.push_back(i);
        }
        receive(first, main, suppliers[s], part, 100);
    }
    // 城东仓 is stocked only with the first six goods, which is why its deliveries below draw from a
    // pool of six.
    receive(first, east, suppliers[0], {0, 1, 2, 3, 4, 5}, 100);

    // Purchase orders: the top-up of 总仓 arrives in full against the first one, the second
    // one is half delivered into 城东仓 at a lower price.
    auto purchaseOrder = [&](const QDate& day, const QString& ck, const DemoParty& supplier,
                             const std::vector<int>& which) {
        BillDocument doc;
        doc.header.date = day;
        doc.header.oDate = day.addDays(4);
        doc.header.billMan = QStringLiteral("陈强");
        doc.header.ckName = ck;
        doc.header.moneyType = QStringLiteral("银行转账");
        doc.header.billNote = QStringLiteral("补货订单");
        setParty(doc, supplier);
        int sh = 0;
        for (int i : which) {
            const DemoGoods& d = goods[size_t(i)];
            doc.lines.push_back(lineFor(d, ++sh, stockQty(d), d.inPrice, dec(1)));
        }
        total(doc);
        svc.saveNew(jd, doc, day);
        svc.audit(jd, doc.header.code, false);
        ++made;
        // The code is read after saveNew so that the matching receipt can refer to this order.
        return doc.header.code;
    };
    const QString topUp = purchaseOrder(first.addDays(10), main, suppliers[0], {0, 3, 7});
    // Same goods and full quantities as the first order, at 104 percent, so that order is
    // delivered in full.
    receive(first.addDays(14), main, suppliers[0], {0, 3, 7}, 104, topUp);
    // With a single supplier, 1 % size falls back to supplier 0.
    const DemoParty& second = suppliers[1 % suppliers.size()];
    const QString eastOrder = purchaseOrder(first.addDays(18), east, second, {1, 2});
    // The order asks for stockQty, but a 城东仓 receipt brings half of it, at 97 percent.
    receive(first.addDays(22), east, second, {1, 2}, 97, eastOrder);

    // Reads a good's current stock price in a warehouse; the value depends on every bill audited
    // up to the moment of the call.
    auto stockPrice = [&](const QString& ck, const QString& sp) {
        return fb::toDecimal(
            fb::scalar(c, QStringLiteral("SELECT SPPRICE FROM STOCKINFO WHERE CKNAME=:ck AND SPCODE=:sp"),
                       {{QStringLiteral("ck"), ck}, {QStringLiteral("sp"), sp}}));
    };
    // Draws three picks in fixed order for salesman, payment and shipping type; the bill kind is
    // chosen only when saving, so the same header also serves for orders and returns.
    auto deliveryFor = [&](const QDate& day, const DemoParty& customer, const QString& ck) {
        BillDocument doc;
        doc.header.date = day;
        doc.header.billMan = pick(2) ? QStringLiteral("张伟") : QStringLiteral("刘芳");
        doc.header.ckName = ck;
        doc.header.moneyType = pick(3) ? QStringLiteral("月结") : QStringLiteral("现金");
        doc.header.shType = pick(2) ? QStringLiteral("送货上门") : QStringLiteral("客户自提");
        setParty(doc, customer);
        return doc;
    };

    // A customer order from the school, delivered in part during the month.
    BillDocument order = deliveryFor(first.addDays(2), customers[2], main);
    order.header.oDate = first.addDays(20);
    order.header.billNote = QStringLiteral("新学期办公用品");
    order.lines.push_back(lineFor(goods[0], 1, dec(40), goods[0].outPrice, dec(1)));
    order.lines.push_back(lineFor(goods[3], 2, dec(200), goods[3].outPrice, dec(1)));
    total(order);
    svc.saveNew(xd, order, order.header.date);
    svc.audit(xd, order.header.code, false);
    ++made;

    // Each day from the second to today, Sundays skipped, gets one or two deliveries, about one in
    // four from 城东仓.
    for (QDate day = first.addDays(1); day <= today; day = day.addDays(1)) {
        if (day.dayOfWeek() == Qt::Sunday)
            continue;
        const int count = 1 + pick(2);
        for (int n = 0; n < count; ++n) {
            const QString ck = pick(4) == 0 ? east : main;
            BillDocument doc = deliveryFor(day, customers[size_t(pick(int(customers.size())))], ck);
            // On the fifth day the delivery is switched to the school, 总仓 and the order's code,
            // taking 25 of the 40 and 120 of the 200 ordered.
            if (day == first.addDays(5)) {
                // Part of the school's order.
                setParty(doc, customers[2]);
                doc.header.ckName = main;
                doc.header.dBillCode = order.header.code;
                doc.lines.push_back(lineFor(goods[0], 1, dec(25), goods[0].outPrice, dec(1)));
                doc.lines.push_back(lineFor(goods[3], 2, dec(120), goods[3].outPrice, dec(1)));
            } else {
                const int lines = 1 + pick(4);
                const int pool = ck == east ? 6 : int(goods.size());
                for (int l = 0; l < lines; ++l) {
                    const DemoGoods& d = goods[size_t(pick(pool))];
                    // Goods selling below 20 go out 5 to 24 at a time, dearer ones 1 or 2; about
                    // one line in four gets rate 0.95.
                    const Decimal qty = d.outPrice < dec(20) ? dec(5 + pick(20)) : dec(1 + pick(2));
                    const Decimal jk = pick(4) == 0 ? Decimal::fromString(QStringLiteral("0.95")) : dec(1);
                    doc.lines.push_back(lineFor(d, l + 1, qty, d.outPrice, jk));
                }
            }
            // Each line's cost is the delivering warehouse's stock price at the time of saving.
            for (BillLine& l : doc.lines)
                l.inPrice = stockPrice(doc.header.ckName, l.spCode);
            total(doc);
            // Bills above 1000 get a reduction of 20 and are totalled again, e.g. 1200.00 leaves
            // ysMoney at 1180.00.
            if (doc.header.billMoney > dec(1000)) {
                doc.header.yhMoney = dec(20);
                total(doc);
            }
            svc.saveNew(xs, doc, day);
            ++made;
            // Only deliveries at least three days old are audited, the later ones stay drafts; the
            // second audit argument is true about one time in five.
            if (day <= today.addDays(-3))
                svc.audit(xs, doc.header.code, pick(5) == 0);
        }
    }

    // A customer sends back part of a delivery, and damaged goods go back to a supplier; both
    // returns are audited. A fresh customer order waits for its first delivery.
    BillDocument back = deliveryFor(today.addDays(-4), customers[0], main);
    back.header.billNote = QStringLiteral("包装破损退回");
    back.lines.push_back(lineFor(goods[0], 1, dec(3), goods[0].outPrice, dec(1)));
    back.lines.push_back(lineFor(goods[1], 2, dec(2), goods[1].outPrice, dec(1)));
    total(back);
    svc.saveNew(xt, back, back.header.date);
    // Both returns are audited with the second argument true.
    svc.audit(xt, back.header.code, true);
    ++made;

    // The purchase return reuses deliveryFor with a supplier as party, replaces the salesman and
    // sends back goods index 3 at 总仓's current stock price.
    BillDocument out = deliveryFor(today.addDays(-3), suppliers[0], main);
    out.header.billMan = QStringLiteral("陈强");
    out.header.billNote = QStringLiteral("质量问题退回供应商");
    out.lines.push_back(lineFor(goods[3], 1, dec(5), stockPrice(main, goods[3].code), dec(1)));
    total(out);
    svc.saveNew(th, out, out.header.date);
    svc.audit(th, out.header.code, true);
    ++made;

    // The second customer order is audited but gets no delivery.
    BillDocument next = deliveryFor(today.addDays(-1), customers[1 % customers.size()], main);
    next.header.oDate = today.addDays(6);
    next.header.billNote = QStringLiteral("下周到货");
    next.lines.push_back(lineFor(goods[1], 1, dec(50), goods[1].outPrice, dec(1)));
    next.lines.push_back(lineFor(goods[2], 2, dec(20), goods[2].outPrice, dec(1)));
    total(next);
    svc.saveNew(xd, next, next.header.date);
    svc.audit(xd, next.header.code, false);
    ++made;

    // Warehouse bills come last, so their stock prices and the count's book quantities include all
    // the trade above.
    made += fillDemoWarehouseBills(c, svc, goods, suppliers, today, stockPrice);
    return made;
}

} // namespace hemu::setup
