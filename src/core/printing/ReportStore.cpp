/*
 * Reads and writes report templates in the Reports table through the fb query helpers. A template
 * row is identified by its type, name, order number and visibility together, as kRowCondition
 * matches them. Every read, update and delete therefore targets only a row matching the
 * TemplateRow it was given, and when none matches gone throws a DbError. Each write runs in its
 * own transaction and reaches commit only after the statement succeeded.
 */
#include "core/printing/ReportStore.h"

#include "data/fb/Connection.h"
#include "data/fb/DbError.h"
#include "data/fb/Query.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"

namespace hemu::printing {

namespace {

// COALESCE maps a null ORDERNO to 0 and a null ISVISIBLE to false, the same values list produces
// when converting nulls with toInt and toBool.
const QString kRowCondition =
    QStringLiteral(" WHERE TYPE=:iType AND REPORTNAME=:sName AND COALESCE(ORDERNO,0)=:iOrder AND "
                   "COALESCE(ISVISIBLE,FALSE)=:bVisible ");

// Parameter names must match the placeholders in kRowCondition.
fb::Params rowParams(const TemplateRow& row)
{
    return {{QStringLiteral("iType"), row.type},
            {QStringLiteral("sName"), row.name},
            {QStringLiteral("iOrder"), row.orderNo},
            {QStringLiteral("bVisible"), row.visible}};
}

[[noreturn]] void gone(const TemplateRow& row)
{
    throw fb::DbError(QStringLiteral("报表“%1”已不存在，可能已被其他用户删除或修改。").arg(row.name));
}

} // namespace

// showHidden drops the visibility filter; rows are ordered by ORDERNO within the requested type.
std::vector<TemplateRow> ReportStore::list(int type, bool showHidden) const
{
    // The list statement of the template window, with the kind as a parameter.
    const QString sql = QStringLiteral("select REPORTNAME, ORDERNO, ISVISIBLE, TYPE from Reports WHERE ") +
                        (showHidden ? QStringLiteral(" 1=1 ") : QStringLiteral(" ISVISIBLE=TRUE ")) +
                        QStringLiteral(" AND TYPE=:iType ORDER BY ORDERNO ASC ");
    const fb::ResultSet rs = fb::select(m_connection, sql, {{QStringLiteral("iType"), type}});
    std::vector<TemplateRow> out;
    out.reserve(rs.rows.size());
    for (int r = 0; r < rs.size(); ++r) {
        TemplateRow row;
        row.name = rs.value(r, 0).toString();
        row.orderNo = rs.value(r, 1).toInt();
        row.visible = rs.value(r, 2).toBool();
        row.type = rs.value(r, 3).toInt();
        out.push_back(row);
    }
    return out;
}

QByteArray ReportStore::document(const TemplateRow& row) const
{
    // FIRST 1 takes a single row even if several rows share all four key values.
    const fb::ResultSet rs =
        fb::select(m_connection, QStringLiteral("select FIRST 1 REPORTOBJ from Reports") + kRowCondition,
                   rowParams(row));
    // No match means the row was changed or deleted after it was listed.
    if (rs.isEmpty())
        gone(row);
    return rs.value(0, 0).toByteArray();
}

// assignment and param come from the fixed callers below; ROWS 1 limits the statement to one row,
// and any count other than 1 throws before commit.
void ReportStore::updateOne(const TemplateRow& row, const QString& assignment, const QString& param,
                            const QVariant& value)
{
    fb::Transaction tx(m_connection);
    fb::Params params = rowParams(row);
    params.emplace_back(param, value);
    const qint64 n = fb::exec(
        tx, QStringLiteral("UPDATE Reports SET ") + assignment + kRowCondition + QStringLiteral(" ROWS 1"),
        params);
    if (n != 1)
        gone(row);
    tx.commit();
}

void ReportStore::saveDocument(const TemplateRow& row, const QByteArray& document)
{
    updateOne(row, QStringLiteral("REPORTOBJ=:bObj"), QStringLiteral("bObj"), document);
}

void ReportStore::rename(const TemplateRow& row, const QString& name)
{
    updateOne(row, QStringLiteral("REPORTNAME=:sNewName"), QStringLiteral("sNewName"), name);
}

void ReportStore::setOrderNo(const TemplateRow& row, int orderNo)
{
    updateOne(row, QStringLiteral("ORDERNO=:iNewOrder"), QStringLiteral("iNewOrder"), orderNo);
}

void ReportStore::setVisible(const TemplateRow& row, bool visible)
{
    updateOne(row, QStringLiteral("ISVISIBLE=:bNewVisible"), QStringLiteral("bNewVisible"), visible);
}

// Same identity check as updateOne: the delete must hit exactly one row, or gone throws before
// commit.
void ReportStore::remove(const TemplateRow& row)
{
    fb::Transaction tx(m_connection);
    const qint64 n =
        fb::exec(tx, QStringLiteral("DELETE FROM Reports") + kRowCondition + QStringLiteral(" ROWS 1"),
                 rowParams(row));
    if (n != 1)
        gone(row);
    tx.commit();
}

// Checks the name across all types, since no TYPE condition is applied; scalar's result is invalid
// when no row exists.
bool ReportStore::nameExists(const QString& name) const
{
    return fb::scalar(m_connection, QStringLiteral("select FIRST 1 1 from Reports where ReportName=:sName"),
                      {{QStringLiteral("sName"), name}})
        .isValid();
}

// The name is not checked here; nameExists is the separate test for it.
void ReportStore::insert(int type, const QString& name, const QByteArray& document, int orderNo, bool visible)
{
    fb::Transaction tx(m_connection);
    fb::exec(tx,
             QStringLiteral("INSERT INTO Reports (REPORTNAME, ISVISIBLE, REPORTOBJ, ORDERNO, TYPE) "
                            "VALUES (:sName, :bVisible, :bObj, :iOrder, :iType)"),
             {{QStringLiteral("sName"), name},
              {QStringLiteral("bVisible"), visible},
              {QStringLiteral("bObj"), document},
              {QStringLiteral("iOrder"), orderNo},
              {QStringLiteral("iType"), type}});
    tx.commit();
}

} // namespace hemu::printing
