/*
 * Builds the master data that bill tests rely on, in one committed transaction, and provides
 * helpers that assemble bill documents in memory and read or change the test account set through
 * its connection. bill fills the header, numbers the lines and sums the totals. datedBill starts
 * from bill and adjusts the transfer and stocktake fields. stock, value and exec query or write
 * the database directly, and each exec commits its own transaction.
 */
#include "BillFixture.h"

#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"

namespace hemu::test {

BillFixture::BillFixture()
{
    fb::Transaction tx(m_set.connection());
    // Both warehouses are inserted with CKSTATE TRUE.
    for (const char* ck : {"总仓", "分仓"})
        fb::exec(tx, QStringLiteral("INSERT INTO ZLCKINFO (CKNAME, CKSTATE) VALUES (:n, TRUE)"),
                 {{QStringLiteral("n"), QString::fromUtf8(ck)}});
    const struct
    {
        const char* code;
        const char* name;
        const char* sn;
        const char* in;
        const char* out;
    } goods[] = {{"G1", "铅笔", "690001", "1.00", "2.00"},
                 {"G2", "橡皮", "690002", "0.50", "1.00"},
                 {"G3", "尺子", "690003", "3.00", "5.00"},
                 {"G4", "尺子套装", "690003", "6.00", "9.00"}};
    // G3 and G4 carry the same SPSN value. Prices are bound as Decimal values rather than text.
    for (const auto& g : goods)
        fb::exec(tx,
                 QStringLiteral(
                     "INSERT INTO ZLSPINFO (SPCODE, SPNAME, SPKG, SPDW, SPSN, SPPINPAI, SPCOLOR, SPINPRICE, "
                     "SPOUTPRICE, SPNOTE, SPSTATE) VALUES (:c, :n, '规格', '支', :sn, '牌', '红', :i, :o, "
                     "'备注', TRUE)"),
                 {{QStringLiteral("c"), QString::fromLatin1(g.code)},
                  {QStringLiteral("n"), QString::fromUtf8(g.name)},
                  {QStringLiteral("sn"), QString::fromLatin1(g.sn)},
                  {QStringLiteral("i"), QVariant::fromValue(d(g.in))},
                  {QStringLiteral("o"), QVariant::fromValue(d(g.out))}});
    // C1 gets full contact details, while V1 at the next step has only a code and a name.
    fb::exec(
        tx, QStringLiteral("INSERT INTO ZLCUSTOM (CUSCODE, CUSNAME, CUSADDR, CUSPHONE, CUSMAN) VALUES ('C1', "
                           "'华联超市', '文三路1号', '0571-1', '张三')"));
    fb::exec(tx, QStringLiteral("INSERT INTO ZLCUSTOM (CUSCODE, CUSNAME) VALUES ('V1', '得力文具')"));
    fb::exec(tx, QStringLiteral(
                     "INSERT INTO ZLEMPLOYEE (EMPCODE, EMPNAME, EMPSTATE) VALUES ('E1', '李四', TRUE)"));
    tx.commit();
}

bills::BillDocument BillFixture::bill(bills::KindId kind, Lines lines, const QString& ck)
{
    const bills::BillKind& k = bills::billKind(kind);
    bills::BillDocument doc;
    doc.header.date = QDate::currentDate();
    doc.header.oDate = doc.header.date;
    doc.header.billMan = QStringLiteral("李四");
    // customerParty selects C1 for customer-facing kinds; every other kind gets V1.
    doc.header.cusCode = k.customerParty() ? QStringLiteral("C1") : QStringLiteral("V1");
    doc.header.cusName = k.customerParty() ? QStringLiteral("华联超市") : QStringLiteral("得力文具");
    doc.header.ckName = ck;
    int sh = 0;
    for (const auto& [sp, qty, price] : lines) {
        bills::BillLine l;
        // Lines are numbered 1, 2, … in the order given.
        l.sh = ++sh;
        l.spCode = QString::fromLatin1(sp);
        l.spName = QStringLiteral("名称") + l.spCode;
        l.qty = d(qty);
        l.price = d(price);
        // With discount 1 the discounted price equals the price, and the amount is qty × price.
        l.jk = Decimal::fromInt(1);
        l.jkPrice = l.price;
        l.money = l.qty * l.price;
        // The totals accumulate across lines: (G1, 3, 1) and (G2, 1, 1) give billQty 4 and
        // billMoney 4.
        doc.header.billQty += l.qty;
        doc.header.billMoney += l.money;
        doc.lines.push_back(l);
    }
    // The receivable equals the full amount, with no reduction.
    doc.header.ysMoney = doc.header.billMoney;
    return doc;
}

bills::BillDocument BillFixture::datedBill(bills::KindId kind, const QDate& date, Lines lines,
                                           const QString& ck, const QString& rename)
{
    bills::BillDocument doc = bill(kind, lines, ck);
    doc.header.date = date;
    if (kind == bills::KindId::Transfer)
        doc.header.inCkName = QStringLiteral("分仓");
    for (bills::BillLine& l : doc.lines) {
        if (!rename.isEmpty())
            l.spName = rename;
        if (kind == bills::KindId::Stocktake) {
            // For stocktakes the book quantity is 20 and the counted quantity is 20 plus the
            // line's difference, so a difference of −2 means 18 counted.
            l.sysQty = d("20");
            l.pdQty = l.sysQty + l.qty;
        }
    }
    return doc;
}

std::optional<std::pair<Decimal, Decimal>> BillFixture::stock(const QString& sp, const QString& ck)
{
    const fb::ResultSet rs =
        fb::select(m_set.connection(),
                   QStringLiteral("SELECT SPQTY, SPPRICE FROM STOCKINFO WHERE CKNAME=:ck AND SPCODE=:sp"),
                   {{QStringLiteral("ck"), ck}, {QStringLiteral("sp"), sp}});
    // Returns the first matching row, or nothing when there is none.
    if (rs.isEmpty())
        return std::nullopt;
    return std::make_pair(fb::toDecimal(rs.value(0, 0)), fb::toDecimal(rs.value(0, 1)));
}

QVariant BillFixture::value(const QString& sql, const fb::Params& params)
{
    return fb::scalar(m_set.connection(), sql, params);
}

void BillFixture::exec(const QString& sql, const fb::Params& params)
{
    // The change is committed before returning, so connections opened afterwards, such as those
    // from twoClients, see it.
    fb::Transaction tx(m_set.connection());
    fb::exec(tx, sql, params);
    tx.commit();
}

} // namespace hemu::test
