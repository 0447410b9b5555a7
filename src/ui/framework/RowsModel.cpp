/*
 * A table model over a database result. setColumns declares the grid columns, and load, setRows or
 * clear replace the rows, each re-mapping grid columns to result columns by case-insensitive name.
 * Rows come a page at a time from a stored fetcher through canFetchMore and fetchMore, until a
 * page shorter than the page size marks the end. data() gives formatted text, the raw value,
 * alignment, colour and check state. Footer sums come from setSums when given, otherwise from
 * adding the loaded raw values.
 */
#include "ui/framework/RowsModel.h"

#include <algorithm>

#include "common/Settings.h"
#include "common/TextUtil.h"
#include "data/Dm.h"

namespace hemu::ui {
namespace {

const Settings& settings()
{
    static const Settings defaults;
    // Without a current Dm, default settings are used for the number formats.
    return Dm::hasCurrent() ? Dm::current().settings() : defaults;
}

} // namespace

RowsModel::RowsModel(QObject* parent) : QAbstractTableModel(parent) {}

void RowsModel::setColumns(std::vector<GridColumn> columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    mapColumns();
    endResetModel();
}

int RowsModel::columnOfField(const QString& field) const
{
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void RowsModel::mapColumns()
{
    // A field with no result column stays -1 and shows empty. With duplicate names the later
    // result column wins, because j overwrites. Example: field "name" against result ["ID","NAME"]
    // maps to 1.
    m_sourceIndex.assign(m_columns.size(), -1);
    for (size_t i = 0; i < m_columns.size(); ++i)
        for (int j = 0; j < m_resultColumns.size(); ++j)
            if (m_resultColumns[j].compare(m_columns[i].field, Qt::CaseInsensitive) == 0)
                m_sourceIndex[i] = j;
}

void RowsModel::load(Fetcher fetcher, int pageSize)
{
    beginResetModel();
    m_sums.reset();
    m_rows.clear();
    m_checked.clear();
    m_checkOrder.clear();
    m_fetcher = std::move(fetcher);
    // Clamped to at least 1, because with a page size of 0 the shortness test below could never
    // end the fetching.
    m_pageSize = std::max(1, pageSize);
    m_atEnd = false;
    fb::ResultSet first = m_fetcher(m_pageSize, 0);
    m_resultColumns = first.columns;
    mapColumns();
    // Example: page size 50 and 30 rows gives atEnd. Exactly 50 rows leaves one more fetch, whose
    // empty page ends it.
    m_atEnd = first.size() < m_pageSize;
    m_rows = std::move(first.rows);
    m_checked.assign(m_rows.size(), 0);
    m_loaded = true;
    endResetModel();
    emit rowsReloaded();
}

void RowsModel::setRows(fb::ResultSet rows)
{
    beginResetModel();
    m_sums.reset();
    // With no fetcher and atEnd set, canFetchMore stays false for a complete result.
    m_fetcher = nullptr;
    m_atEnd = true;
    m_resultColumns = rows.columns;
    mapColumns();
    m_rows = std::move(rows.rows);
    m_checked.assign(m_rows.size(), 0);
    m_checkOrder.clear();
    m_loaded = true;
    endResetModel();
    emit rowsReloaded();
}

void RowsModel::clear()
{
    beginResetModel();
    m_sums.reset();
    m_fetcher = nullptr;
    m_atEnd = true;
    m_rows.clear();
    m_checked.clear();
    m_checkOrder.clear();
    // The columns are kept; only the rows and the loaded flag are reset, so an export refuses the
    // grid.
    m_loaded = false;
    endResetModel();
    emit rowsReloaded();
}

void RowsModel::append(fb::ResultSet&& page)
{
    // The end is marked before the empty check, so an empty page also stops further fetching.
    if (page.size() < m_pageSize)
        m_atEnd = true;
    if (page.isEmpty())
        return;
    const int first = int(m_rows.size());
    // Example: 50 rows held and a page of 20 inserts rows 50 to 69.
    beginInsertRows({}, first, first + page.size() - 1);
    for (auto& row : page.rows)
        m_rows.push_back(std::move(row));
    m_checked.resize(m_rows.size(), 0);
    endInsertRows();
}

bool RowsModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_fetcher && !m_atEnd;
}

void RowsModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    // skip is the number of rows already held, so each page continues where the last one ended.
    append(m_fetcher(m_pageSize, int(m_rows.size())));
}

void RowsModel::fetchAll()
{
    while (canFetchMore({})) {
        // Larger pages for a full read; the list keeps its own page size for scrolling.
        const int keep = m_pageSize;
        // Example: page size 50 reads 2000 at a time, while 5000 stays at 5000. The size is
        // restored only after append, because append's end test must compare against the size just
        // asked for.
        m_pageSize = std::max(keep, 2000);
        append(m_fetcher(m_pageSize, int(m_rows.size())));
        m_pageSize = keep;
    }
}

QVariant RowsModel::value(int row, const QString& field) const
{
    if (row < 0 || row >= int(m_rows.size()))
        return {};
    // Searches the result columns directly, so fields without a grid column can be read; the first
    // match wins.
    for (int j = 0; j < m_resultColumns.size(); ++j)
        if (m_resultColumns[j].compare(field, Qt::CaseInsensitive) == 0)
            return m_rows[size_t(row)][size_t(j)];
    return {};
}

