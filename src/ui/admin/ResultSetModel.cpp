/*
 * Presents a result set held in memory as a read-only table for a view. setRows() swaps the rows
 * inside a model reset so attached views reload, and data() turns each cell into text through
 * displayText().
 */
#include "ui/admin/ResultSetModel.h"

#include <QDate>
#include <QDateTime>

#include "common/Decimal.h"

namespace hemu::ui {

void ResultSetModel::setRows(fb::ResultSet rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int ResultSetModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: only the invalid root index has rows or columns.
    return parent.isValid() ? 0 : m_rows.size();
}

int ResultSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.columns.size());
}

QString ResultSetModel::displayText(const QVariant& v)
{
    if (!v.isValid())
        return {};
    // Decimal is matched by its exact meta type and shown with its own text form, before the
    // generic conversions below.
    if (v.canConvert<Decimal>() && v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>().toString();
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::QByteArray:
        // Binary values are not rendered; only this marker shows.
        return QStringLiteral("(BLOB)");
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

QVariant ResultSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    return displayText(m_rows.value(index.row(), index.column()));
}

QVariant ResultSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_rows.columns.value(section);
    // Row headers count from 1, so section 0 shows 1.
    return section + 1;
}

} // namespace hemu::ui
