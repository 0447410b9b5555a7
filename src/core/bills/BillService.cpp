/*
 * Carries out the bill windows' writes and reads: saving new and edited bills, auditing,
 * un-auditing, deleting, loading, and a few flag and existence checks. saveNew, saveEdited, audit,
 * unaudit and remove check the user's right first, then work inside their own transaction. audit,
 * unaudit, saveEdited and remove go through withRetry, which reruns the whole transaction on a
 * lock conflict or unique violation, while saveNew has its own retry loop for code collisions.
 * Auditing and un-auditing share moveBill and applySettlement. auditIn and unauditIn take the
 * caller's transaction and leave the commit to the caller.
 */
#include "core/bills/BillService.h"

#include <chrono>
#include <set>
#include <thread>

#include <QRandomGenerator>

#include "common/TextUtil.h"
#include "core/admin/RightsCheck.h"
#include "core/bills/BillCheck.h"
#include "core/bills/BillKind.h"
#include "core/bills/BillStatements.h"
#include "core/bills/Settlement.h"
#include "core/bills/InOutTotals.h"
#include "core/bills/StockRule.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"

namespace hemu::bills {

namespace {

// Receipts audited by several clients at once all change one account row; each waits for the
// holder and starts over, so a client may lose a few rounds in a row.
constexpr int kRetries = 30;
// Saving a new bill competes with every client saving the same kind that day: all of them
// read the same highest code, one wins, the rest fail together when it commits. A random
// pause spreads the next round out so each client soon gets its turn.
constexpr int kSaveAttempts = 60;

// The upper bound grows by 10 ms per attempt up to 110 ms, and bounded excludes it. Attempt 0
// pauses 2–9 ms, attempt 3 pauses 2–39 ms, and attempt 10 or later pauses 2–109 ms.
void pauseBeforeRetry(int attempt)
{
    const int spread = 10 + 10 * std::min(attempt, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(QRandomGenerator::global()->bounded(2, spread)));
}

QVariant dec(Decimal d)
{
    return QVariant::fromValue(d);
}

// Reruns a whole action when another client held a row it needed (an update conflict or a
// stock row inserted at the same moment): the rerun sees the other client's result.
template <class F> auto withRetry(F&& action)
{
    // The error is rethrown once attempt reaches kRetries, which gives 31 runs in total. Each run
    // calls action afresh, so the lambda must reset any state it collects.
    for (int attempt = 0;; ++attempt) {
        try {
            return action();
        } catch (const fb::DbError& e) {
            // Any other database error is rethrown at once, without a pause.
            if (attempt >= kRetries || !(e.isLockConflict() || e.isUniqueViolation()))
                throw;
            // A random pause keeps the clients that lost one round from meeting again in step.
            pauseBeforeRetry(attempt);
        }
    }
}

void insertLines(fb::Transaction& tx, const BillKind& kind, const QString& code,
                 const std::vector<BillLine>& lines)
{
    // The INSERT is prepared once, shaped by the first line's values, then bound and run for each
    // line. Every line must therefore produce the same parameter names as the first.
    if (lines.empty())
        return;
    const BillFamily& f = *kind.family;
    fb::Query q(tx, insertSql(f.lineTable, lineValues(f, code, lines.front()), f.fixedLineOnInsert));
    for (const BillLine& l : lines) {
        q.bind(lineValues(f, code, l));
        q.execute();
    }
}

// Whether a bill of the kind with this code exists (any state).
// A draft that another client saved after this one was loaded: its stored last-saved time
// differs from the one the window read.
QString changedMeanwhileText()
{
    // saveEdited throws this when the LASTDATE check fails while the bill is still a draft.
    return QStringLiteral("单据已被其他用户修改并保存，本次修改没有保存。请关闭窗口，重新打开单据后再修改。");
}

bool isDraft(fb::Transaction& tx, const BillKind& kind, const QString& code)
{
    fb::Params p{{QStringLiteral("sCode"), code}};
    // IS DISTINCT FROM TRUE matches both FALSE and NULL, so a bill whose audit flag was never set
    // counts as a draft.
    const QString sql =
        QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE BILLCODE=:sCode AND ISSH IS DISTINCT FROM TRUE")
            .arg(kind.headerTable) +
        typeCondition(kind, p);
    return fb::scalar(tx, sql, p).isValid();
}

bool existsIn(fb::Transaction& tx, const BillKind& kind, const QString& code)
{
    // Called after a guarded UPDATE or DELETE touched no row, to tell a bill in another state from
    // a missing one. It applies the same type condition as the guarded statement.
    fb::Params p{{QStringLiteral("sCode"), code}};
    const QString sql =
        QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE BILLCODE=:sCode").arg(kind.headerTable) +
        typeCondition(kind, p);
    return fb::scalar(tx, sql, p).isValid();
}

// One warehouse a bill's lines move: the header's warehouse, or each side of a transfer.
struct StockLeg
{
    // The warehouse name matched against STOCKINFO.CKNAME.
    QString warehouse;
    // True adds the line quantity to the warehouse, false takes it away.
    bool goodsIn;
    // True recomputes the stock price through applyStockRule; false changes only the quantity.
    bool keepsCost;
};

/// The warehouses an audit (sign +1) or un-audit (−1) of a bill moves, read from its header,
/// and the order it was made from when the kind advances one.
std::vector<StockLeg> stockLegs(fb::Transaction& tx, const BillKind& kind, const QString& code, int sign,
                                QString& order)
{
    const BillFamily& f = *kind.family;
    // The SELECT lists the warehouse first, the destination second for transfers, and the order
    // link last when the kind moves an order. The indexes 0, 1 and cols.size()-1 below depend on
    // this order.
    QStringList cols{f.warehouse};
    if (f.isTransfer())
        cols << f.inWarehouse;
    const bool linked = kind.movesOrder && !f.orderLink.isEmpty();
    if (linked)
        cols << f.orderLink;
    const fb::ResultSet head = fb::select(tx,
                                          QStringLiteral("SELECT %1 FROM %2 WHERE BILLCODE=:sCode")
                                              .arg(cols.join(QStringLiteral(", ")), f.headerTable),
                                          {{QStringLiteral("sCode"), code}});
    const QString ck = head.value(0, 0).toString().trimmed();
    // order stays empty when the kind does not move an order, which turns off the order updates in
    // moveBill.
    order = linked ? head.value(0, cols.size() - 1).toString().trimmed() : QString();
    // sign flips each leg. An Out bill being audited takes goods out, and being un-audited puts
    // them back.
    const bool audit = sign > 0;
    switch (kind.direction) {
    case StockDirection::None:
        return {};
    case StockDirection::In:
        return {{ck, audit, kind.keepsCost()}};
    case StockDirection::Out:
        return {{ck, !audit, kind.keepsCost()}};
    case StockDirection::StocktakeDifference:
        // The stored difference is added as it is (a loss is negative); the cost never changes.
        return {{ck, audit, false}};
    case StockDirection::Transfer:
        // The destination keeps its average cost with the line's price and amount; the source
        // only loses the quantity.
        return {{head.value(0, 1).toString().trimmed(), audit, kind.keepsCost()}, {ck, !audit, false}};
    }
    return {};
}

// Whether a transfer's source and destination are one warehouse.
bool sameWarehouses(fb::Transaction& tx, const BillKind& kind, const QString& code)
{
    const BillFamily& f = *kind.family;
    const fb::ResultSet head = fb::select(tx,
                                          QStringLiteral("SELECT %1, %2 FROM %3 WHERE BILLCODE=:sCode")
                                              .arg(f.warehouse, f.inWarehouse, f.headerTable),
                                          {{QStringLiteral("sCode"), code}});
    // The names are trimmed and compared without case, so "Main " and "main" count as the same. A
    // missing header gives false.
    return !head.isEmpty() && head.value(0, 0).toString().trimmed().compare(
                                  head.value(0, 1).toString().trimmed(), Qt::CaseInsensitive) == 0;
}

/// Applies the stock rule of every stored line of a bill to each warehouse it moves and moves
/// the linked order's delivered quantities by `sign` (+1 audit, −1 un-audit).
void moveBill(fb::Transaction& tx, const BillKind& kind, const QString& code, int sign)
{
    const BillFamily& f = *kind.family;
    QString order;
    const std::vector<StockLeg> legs = stockLegs(tx, kind, code, sign, order);
    // A kind whose direction is None has no legs, so neither stock nor order nor in/out totals
    // change.
    if (legs.empty())
        return;

    // p and m of the moving-average rule; families without prices read 0.
    const QString priceCol = kind.cost == CostBasis::DiscountedPrice ? f.discountedPrice : f.price;
    fb::Query lines(tx,
                    QStringLiteral("SELECT SPCODE, SPNAME, SPKG, SPDW, SPSN, SPPINPAI, SPCOLOR, %1, %2, %3 "
                                   "FROM %4 WHERE BILLCODE=:sCode ORDER BY SH")
                        .arg(f.quantity, priceCol.isEmpty() ? QStringLiteral("0") : priceCol,
                             f.amount.isEmpty() ? QStringLiteral("0") : f.amount, f.lineTable));
    lines.bind(QStringLiteral("sCode"), code);
    const fb::ResultSet rows = fb::fetchAll(lines);

    // Kinds without the cost change only the quantity, which one UPDATE does atomically; the
    // cost needs the row read first and is written back only if it is still what was read.
    fb::Query lock(tx,
                   QStringLiteral("SELECT SPQTY, SPPRICE FROM STOCKINFO WHERE CKNAME=:ck AND SPCODE=:sp"));
    fb::Query addQty(
        tx, QStringLiteral("UPDATE STOCKINFO SET SPQTY=COALESCE(SPQTY,0)+:d, SPNAME=:n, SPKG=:kg, "
                           "SPDW=:dw, SPSN=:sn, SPPINPAI=:pp, SPCOLOR=:cl WHERE CKNAME=:ck AND SPCODE=:sp"));
    fb::Query setRow(
        tx, QStringLiteral("UPDATE STOCKINFO SET SPQTY=:q, SPPRICE=:p, SPNAME=:n, SPKG=:kg, SPDW=:dw, "
                           "SPSN=:sn, SPPINPAI=:pp, SPCOLOR=:cl WHERE CKNAME=:ck AND SPCODE=:sp AND "
                           "COALESCE(SPQTY,0)=:oq AND COALESCE(SPPRICE,0)=:op"));
    fb::Query insert(
        tx, QStringLiteral("INSERT INTO STOCKINFO (CKNAME, SPCODE, SPNAME, SPKG, SPDW, SPSN, SPPINPAI, "
                           "SPCOLOR, SPQTY, SPPRICE) VALUES (:ck, :sp, :n, :kg, :dw, :sn, :pp, :cl, :q, "
                           ":p)"));
    const BillFamily& orders = orderFamily();
    // The order statements are prepared only when a linked order was found in the header.
    std::optional<fb::Query> orderLine;
    std::optional<fb::Query> raiseLine;
    if (!order.isEmpty()) {
        orderLine.emplace(
            tx, QStringLiteral("SELECT FIRST 1 SH FROM %1 WHERE BILLCODE=:o AND SPCODE=:sp ORDER BY SH")
                    .arg(orders.lineTable));
        raiseLine.emplace(tx,
                          QStringLiteral("UPDATE %1 SET %2=COALESCE(%2,0)+:d WHERE BILLCODE=:o AND SH=:sh")
                              .arg(orders.lineTable, orders.lineDelivered));
    }

    Decimal orderTotal;
    for (int r = 0; r < rows.size(); ++r) {
        const QString sp = rows.value(r, 0).toString().trimmed();
        const Decimal q = fb::toDecimal(rows.value(r, 7));
        const Decimal p = fb::toDecimal(rows.value(r, 8));
        const Decimal m = fb::toDecimal(rows.value(r, 9));
        for (const StockLeg& leg : legs) {
            const fb::Params desc{{QStringLiteral("ck"), leg.warehouse},
                                  {QStringLiteral("sp"), sp},
                                  {QStringLiteral("n"), rows.value(r, 1).toString().trimmed()},
                                  {QStringLiteral("kg"), rows.value(r, 2).toString().trimmed()},
                                  {QStringLiteral("dw"), rows.value(r, 3).toString().trimmed()},
                                  {QStringLiteral("sn"), rows.value(r, 4).toString().trimmed()},
                                  {QStringLiteral("pp"), rows.value(r, 5).toString().trimmed()},
                                  {QStringLiteral("cl"), rows.value(r, 6).toString().trimmed()}};
            if (!leg.keepsCost) {
                // A quantity-only leg adds a signed delta in one UPDATE. If no stock row matched,
                // a row is inserted with that quantity and a default Decimal price.
                addQty.bind(desc).bind(QStringLiteral("d"), dec(leg.goodsIn ? q : -q));
                // If two clients insert the same stock row at once, the resulting unique violation
                // reaches withRetry, which reruns the whole audit.
                if (addQty.execute() == 0) {
                    insert.bind(desc)
                        .bind(QStringLiteral("q"), dec(leg.goodsIn ? q : -q))
                        .bind(QStringLiteral("p"), dec({}));
                    insert.execute();
                }
                continue;
            }
            lock.bind(QStringLiteral("ck"), leg.warehouse).bind(QStringLiteral("sp"), sp);
            lock.open();
            const bool found = lock.next();
            // A missing stock row starts from default Decimal quantity and price.
            const StockState before{found ? lock.decimal(QStringLiteral("SPQTY")) : Decimal(),
                                    found ? lock.decimal(QStringLiteral("SPPRICE")) : Decimal()};
            lock.close();
            // applyStockRule gets the row's state before the change, the line's quantity, price
            // and amount, and the leg's direction. sign < 0 tells it that this is an un-audit.
            const StockState after = applyStockRule(before, q, p, m, leg.goodsIn, true, sign < 0);
            // An existing row gets the conditional UPDATE, and a missing one the INSERT.
            fb::Query& write = found ? setRow : insert;
            write.bind(desc)
                .bind(QStringLiteral("q"), dec(after.qty))
                .bind(QStringLiteral("p"), dec(after.price));
            // oq and op hold the values just read, so the UPDATE matches the row only if they are
            // unchanged.
            if (found)
                write.bind(QStringLiteral("oq"), dec(before.qty))
                    .bind(QStringLiteral("op"), dec(before.price));
            // The row is written only as it was read; a client that changed it in between makes
            // this audit start over and read it again.
            if (write.execute() == 0)
                throw fb::DbError(QStringLiteral("update conflicts with concurrent update (STOCKINFO %1, %2)")
                                      .arg(leg.warehouse, sp));
        }
        if (orderLine) {
            orderLine->bind(QStringLiteral("o"), order).bind(QStringLiteral("sp"), sp);
            orderLine->open();
            // Only the first order line with this goods code (lowest SH) is raised. Goods with no
            // order line are left out of orderTotal.
            if (orderLine->next()) {
                const qint64 sh = orderLine->integer(QStringLiteral("SH"));
                orderLine->close();
                raiseLine->bind(QStringLiteral("o"), order)
                    .bind(QStringLiteral("sh"), sh)
                    .bind(QStringLiteral("d"), dec(sign > 0 ? q : -q));
                raiseLine->execute();
                // orderTotal sums only the matched quantities, so the order header moves by the
                // same amount as its lines. Matched lines of 3 and 2 with sign −1 lower it by 5.
                orderTotal += q;
            } else {
                orderLine->close();
            }
        }
    }
    if (!order.isEmpty()) {
        // The header's delivered total is written once, after all lines, with the signed sum.
        fb::exec(
            tx,
            QStringLiteral("UPDATE %1 SET %2=COALESCE(%2,0)+:d WHERE BILLCODE=:o")
                .arg(orders.headerTable, orders.delivered),
            {{QStringLiteral("d"), dec(sign > 0 ? orderTotal : -orderTotal)}, {QStringLiteral("o"), order}});
    }
    // After the stock rows: their locks keep the keys of the totals from being made twice.
    recordInOutTotals(tx, kind, code, sign);
}

} // namespace

// The Dm serves both as the log and as the source of column widths.
BillService::BillService(Dm& dm) : m_connection(dm.connection()), m_operName(dm.userName), m_log(&dm) {}

// log may be null. Column widths are then read from the connection when first needed, and
// deletions are not logged.
BillService::BillService(fb::Connection& connection, QString operName, Dm* log)
    : m_connection(connection), m_operName(std::move(operName)), m_log(log)
{}

void BillService::refuseTooLongHeader(const BillKind& kind, const BillHeader& header)
{
    // Widths come from the Dm when there is one. Otherwise m_widths is loaded once, on first use,
    // and reused by later saves.
    const auto width = [&](const QString& column) {
        if (m_log)
            return m_log->columnWidth(kind.headerTable, column);
        if (!m_widths) {
            m_widths.emplace();
            m_widths->load(m_connection);
        }
        return m_widths->width(kind.headerTable, column);
    };
    // The check runs before any transaction opens, so an over-long header is refused without
    // writing anything.
    if (const auto tooLong = firstTooLongHeader(kind, header, width))
        throw fb::DbError(tooLong->message);
}

QString BillService::saveNew(const BillKind& kind, BillDocument& doc, const QDate& today)
{
    core::requireRight(kind.menuName, QStringLiteral("btnAdd"), QStringLiteral("新建单据"));
    refuseTooLongHeader(kind, doc.header);
    for (int attempt = 0;; ++attempt) {
        // Each attempt opens a new transaction, so the highest existing code is read afresh after
        // another client's commit.
        fb::Transaction tx(m_connection);
        const QString code =
            Dm::billCodeIn(tx, kind.headerTable, QStringLiteral("BillCode"), kind.prefix, today);
        const QString now = nowText();
        fb::Params values = headerValues(kind, doc.header, m_operName, now);
        // BILLCODE and INPUTDATE are added after headerValues, so a new bill gets the generated
        // code and the same timestamp used for its other values.
        values.emplace_back(QStringLiteral("BILLCODE"), code);
        values.emplace_back(QStringLiteral("INPUTDATE"), now);
        try {
            fb::exec(tx, insertSql(kind.headerTable, values, kind.family->fixedOnInsert), values);
        } catch (const fb::DbError& e) {
            // Another client stored a bill with this code since it was read: take the next one.
            if (attempt >= kSaveAttempts || !(e.isUniqueViolation() || e.isLockConflict()))
                throw;
            tx.rollback();
            pauseBeforeRetry(attempt);
            continue;
        }
        // An error while inserting lines is not caught here, so it leaves saveNew without a retry.
        insertLines(tx, kind, code, doc.lines);
        tx.commit();
        // The document receives its code only after the commit succeeds.
        doc.header.code = code;
        return code;
    }
}

BillOutcome BillService::saveEdited(const BillKind& kind, const BillDocument& doc)
{
    core::requireRight(kind.menuName, QStringLiteral("btnMod"), QStringLiteral("修改单据"));
    refuseTooLongHeader(kind, doc.header);
    const QString code = doc.header.code.trimmed();
    std::vector<int> removed;
    const BillOutcome outcome = withRetry([&] {
        // The lambda reruns on every retry, so the list of deleted line numbers must start empty
        // each round.
        removed.clear();
        fb::Transaction tx(m_connection);
        const BillFamily& f = *kind.family;
        fb::Params values = headerValues(kind, doc.header, m_operName, nowText());
        QString sql =
            QStringLiteral("UPDATE %1 SET %2").arg(kind.headerTable, setList(values, {f.typeColumn}));
        // An edited bill is a draft again: the flags an audit or a settlement set go back.
        for (const FixedColumn& c : f.fixedOnInsert) {
            if (c.resetByEdit)
                sql +=
                    QStringLiteral(", %1=%2").arg(QString::fromLatin1(c.name), QString::fromLatin1(c.value));
        }
        // Only drafts can be edited. An audited bill matches no row and ends in AlreadyAudited.
        sql += QStringLiteral(" WHERE BILLCODE=:sCode AND ISSH IS DISTINCT FROM TRUE");
        if (f.hasType())
            sql += QStringLiteral(" AND %1=:%1").arg(f.typeColumn);
        values.emplace_back(QStringLiteral("sCode"), code);
        const QString lastSaved = doc.header.lastDate.trimmed();
        // The LASTDATE check applies only when the window read a last-saved time.
        if (!lastSaved.isEmpty()) {
            sql += QStringLiteral(" AND LASTDATE=:sLastSaved");
            values.emplace_back(QStringLiteral("sLastSaved"), lastSaved);
        }
        // If no row matched, a bill that is still a draft with a last-saved time means another
        // client saved it meanwhile. Otherwise the bill is either audited or missing.
        if (fb::exec(tx, sql, values) != 1) {
            if (!lastSaved.isEmpty() && isDraft(tx, kind, code))
                throw fb::DbError(changedMeanwhileText());
            return existsIn(tx, kind, code) ? BillOutcome::AlreadyAudited : BillOutcome::NotFound;
        }

        std::set<int> stored;
        // The SH of every stored line is collected. Each line in the document removes its own SH,
        // and whatever remains is deleted below.
        const fb::ResultSet shs =
            fb::select(tx, QStringLiteral("SELECT SH FROM %1 WHERE BILLCODE=:sCode").arg(kind.lineTable),
                       {{QStringLiteral("sCode"), code}});
        for (int r = 0; r < shs.size(); ++r)
            stored.insert(shs.value(r, 0).toInt());

        if (!doc.lines.empty()) {
            // The UPDATE and INSERT are shaped by the first line's values, with BILLCODE and SH
            // kept out of SET because they identify the row.
            const fb::Params shape = lineValues(f, code, doc.lines.front());
            fb::Query update(tx, QStringLiteral("UPDATE %1 SET %2 WHERE BILLCODE=:BILLCODE AND SH=:SH")
                                     .arg(kind.lineTable, setList(shape, {QStringLiteral("BILLCODE"),
                                                                          QStringLiteral("SH")})));
            fb::Query insert(tx, insertSql(kind.lineTable, shape, f.fixedLineOnInsert));
            for (const BillLine& l : doc.lines) {
                const fb::Params v = lineValues(f, code, l);
                update.bind(v);
                if (stored.erase(l.sh) == 0 || update.execute() == 0) {
                    insert.bind(v);
                    insert.execute();
                }
            }
        }
        // Lines deleted in the window go in this transaction, together with the rest of the save.
        for (int sh : stored) {
            fb::exec(tx,
                     QStringLiteral("DELETE FROM %1 WHERE BILLCODE=:sCode AND SH=:iSH").arg(kind.lineTable),
                     {{QStringLiteral("sCode"), code}, {QStringLiteral("iSH"), sh}});
            removed.push_back(sh);
        }
        tx.commit();
        return BillOutcome::Done;
    });
    // Logging happens after withRetry returns, so only the deletions of the round that committed
    // are written.
    for (int sh : removed) {
        if (m_log)
            m_log->writeLog(
                QStringLiteral("删除了单据编码为【%1】关联的明细表序号为【%2】的数据").arg(code).arg(sh));
    }
    return outcome;
}

BillOutcome BillService::auditIn(fb::Transaction& tx, const BillKind& kind, const QString& code,
                                 const QString& operName, bool fromList)
{
    // ISOVER is set only for list audits of kinds that ask for it. It is true when the received
    // amount equals the receivable one; YSMONEY 100 with GETEDMONEY NULL compares 100 with 0 and
    // gives false.
    const QString over = fromList && kind.listAuditSetsOver
                             ? QStringLiteral(", ISOVER=(COALESCE(YSMONEY,0)=COALESCE(GETEDMONEY,0))")
                             : QString();
    fb::Params p{{QStringLiteral("sMan"), operName}, {QStringLiteral("sCode"), code}};
    const QString sql = QStringLiteral("UPDATE %1 SET ISSH=TRUE, SHMAN=:sMan%2 WHERE BILLCODE=:sCode AND "
                                       "ISSH IS DISTINCT FROM TRUE")
                            .arg(kind.headerTable, over) +
                        typeCondition(kind, p);
    // The ISSH guard makes a second audit of the same bill return AlreadyAudited instead of moving
    // stock twice.
    if (fb::exec(tx, sql, p) != 1)
        return existsIn(tx, kind, code) ? BillOutcome::AlreadyAudited : BillOutcome::NotFound;
    if (kind.family->isTransfer() && sameWarehouses(tx, kind, code))
        return BillOutcome::SameWarehouses; // the caller's transaction is not committed
    // Stock and order quantities move before the settlement, all within the caller's transaction.
    if (kind.movesStock())
        moveBill(tx, kind, code, +1);
    applySettlement(tx, kind, code, +1);
    return BillOutcome::Done;
}

BillOutcome BillService::unauditIn(fb::Transaction& tx, const BillKind& kind, const QString& code,
                                   const QString& operName)
{
    // Any settlement row naming the bill blocks the un-audit before anything is changed.
    if (!kind.settleTable.isEmpty() &&
        fb::scalar(tx,
                   QStringLiteral("SELECT FIRST 1 BUSBILLCODE FROM %1 WHERE BUSBILLCODE=:sCode")
                       .arg(kind.settleTable),
                   {{QStringLiteral("sCode"), code}})
            .isValid())
        return BillOutcome::Settled;
    // Un-auditing clears ISOVER for such kinds whether the bill was audited from the list or not.
    const QString over = kind.listAuditSetsOver ? QStringLiteral(", ISOVER=FALSE") : QString();
    fb::Params p{{QStringLiteral("sMan"), operName}, {QStringLiteral("sCode"), code}};
    const QString sql =
        QStringLiteral("UPDATE %1 SET ISSH=FALSE, SHMAN=:sMan%2 WHERE BILLCODE=:sCode AND ISSH=TRUE")
            .arg(kind.headerTable, over) +
        typeCondition(kind, p);
    // A bill that exists but is not audited gives NotAudited.
    if (fb::exec(tx, sql, p) != 1)
        return existsIn(tx, kind, code) ? BillOutcome::NotAudited : BillOutcome::NotFound;
    if (kind.movesStock())
        moveBill(tx, kind, code, -1);
    applySettlement(tx, kind, code, -1);
    return BillOutcome::Done;
}

BillOutcome BillService::audit(const BillKind& kind, const QString& code, bool fromList)
{
    core::requireRight(kind.menuName, QStringLiteral("btnSh"), QStringLiteral("审核"));
    return withRetry([&] {
        fb::Transaction tx(m_connection);
        const BillOutcome r = auditIn(tx, kind, code.trimmed(), m_operName, fromList);
        // Only Done is committed. For SameWarehouses, the ISSH update already run in this
        // transaction is therefore not committed.
        if (r == BillOutcome::Done)
            tx.commit();
        return r;
    });
}

BillOutcome BillService::unaudit(const BillKind& kind, const QString& code)
{
    core::requireRight(kind.menuName, QStringLiteral("btnNoSh"), QStringLiteral("去审"));
    return withRetry([&] {
        fb::Transaction tx(m_connection);
        const BillOutcome r = unauditIn(tx, kind, code.trimmed(), m_operName);
        if (r == BillOutcome::Done)
            tx.commit();
        return r;
    });
}

BillOutcome BillService::remove(const BillKind& kind, const QString& code)
{
    core::requireRight(kind.menuName, QStringLiteral("btnDel"), QStringLiteral("删除单据"));
    // The header is deleted only while it is a draft. The lines follow in the same transaction.
    const QString c = code.trimmed();
    return withRetry([&] {
        fb::Transaction tx(m_connection);
        fb::Params p{{QStringLiteral("sCode"), c}};
        const qint64 changed =
            fb::exec(tx,
                     QStringLiteral("DELETE FROM %1 WHERE BILLCODE=:sCode AND ISSH IS DISTINCT FROM TRUE")
                             .arg(kind.headerTable) +
                         typeCondition(kind, p),
                     p);
        if (changed != 1)
            return existsIn(tx, kind, c) ? BillOutcome::AlreadyAudited : BillOutcome::NotFound;
        // Lines are deleted only after exactly one header row was removed, so an audited bill
        // keeps both its header and its lines.
        fb::exec(tx, QStringLiteral("DELETE FROM %1 WHERE BILLCODE=:sCode").arg(kind.lineTable),
                 {{QStringLiteral("sCode"), c}});
        tx.commit();
        return BillOutcome::Done;
    });
}

std::optional<BillDocument> BillService::load(const BillKind& kind, const QString& code)
{
    // Header and lines are read within one read-only transaction.
    fb::Transaction tx(m_connection, fb::Transaction::Mode::ReadOnly);
    fb::Params p{{QStringLiteral("sCode"), code.trimmed()}};
    const fb::ResultSet h =
        fb::select(tx,
                   QStringLiteral("SELECT * FROM %1 WHERE BILLCODE=:sCode").arg(kind.headerTable) +
                       typeCondition(kind, p),
                   p);
    if (h.isEmpty())
        return std::nullopt;
    BillDocument doc;
    readHeader(*kind.family, h, 0, doc.header);
    const fb::ResultSet l = fb::select(
        tx, QStringLiteral("SELECT * FROM %1 WHERE BILLCODE=:sCode ORDER BY SH ASC").arg(kind.lineTable),
        {{QStringLiteral("sCode"), doc.header.code}});
    for (int r = 0; r < l.size(); ++r) {
        BillLine line;
        readLine(*kind.family, l, r, line);
        doc.lines.push_back(line);
    }
    tx.commit();
    return doc;
}

bool BillService::isSettledAgainst(const BillKind& kind, const QString& code)
{
    // A kind without a settlement table is never settled against.
    if (kind.settleTable.isEmpty())
        return false;
    // This runs the same test that unauditIn uses to refuse an un-audit, but directly on the
    // connection.
    return fb::scalar(m_connection,
                      QStringLiteral("SELECT FIRST 1 BUSBILLCODE FROM %1 WHERE BUSBILLCODE=:sCode")
                          .arg(kind.settleTable),
                      {{QStringLiteral("sCode"), code.trimmed()}})
        .isValid();
}

void BillService::markPrinted(const BillKind& kind, const QString& code)
{
    // Families without a print flag are left unchanged.
    if (!kind.family->hasPrintFlag)
        return;
    fb::Transaction tx(m_connection);
    fb::exec(tx, QStringLiteral("UPDATE %1 SET ISPRINT=TRUE WHERE BILLCODE=:sCode").arg(kind.headerTable),
             {{QStringLiteral("sCode"), code.trimmed()}});
    tx.commit();
}

bool BillService::exists(const BillKind& kind, const QString& code)
{
    // Unlike existsIn, no type condition is added, so a bill of any type with this code in the
    // header table counts.
    return fb::scalar(m_connection,
                      QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE BILLCODE=:sCode").arg(kind.headerTable),
                      {{QStringLiteral("sCode"), code.trimmed()}})
        .isValid();
}

} // namespace hemu::bills
