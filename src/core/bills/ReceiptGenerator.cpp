/*
 * Creates receipt and payment documents through BillService. For each side it reads every
 * partner's open bills, returns and opening balances, groups them by partner, and saves one
 * document per partner. It then adds one more document that draws on an advance balance.
 * generateReceipts picks the first active bank account, runs the sales side and then the purchase
 * side, and returns both counts.
 */
#include "core/bills/ReceiptGenerator.h"

#include <map>

#include <QDate>

#include "core/bills/BillService.h"
#include "core/bills/Settlement.h"
#include "data/fb/ResultSet.h"

namespace hemu::bills {

namespace {

// One open item of a partner, as read from the open-bills query.
struct Open
{
    QString code;
    QString cusName;
    Decimal open; // signed as the receipt line carries it
    QString typeText;
};

// Builds line number sh of a document. The amount is passed separately because it can be half of
// o.open for a partly settled partner.
BillLine line(int sh, const Open& o, Decimal amount)
{
    BillLine l;
    l.sh = sh;
    l.refCode = o.code;
    l.refType = o.typeText;
    l.money = amount;
    return l;
}

int generateSide(fb::Connection& connection, const QString& operName, const SettleSide& side, int maxDocs,
                 const QString& bankCode, const QString& bankName)
{
    const BillKind& kind = billKind(side.kind);
    const QDate today = QDate::currentDate();
    // Every partner's open bills, oldest first.
    const fb::ResultSet rs = fb::select(
        connection,
        QStringLiteral(
            "SELECT CUSCODE, CUSNAME, BILLCODE, BILLTYPE, YSMONEY-GETEDMONEY FROM BUSBILL WHERE "
            "ISSH=TRUE AND ISOVER=FALSE AND BILLTYPE IN (:sType, :sCompanion) AND YSMONEY>GETEDMONEY "
            "UNION ALL SELECT CUSCODE, CUSNAME, BILLCODE, '', BILLMONEY-GETEDMONEY FROM INITMONEY "
            "WHERE BILLTYPE=:iOpen AND BILLMONEY>GETEDMONEY ORDER BY 1, 3"),
        {{QStringLiteral("sType"), side.pickerType},
         {QStringLiteral("sCompanion"), side.companionType},
         {QStringLiteral("iOpen"), side.openingType}});
    // Keyed by trimmed partner code, so partners are processed in ascending code order; the
    // every-third-partner rule below follows this order.
    std::map<QString, std::vector<Open>> byPartner;
    for (int r = 0; r < rs.size(); ++r) {
        const QString code = rs.value(r, 2).toString().trimmed();
        const QString type = rs.value(r, 3).toString().trimmed();
        // Opening-balance rows come out of the UNION with an empty BILLTYPE and are mapped to
        // sources[2], the opening source. Every other row is matched by passing its type as the
        // code, which sourceOf compares against the two-letter prefix. Rows that match no source
        // are dropped.
        const SettledSource* src = type.isEmpty() ? &side.sources[2] : sourceOf(side, {}, type);
        if (!src)
            continue;
        // The open amount takes the source's sign, so a return with 30 still open becomes −30 and
        // lowers the partner's total.
        byPartner[rs.value(r, 0).toString().trimmed()].push_back(
            {code, rs.value(r, 1).toString().trimmed(),
             fb::toDecimal(rs.value(r, 4)) * Decimal::fromInt(src->sign), src->typeText});
    }

    BillService svc(connection, operName);
    int made = 0;
    int partnerNo = 0;
    QString advancePartner;
    for (const auto& [cusCode, bills] : byPartner) {
        // The cap applies only to the per-partner documents. The advance document below is added
        // on top, so a side can return maxDocs + 1.
        if (made >= maxDocs)
            break;
        BillDocument doc;
        doc.header.date = today;
        doc.header.billMan = operName;
        doc.header.cusCode = cusCode;
        doc.header.cusName = bills.front().cusName;
        doc.header.bankCode = bankCode;
        doc.header.bankName = bankName;
        doc.header.billNote =
            side.kind == KindId::SalesReceipt ? QStringLiteral("收到货款") : QStringLiteral("支付货款");
        // partnerNo is incremented before the skip check, so partners whose documents are dropped
        // still count. Partners 0, 3, 6, … in code order are the partly settled ones.
        const bool partly = partnerNo++ % 3 == 0;
        for (const Open& o : bills) {
            Decimal amount = o.open;
            // Only the first line is halved, and only when it is positive. For example, an open
            // 100.00 becomes 50.00. If the first line is a return, no line is halved.
            if (partly && doc.lines.empty() && amount > Decimal())
                amount = (amount * Decimal::fromString(QStringLiteral("0.5"))).rounded(2);
            doc.lines.push_back(line(int(doc.lines.size()) + 1, o, amount));
            doc.header.billMoney += amount;
        }
        // A skipped partner creates no document and does not count toward maxDocs.
        if (doc.header.billMoney <= Decimal())
            continue; // more returned than bought: nothing to receive
        const QString code = svc.saveNew(kind, doc);
        ++made;
        // Every saved document is audited except the one that reaches the cap, which is left
        // unaudited.
        if (made < maxDocs)
            svc.audit(kind, code, false);
        if (advancePartner.isEmpty() && partly)
            advancePartner = cusCode;
    }

    // One bill settled from the advance balance: the part of an open bill the balance covers.
    const fb::ResultSet adv = fb::select(
        connection,
        QStringLiteral(
            "SELECT FIRST 1 c.CUSCODE, c.CUSNAME, c.%1, b.BILLCODE, b.YSMONEY-b.GETEDMONEY FROM ZLCUSTOM "
            "c JOIN BUSBILL b ON b.CUSCODE=c.CUSCODE WHERE c.%1>0 AND b.BILLTYPE=:sType AND "
            "b.ISSH=TRUE AND b.ISOVER=FALSE AND b.YSMONEY>b.GETEDMONEY ORDER BY b.BILLCODE")
            .arg(side.advanceColumn),
        {{QStringLiteral("sType"), side.pickerType}});
    // Only the first matching partner and bill, by bill code, is used. No row means no advance
    // document.
    if (!adv.isEmpty()) {
        const Decimal balance = fb::toDecimal(adv.value(0, 2));
        const Decimal open = fb::toDecimal(adv.value(0, 4));
        BillDocument doc;
        doc.header.date = today;
        doc.header.billMan = operName;
        doc.header.cusCode = adv.value(0, 0).toString().trimmed();
        doc.header.cusName = adv.value(0, 1).toString().trimmed();
        doc.header.bankCode = bankCode;
        doc.header.bankName = bankName;
        // This flag makes the saved header draw on the partner's advance column instead of the
        // bank account.
        doc.header.drawsAdvance = true;
        doc.header.billNote = side.kind == KindId::SalesReceipt ? QStringLiteral("以预收款冲抵货款")
                                                                : QStringLiteral("以预付款冲抵货款");
        // The amount is the smaller of the balance and the open amount. With a balance of 80 and
        // 120 open, the line settles 80.
        const Decimal amount = balance < open ? balance : open;
        doc.lines.push_back(
            line(1, {adv.value(0, 3).toString().trimmed(), {}, amount, side.sources[0].typeText}, amount));
        doc.header.billMoney = amount;
        svc.audit(kind, svc.saveNew(kind, doc), false);
        ++made;
    }
    return made;
}

} // namespace

ReceiptsGenerated generateReceipts(fb::Connection& connection, const QString& operName, int maxPerSide)
{
    ReceiptsGenerated made;
    const fb::ResultSet bank = fb::select(
        connection,
        QStringLiteral(
            "SELECT FIRST 1 BANKCODE, BANKNAME FROM ZLBANK WHERE BANKSTATE=TRUE ORDER BY BANKCODE"));
    // With no active bank account or a cap of zero or less, nothing is written and both counts
    // stay 0.
    if (bank.isEmpty() || maxPerSide <= 0)
        return made;
    const QString code = bank.value(0, 0).toString().trimmed();
    const QString name = bank.value(0, 1).toString().trimmed();
    // Each side gets its own cap of maxPerSide documents.
    made.receipts =
        generateSide(connection, operName, settleSide(KindId::SalesReceipt), maxPerSide, code, name);
    made.payments =
        generateSide(connection, operName, settleSide(KindId::PurchasePayment), maxPerSide, code, name);
    return made;
}

} // namespace hemu::bills
