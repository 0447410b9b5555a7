/*
 * Builds the stock view: its report description, the SQL request for a filter, and the counts and
 * row keys taken by wrapping the built statement as a derived table. It also holds the writes that
 * correct stock rows. Rows are keyed by warehouse and goods code, and rowParams binds them as
 * :sName and :sCode for every statement. Each cost correction updates STOCKINFO.SPPRICE in one
 * transaction per call, and the batch forms reuse one prepared query per statement. Deletion locks
 * the row and probes every bill table pair before deleting. The recount rebuilds each SPQTY from
 * the bills' recount statement in a snapshot transaction.
 */
#include "core/reports/StockView.h"

#include <map>

#include "common/Settings.h"
#include "core/bills/StockCheck.h"
#include "core/framework/ListQuery.h"
#include "data/fb/Connection.h"
#include "data/fb/Transaction.h"

namespace hemu::reports {

namespace {

// Result columns the field drop-down searches, in item order.
constexpr const char* kSearchColumns[] = {"b.SPCODE",   "b.SPNAME",  "b.SPKG", "b.SPDW",
                                          "b.SPPINPAI", "b.SPCOLOR", "b.SPSN", "a.IMCODE"};

QVariant text(const QString& s)
{
    return s;
}

// The key's first member (the warehouse) goes to sName and the second (the goods code) to sCode,
// matching every statement here that filters by CKNAME and SPCODE.
fb::Params rowParams(const StockRowKey& row)
{
    return {{QStringLiteral("sName"), text(row.first)}, {QStringLiteral("sCode"), text(row.second)}};
}

// The correlated subquery copies the goods' SPINPRICE from ZLSPINFO into the one stock row with
// the same SPCODE.
const QString kPresetSql = QStringLiteral(
    "UPDATE STOCKINFO a SET a.SPPRICE=(SELECT b.SPINPRICE FROM ZLSPINFO b WHERE a.SPCODE=b.SPCODE) "
    "WHERE a.SPCODE=:sCode AND a.CKNAME=:sName");

// Picks the JKPRICE on the newest JH bill by INPUTDATE that is audited (ISSH) and has a line for
// the goods in the warehouse; FIRST 1 with the descending order yields at most one price.
const QString kLastPurchaseSql = QStringLiteral(
    "SELECT FIRST 1 b.JKPRICE FROM BUSBILL a, BUSBILL_2 b WHERE a.BILLTYPE='JH' AND a.BILLCODE=b.BILLCODE "
    "AND a.ISSH=TRUE AND a.CKNAME=:sName AND b.SPCODE=:sCode ORDER BY a.INPUTDATE DESC");

// Shared by the manual cost and the last-purchase correction; :p is bound after the row key.
const QString kSetPriceSql =
    QStringLiteral("UPDATE STOCKINFO SET SPPRICE=:p WHERE CKNAME=:sName AND SPCODE=:sCode");

// Every bill table pair whose lines can refer to a stock row, with the warehouse column(s).
constexpr struct
{
    const char* header;
    const char* lines;
    // Warehouse column of the header table; DBBILL is listed twice so a transfer counts for both
    // its in and its out warehouse.
    const char* ck;
} kReferences[] = {{"BUSBILL", "BUSBILL_2", "CKNAME"}, {"RKBILL", "RKBILL_2", "CKNAME"},
                   {"LRBILL", "LRBILL_2", "CKNAME"},   {"PDBILL", "PDBILL_2", "CKNAME"},
                   {"DBBILL", "DBBILL_2", "INCK"},     {"DBBILL", "DBBILL_2", "OUTCK"}};

// Runs one probe per table pair and stops at the first valid scalar, which means a matching line
// exists; only after all six pairs miss does it return false. Table and column names come from the
// constant table, and only the key values are bound.
bool referenced(fb::Transaction& tx, const StockRowKey& row)
{
    for (const auto& r : kReferences) {
        // For the DBBILL/INCK entry this becomes "SELECT FIRST 1 a.INCK FROM DBBILL a, DBBILL_2 b
        // WHERE a.BILLCODE=b.BILLCODE AND a.INCK=:sName AND b.SPCODE=:sCode".
        const QString sql =
            QStringLiteral("SELECT FIRST 1 a.%3 FROM %1 a, %2 b WHERE a.BILLCODE=b.BILLCODE AND "
                           "a.%3=:sName AND b.SPCODE=:sCode")
                .arg(QString::fromLatin1(r.header), QString::fromLatin1(r.lines), QString::fromLatin1(r.ck));
        if (fb::scalar(tx, sql, rowParams(row)).isValid())
            return true;
    }
    return false;
}

} // namespace

// One variant whose {filters} placeholder takes the warehouse filter on b.CKNAME. SPMONEY is
// computed in SQL with NULLs read as 0, so quantity 3 with no price shows 0, and quantity 3 at
// price 2.5 shows 7.5.
ReportDescription stockViewReport()
{
    using K = ColumnKind;
    ReportDescription d;
    d.window = QStringLiteral("TfrmViewStock");
    d.caption = QStringLiteral("库存查看");
    d.menuName = QStringLiteral("mmViewStock");
    d.rightsName = QStringLiteral("mmViewStock");
    d.errorPrefix = QStringLiteral("异常信息：");
    d.leftPage = false;
    d.filters = {{QStringLiteral("cbbStock"), QStringLiteral("按仓库查"), FilterInput::Warehouse,
                  QStringLiteral("b.CKNAME")}};
    d.variants.push_back(
        {{},
         QStringLiteral(
             "SELECT a.SPNOTE, a.SPSTATE, a.IMCODE, b.CKNAME, b.SPCOLOR, b.SPPINPAI, a.SPLOW, a.SPHI, "
             "b.SPSN, b.SPCODE, b.SPNAME, b.SPKG, b.SPDW, b.SPQTY, b.SPPRICE, "
             "CAST(COALESCE(b.SPPRICE,0)*COALESCE(b.SPQTY,0) AS DECIMAL(18,4)) AS SPMONEY FROM "
             "STOCKINFO b, ZLSPINFO a WHERE a.SPCODE=b.SPCODE {filters}"),
         {{QStringLiteral("IMCODE"), QStringLiteral("拼音简码")},
          {QStringLiteral("CKNAME"), QStringLiteral("仓库名称")},
          {QStringLiteral("SPCOLOR"), QStringLiteral("商品颜色")},
          {QStringLiteral("SPPINPAI"), QStringLiteral("品牌名称")},
          {QStringLiteral("SPLOW"), QStringLiteral("库存下限"), K::Count},
          {QStringLiteral("SPHI"), QStringLiteral("库存上限"), K::Count},
          {QStringLiteral("SPSN"), QStringLiteral("条形码")},
          {QStringLiteral("SPCODE"), QStringLiteral("商品编码")},
          {QStringLiteral("SPNAME"), QStringLiteral("商品名称")},
          {QStringLiteral("SPKG"), QStringLiteral("规格型号")},
          {QStringLiteral("SPDW"), QStringLiteral("计量单位")},
          {QStringLiteral("SPQTY"), QStringLiteral("库存数量"), K::Count, true},
          {QStringLiteral("SPPRICE"), QStringLiteral("平均成本"), K::Price},
          {QStringLiteral("SPMONEY"), QStringLiteral("库存金额"), K::Money, true},
          {QStringLiteral("SPNOTE"), QStringLiteral("备注说明")},
          {QStringLiteral("SPSTATE"), QStringLiteral("使用状态"), K::Bool, false, QStringLiteral("正常"),
           QStringLiteral("停用")}}});
    d.captionTables = {QStringLiteral("ZLSPINFO")};
    d.printKind = btViewStock;
    return d;
}

// The order must match kSearchColumns, since filter.field indexes both: index 4, the brand item,
// searches b.SPPINPAI, and index 7 searches a.IMCODE.
QStringList stockSearchFields()
{
    return {QStringLiteral("商品编码"), QStringLiteral("商品名称"), QStringLiteral("规格型号"),
            QStringLiteral("计量单位"), QStringLiteral("商品品牌"), QStringLiteral("商品颜色"),
            QStringLiteral("条形码"),   QStringLiteral("拼音简码")};
}

ReportRequest stockRequest(const Settings& settings, const StockFilter& filter)
{
    ReportRequest r;
    if (!filter.warehouse.isEmpty())
        r.filters.emplace_back(QStringLiteral("cbbStock"), filter.warehouse);
    // When set, rows whose quantity is zero or NULL are left out.
    if (settings.iShowZero)
        r.extraConditions += QStringLiteral(" AND COALESCE(b.SPQTY,0) <> 0");
    // Each class id gets its own parameter, so ids {3, 8} give " AND a.CLASSID IN
    // (:iClass0,:iClass1)" with iClass0=3 and iClass1=8.
    if (!filter.classIds.empty()) {
        QStringList names;
        for (size_t i = 0; i < filter.classIds.size(); ++i) {
            const QString p = QStringLiteral("iClass%1").arg(i);
            names << QLatin1Char(':') + p;
            r.extraParams.emplace_back(p, filter.classIds[i]);
        }
        r.extraConditions += QStringLiteral(" AND a.CLASSID IN (%1)").arg(names.join(QLatin1Char(',')));
    }
    const QString key = filter.text.trimmed();
    // A blank text, field -1 or an index past the column table adds no search condition.
    if (!key.isEmpty() && filter.field >= 0 && filter.field < int(std::size(kSearchColumns))) {
        const QString column = QString::fromLatin1(kSearchColumns[filter.field]);
        if (filter.exact) {
            r.extraConditions += QStringLiteral(" AND %1 = :sKey").arg(column);
            r.extraParams.emplace_back(QStringLiteral("sKey"), filter.text);
        } else {
            // The text goes through likeEscaped, and the statement gets the matching escape
            // clause. The text is then wrapped in % on both sides, so it matches anywhere in the
            // column.
            r.extraConditions += QStringLiteral(" AND %1 LIKE :sKey").arg(column) + core::likeEscapeClause();
            r.extraParams.emplace_back(QStringLiteral("sKey"), QStringLiteral("%") +
                                                                   core::likeEscaped(filter.text) +
                                                                   QStringLiteral("%"));
        }
    }
    // Keeps only goods whose SPSTATE is true.
    if (settings.SpState)
        r.extraConditions += QStringLiteral(" AND a.SPSTATE=TRUE");
    return r;
}

// Wraps the full stock statement, with its own parameters, as derived table R, so the counts cover
// every row it returns. A limit of 0 or NULL is never exceeded: quantity 12 counts in aboveHigh
// when SPHI is 10, but not when SPHI is 0.
StockCounts countStock(fb::Connection& connection, const ReportStatement& statement)
{
    const fb::ResultSet rs = fb::select(
        connection,
        QStringLiteral(
            "SELECT SUM(CASE WHEN COALESCE(R.SPQTY,0) < 0 THEN 1 ELSE 0 END), "
            "SUM(CASE WHEN COALESCE(R.SPHI,0) <> 0 AND COALESCE(R.SPQTY,0) > R.SPHI THEN 1 ELSE 0 END), "
            "SUM(CASE WHEN COALESCE(R.SPLOW,0) <> 0 AND COALESCE(R.SPQTY,0) < R.SPLOW THEN 1 ELSE 0 END) "
            "FROM (%1) R")
            .arg(statement.sql),
        statement.params);
    StockCounts c;
    if (!rs.isEmpty()) {
        c.negative = rs.value(0, 0).toLongLong();
        c.aboveHigh = rs.value(0, 1).toLongLong();
        c.belowLow = rs.value(0, 2).toLongLong();
    }
    return c;
}

// Uses the same derived-table wrapping as countStock and keeps CKNAME and SPCODE in result order.
// The values are not trimmed, so they bind back exactly as stored.
std::vector<StockRowKey> stockRowKeys(fb::Connection& connection, const ReportStatement& statement)
{
    const fb::ResultSet rs =
        fb::select(connection, QStringLiteral("SELECT R.CKNAME, R.SPCODE FROM (%1) R").arg(statement.sql),
                   statement.params);
    std::vector<StockRowKey> keys;
    keys.reserve(rs.rows.size());
    for (const auto& row : rs.rows)
        keys.emplace_back(row[0].toString(), row[1].toString());
    return keys;
}

std::optional<Decimal> parseCost(const QString& text)
{
    return Decimal::parse(text.trimmed());
}

// The row key is bound first and the cost is appended as p; the commit follows only after the
// update has run.
void setStockCost(fb::Connection& connection, const StockRowKey& row, const Decimal& cost)
{
    fb::Transaction tx(connection);
    fb::Params p = rowParams(row);
    p.emplace_back(QStringLiteral("p"), QVariant::fromValue(cost));
    fb::exec(tx, kSetPriceSql, p);
    tx.commit();
}

void setStockCostToPreset(fb::Connection& connection, const StockRowKey& row)
{
    // Routed through the batch form, so a single row takes the same one-transaction path.
    setStockCostsToPreset(connection, {row});
}

bool setStockCostToLastPurchase(fb::Connection& connection, const StockRowKey& row)
{
    // True only when the batch reports a changed row; no audited purchase gives false.
    return setStockCostsToLastPurchase(connection, {row}) > 0;
}

void setStockCostsToPreset(fb::Connection& connection, const std::vector<StockRowKey>& rows)
{
    fb::Transaction tx(connection);
    // Prepared once and rebound for each row; an empty list opens and commits a transaction that
    // runs nothing.
    fb::Query q(tx, kPresetSql);
    for (const StockRowKey& row : rows) {
        q.bind(rowParams(row));
        q.execute();
    }
    tx.commit();
}

int setStockCostsToLastPurchase(fb::Connection& connection, const std::vector<StockRowKey>& rows)
{
    fb::Transaction tx(connection);
    fb::Query last(tx, kLastPurchaseSql);
    fb::Query set(tx, kSetPriceSql);
    int changed = 0;
    for (const StockRowKey& row : rows) {
        last.bind(rowParams(row));
        // The lookup is opened, read once and closed for each row, so the same prepared query can
        // be rebound for the next key.
        last.open();
        const bool found = last.next();
        const QVariant price = found ? last.value(0) : QVariant();
        last.close();
        // A row without a purchase keeps its current cost and adds nothing to changed.
        if (!found)
            continue;
        set.bind(rowParams(row)).bind(QStringLiteral("p"), price);
        // changed sums each update's execute result, converted to int, and is returned after the
        // commit.
        changed += int(set.execute());
    }
    tx.commit();
    return changed;
}

bool stockRowReferenced(fb::Connection& connection, const StockRowKey& row)
{
    // This check takes no lock, so its answer can be outdated once the transaction ends;
    // deleteStockRow repeats the check under a lock.
    fb::Transaction tx(connection, fb::Transaction::Mode::ReadOnly);
    const bool r = referenced(tx, row);
    tx.commit();
    return r;
}

bool deleteStockRow(fb::Connection& connection, const StockRowKey& row)
{
    fb::Transaction tx(connection);
    // Lock the row first: an audit of another client that moves this goods in this warehouse
    // waits for us, and one that committed before is seen by the checks below.
    fb::exec(tx, QStringLiteral("UPDATE STOCKINFO SET SPQTY=SPQTY WHERE CKNAME=:sName AND SPCODE=:sCode"),
             rowParams(row));
    // A reference returns false before the delete and before any commit.
    if (referenced(tx, row))
        return false;
    fb::exec(tx, QStringLiteral("DELETE FROM STOCKINFO WHERE CKNAME=:sName AND SPCODE=:sCode"),
             rowParams(row));
    tx.commit();
    return true;
}

RecountResult recountStockRows(fb::Connection& connection)
{
    // One consistent view of bills and stock rows; a row changed by an audit committed after
    // this began raises an update conflict and the whole recount rolls back.
    fb::Transaction tx(connection, fb::Transaction::Mode::Snapshot);
    // The bills' statement can give several rows per key, and they are summed. Names and codes are
    // trimmed so padded values land on one key: (W1,G1,5) and (W1 ,G1,-2) give an expected 3.
    const fb::ResultSet counted = fb::select(tx, bills::stockRecountSql(bills::RecountForm::SingleCase));
    std::map<bills::StockKey, Decimal> expected;
    for (const auto& row : counted.rows)
        expected[{row[0].toString().trimmed(), row[1].toString().trimmed()}] += fb::toDecimal(row[2]);

    const fb::ResultSet stored =
        fb::select(tx, QStringLiteral("SELECT CKNAME, SPCODE, SPQTY FROM STOCKINFO"));
    RecountResult result;
    fb::Query update(tx,
                     QStringLiteral("UPDATE STOCKINFO SET SPQTY=:q WHERE CKNAME=:sName AND SPCODE=:sCode"));
    for (const auto& row : stored.rows) {
        const bills::StockKey key{row[0].toString().trimmed(), row[1].toString().trimmed()};
        const auto it = expected.find(key);
        // A stored row with no bill movement expects 0. Matched keys are erased, so what remains
        // in expected afterwards is movement without a stock row.
        const Decimal want = it == expected.end() ? Decimal() : it->second;
        if (it != expected.end())
            expected.erase(it);
        // A NULL quantity is always rewritten, even when the figure is 0; a stored 3 against an
        // expected 3 is left as it is.
        if (!row[2].isValid() || fb::toDecimal(row[2]) != want) {
            // Binds the stored, untrimmed values so the WHERE matches the row exactly as stored.
            update.bind(QStringLiteral("q"), QVariant::fromValue(want))
                .bind(QStringLiteral("sName"), row[0])
                .bind(QStringLiteral("sCode"), row[1]);
            result.updated += int(update.execute());
        }
    }
    // RDB$DATABASE has exactly one row, and the LEFT JOIN fills the descriptive columns from
    // ZLSPINFO or leaves them NULL, so even an unknown goods code gets a row. Cost starts at 0.
    fb::Query insert(
        tx,
        QStringLiteral("INSERT INTO STOCKINFO (CKNAME, SPCODE, SPNAME, SPKG, SPDW, SPSN, SPPINPAI, SPCOLOR, "
                       "SPQTY, SPPRICE) SELECT :sName, :sCode, g.SPNAME, g.SPKG, g.SPDW, g.SPSN, g.SPPINPAI, "
                       "g.SPCOLOR, :q, 0 FROM RDB$DATABASE LEFT JOIN ZLSPINFO g ON g.SPCODE=:sCode"));
    for (const auto& [key, want] : expected) {
        // A net movement of zero needs no stock row.
        if (want.isZero())
            continue;
        insert.bind(QStringLiteral("sName"), key.first)
            .bind(QStringLiteral("sCode"), key.second)
            .bind(QStringLiteral("q"), QVariant::fromValue(want));
        result.inserted += int(insert.execute());
    }
    tx.commit();
    return result;
}

} // namespace hemu::reports
