/*
 * Holds the two settlement sides, sales receipt and purchase payment, as a static table, plus the
 * operations built on it. These look up a side and a line's source, apply or reverse a receipt's
 * money movements inside a transaction, and read open bills, stored lines and advance balances for
 * the editor. Every statement takes its tables, bill types, opening type and balance column from
 * the side row, so the same code serves both sides. The lookups return pointers into the table,
 * which stay valid for the whole run.
 */
#include "core/bills/Settlement.h"

#include "data/fb/DbError.h"
#include "data/fb/Query.h"
#include "data/fb/Transaction.h"

namespace hemu::bills {

namespace {

// The order of sources matters: index 0 is the main bill, 1 the return and 2 the opening balance.
// generateReceipts reads sources[0] and sources[2] by position.
std::array<SettleSide, 2> makeSides()
{
    auto s = [](const char* text) { return QString::fromUtf8(text); };
    // Six of the ten grid titles are shared; the four amount titles differ by side.
    auto titles = [&](const char* due, const char* got, const char* open, const char* now) {
        return QStringList{s("序号"), s("业务单号"), s("单据类型"), s("单据金额"), s("优惠金额"),
                           s(due),    s(got),        s(open),       s(now),        s("备注说明")};
    };
    // In each row, the opening source has an empty busType, so opening() is true and its lines
    // settle INITMONEY rather than BUSBILL.
    return {SettleSide{.kind = KindId::SalesReceipt,
                       .pickerType = s("XS"),
                       .companionType = s("XT"),
                       .openingType = 1,
                       .advanceColumn = s("YSMONEY"),
                       .bankSign = 1,
                       .sources = {SettledSource{s("XS"), s("销售送货单"), s("XS"), 1},
                                   SettledSource{s("XT"), s("销售退货单"), s("XT"), -1},
                                   SettledSource{s("YS"), s("期初应收款"), {}, 1}},
                       .partnerLabel = s("客户名称"),
                       .balanceLabel = s("预收余额"),
                       .advanceCheck = s("预收款余额结算"),
                       .gridTitles = titles("本单应收", "已收金额", "未收金额", "本次收款"),
                       .newTitle = s("新建销售收款单"),
                       .editTitle = s("编辑销售收款单"),
                       .viewTitle = s("查看销售收款单"),
                       .noPartner = s("请选择待收款的客户。"),
                       .pickNoPartner = s("请选择本次收款的客户。"),
                       .advanceShort = s("客户预收款余额不足结算本次单据，请取消使用预收款结算。")},
            SettleSide{.kind = KindId::PurchasePayment,
                       .pickerType = s("JH"),
                       .companionType = s("TH"),
                       .openingType = 2,
                       .advanceColumn = s("YFMONEY"),
                       .bankSign = -1,
                       .sources = {SettledSource{s("JH"), s("采购进货单"), s("JH"), 1},
                                   SettledSource{s("TH"), s("采购退货单"), s("TH"), -1},
                                   SettledSource{s("YF"), s("期初应付款"), {}, 1}},
                       .partnerLabel = s("供 应 商"),
                       .balanceLabel = s("预付余额"),
                       .advanceCheck = s("预付款余额结算"),
                       .gridTitles = titles("本单应付", "已付金额", "未付金额", "本次付款"),
                       .newTitle = s("新建采购付款单"),
                       .editTitle = s("编辑采购付款单"),
                       .viewTitle = s("查看采购付款单"),
                       .noPartner = s("请选择待付款的供应商。"),
                       .pickNoPartner = s("请选择本次付款的供应商。"),
                       .advanceShort = s("预付款余额不足结算本次单据，请取消使用预付款结算。")}};
}

const std::array<SettleSide, 2>& sides()
{
    // A function-local static is built once, on first use, with thread-safe initialisation.
    static const std::array<SettleSide, 2> all = makeSides();
    return all;
}

// Wraps a Decimal in a QVariant so it can be bound as a statement parameter.
QVariant dec(Decimal d)
{
    return QVariant::fromValue(d);
}

} // namespace

const SettleSide* settleSide(const BillKind& kind)
{
    // Linear scan over the two rows; any kind that is neither a receipt nor a payment falls
    // through to nullptr.
    for (const SettleSide& side : sides()) {
        if (side.kind == kind.id)
            return &side;
    }
    return nullptr;
}

const SettleSide& settleSide(KindId id)
{
    const SettleSide* side = settleSide(billKind(id));
    // Calling this with any other kind is a programming error, reported as std::logic_error rather
    // than DbError.
    if (!side)
        throw std::logic_error("not a receipt or payment kind");
    return *side;
}

const SettledSource* sourceOf(const SettleSide& side, const QString& typeText, const QString& code)
{
    // The type text wins when it is non-empty and matches. Only then is the code prefix tried. For
    // example, an empty type with code "xt0012" gives the prefix "XT" and returns the return
    // source.
    const QString text = typeText.trimmed();
    for (const SettledSource& src : side.sources) {
        if (!text.isEmpty() && src.typeText == text)
            return &src;
    }
    const QString prefix = code.trimmed().left(2).toUpper();
    for (const SettledSource& src : side.sources) {
        if (src.prefix == prefix)
            return &src;
    }
    return nullptr;
}

void applySettlement(fb::Transaction& tx, const BillKind& kind, const QString& code, int sign)
{
    // Kinds other than receipt and payment are a no-op, so callers can run this for every audited
    // kind.
    const SettleSide* side = settleSide(kind);
    if (!side)
        return;
    const fb::ResultSet head = fb::select(
        tx, QStringLiteral("SELECT CUSCODE, BANKCODE, BILLMONEY, YSYF FROM SKFKBILL WHERE BILLCODE=:sCode"),
        {{QStringLiteral("sCode"), code}});
    // If no stored header is found, nothing is changed.
    if (head.isEmpty())
        return;
    const QString cusCode = head.value(0, 0).toString().trimmed();
    const QString bankCode = head.value(0, 1).toString().trimmed();
    const Decimal total = fb::toDecimal(head.value(0, 2));
    const bool drawsAdvance = head.value(0, 3).toBool();

    // The account or balance first: it is the row every receipt of the partner or account
    // changes, so a client that has to wait does so before doing any other work.
    const Decimal move = total * Decimal::fromInt(sign);
    if (drawsAdvance) {
        // Drawing on the advance balance: the balance must still cover the total now, inside
        // this transaction; giving it back (un-audit) always succeeds.
        QString sql = QStringLiteral("UPDATE ZLCUSTOM SET %1=COALESCE(%1,0)-:d WHERE CUSCODE=:sCode")
                          .arg(side->advanceColumn);
        fb::Params p{{QStringLiteral("d"), dec(move)}, {QStringLiteral("sCode"), cusCode}};
        // Only drawing on the balance adds the coverage condition. With a balance of 300 and a
        // total of 500, the UPDATE matches no row, the count is 0 and DbError is thrown. A missing
        // partner row also gives 0 rows and throws, whatever the sign.
        if (sign > 0) {
            sql += QStringLiteral(" AND COALESCE(%1,0)>=:d2").arg(side->advanceColumn);
            p.push_back({QStringLiteral("d2"), dec(move)});
        }
        if (fb::exec(tx, sql, p) != 1)
            throw fb::DbError(side->advanceShort);
    } else {
        // For the bank account, bankSign turns the movement around for payments: an audited
        // receipt adds 500, and an audited payment of 500 subtracts it.
        fb::exec(tx,
                 QStringLiteral("UPDATE ZLBANK SET BANKMONEY=COALESCE(BANKMONEY,0)+:d WHERE BANKCODE=:sCode"),
                 {{QStringLiteral("d"), dec(move * Decimal::fromInt(side->bankSign))},
                  {QStringLiteral("sCode"), bankCode}});
    }

    const fb::ResultSet lines =
        fb::select(tx,
                   QStringLiteral("SELECT BUSBILLCODE, BILLTYPE, GETEDMONEY FROM SKFKBILL_2 WHERE "
                                  "BILLCODE=:sCode ORDER BY BUSBILLCODE"),
                   {{QStringLiteral("sCode"), code}});
    // Bills are settled in code order, so two receipts touching the same bills never wait on each
    // other crosswise. The settled amount and ISOVER in one statement: ISOVER is compared with the amount
    // this statement writes (the right-hand sides read the row as it was before the update).
    fb::Query settleBill(tx, QStringLiteral("UPDATE BUSBILL SET GETEDMONEY=COALESCE(GETEDMONEY,0)+:d, "
                                            "ISOVER=(COALESCE(YSMONEY,0)=COALESCE(GETEDMONEY,0)+:d2) "
                                            "WHERE BILLCODE=:sCode AND BILLTYPE=:sType"));
    fb::Query settleOpening(tx, QStringLiteral("UPDATE INITMONEY SET GETEDMONEY=COALESCE(GETEDMONEY,0)+:d "
                                               "WHERE BILLCODE=:sCode AND BILLTYPE=:iType"));
    for (int r = 0; r < lines.size(); ++r) {
        const QString ref = lines.value(r, 0).toString().trimmed();
        const SettledSource* src = sourceOf(*side, lines.value(r, 1).toString(), ref);
        if (!src)
            continue; // a line of another kind moves nothing
        // For a return, the stored line amount is negative, and the source sign flips it. A line
        // of −30, audited with sign +1, adds 30 to the return bill's GETEDMONEY; un-audit takes
        // the 30 back off.
        const Decimal d = fb::toDecimal(lines.value(r, 2)) * Decimal::fromInt(sign * src->sign);
        qint64 changed = 0;
        // Opening balances have no ISOVER column to maintain; only their settled amount moves.
        if (src->opening()) {
            settleOpening.bind(QStringLiteral("d"), dec(d))
                .bind(QStringLiteral("sCode"), ref)
                .bind(QStringLiteral("iType"), side->openingType);
            changed = settleOpening.execute();
        } else {
            settleBill.bind(QStringLiteral("d"), dec(d))
                .bind(QStringLiteral("d2"), dec(d))
                .bind(QStringLiteral("sCode"), ref)
                .bind(QStringLiteral("sType"), src->busType);
            changed = settleBill.execute();
        }
        // No row or several rows for a referenced bill aborts the whole settlement. The caller's
        // rollback then undoes the account and line updates already made.
        if (changed != 1)
            throw fb::DbError(QStringLiteral("业务单据不存在：%1").arg(ref));
    }
}

std::pair<QString, fb::Params> openBillsStatement(const SettleSide& side, const QString& cusCode,
                                                  const QDate& from, const QDate& to)
{
    // The %1 placeholder is filled twice below, once per bill type, so the main bills and their
    // returns share one SELECT text.
    const QString bus = QStringLiteral(
        "SELECT BILLCODE, DDATE, BILLMAN, CUSCODE, CUSNAME, BILLMONEY, YHMONEY, YSMONEY, GETEDMONEY, "
        "(YSMONEY-GETEDMONEY) AS NOMONEY FROM BUSBILL WHERE ISSH=TRUE AND ISOVER=FALSE AND BILLTYPE=:%1 AND "
        "DDATE BETWEEN :dFrom AND :dTo AND CUSCODE=:sCus");
    // The INITMONEY part uses 0 for YHMONEY and BILLMONEY for YSMONEY, so its columns line up with
    // the BUSBILL parts for the UNION. It filters on BILLMONEY <> GETEDMONEY because opening
    // balances have no ISOVER flag.
    const QString sql =
        bus.arg(QStringLiteral("sType")) + QStringLiteral(" UNION ALL ") +
        bus.arg(QStringLiteral("sCompanion")) +
        QStringLiteral(
            " UNION ALL SELECT BILLCODE, DDATE, BILLMAN, CUSCODE, CUSNAME, BILLMONEY, 0 AS YHMONEY, "
            "BILLMONEY AS YSMONEY, GETEDMONEY, (BILLMONEY-GETEDMONEY) AS NOMONEY FROM INITMONEY WHERE "
            "BILLMONEY <> GETEDMONEY AND BILLTYPE=:iOpen AND DDATE BETWEEN :dFrom AND :dTo AND "
            "CUSCODE=:sCus");
    // Each named parameter appears once in the list even though the date range and partner code
    // are used in all three UNION parts.
    return {sql,
            {{QStringLiteral("sType"), side.pickerType},
             {QStringLiteral("sCompanion"), side.companionType},
             {QStringLiteral("iOpen"), side.openingType},
             {QStringLiteral("dFrom"), from},
             {QStringLiteral("dTo"), to},
             {QStringLiteral("sCus"), cusCode.trimmed()}}};
}

fb::ResultSet openBills(fb::Connection& connection, const SettleSide& side, const QString& cusCode,
                        const QDate& from, const QDate& to)
{
    const auto [sql, params] = openBillsStatement(side, cusCode, from, to);
    return fb::select(connection, sql, params);
}

fb::ResultSet receiptLines(fb::Connection& connection, const SettleSide& side, const QString& code)
{
    // Lines keep their place even when the referenced bill is gone: its amounts are then empty.
    const fb::ResultSet raw = fb::select(
        connection,
        QStringLiteral(
            "SELECT a.SH, a.BUSBILLCODE, a.BILLTYPE, COALESCE(b.BILLMONEY, g.BILLMONEY), "
            "COALESCE(b.YHMONEY, 0), COALESCE(b.YSMONEY, g.BILLMONEY), COALESCE(b.GETEDMONEY, "
            "g.GETEDMONEY), a.GETEDMONEY, a.GETNOTE, b.BILLCODE, g.BILLCODE FROM SKFKBILL_2 a "
            "LEFT JOIN BUSBILL b ON b.BILLCODE=a.BUSBILLCODE AND b.BILLTYPE IN (:sType, :sCompanion) "
            "LEFT JOIN INITMONEY g ON g.BILLCODE=a.BUSBILLCODE AND g.BILLTYPE=:iOpen "
            "WHERE a.BILLCODE=:sCode ORDER BY a.SH ASC"),
        {{QStringLiteral("sType"), side.pickerType},
         {QStringLiteral("sCompanion"), side.companionType},
         {QStringLiteral("iOpen"), side.openingType},
         {QStringLiteral("sCode"), code.trimmed()}});
    // The output renames the bill's settled amount to GETED, which frees GETEDMONEY for this
    // line's own amount.
    fb::ResultSet out;
    out.columns =
        QStringList{QStringLiteral("SH"),        QStringLiteral("BUSBILLCODE"), QStringLiteral("BILLTYPE"),
                    QStringLiteral("BILLMONEY"), QStringLiteral("YHMONEY"),     QStringLiteral("YSMONEY"),
                    QStringLiteral("GETED"),     QStringLiteral("NOMONEY"),     QStringLiteral("GETEDMONEY"),
                    QStringLiteral("GETNOTE")};
    for (int r = 0; r < raw.size(); ++r) {
        const QString ref = raw.value(r, 1).toString().trimmed();
        // src is null when neither the type text nor the code prefix matches a source; the amounts
        // are then shown unsigned.
        const SettledSource* src = sourceOf(side, raw.value(r, 2).toString(), ref);
        // A row counts as found when either join produced a BILLCODE, so a missing BUSBILL bill
        // can still be found as an opening balance.
        const bool found = raw.value(r, 9).isValid() && !raw.value(r, 9).isNull()
                               ? true
                               : raw.value(r, 10).isValid() && !raw.value(r, 10).isNull();
        std::vector<QVariant> row{raw.value(r, 0), ref, raw.value(r, 2).toString().trimmed()};
        if (found) {
            // Return amounts are negated for display. A return bill of 30 with 10 settled shows
            // −30 and −10, with NOMONEY −20.
            const Decimal k = Decimal::fromInt(src ? src->sign : 1);
            const Decimal bill = fb::toDecimal(raw.value(r, 3));
            const Decimal yh = fb::toDecimal(raw.value(r, 4));
            const Decimal ys = fb::toDecimal(raw.value(r, 5));
            const Decimal geted = fb::toDecimal(raw.value(r, 6));
            for (Decimal v : {bill, yh, ys, geted, ys - geted})
                row.push_back(dec(v * k));
        } else {
            // The five referenced-bill amounts, BILLMONEY through NOMONEY, stay empty when the
            // bill no longer exists.
            row.insert(row.end(), 5, QVariant());
        }
        // The line's own amount is not sign-adjusted here; it is shown as stored.
        row.push_back(dec(fb::toDecimal(raw.value(r, 7))));
        row.push_back(raw.value(r, 8));
        out.rows.push_back(std::move(row));
    }
    return out;
}

Decimal advanceBalance(fb::Connection& connection, const SettleSide& side, const QString& cusCode)
{
    // Returns whatever fb::toDecimal makes of the single column, including the case where no
    // partner row matches.
    return fb::toDecimal(fb::scalar(
        connection, QStringLiteral("SELECT %1 FROM ZLCUSTOM WHERE CUSCODE=:sCode").arg(side.advanceColumn),
        {{QStringLiteral("sCode"), cusCode.trimmed()}}));
}

} // namespace hemu::bills