void RowsModel::setSums(std::vector<std::pair<QString, Decimal>> sums)
{
    // A set optional overrides the computed sums until load, setRows or clear resets it.
    m_sums = std::move(sums);
    // The footer repaints on data changes.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(0, columnCount() - 1));
}

Decimal RowsModel::sum(int column) const
{
    Decimal total;
    // With given sums, a column without an entry returns the default-constructed total.
    if (m_sums) {
        if (column >= 0 && column < int(m_columns.size()))
            for (const auto& [field, value] : *m_sums)
                if (field.compare(m_columns[size_t(column)].field, Qt::CaseInsensitive) == 0)
                    return value;
        return total;
    }
    // Otherwise adds the raw values of the mapped result column over the rows loaded so far only.
    const int src = column >= 0 && column < int(m_sourceIndex.size()) ? m_sourceIndex[size_t(column)] : -1;
    if (src < 0)
        return total;
    for (const auto& row : m_rows)
        total += fb::toDecimal(row[size_t(src)]);
    return total;
}

void RowsModel::setCheckable(bool on)
{
    if (m_checkable == on)
        return;
    m_checkable = on;
    // Any change of mode clears every check mark.
    setAllChecked(false);
    if (!m_columns.empty() && rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0));
}

void RowsModel::setChecked(int row, bool on)
{
    // Out-of-range and unchanged calls do nothing, so m_checkOrder never holds a row twice.
    if (row < 0 || row >= int(m_checked.size()) || bool(m_checked[size_t(row)]) == on)
        return;
    m_checked[size_t(row)] = on;
    // Example: checking 3, then 1, then unchecking 3 leaves the order [1].
    if (on)
        m_checkOrder.push_back(row);
    else
        std::erase(m_checkOrder, row);
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

bool RowsModel::isChecked(int row) const
{
    return row >= 0 && row < int(m_checked.size()) && m_checked[size_t(row)];
}

void RowsModel::setAllChecked(bool on)
{
    m_checkOrder.clear();
    for (size_t r = 0; r < m_checked.size(); ++r) {
        m_checked[r] = on;
        // Checking all records rows in ascending order.
        if (on)
            m_checkOrder.push_back(int(r));
    }
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int RowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QString RowsModel::displayText(const GridColumn& column, const QVariant& raw)
{
    // Invalid and null values both show as empty text.
    if (!raw.isValid() || raw.isNull())
        return {};
    const Settings& s = settings();
    switch (column.kind) {
    case GridColumn::Kind::Price:
        return formatNumber(fb::toDecimal(raw), s.PriceSet);
    case GridColumn::Kind::Count:
        return formatNumber(fb::toDecimal(raw), s.CountSet);
    case GridColumn::Kind::Money:
        return formatNumber(fb::toDecimal(raw), s.MoneySet);
    case GridColumn::Kind::Bool:
        // A Bool column without its own texts uses fixed yes and no texts.
        if (column.trueText.isEmpty())
            return raw.toBool() ? QStringLiteral("是") : QStringLiteral("否");
        return raw.toBool() ? column.trueText : column.falseText;
    case GridColumn::Kind::Integer:
        return QString::number(raw.toLongLong());
    case GridColumn::Kind::Text:
        break;
    }
    // Text columns still format a Decimal as plain digits and a date through dateText.
    if (raw.metaType() == QMetaType::fromType<Decimal>())
        return raw.value<Decimal>().toPlainString();
    if (raw.metaType().id() == QMetaType::QDate)
        return dateText(raw.toDate());
    return raw.toString();
}

QVariant RowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()) || index.column() >= int(m_columns.size()))
        return {};
    // A column with no result column (-1) gets an invalid raw value and therefore shows empty.
    const int src = m_sourceIndex[size_t(index.column())];
    const QVariant raw = src >= 0 ? m_rows[size_t(index.row())][size_t(src)] : QVariant();
    const GridColumn& col = m_columns[size_t(index.column())];
    switch (role) {
    case Qt::DisplayRole:
        return displayText(col, raw);
    case RawRole:
        return raw;
    case Qt::TextAlignmentRole:
        if (col.kind == GridColumn::Kind::Price || col.kind == GridColumn::Kind::Count ||
            col.kind == GridColumn::Kind::Money || col.kind == GridColumn::Kind::Integer)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        // A valid row colour wins over the column's colour; an invalid one falls through to it.
        if (m_rowColor) {
            const QColor c = m_rowColor(*this, index.row());
            if (c.isValid())
                return c;
        }
        if (!col.color.isEmpty())
            return QColor(col.color);
        return {};
    case Qt::CheckStateRole:
        if (m_checkable && index.column() == 0)
            return isChecked(index.row()) ? Qt::Checked : Qt::Unchecked;
        return {};
    default:
        return {};
    }
}

bool RowsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !m_checkable || index.column() != 0)
        return false;
    // Only Qt::Checked counts as checked; a partial state unchecks the row.
    setChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and out-of-range sections use the base class's headers.
    if (orientation != Qt::Horizontal || section < 0 || section >= int(m_columns.size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_columns[size_t(section)].title;
    return {};
}

bool RowsModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= int(m_columns.size()))
        return false;
    m_columns[size_t(section)].title = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags RowsModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Only the first column is user-checkable, matching where data() reports the check state.
    if (m_checkable && index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

} // namespace hemu::ui
