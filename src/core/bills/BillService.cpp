#include "core/bills/BillService.h"

#include <chrono>
#include <set>
#include <thread>

#include <QRandomGenerator>

#include "common/TextUtil.h"
#include "core/admin/RightsCheck.h"
#include "core/bills/BillKind.h"
#include "core/bills/StockRule.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"

namespace hemu::bills {

namespace {

constexpr int kRetries = 8;
// Saving a new bill competes with every client saving the same kind that day: all of them
// read the same highest code, one wins, the rest fail together when it commits. A random
// pause spreads the next round out so each client soon gets its turn.
constexpr int kSaveAttempts = 60;

void pauseBeforeRetry(int attempt)
{
    const int spread = 10 + 10 * std::min(attempt, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(QRandomGenerator::global()->bounded(2, spread)));
}

QVariant dec(Decimal d)
{
    return QVariant::fromValue(d);
}

QVariant dateOrNull(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// Reruns a whole action when another client held a row it needed (an update conflict or a
// stock row inserted at the same moment): the rerun sees the other client's result.
template <class F> auto withRetry(F&& action)
{
    for (int attempt = 0;; ++attempt) {
        try {
            return action();
        } catch (const fb::DbError& e) {
            if (attempt >= kRetries || !(e.isLockConflict() || e.isUniqueViolation()))
                throw;
            std::this_thread::sleep_for(std::chrono::milliseconds(15 * (attempt + 1)));
        }
    }
}

/// The header columns a save writes, with their values.
fb::Params headerValues(const BillKind& kind, const BillHeader& h, const QString& operName,
                        const QString& now)
{
    fb::Params p{{QStringLiteral("DDATE"), dateOrNull(h.date)},
                 {QStringLiteral("BILLTYPE"), kind.billType},
                 {QStringLiteral("CUSCODE"), h.cusCode.trimmed()},
                 {QStringLiteral("CUSNAME"), h.cusName.trimmed()},
                 {QStringLiteral("CUSADDR"), h.cusAddr.trimmed()},
                 {QStringLiteral("CUSPHONE"), h.cusPhone.trimmed()},
                 {QStringLiteral("CUSMAN"), h.cusMan.trimmed()},
                 {QStringLiteral("CKNAME"), h.ckName.trimmed()},
                 {QStringLiteral("BILLMAN"), h.billMan.trimmed()},
                 {QStringLiteral("MONEYTYPE"), h.moneyType.trimmed()},
                 {QStringLiteral("SHTYPE"), h.shType.trimmed()},
                 {QStringLiteral("CARNO"), h.carNo.trimmed()},
                 {QStringLiteral("WLMONEY"), dec(h.wlMoney)},
                 {QStringLiteral("BILLQTY"), dec(h.billQty)},
                 {QStringLiteral("BILLMONEY"), dec(h.billMoney)},
                 {QStringLiteral("YHMONEY"), dec(h.yhMoney)},
                 {QStringLiteral("YSMONEY"), dec(h.ysMoney)},
                 {QStringLiteral("BILLNOTE"), h.billNote},
                 {QStringLiteral("OPERMAN"), operName},
                 {QStringLiteral("MYBILLCODE"), h.myCode.trimmed()},
                 {QStringLiteral("LASTDATE"), now}};
    if (kind.isOrder) {
        p.emplace_back(QStringLiteral("ODATE"), dateOrNull(h.oDate));
    } else {
        p.emplace_back(QStringLiteral("DBILLCODE"), h.dBillCode.trimmed());
        p.emplace_back(QStringLiteral("FPCODE"), h.fpCode.trimmed());
    }
    return p;
}

fb::Params lineValues(const QString& code, const BillLine& l)
{
    return {{QStringLiteral("BILLCODE"), code},
            {QStringLiteral("SH"), l.sh},
            {QStringLiteral("SPCODE"), l.spCode.trimmed()},
            {QStringLiteral("SPNAME"), l.spName.trimmed()},
            {QStringLiteral("SPKG"), l.spKg.trimmed()},
            {QStringLiteral("SPDW"), l.spDw.trimmed()},
            {QStringLiteral("SPSN"), l.spSn.trimmed()},
            {QStringLiteral("SPPINPAI"), l.spPinPai.trimmed()},
            {QStringLiteral("SPCOLOR"), l.spColor.trimmed()},
            {QStringLiteral("SPPRICE"), dec(l.price)},
            {QStringLiteral("SPQTY"), dec(l.qty)},
            {QStringLiteral("JK"), dec(l.jk)},
            {QStringLiteral("JKPRICE"), dec(l.jkPrice)},
            {QStringLiteral("SPMONEY"), dec(l.money)},
            {QStringLiteral("SPNOTE"), l.note.trimmed()},
            {QStringLiteral("SPINPRICE"), dec(l.inPrice)},
            {QStringLiteral("SPINMONEY"), dec(l.inMoney())}};
}

QString insertSql(const QString& table, const fb::Params& values, const QString& extraColumns = {},
                  const QString& extraValues = {})
{
    QStringList cols;
    QStringList params;
    for (const auto& [name, value] : values) {
        cols << name;
        params << QLatin1Char(':') + name;
    }
    QString sql = QStringLiteral("INSERT INTO %1 (%2").arg(table, cols.join(QStringLiteral(", ")));
    if (!extraColumns.isEmpty())
        sql += QStringLiteral(", ") + extraColumns;
    sql += QStringLiteral(") VALUES (") + params.join(QStringLiteral(", "));
    if (!extraValues.isEmpty())
        sql += QStringLiteral(", ") + extraValues;
    return sql + QLatin1Char(')');
}

QString setList(const fb::Params& values, const QStringList& skip = {})
{
    QStringList sets;
    for (const auto& [name, value] : values) {
        if (!skip.contains(name))
            sets << QStringLiteral("%1=:%1").arg(name);
    }
    return sets.join(QStringLiteral(", "));
}

void insertLines(fb::Transaction& tx, const BillKind& kind, const QString& code,
                 const std::vector<BillLine>& lines)
{
    if (lines.empty())
        return;
    const fb::Params shape = lineValues(code, lines.front());
    fb::Query q(tx, kind.isOrder
                        ? insertSql(kind.lineTable, shape, QStringLiteral("SPDHQTY"), QStringLiteral("0"))
                        : insertSql(kind.lineTable, shape));
    for (const BillLine& l : lines) {
        q.bind(lineValues(code, l));
        q.execute();
    }
}

// Whether a bill of the kind with this code exists (any state).
// A draft that another client saved after this one was loaded: its stored last-saved time
// differs from the one the window read.
QString changedMeanwhileText()
{
    return QStringLiteral("单据已被其他用户修改并保存，本次修改没有保存。请关闭窗口，重新打开单据后再修改。");
}

bool isDraft(fb::Transaction& tx, const BillKind& kind, const QString& code)
{
    return fb::scalar(tx,
                      QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE BILLCODE=:sCode AND BILLTYPE=:sType AND "
                                     "ISSH IS DISTINCT FROM TRUE")
                          .arg(kind.headerTable),
                      {{QStringLiteral("sCode"), code}, {QStringLiteral("sType"), kind.billType}})
        .isValid();
}

bool existsIn(fb::Transaction& tx, const BillKind& kind, const QString& code)
{
    return fb::scalar(tx,
                      QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE BILLCODE=:sCode AND BILLTYPE=:sType")
                          .arg(kind.headerTable),
                      {{QStringLiteral("sCode"), code}, {QStringLiteral("sType"), kind.billType}})
        .isValid();
}

/// Applies the stock rule of every stored line of a bill in one direction and moves the
/// linked order's delivered quantities by `sign` (+1 audit, −1 un-audit).
void moveBill(fb::Transaction& tx, const BillKind& kind, const QString& code, bool goodsIn, int sign)
{
    const fb::ResultSet head = fb::select(
        tx, QStringLiteral("SELECT CKNAME, DBILLCODE FROM %1 WHERE BILLCODE=:sCode").arg(kind.headerTable),
        {{QStringLiteral("sCode"), code}});
    const QString ck = head.value(0, 0).toString().trimmed();
    const QString order = kind.movesOrder ? head.value(0, 1).toString().trimmed() : QString();

    fb::Query lines(
        tx, QStringLiteral("SELECT SPCODE, SPNAME, SPKG, SPDW, SPSN, SPPINPAI, SPCOLOR, SPQTY, SPPRICE, "
                           "JKPRICE, SPMONEY FROM %1 WHERE BILLCODE=:sCode ORDER BY SH")
                .arg(kind.lineTable));
    lines.bind(QStringLiteral("sCode"), code);
    const fb::ResultSet rows = fb::fetchAll(lines);

    const bool keepsCost = kind.keepsCost();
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
    std::optional<fb::Query> orderLine;
    std::optional<fb::Query> raiseLine;
    if (!order.isEmpty()) {
        orderLine.emplace(
            tx,
            QStringLiteral("SELECT FIRST 1 SH FROM DBILL_2 WHERE BILLCODE=:o AND SPCODE=:sp ORDER BY SH"));
        raiseLine.emplace(
            tx,
            QStringLiteral("UPDATE DBILL_2 SET SPDHQTY=COALESCE(SPDHQTY,0)+:d WHERE BILLCODE=:o AND SH=:sh"));
    }

    Decimal orderTotal;
    for (int r = 0; r < rows.size(); ++r) {
        const QString sp = rows.value(r, 0).toString().trimmed();
        const Decimal q = fb::toDecimal(rows.value(r, 7));
        const Decimal p = kind.cost == CostBasis::DiscountedPrice ? fb::toDecimal(rows.value(r, 9))
                                                                  : fb::toDecimal(rows.value(r, 8));
        const Decimal m = fb::toDecimal(rows.value(r, 10));
        const fb::Params desc{{QStringLiteral("ck"), ck},
                              {QStringLiteral("sp"), sp},
                              {QStringLiteral("n"), rows.value(r, 1).toString().trimmed()},
                              {QStringLiteral("kg"), rows.value(r, 2).toString().trimmed()},
                              {QStringLiteral("dw"), rows.value(r, 3).toString().trimmed()},
                              {QStringLiteral("sn"), rows.value(r, 4).toString().trimmed()},
                              {QStringLiteral("pp"), rows.value(r, 5).toString().trimmed()},
                              {QStringLiteral("cl"), rows.value(r, 6).toString().trimmed()}};
        if (!keepsCost) {
            addQty.bind(desc).bind(QStringLiteral("d"), dec(goodsIn ? q : -q));
            if (addQty.execute() == 0) {
                insert.bind(desc)
                    .bind(QStringLiteral("q"), dec(goodsIn ? q : -q))
                    .bind(QStringLiteral("p"), dec({}));
                insert.execute();
            }
        } else {
            lock.bind(QStringLiteral("ck"), ck).bind(QStringLiteral("sp"), sp);
            lock.open();
            const bool found = lock.next();
            const StockState before{found ? lock.decimal(QStringLiteral("SPQTY")) : Decimal(),
                                    found ? lock.decimal(QStringLiteral("SPPRICE")) : Decimal()};
            lock.close();
            const StockState after = applyStockRule(before, q, p, m, goodsIn, true);
            fb::Query& write = found ? setRow : insert;
            write.bind(desc)
                .bind(QStringLiteral("q"), dec(after.qty))
                .bind(QStringLiteral("p"), dec(after.price));
            if (found)
                write.bind(QStringLiteral("oq"), dec(before.qty))
                    .bind(QStringLiteral("op"), dec(before.price));
            // The row is written only as it was read; a client that changed it in between makes
            // this audit start over and read it again.
            if (write.execute() == 0)
                throw fb::DbError(
                    QStringLiteral("update conflicts with concurrent update (STOCKINFO %1, %2)").arg(ck, sp));
        }
        if (orderLine) {
            orderLine->bind(QStringLiteral("o"), order).bind(QStringLiteral("sp"), sp);
            orderLine->open();
            if (orderLine->next()) {
                const qint64 sh = orderLine->integer(QStringLiteral("SH"));
                orderLine->close();
                raiseLine->bind(QStringLiteral("o"), order)
                    .bind(QStringLiteral("sh"), sh)
                    .bind(QStringLiteral("d"), dec(sign > 0 ? q : -q));
                raiseLine->execute();
                orderTotal += q;
            } else {
                orderLine->close();
            }
        }
    }
    if (!order.isEmpty()) {
        fb::exec(
            tx, QStringLiteral("UPDATE DBILL SET BILLDHQTY=COALESCE(BILLDHQTY,0)+:d WHERE BILLCODE=:o"),
            {{QStringLiteral("d"), dec(sign > 0 ? orderTotal : -orderTotal)}, {QStringLiteral("o"), order}});
    }
}

} // namespace

BillService::BillService(Dm& dm) : m_connection(dm.connection()), m_operName(dm.userName), m_log(&dm) {}

BillService::BillService(fb::Connection& connection, QString operName, Dm* log)
    : m_connection(connection), m_operName(std::move(operName)), m_log(log)
{}

QString BillService::saveNew(const BillKind& kind, BillDocument& doc, const QDate& today)
{
    core::requireRight(kind.menuName, QStringLiteral("btnAdd"), QStringLiteral("新建单据"));
    for (int attempt = 0;; ++attempt) {
        fb::Transaction tx(m_connection);
        const QString code =
            Dm::billCodeIn(tx, kind.headerTable, QStringLiteral("BillCode"), kind.prefix, today);
        const QString now = nowText();
        fb::Params values = headerValues(kind, doc.header, m_operName, now);
        values.emplace_back(QStringLiteral("BILLCODE"), code);
        values.emplace_back(QStringLiteral("INPUTDATE"), now);
        const QString fixed = kind.isOrder ? QStringLiteral("ISOVER, ISPRINT, ISSH, SHMAN, BILLDHQTY")
                                           : QStringLiteral("ISOVER, ISPRINT, ISSH, SHMAN, GETEDMONEY");
        try {
            fb::exec(tx,
                     insertSql(kind.headerTable, values, fixed, QStringLiteral("FALSE, FALSE, FALSE, '', 0")),
                     values);
        } catch (const fb::DbError& e) {
            // Another client stored a bill with this code since it was read: take the next one.
            if (attempt >= kSaveAttempts || !(e.isUniqueViolation() || e.isLockConflict()))
                throw;
            tx.rollback();
            pauseBeforeRetry(attempt);
            continue;
        }
        insertLines(tx, kind, code, doc.lines);
        tx.commit();
        doc.header.code = code;
        return code;
    }
}

BillOutcome BillService::saveEdited(const BillKind& kind, const BillDocument& doc)
{
    core::requireRight(kind.menuName, QStringLiteral("btnMod"), QStringLiteral("修改单据"));
    const QString code = doc.header.code.trimmed();
    std::vector<int> removed;
    const BillOutcome outcome = withRetry([&] {
        removed.clear();
        fb::Transaction tx(m_connection);
        fb::Params values = headerValues(kind, doc.header, m_operName, nowText());
        QString sql = QStringLiteral("UPDATE %1 SET %2, ISSH=FALSE, ISOVER=FALSE WHERE BILLCODE=:sCode AND "
                                     "BILLTYPE=:BILLTYPE AND ISSH IS DISTINCT FROM TRUE")
                          .arg(kind.headerTable, setList(values, {QStringLiteral("BILLTYPE")}));
        values.emplace_back(QStringLiteral("sCode"), code);
        const QString lastSaved = doc.header.lastDate.trimmed();
        if (!lastSaved.isEmpty()) {
            sql += QStringLiteral(" AND LASTDATE=:sLastSaved");
            values.emplace_back(QStringLiteral("sLastSaved"), lastSaved);
        }
        if (fb::exec(tx, sql, values) != 1) {
            if (!lastSaved.isEmpty() && isDraft(tx, kind, code))
                throw fb::DbError(changedMeanwhileText());
            return existsIn(tx, kind, code) ? BillOutcome::AlreadyAudited : BillOutcome::NotFound;
        }

        std::set<int> stored;
        const fb::ResultSet shs =
            fb::select(tx, QStringLiteral("SELECT SH FROM %1 WHERE BILLCODE=:sCode").arg(kind.lineTable),
                       {{QStringLiteral("sCode"), code}});
        for (int r = 0; r < shs.size(); ++r)
            stored.insert(shs.value(r, 0).toInt());

        if (!doc.lines.empty()) {
            const fb::Params shape = lineValues(code, doc.lines.front());
            fb::Query update(tx, QStringLiteral("UPDATE %1 SET %2 WHERE BILLCODE=:BILLCODE AND SH=:SH")
                                     .arg(kind.lineTable, setList(shape, {QStringLiteral("BILLCODE"),
                                                                          QStringLiteral("SH")})));
            fb::Query insert(tx, kind.isOrder ? insertSql(kind.lineTable, shape, QStringLiteral("SPDHQTY"),
                                                          QStringLiteral("0"))
                                              : insertSql(kind.lineTable, shape));
            for (const BillLine& l : doc.lines) {
                const fb::Params v = lineValues(code, l);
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
    const QString over = fromList && kind.listAuditSetsOver
                             ? QStringLiteral(", ISOVER=(COALESCE(YSMONEY,0)=COALESCE(GETEDMONEY,0))")
                             : QString();
    const qint64 changed =
        fb::exec(tx,
                 QStringLiteral("UPDATE %1 SET ISSH=TRUE, SHMAN=:sMan%2 WHERE BILLCODE=:sCode AND "
                                "BILLTYPE=:sType AND ISSH IS DISTINCT FROM TRUE")
                     .arg(kind.headerTable, over),
                 {{QStringLiteral("sMan"), operName},
                  {QStringLiteral("sCode"), code},
                  {QStringLiteral("sType"), kind.billType}});
    if (changed != 1)
        return existsIn(tx, kind, code) ? BillOutcome::AlreadyAudited : BillOutcome::NotFound;
    if (kind.movesStock())
        moveBill(tx, kind, code, kind.direction == StockDirection::In, +1);
    return BillOutcome::Done;
}

BillOutcome BillService::unauditIn(fb::Transaction& tx, const BillKind& kind, const QString& code,
                                   const QString& operName)
{
    if (!kind.settleTable.isEmpty() &&
        fb::scalar(tx,
                   QStringLiteral("SELECT FIRST 1 BUSBILLCODE FROM %1 WHERE BUSBILLCODE=:sCode")
                       .arg(kind.settleTable),
                   {{QStringLiteral("sCode"), code}})
            .isValid())
        return BillOutcome::Settled;
    const QString over = kind.listAuditSetsOver ? QStringLiteral(", ISOVER=FALSE") : QString();
    const qint64 changed =
        fb::exec(tx,
                 QStringLiteral("UPDATE %1 SET ISSH=FALSE, SHMAN=:sMan%2 WHERE BILLCODE=:sCode AND "
                                "BILLTYPE=:sType AND ISSH=TRUE")
                     .arg(kind.headerTable, over),
                 {{QStringLiteral("sMan"), operName},
                  {QStringLiteral("sCode"), code},
                  {QStringLiteral("sType"), kind.billType}});
    if (changed != 1)
        return existsIn(tx, kind, code) ? BillOutcome::NotAudited : BillOutcome::NotFound;
    if (kind.movesStock())
        moveBill(tx, kind, code, kind.direction != StockDirection::In, -1);
    return BillOutcome::Done;
}

BillOutcome BillService::audit(const BillKind& kind, const QString& code, bool fromList)
{
    core::requireRight(kind.menuName, QStringLiteral("btnSh"), QStringLiteral("审核"));
    return withRetry([&] {
        fb::Transaction tx(m_connection);
        const BillOutcome r = auditIn(tx, kind, code.trimmed(), m_operName, fromList);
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
    const QString c = code.trimmed();
    return withRetry([&] {
        fb::Transaction tx(m_connection);
        const qint64 changed =
            fb::exec(tx,
                     QStringLiteral("DELETE FROM %1 WHERE BILLCODE=:sCode AND BILLTYPE=:sType AND "
                                    "ISSH IS DISTINCT FROM TRUE")
                         .arg(kind.headerTable),
                     {{QStringLiteral("sCode"), c}, {QStringLiteral("sType"), kind.billType}});
        if (changed != 1)
            return existsIn(tx, kind, c) ? BillOutcome::AlreadyAudited : BillOutcome::NotFound;
        fb::exec(tx, QStringLiteral("DELETE FROM %1 WHERE BILLCODE=:sCode").arg(kind.lineTable),
                 {{QStringLiteral("sCode"), c}});
        tx.commit();
        return BillOutcome::Done;
    });
}

std::optional<BillDocument> BillService::load(const BillKind& kind, const QString& code)
{
    fb::Transaction tx(m_connection, fb::Transaction::Mode::ReadOnly);
    const fb::ResultSet h = fb::select(
        tx,
        QStringLiteral("SELECT * FROM %1 WHERE BILLCODE=:sCode AND BILLTYPE=:sType").arg(kind.headerTable),
        {{QStringLiteral("sCode"), code.trimmed()}, {QStringLiteral("sType"), kind.billType}});
    if (h.isEmpty())
        return std::nullopt;
    BillDocument doc;
    BillHeader& b = doc.header;
    auto t = [&](const char* col) { return h.value(0, QLatin1String(col)).toString(); };
    auto d = [&](const char* col) { return fb::toDecimal(h.value(0, QLatin1String(col))); };
    b.code = t("BILLCODE").trimmed();
    b.date = h.value(0, QStringLiteral("DDATE")).toDate();
    b.myCode = t("MYBILLCODE");
    b.billMan = t("BILLMAN");
    b.cusCode = t("CUSCODE");
    b.cusName = t("CUSNAME");
    b.cusAddr = t("CUSADDR");
    b.cusPhone = t("CUSPHONE");
    b.cusMan = t("CUSMAN");
    b.ckName = t("CKNAME");
    b.moneyType = t("MONEYTYPE");
    b.shType = t("SHTYPE");
    b.carNo = t("CARNO");
    b.billNote = t("BILLNOTE");
    b.wlMoney = d("WLMONEY");
    b.billQty = d("BILLQTY");
    b.billMoney = d("BILLMONEY");
    b.yhMoney = d("YHMONEY");
    b.ysMoney = d("YSMONEY");
    b.isSh = h.value(0, QStringLiteral("ISSH")).toBool();
    b.isOver = h.value(0, QStringLiteral("ISOVER")).toBool();
    b.isPrint = h.value(0, QStringLiteral("ISPRINT")).toBool();
    b.shMan = t("SHMAN");
    b.operMan = t("OPERMAN");
    b.inputDate = t("INPUTDATE");
    b.lastDate = t("LASTDATE");
    if (kind.isOrder) {
        b.oDate = h.value(0, QStringLiteral("ODATE")).toDate();
        b.billDhQty = d("BILLDHQTY");
    } else {
        b.dBillCode = t("DBILLCODE");
        b.fpCode = t("FPCODE");
        b.getedMoney = d("GETEDMONEY");
    }

    const fb::ResultSet l = fb::select(
        tx, QStringLiteral("SELECT * FROM %1 WHERE BILLCODE=:sCode ORDER BY SH ASC").arg(kind.lineTable),
        {{QStringLiteral("sCode"), b.code}});
    for (int r = 0; r < l.size(); ++r) {
        auto lt = [&](const char* col) { return l.value(r, QLatin1String(col)).toString(); };
        auto ld = [&](const char* col) { return fb::toDecimal(l.value(r, QLatin1String(col))); };
        BillLine line;
        line.sh = l.value(r, QStringLiteral("SH")).toInt();
        line.spCode = lt("SPCODE");
        line.spName = lt("SPNAME");
        line.spKg = lt("SPKG");
        line.spDw = lt("SPDW");
        line.spSn = lt("SPSN");
        line.spPinPai = lt("SPPINPAI");
        line.spColor = lt("SPCOLOR");
        line.price = ld("SPPRICE");
        line.qty = ld("SPQTY");
        line.jk = ld("JK");
        line.jkPrice = ld("JKPRICE");
        line.money = ld("SPMONEY");
        line.note = lt("SPNOTE");
        line.inPrice = ld("SPINPRICE");
        if (kind.isOrder)
            line.dhQty = ld("SPDHQTY");
        doc.lines.push_back(line);
    }
    tx.commit();
    return doc;
}

bool BillService::isSettledAgainst(const BillKind& kind, const QString& code)
{
    if (kind.settleTable.isEmpty())
        return false;
    return fb::scalar(m_connection,
                      QStringLiteral("SELECT FIRST 1 BUSBILLCODE FROM %1 WHERE BUSBILLCODE=:sCode")
                          .arg(kind.settleTable),
                      {{QStringLiteral("sCode"), code.trimmed()}})
        .isValid();
}

void BillService::markPrinted(const BillKind& kind, const QString& code)
{
    fb::Transaction tx(m_connection);
    fb::exec(tx, QStringLiteral("UPDATE %1 SET ISPRINT=TRUE WHERE BILLCODE=:sCode").arg(kind.headerTable),
             {{QStringLiteral("sCode"), code.trimmed()}});
    tx.commit();
}

bool BillService::exists(const BillKind& kind, const QString& code)
{
    return fb::scalar(m_connection,
                      QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE BILLCODE=:sCode").arg(kind.headerTable),
                      {{QStringLiteral("sCode"), code.trimmed()}})
        .isValid();
}

} // namespace hemu::bills
