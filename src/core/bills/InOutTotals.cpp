/*
 * Keeps and checks monthly totals of audited stock movements: INOUTMONTH rows per month and
 * INOUTKEY key, a key being a warehouse, goods code and six goods texts. inOutMeasures fixes the
 * ordered list of measures and checks it once against the schema's columns and the stock
 * movements. recordInOutTotals adds or removes one bill's lines inside its audit transaction,
 * while rebuildInOutTotals regenerates both tables from every audited line through
 * inOutLineRowsSql. ensureInOutTotals rebuilds once when SCHEMAINFO's version is below
 * kInOutTotalsVersion, and checkInOutTotals recomputes each month with the same line SQL and
 * reports the first column that differs.
 */
#include "core/bills/InOutTotals.h"

#include <iterator>
#include <map>
#include <stdexcept>

#include "common/Messenger.h"
#include "core/bills/BillFamily.h"
#include "core/bills/StockMovements.h"
#include "data/Schema.h"
#include "data/fb/Connection.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"

namespace hemu::bills {

namespace {

// With CKNAME and SPCODE these six texts make a key; their order is also the order of addKey's
// placeholders and of columns 1 to 6 of the bill lines query.
constexpr const char* kTexts[] = {"SPNAME", "SPKG", "SPDW", "SPCOLOR", "SPPINPAI", "SPSN"};

// "SPNAME, SPKG, …", with `prefix` before each ("b.").
QString textList(const QString& prefix = {})
{
    QStringList out;
    for (const char* t : kTexts)
        out << prefix + QString::fromLatin1(t);
    return out.join(QStringLiteral(", "));
}

// A line is counted under the key whose texts equal its own as GROUP BY compares them: NULL
// equals NULL, trailing blanks do not count.
QString sameTexts(const QString& key, const QString& line)
{
    // sameTexts("K", "b") gives six terms of the form "K.SPNAME IS NOT DISTINCT FROM b.SPNAME"
    // joined with AND.
    QStringList same;
    for (const char* t : kTexts)
        same << QStringLiteral("%1.%3 IS NOT DISTINCT FROM %2.%3").arg(key, line, QString::fromLatin1(t));
    return same.join(QStringLiteral(" AND "));
}

QString typeCondition(const StockMovement& m)
{
    // An empty type column adds no condition; otherwise the type value is placed in quotes, and
    // the trailing "AND " joins it to the condition after it.
    return m.typeColumn.isEmpty() ? QString() : QStringLiteral("a.%1='%2' AND ").arg(m.typeColumn, m.type);
}

QString firstOfMonth(const QString& date)
{
    // DATEADD moves the date back by its day number minus one: day 17 adds 1-17 = -16 days and
    // lands on day 1.
    return QStringLiteral("DATEADD(1-EXTRACT(DAY FROM %1) DAY TO %1)").arg(date);
}

QVariant dec(Decimal d)
{
    return QVariant::fromValue(d);
}

// The first column of the query's first row (invalid without a row).
QVariant firstValue(fb::Query& q)
{
    // The query is closed after reading so that findKey can be bound and opened again for the next
    // line.
    q.open();
    const QVariant v = q.next() ? q.value(0) : QVariant();
    q.close();
    return v;
}

} // namespace

const StockMovement& InOutMeasure::movement() const
{
    // Searched by kind and sign together, because a transfer has two measures of one kind that
    // only the sign tells apart.
    for (const StockMovement& m : stockMovements())
        if (m.kind->id == kind && m.sign == sign)
            return m;
    throw std::logic_error("an in/out measure names no stock movement");
}

bool InOutMeasure::hasAmount() const
{
    return !movement().kind->family->amount.isEmpty();
}

const std::vector<InOutMeasure>& inOutMeasures()
{
    // Built once on first use; a mismatch throws from that first call instead of letting the
    // summaries drop a column.
    static const std::vector<InOutMeasure> measures = [] {
        std::vector<InOutMeasure> out{
            {KindId::PurchaseReceipt, +1, "CKJH"},   {KindId::PurchaseReturn, -1, "CKTH"},
            {KindId::ProductionReceipt, +1, "SCRK"}, {KindId::IssueReturn, +1, "LRTH"},
            {KindId::IssueForUse, -1, "LRCH"},       {KindId::SalesDelivery, -1, "SXCH"},
            {KindId::SalesReturn, +1, "SXTH"},       {KindId::OtherReceipt, +1, "SPRK"},
            {KindId::OtherIssue, -1, "SPCK"},        {KindId::Transfer, +1, "CKDBIN"},
            {KindId::Transfer, -1, "CKDBOUT"},       {KindId::Stocktake, +1, "KCPD"}};
        // The table's columns are these, in this order; a movement without a measure would be
        // missing from every summary.
        QStringList columns;
        // Expected order: each measure's quantity column, then its money column when its family
        // has an amount, as in CKJHQTY, CKJHMONEY, CKTHQTY and so on.
        for (const InOutMeasure& m : out) {
            columns << m.qtyColumn();
            if (m.hasAmount())
                columns << m.moneyColumn();
        }
        QStringList table;
        for (const char* c : schema::kInOutMeasures)
            table << QString::fromLatin1(c);
        // Equal sizes mean each stock movement has exactly one measure, given that movement()
        // finds one for every measure.
        if (columns != table || out.size() != stockMovements().size())
            throw std::logic_error("the in/out measures and INOUTMONTH's columns disagree");
        return out;
    }();
    return measures;
}

const InOutMeasure& inOutMeasure(const char* name)
{
    // Names are compared exactly with qstrcmp.
    for (const InOutMeasure& m : inOutMeasures())
        if (qstrcmp(m.name, name) == 0)
            return m;
    throw std::logic_error("unknown in/out measure");
}

QString inOutKeyOfLine(const QString& warehouseColumn)
{
    // Correlated on the header alias a and the line alias b; a line without a matching key yields
    // NULL here.
    return QStringLiteral("(SELECT K.ID FROM INOUTKEY K WHERE K.CKNAME=a.%1 AND K.SPCODE=b.SPCODE AND %2)")
        .arg(warehouseColumn, sameTexts(QStringLiteral("K"), QStringLiteral("b")));
}

QString inOutLineRowsSql(const QString& dateCondition, bool withMonth)
{
    QStringList parts;
    // One SELECT per measure puts its line's quantity and amount in its own columns and 0 in the
    // others, so the UNION ALL parts line up; a purchase receipt line of 5 pieces for 50 gives
    // CKJHQTY 5, CKJHMONEY 50 and 0 elsewhere.
    for (const InOutMeasure& own : inOutMeasures()) {
        const StockMovement& m = own.movement();
        QStringList values;
        for (const InOutMeasure& col : inOutMeasures()) {
            // Compared by address, because both transfer measures share a kind and differ only in
            // sign.
            const bool mine = &col == &own;
            values << (mine ? QStringLiteral("COALESCE(b.%1,0)").arg(m.quantityColumn)
                            : QStringLiteral("0")) +
                          QStringLiteral(" AS ") + col.qtyColumn();
            if (col.hasAmount())
                values << (mine ? QStringLiteral("COALESCE(b.%1,0)").arg(m.kind->family->amount)
                                : QStringLiteral("0")) +
                              QStringLiteral(" AS ") + col.moneyColumn();
        }
        // %2 is either the MDATE expression with its trailing comma or empty; each line counts as
        // 1 in LINES.
        parts << QStringLiteral("SELECT %1 AS KEYID, %2 1 AS LINES, %3 FROM %4 a JOIN %5 b ON "
                                "a.BILLCODE=b.BILLCODE WHERE %6a.ISSH=TRUE AND %7")
                     .arg(inOutKeyOfLine(m.warehouseColumn),
                          withMonth ? firstOfMonth(QStringLiteral("a.DDATE")) + QStringLiteral(" AS MDATE,")
                                    : QString(),
                          values.join(QStringLiteral(", ")), m.headerTable, m.lineTable, typeCondition(m),
                          dateCondition);
    }
    // UNION ALL keeps duplicate rows, so two identical lines count twice.
    return parts.join(QStringLiteral(" UNION ALL "));
}

void recordInOutTotals(fb::Transaction& tx, const BillKind& kind, const QString& code, int sign)
{
    // A transfer kind yields two measures here, each with its own warehouse column.
    std::vector<const InOutMeasure*> measures;
    for (const InOutMeasure& m : inOutMeasures())
        if (m.movement().kind == &kind)
            measures.push_back(&m);
    if (measures.empty())
        return;
    const BillFamily& f = *kind.family;
    // DDATE comes first, so head column i+1 is the warehouse of measure i.
    QStringList headerColumns{QStringLiteral("DDATE")};
    for (const InOutMeasure* m : measures)
        headerColumns << m->movement().warehouseColumn;
    const fb::ResultSet head = fb::select(tx,
                                          QStringLiteral("SELECT %1 FROM %2 WHERE BILLCODE=:sCode")
                                              .arg(headerColumns.join(QStringLiteral(", ")), f.headerTable),
                                          {{QStringLiteral("sCode"), code}});
    // A bill with no header row or no date adds to no month.
    const QDate date = head.isEmpty() ? QDate() : head.value(0, 0).toDate();
    if (!date.isValid())
        return; // a bill without a date falls in no period
    const QDate month(date.year(), date.month(), 1);

    // The bill's lines summed per goods and texts, compared as the key compares them.
    const QString texts = textList();
    // Result columns: 0 the code, 1 to 6 the texts, 7 the line count, 8 the quantity, 9 the amount
    // (0 when the family has none).
    const fb::ResultSet lines = fb::select(
        tx,
        QStringLiteral("SELECT SPCODE, %1, COUNT(*), SUM(COALESCE(%2,0)), SUM(COALESCE(%3,0)) FROM %4 WHERE "
                       "BILLCODE=:sCode GROUP BY SPCODE, %1")
            .arg(texts, f.quantity, f.amount.isEmpty() ? QStringLiteral("0") : f.amount, f.lineTable),
        {{QStringLiteral("sCode"), code}});

    // The same match as sameTexts, with parameters: a NULL text in the line finds a key whose text
    // is NULL.
    QString keyWhere = QStringLiteral("CKNAME=:ck AND SPCODE=:sp");
    for (const char* t : kTexts)
        keyWhere += QStringLiteral(" AND %1 IS NOT DISTINCT FROM :%1").arg(QString::fromLatin1(t));
    fb::Query findKey(tx, QStringLiteral("SELECT ID FROM INOUTKEY WHERE ") + keyWhere);
    fb::Query addKey(tx,
                     QStringLiteral("INSERT INTO INOUTKEY (CKNAME, SPCODE, %1) VALUES (:ck, :sp, :SPNAME, "
                                    ":SPKG, :SPDW, :SPCOLOR, :SPPINPAI, :SPSN)")
                         .arg(texts));
    fb::Query dropEmpty(tx,
                        QStringLiteral("DELETE FROM INOUTMONTH WHERE MDATE=:m AND KEYID=:k AND LINES<=0"));

    for (size_t i = 0; i < measures.size(); ++i) {
        const InOutMeasure& measure = *measures[i];
        const QString ck = head.value(0, int(i) + 1).toString().trimmed();
        const bool money = measure.hasAmount();
        QString set = QStringLiteral("LINES=LINES+:n, %1=%1+:q").arg(measure.qtyColumn());
        if (money)
            set += QStringLiteral(", %1=%1+:a").arg(measure.moneyColumn());
        fb::Query add(tx, QStringLiteral("UPDATE INOUTMONTH SET %1 WHERE MDATE=:m AND KEYID=:k").arg(set));
        fb::Query insert(tx, QStringLiteral("INSERT INTO INOUTMONTH (MDATE, KEYID, LINES, %1%2) VALUES (:m, "
                                            ":k, :n, :q%3)")
                                 .arg(measure.qtyColumn(),
                                      money ? QStringLiteral(", ") + measure.moneyColumn() : QString(),
                                      money ? QStringLiteral(", :a") : QString()));
        for (int r = 0; r < lines.size(); ++r) {
            fb::Params key{{QStringLiteral("ck"), ck}, {QStringLiteral("sp"), lines.value(r, 0)}};
            for (int t = 0; t < int(std::size(kTexts)); ++t)
                key.emplace_back(QString::fromLatin1(kTexts[t]), lines.value(r, 1 + t));
            // A missing key is inserted and then read back through the same bound query to get its
            // ID.
            QVariant id = firstValue(findKey.bind(key));
            if (!id.isValid()) {
                addKey.bind(key).execute();
                id = firstValue(findKey);
            }
            // sums is 7, so the count, quantity and amount are columns 7, 8 and 9.
            const int sums = 1 + int(std::size(kTexts)); // COUNT, quantity, amount
            const qint64 n = lines.value(r, sums).toLongLong() * sign;
            const Decimal q = fb::toDecimal(lines.value(r, sums + 1));
            const Decimal a = fb::toDecimal(lines.value(r, sums + 2));
            // With sign −1 the count, quantity and amount are all negated, so an un-audit
            // subtracts exactly what the audit added.
            fb::Params values{{QStringLiteral("m"), month},
                              {QStringLiteral("k"), id},
                              {QStringLiteral("n"), n},
                              {QStringLiteral("q"), dec(sign > 0 ? q : -q)}};
            if (money)
                values.emplace_back(QStringLiteral("a"), dec(sign > 0 ? a : -a));
            // The update runs first; only when it touches no row is a month row inserted.
            if (add.bind(values).execute() == 0)
                insert.bind(values).execute();
            // Only removal can empty a row; one whose LINES fell to 0 or below is deleted.
            if (sign < 0)
                dropEmpty.bind({{QStringLiteral("m"), month}, {QStringLiteral("k"), id}}).execute();
        }
    }
}

void rebuildInOutTotals(fb::Transaction& tx)
{
    // Both tables are emptied, months first, before the keys are created again.
    fb::exec(tx, QStringLiteral("DELETE FROM INOUTMONTH"));
    fb::exec(tx, QStringLiteral("DELETE FROM INOUTKEY"));
    const QString texts = textList();
    // Nearly every line carries its stock row's texts, so the stock rows give most keys; each
    // movement then adds the texts its lines have and no key has yet.
    fb::exec(tx, QStringLiteral("INSERT INTO INOUTKEY (CKNAME, SPCODE, %1) SELECT CKNAME, SPCODE, %1 FROM "
                                "STOCKINFO")
                     .arg(texts));
    // Only audited, dated lines add keys; DISTINCT avoids repeats within a movement and NOT EXISTS
    // skips texts some key already matches.
    for (const StockMovement& m : stockMovements())
        fb::exec(
            tx, QStringLiteral("INSERT INTO INOUTKEY (CKNAME, SPCODE, %1) SELECT DISTINCT a.%2, b.SPCODE, "
                               "%3 FROM %4 a JOIN %5 b ON a.BILLCODE=b.BILLCODE WHERE %6a.ISSH=TRUE AND "
                               "a.DDATE IS NOT NULL AND NOT EXISTS (SELECT 1 FROM INOUTKEY K WHERE "
                               "K.CKNAME=a.%2 AND K.SPCODE=b.SPCODE AND %7)")
                    .arg(texts, m.warehouseColumn, textList(QStringLiteral("b.")), m.headerTable, m.lineTable,
                         typeCondition(m), sameTexts(QStringLiteral("K"), QStringLiteral("b"))));
    QStringList columns, sums;
    for (const char* c : schema::kInOutMeasures) {
        columns << QString::fromLatin1(c);
        sums << QStringLiteral("SUM(U.%1)").arg(QString::fromLatin1(c));
    }
    // The per-line rows are grouped by key and month: COUNT(*) gives LINES and each measure column
    // is summed.
    fb::exec(tx, QStringLiteral("INSERT INTO INOUTMONTH (KEYID, MDATE, LINES, %1) SELECT U.KEYID, U.MDATE, "
                                "COUNT(*), %2 FROM (%3) U GROUP BY U.KEYID, U.MDATE")
                     .arg(columns.join(QStringLiteral(", ")), sums.join(QStringLiteral(", ")),
                          inOutLineRowsSql(QStringLiteral("a.DDATE IS NOT NULL"), true)));
}

namespace {

bool totalsBuilt(fb::Transaction& tx)
{
    // A NULL maximum reads as 0, so an empty SCHEMAINFO counts as not built.
    return fb::scalar(tx, QStringLiteral("SELECT MAX(VERSION) FROM SCHEMAINFO")).toInt() >=
           schema::kInOutTotalsVersion;
}

void rebuildReserved(fb::Connection& connection, bool onlyWhenMissing)
{
    ProgressScope progress(QStringLiteral("正在按已审核单据整理进出存数据，请稍候..."));
    // The tables reserved: an audit of another client waits until the totals are complete
    // instead of adding to rows this rebuild is about to replace.
    fb::Transaction tx(
        connection, fb::Transaction::Mode::Snapshot,
        {QStringLiteral("INOUTKEY"), QStringLiteral("INOUTMONTH"), QStringLiteral("SCHEMAINFO")});
    // Checked again inside the reserving transaction, because another client may have rebuilt
    // between ensure's read-only check and the reservation.
    if (onlyWhenMissing && totalsBuilt(tx))
        return; // another client has just built them
    rebuildInOutTotals(tx);
    // Only versions below the new one are raised, so a higher version is kept.
    fb::exec(tx, QStringLiteral("UPDATE SCHEMAINFO SET VERSION=:v WHERE VERSION<:v"),
             {{QStringLiteral("v"), schema::kInOutTotalsVersion}});
    tx.commit();
}

} // namespace

void rebuildInOutTotals(fb::Connection& connection)
{
    rebuildReserved(connection, false);
}

void ensureInOutTotals(fb::Connection& connection)
{
    {
        // The read-only transaction ends with this block, before the reserving one starts.
        fb::Transaction tx(connection, fb::Transaction::Mode::ReadOnly);
        if (totalsBuilt(tx))
            return;
    }
    rebuildReserved(connection, true);
}

std::vector<InOutTotalsDifference> checkInOutTotals(fb::Connection& connection)
{
    // One snapshot gives every month the same consistent view of bills and totals.
    fb::Transaction tx(connection, fb::Transaction::Mode::Snapshot);
    std::vector<InOutTotalsDifference> out;
    // The months from the first to the last date of any stock bill or stored month.
    QStringList ends{QStringLiteral("SELECT MIN(MDATE) AS D FROM INOUTMONTH"),
                     QStringLiteral("SELECT MAX(MDATE) FROM INOUTMONTH")};
    for (const StockMovement& m : stockMovements())
        if (!ends.contains(QStringLiteral("SELECT MIN(DDATE) FROM ") + m.headerTable))
            ends << QStringLiteral("SELECT MIN(DDATE) FROM ") + m.headerTable
                 << QStringLiteral("SELECT MAX(DDATE) FROM ") + m.headerTable;
    const fb::ResultSet range = fb::select(
        tx,
        QStringLiteral("SELECT MIN(D), MAX(D) FROM (%1) X").arg(ends.join(QStringLiteral(" UNION ALL "))));
    const QDate first = range.value(0, 0).toDate();
    const QDate last = range.value(0, 1).toDate();
    // No bill and no stored month means nothing to compare.
    if (!first.isValid() || !last.isValid())
        return out;
    // columns and sums are in the same order, so position c of a row vector names the column that
    // differs.
    QStringList columns{QStringLiteral("LINES")}, sums{QStringLiteral("COUNT(*)")};
    for (const char* c : schema::kInOutMeasures) {
        columns << QString::fromLatin1(c);
        sums << QStringLiteral("SUM(U.%1)").arg(QString::fromLatin1(c));
    }
    const QString counted = QStringLiteral("SELECT U.KEYID, %1 FROM (%2) U GROUP BY U.KEYID")
                                .arg(sums.join(QStringLiteral(", ")),
                                     inOutLineRowsSql(QStringLiteral("a.DDATE BETWEEN :d1 AND :d2"), false));
    const QString stored = QStringLiteral("SELECT KEYID, %1 FROM INOUTMONTH WHERE MDATE=:m")
                               .arg(columns.join(QStringLiteral(", ")));
    // One month is read and compared at a time, which bounds the maps' size.
    for (QDate month(first.year(), first.month(), 1); month <= last; month = month.addMonths(1)) {
        using Row = std::vector<Decimal>;
        std::map<qint64, Row> want, have; // by KEYID; -1: lines without a key
        const auto read = [](const fb::ResultSet& rs, std::map<qint64, Row>& into) {
            for (int r = 0; r < rs.size(); ++r) {
                Row row;
                for (int c = 1; c < int(rs.columns.size()); ++c)
                    row.push_back(fb::toDecimal(rs.value(r, c)));
                const QVariant id = rs.value(r, 0);
                // Lines whose key subquery found nothing have a NULL KEYID and are gathered under
                // -1.
                into[id.isValid() ? id.toLongLong() : -1] = row;
            }
        };
        // d1 is the month's first day and d2 its last, one month later less a day.
        read(fb::select(
                 tx, counted,
                 {{QStringLiteral("d1"), month}, {QStringLiteral("d2"), month.addMonths(1).addDays(-1)}}),
             want);
        read(fb::select(tx, stored, {{QStringLiteral("m"), month}}), have);
        const auto differ = [&](qint64 id, const QString& column) {
            InOutTotalsDifference d{month, {}, {}, {}, column};
            if (id >= 0) {
                const fb::ResultSet k =
                    fb::select(tx, QStringLiteral("SELECT CKNAME, SPCODE, SPNAME FROM INOUTKEY WHERE ID=:k"),
                               {{QStringLiteral("k"), id}});
                if (!k.isEmpty()) {
                    d.ckName = k.value(0, 0).toString().trimmed();
                    d.spCode = k.value(0, 1).toString().trimmed();
                    d.spName = k.value(0, 2).toString().trimmed();
                }
            }
            out.push_back(d);
        };
        // A key with lines but no stored row is reported under LINES; otherwise the first
        // differing column is reported and the stored row is erased, so what is left in have has
        // no lines behind it.
        for (const auto& [id, row] : want) {
            const auto it = have.find(id);
            if (it == have.end()) {
                differ(id, QStringLiteral("LINES"));
                continue;
            }
            for (size_t c = 0; c < row.size(); ++c)
                if (row[c] != it->second[c]) {
                    differ(id, columns[int(c)]);
                    break;
                }
            have.erase(it);
        }
        for (const auto& [id, row] : have)
            differ(id, QStringLiteral("LINES")); // a stored month with no audited line behind it
    }
    tx.commit();
    return out;
}

} // namespace hemu::bills
