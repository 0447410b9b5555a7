/*
 * Fills an account set with benchmark data in three phases. First, warehouses, departments,
 * employees, goods and partners go in one transaction, and each goods item's prices and text are
 * kept in memory so bills copy the same values. Next, bills are written in batches of
 * kBillsPerTransaction, each batch in its own transaction followed by a progress call. Trade and
 * order kinds are written with hand-written INSERTs into BUSBILL and DBILL and their line tables;
 * every other family is written through headerValues, lineValues and insertSql driven by its
 * BillFamily. Last, STOCKINFO is filled from recountStock and the in/out totals are rebuilt, both
 * in one final transaction.
 */
#include "core/bills/BillGenerator.h"

#include <array>
#include <map>
#include <memory>
#include <random>

#include "common/Decimal.h"
#include "common/TextUtil.h"
#include "core/bills/BillKind.h"
#include "core/bills/InOutTotals.h"
#include "core/bills/BillStatements.h"
#include "core/bills/StockCheck.h"
#include "data/fb/Connection.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"

namespace hemu::bills {

namespace {

// The batch size bounds each transaction; after each batch the transaction is committed and
// progress receives the running bill count.
constexpr int kBillsPerTransaction = 2000;

QVariant dec(Decimal d)
{
    return QVariant::fromValue(d);
}

// The index is zero-based and the code is one-based and padded to five digits, so index 0 gives
// "S00001" and index 41 gives "S00042". partyCode does the same with "K", and bills rebuild these
// codes from the same index, so they match the master rows.
QString goodsCode(int i)
{
    return QStringLiteral("S%1").arg(i + 1, 5, 10, QLatin1Char('0'));
}

QString partyCode(int i)
{
    return QStringLiteral("K%1").arg(i + 1, 5, 10, QLatin1Char('0'));
}

} // namespace

void generateBenchmarkData(fb::Connection& connection, const GenerateOptions& o,
                           const std::function<void(int)>& progress)
{
    std::mt19937 rng(o.seed);
    // pick(n) draws from 0 to n−1 and returns 0 without drawing when n is 1 or less, which avoids
    // a modulo by zero. Every value comes from one seeded generator in a fixed order of calls, so
    // adding, removing or reordering a pick changes all data drawn after it.
    auto pick = [&](int n) { return n <= 1 ? 0 : int(rng() % unsigned(n)); };
    // One timestamp serves as INPUTDATE and LASTDATE for every row written here.
    const QString stamp = nowText();
    const QStringList units{QStringLiteral("个"), QStringLiteral("支"), QStringLiteral("包"),
                            QStringLiteral("盒"), QStringLiteral("台")};
    const QStringList brands{QStringLiteral("得力"), QStringLiteral("晨光"), QStringLiteral("真彩"),
                             QStringLiteral("齐心"), QStringLiteral("兄弟")};
    const QStringList names{QStringLiteral("中性笔"), QStringLiteral("复印纸"), QStringLiteral("文件夹"),
                            QStringLiteral("订书机"), QStringLiteral("计算器"), QStringLiteral("笔记本"),
                            QStringLiteral("白板笔"), QStringLiteral("档案盒")};
    std::vector<Decimal> inPrice(size_t(o.goods));
    std::vector<Decimal> outPrice(size_t(o.goods));
    std::vector<std::array<QString, 5>> goodsText(size_t(o.goods)); // name, spec, unit, barcode, brand

    // Master data.
    std::vector<int> deptIds;
    {
        fb::Transaction tx(connection);
        fb::Query ck(
            tx, QStringLiteral("INSERT INTO ZLCKINFO (CKNAME, CKSTATE, INPUTDATE, LASTDATE, OPERMAN) VALUES "
                               "(:n, TRUE, :s, :s, 'admin')"));
        for (int w = 0; w < o.warehouses; ++w)
            ck.bind(
                  {{QStringLiteral("n"), QStringLiteral("仓库%1").arg(w + 1)}, {QStringLiteral("s"), stamp}})
                .execute();
        // The departments the issue bills name (DEPTID), so that their reports can join them.
        fb::Query dept(tx, QStringLiteral("INSERT INTO ZLEMPLOYEECLASS (PARENTID, CLASSNAME) VALUES (0, :n) "
                                          "RETURNING ID"));
        for (const char* name : {"生产部", "行政部", "仓储部"}) {
            dept.bind(QStringLiteral("n"), QString::fromUtf8(name)).execute();
            deptIds.push_back(int(dept.integer(QStringLiteral("ID"))));
        }
        fb::Query emp(
            tx, QStringLiteral("INSERT INTO ZLEMPLOYEE (EMPCODE, EMPNAME, EMPSTATE) VALUES (:c, :n, TRUE)"));
        // The employees are named with the pattern whose index bills draw as 1 + pick(20), so each
        // generated BILLMAN or LRMAN names one of these twenty rows.
        for (int e = 0; e < 20; ++e)
            emp.bind({{QStringLiteral("c"), QStringLiteral("E%1").arg(e + 1, 5, 10, QLatin1Char('0'))},
                      {QStringLiteral("n"), QStringLiteral("职员%1").arg(e + 1)}})
                .execute();
        fb::Query g(tx,
                    QStringLiteral(
                        "INSERT INTO ZLSPINFO (SPCODE, SPNAME, SPKG, SPDW, SPSN, SPPINPAI, SPCOLOR, "
                        "SPINPRICE, SPOUTPRICE, SPSTATE, IMCODE, SPLOW, SPHI, INPUTDATE, LASTDATE, OPERMAN) "
                        "VALUES (:c, :n, :k, :d, :sn, :p, '', :i, :o, TRUE, :im, 0, 0, :s, :s, 'admin')"));
        for (int i = 0; i < o.goods; ++i) {
            // The integer part is 1 to 500, plus a fraction built with Decimal::fromRaw from a
            // draw of 0 to 99.
            const Decimal in = Decimal::fromInt(1 + pick(500)) + Decimal::fromRaw(pick(100) * 100);
            inPrice[size_t(i)] = in;
            // The sale price is the purchase price times 1.3, rounded to two places: 12.50 gives
            // 16.25 and 7.33 gives 9.529, which rounds to 9.53.
            outPrice[size_t(i)] = (in * Decimal::fromString(QStringLiteral("1.3"))).rounded(2);
            auto& t = goodsText[size_t(i)];
            // The barcode is "69" followed by 100000000 + i, so goods 0 gets "69100000000", and
            // barcodes are unique as long as the offset keeps nine digits.
            t = {names[pick(int(names.size()))] + QString::number(i + 1),
                 QStringLiteral("型号%1").arg(pick(50)), units[pick(int(units.size()))],
                 QStringLiteral("69%1").arg(100000000 + i), brands[pick(int(brands.size()))]};
            g.bind({{QStringLiteral("c"), goodsCode(i)},
                    {QStringLiteral("n"), t[0]},
                    {QStringLiteral("k"), t[1]},
                    {QStringLiteral("d"), t[2]},
                    {QStringLiteral("sn"), t[3]},
                    {QStringLiteral("p"), t[4]},
                    {QStringLiteral("i"), dec(in)},
                    {QStringLiteral("o"), dec(outPrice[size_t(i)])},
                    {QStringLiteral("im"), QStringLiteral("SP%1").arg(i + 1)},
                    {QStringLiteral("s"), stamp}})
                .execute();
        }
        fb::Query p(
            tx, QStringLiteral("INSERT INTO ZLCUSTOM (CUSCODE, CUSNAME, CUSADDR, CUSPHONE, CUSMAN, CUSSTATE, "
                               "INPUTDATE, LASTDATE, OPERMAN) VALUES (:c, :n, :a, :ph, :m, TRUE, :s, :s, "
                               "'admin')"));
        for (int i = 0; i < o.partners; ++i)
            p.bind({{QStringLiteral("c"), partyCode(i)},
                    {QStringLiteral("n"), QStringLiteral("往来单位%1有限公司").arg(i + 1)},
                    {QStringLiteral("a"), QStringLiteral("某市某区某路%1号").arg(i + 1)},
                    {QStringLiteral("ph"), QStringLiteral("0571-%1").arg(80000000 + i)},
                    {QStringLiteral("m"), QStringLiteral("联系人%1").arg(i + 1)},
                    {QStringLiteral("s"), stamp}})
                .execute();
        tx.commit();
    }

    // Bills: the mix of a trading company, spread over two years.
    struct Mix
    {
        KindId kind;
        int weight;
    };
    // Weights per thousand bills; the warehouse documents are a few in a hundred.
    const Mix mix[] = {
        {KindId::SalesDelivery, 495}, {KindId::PurchaseReceipt, 250}, {KindId::SalesReturn, 40},
        {KindId::PurchaseReturn, 30}, {KindId::CustomerOrder, 80},    {KindId::PurchaseOrder, 50},
        {KindId::OtherIssue, 12},     {KindId::OtherReceipt, 10},     {KindId::IssueForUse, 12},
        {KindId::IssueReturn, 3},     {KindId::ProductionReceipt, 8}, {KindId::Transfer, 6},
        {KindId::Stocktake, 4}};
    // Days are drawn as firstDay + pick(731), that is 0 to 730 days after firstDay, so bill dates
    // run from 730 days before lastDay up to lastDay itself.
    const int firstDay = int(o.lastDay.toJulianDay()) - 730;
    // Lines per bill are 1 + pick(maxLines), averaging (maxLines + 1) / 2, so the total comes near
    // o.lines. With the defaults, 2 × 2000000 / 200000 − 1 = 19, which gives 1 to 19 lines per
    // bill and about 10 on average.
    const int maxLines = std::max(1, 2 * o.lines / std::max(1, o.bills) - 1);
    // Partners below this index act as customers and the rest as suppliers; with 2000 partners, 0
    // to 1499 are customers and 1500 to 1999 are suppliers.
    const int customers = std::max(1, o.partners * 3 / 4);
    // The sequence is kept per kind prefix and date, so the third bill of a kind on one day ends
    // in "-00003".
    std::map<QString, int> serial;
    int done = 0;
    while (done < o.bills) {
        fb::Transaction tx(connection);
        // YHMONEY and WLMONEY are written as 0, YSMONEY repeats BILLMONEY, GETEDMONEY starts at 0
        // and ISOVER and ISPRINT at FALSE. The order insert below also sets ODATE to the bill date
        // and BILLDHQTY to 0.
        fb::Query bus(
            tx,
            QStringLiteral(
                "INSERT INTO BUSBILL (BILLCODE, BILLTYPE, DDATE, BILLMAN, CUSCODE, CUSNAME, CKNAME, BILLQTY, "
                "BILLMONEY, YHMONEY, YSMONEY, GETEDMONEY, ISOVER, ISSH, SHMAN, ISPRINT, OPERMAN, INPUTDATE, "
                "LASTDATE, WLMONEY, DBILLCODE) VALUES (:c, :t, :d, :m, :cc, :cn, :ck, :q, :mo, 0, :mo, 0, "
                "FALSE, :sh, :shm, FALSE, 'admin', :s, :s, 0, '')"));
        fb::Query ord(
            tx, QStringLiteral(
                    "INSERT INTO DBILL (BILLCODE, BILLTYPE, DDATE, ODATE, BILLMAN, CUSCODE, CUSNAME, CKNAME, "
                    "BILLQTY, BILLDHQTY, BILLMONEY, YHMONEY, YSMONEY, ISOVER, ISSH, SHMAN, ISPRINT, OPERMAN, "
                    "INPUTDATE, LASTDATE, WLMONEY) VALUES (:c, :t, :d, :d, :m, :cc, :cn, :ck, :q, 0, :mo, 0, "
                    ":mo, "
                    "FALSE, :sh, :shm, FALSE, 'admin', :s, :s, 0)"));
        const QString lineCols =
            QStringLiteral("BILLCODE, SH, SPCODE, SPNAME, SPKG, SPDW, SPSN, SPPINPAI, SPCOLOR, SPPRICE, "
                           "SPQTY, JK, JKPRICE, SPMONEY, SPNOTE, SPINPRICE, SPINMONEY");
        // JK is written as 1 and JKPRICE repeats SPPRICE, and the same value list serves both line
        // tables.
        const QString lineVals =
            QStringLiteral(":c, :sh, :sp, :n, :k, :dw, :sn, :pp, '', :p, :q, 1, :p, :mo, '', :ip, :im");
        fb::Query busLine(tx,
                          QStringLiteral("INSERT INTO BUSBILL_2 (%1) VALUES (%2)").arg(lineCols, lineVals));
        fb::Query ordLine(
            tx, QStringLiteral("INSERT INTO DBILL_2 (%1, SPDHQTY) VALUES (%2, 0)").arg(lineCols, lineVals));
        // The other families are written through their description, audited or not.
        std::map<const BillFamily*, std::pair<std::unique_ptr<fb::Query>, std::unique_ptr<fb::Query>>>
            described;
        // headerValues supplies the family's own header columns, and BILLCODE, INPUTDATE, ISSH and
        // SHMAN are appended here. ISSH and SHMAN are therefore dropped from the fixed insert
        // columns, since otherwise they would appear twice.
        auto writeDescribed = [&](const BillKind& k, BillDocument& doc, bool audited) {
            fb::Params head = headerValues(k, doc.header, QStringLiteral("admin"), stamp);
            head.emplace_back(QStringLiteral("BILLCODE"), doc.header.code);
            head.emplace_back(QStringLiteral("INPUTDATE"), stamp);
            head.emplace_back(QStringLiteral("ISSH"), audited);
            head.emplace_back(QStringLiteral("SHMAN"), audited ? QStringLiteral("admin") : QString());
            auto& q = described[k.family];
            if (!q.first) {
                std::vector<FixedColumn> fixed;
                for (const FixedColumn& f : k.family->fixedOnInsert) {
                    if (qstrcmp(f.name, "ISSH") != 0 && qstrcmp(f.name, "SHMAN") != 0)
                        fixed.push_back(f);
                }
                // Both statements are built from the first bill's parameter names, and the line
                // statement from its first line. This needs at least one line, which 1 +
                // pick(maxLines) guarantees, and it needs later bills to yield the same columns.
                q.first = std::make_unique<fb::Query>(tx, insertSql(k.headerTable, head, fixed));
                q.second = std::make_unique<fb::Query>(
                    tx, insertSql(k.lineTable, lineValues(*k.family, doc.header.code, doc.lines.front()),
                                  k.family->fixedLineOnInsert));
            }
            q.first->bind(head).execute();
            for (const BillLine& l : doc.lines)
                q.second->bind(lineValues(*k.family, doc.header.code, l)).execute();
        };
        const int until = std::min(o.bills, done + kBillsPerTransaction);
        for (; done < until; ++done) {
            // The weights add up to 1000, so the walk always lands on a kind. For example, a roll
            // of 760 is 265 after sales deliveries and 15 after purchase receipts, which is below
            // 40 and selects SalesReturn.
            int roll = pick(1000);
            KindId kind = KindId::SalesDelivery;
            for (const Mix& m : mix) {
                if (roll < m.weight) {
                    kind = m.kind;
                    break;
                }
                roll -= m.weight;
            }
            // A transfer needs two warehouses.
            if (kind == KindId::Transfer && o.warehouses < 2)
                kind = KindId::Stocktake;
            const BillKind& k = billKind(kind);
            const QDate day = QDate::fromJulianDay(firstDay + pick(731));
            const QString head = k.prefix + day.toString(QStringLiteral("yyyyMMdd"));
            // head joins the kind prefix and the date, and the serial is padded to five digits.
            const QString code =
                head + QLatin1Char('-') + QString::number(++serial[head]).rightJustified(5, QLatin1Char('0'));
            const int party =
                k.customerParty() ? pick(customers) : customers + pick(std::max(1, o.partners - customers));
            const int lines = 1 + pick(maxLines);
            // Only a draw of 0 leaves a bill unaudited, so about nine in ten are audited.
            const bool audited = pick(10) != 0;
            Decimal qty;
            Decimal money;
            // Pointer comparison works because each family accessor returns one shared object.
            if (k.family != &tradeFamily() && k.family != &orderFamily()) {
                BillDocument doc;
                doc.header.code = code;
                doc.header.date = day;
                doc.header.billMan = QStringLiteral("职员%1").arg(1 + pick(20));
                const int ck = pick(o.warehouses);
                doc.header.ckName = QStringLiteral("仓库%1").arg(1 + ck);
                if (k.family->isTransfer()) {
                    // The offset runs from 1 to warehouses − 1, so the destination never equals
                    // the source. With 3 warehouses and source 2, draws of 0 and 1 give (3 or 4) %
                    // 3, that is warehouse 0 or 1.
                    const int into = (ck + 1 + pick(o.warehouses - 1)) % o.warehouses;
                    doc.header.inCkName = QStringLiteral("仓库%1").arg(1 + into);
                } else if (k.party == Party::None) {
                    // The stocktake: book, counted and their difference.
                } else if (k.party == Party::Partner) {
                    doc.header.cusCode = partyCode(party);
                    doc.header.cusName = QStringLiteral("往来单位%1有限公司").arg(party + 1);
                    doc.header.inOutType = k.direction == StockDirection::In ? QStringLiteral("其它入库")
                                                                             : QStringLiteral("其它出库");
                } else {
                    doc.header.deptId = deptIds[size_t(pick(int(deptIds.size())))];
                    doc.header.lrMan = QStringLiteral("职员%1").arg(1 + pick(20));
                }
                for (int l = 0; l < lines; ++l) {
                    const int gi = pick(o.goods);
                    const auto& t = goodsText[size_t(gi)];
                    BillLine line;
                    line.sh = l + 1;
                    line.spCode = goodsCode(gi);
                    line.spName = t[0];
                    line.spKg = t[1];
                    line.spDw = t[2];
                    line.spSn = t[3];
                    line.spPinPai = t[4];
                    line.price = inPrice[size_t(gi)];
                    line.qty = Decimal::fromInt(1 + pick(10));
                    if (k.layout == LineLayout::Stocktake) {
                        line.sysQty = Decimal::fromInt(pick(50));
                        // The counted quantity is the book quantity plus −3 to 3, and qty keeps
                        // the difference. For example, book 20 with a draw of 1 gives counted 18
                        // and qty −2, so that line's money and the bill totals can be negative.
                        line.pdQty = line.sysQty + Decimal::fromInt(pick(7) - 3);
                        line.qty = line.pdQty - line.sysQty;
                    }
                    // Warehouse lines are valued at the goods' purchase price.
                    line.money = line.qty * line.price;
                    doc.header.billQty += line.qty;
                    doc.header.billMoney += line.money;
                    doc.lines.push_back(line);
                }
                writeDescribed(k, doc, audited);
                continue;
            }
            // Lines are inserted before their header, both inside the batch transaction.
            fb::Query& lineQuery = k.isOrder() ? ordLine : busLine;
            for (int l = 0; l < lines; ++l) {
                const int gi = pick(o.goods);
                const bool sale = k.customerParty();
                // Sales use the sale price and record the purchase price and cost as SPINPRICE and
                // SPINMONEY, while purchases use the purchase price and leave the cost columns at
                // zero.
                const Decimal price = sale ? outPrice[size_t(gi)] : inPrice[size_t(gi)];
                const Decimal q = Decimal::fromInt(1 + pick(20));
                const Decimal m = q * price;
                qty += q;
                money += m;
                const auto& t = goodsText[size_t(gi)];
                lineQuery
                    .bind({{QStringLiteral("c"), code},
                           {QStringLiteral("sh"), l + 1},
                           {QStringLiteral("sp"), goodsCode(gi)},
                           {QStringLiteral("n"), t[0]},
                           {QStringLiteral("k"), t[1]},
                           {QStringLiteral("dw"), t[2]},
                           {QStringLiteral("sn"), t[3]},
                           {QStringLiteral("pp"), t[4]},
                           {QStringLiteral("p"), dec(price)},
                           {QStringLiteral("q"), dec(q)},
                           {QStringLiteral("mo"), dec(m)},
                           {QStringLiteral("ip"), dec(sale ? inPrice[size_t(gi)] : Decimal())},
                           {QStringLiteral("im"), dec(sale ? q * inPrice[size_t(gi)] : Decimal())}})
                    .execute();
            }
            fb::Query& headQuery = k.isOrder() ? ord : bus;
            headQuery
                .bind({{QStringLiteral("c"), code},
                       {QStringLiteral("t"), k.billType},
                       {QStringLiteral("d"), day},
                       {QStringLiteral("m"), QStringLiteral("职员%1").arg(1 + pick(20))},
                       {QStringLiteral("cc"), partyCode(party)},
                       {QStringLiteral("cn"), QStringLiteral("往来单位%1有限公司").arg(party + 1)},
                       {QStringLiteral("ck"), QStringLiteral("仓库%1").arg(1 + pick(o.warehouses))},
                       {QStringLiteral("q"), dec(qty)},
                       {QStringLiteral("mo"), dec(money)},
                       {QStringLiteral("sh"), audited},
                       {QStringLiteral("shm"), audited ? QStringLiteral("admin") : QString()},
                       {QStringLiteral("s"), stamp}})
                .execute();
        }
        tx.commit();
        if (progress)
            progress(done);
    }

    // Stock as the audited bills define it, at the average purchase price.
    const auto counted = recountStock(connection, RecountForm::SingleCase);
    fb::Transaction tx(connection);
    // The INSERT … SELECT copies the goods text and SPINPRICE from ZLSPINFO, so a pair whose goods
    // code has no ZLSPINFO row inserts nothing.
    fb::Query ins(
        tx,
        QStringLiteral("INSERT INTO STOCKINFO (CKNAME, SPCODE, SPNAME, SPKG, SPDW, SPSN, SPPINPAI, SPCOLOR, "
                       "SPQTY, SPPRICE) SELECT :ck, SPCODE, SPNAME, SPKG, SPDW, SPSN, SPPINPAI, SPCOLOR, :q, "
                       "SPINPRICE FROM ZLSPINFO WHERE SPCODE=:sp"));
    for (const auto& [key, q] : counted)
        ins.bind({{QStringLiteral("ck"), key.first},
                  {QStringLiteral("sp"), key.second},
                  {QStringLiteral("q"), dec(q)}})
            .execute();
    // And the monthly in/out totals the audits would have kept.
    rebuildInOutTotals(tx);
    // The STOCKINFO rows and the rebuilt totals are committed together, so either both are stored
    // or neither is.
    tx.commit();
}

} // namespace hemu::bills
