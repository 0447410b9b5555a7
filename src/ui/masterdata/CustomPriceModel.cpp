/*
 * Holds the goods rows of the customer price window as a flat table. setRows replaces them all.
 * The page writes customer prices straight into rows() and then calls pricesChanged, while the
 * view edits only the CusPrice cell through setData. Prices are formatted on each read with the
 * current PriceSet, and edited prices are rounded to pricePlaces.
 */
#include "ui/masterdata/CustomPriceModel.h"

#include "common/TextUtil.h"
#include "data/Dm.h"

namespace hemu::ui {

CustomPriceModel::CustomPriceModel(QObject* parent)
    : QAbstractTableModel(parent), m_titles{QStringLiteral("商品编码"), QStringLiteral("商品名称"),
                                            QStringLiteral("规格型号"), QStringLiteral("计量单位"),
                                            QStringLiteral("品牌名称"), QStringLiteral("颜色"),
                                            QStringLiteral("送货单价"), QStringLiteral("客户价格")}
{}

QString CustomPriceModel::fieldOf(int column)
{
    // Same order as the Column enum; any other column gives an empty name.
    static const char* const names[] = {"SpCode",   "SpName",  "SpKg",       "SpDW",
                                        "SpPinPai", "SpColor", "SpOutPrice", "CusPrice"};
    return column >= 0 && column < ColumnCount ? QString::fromLatin1(names[column]) : QString();
}

void CustomPriceModel::setRows(std::vector<core::CustomPriceRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void CustomPriceModel::pricesChanged()
{
    // One signal covers the block from SpOutPrice to CusPrice over all rows; with no rows the
    // bottom index would be invalid, so nothing is sent.
    if (!m_rows.empty())
        emit dataChanged(index(0, SpOutPrice), index(rowCount() - 1, CusPrice));
}

int CustomPriceModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CustomPriceModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CustomPriceModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const core::CustomPriceRow& r = m_rows[size_t(index.row())];
    const bool price = index.column() == SpOutPrice || index.column() == CusPrice;
    if (role == Qt::TextAlignmentRole)
        return price ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                     : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    // Display and edit give the same formatted text, so the editor opens on what the cell shows.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case SpCode:
        return r.spCode;
    case SpName:
        return r.spName;
    case SpKg:
        return r.spKg;
    case SpDW:
        return r.spDw;
    case SpPinPai:
        return r.spPinPai;
    case SpColor:
        return r.spColor;
    case SpOutPrice:
        return formatNumber(r.spOutPrice, Dm::current().settings().PriceSet);
    case CusPrice:
        return formatNumber(r.cusPrice, Dm::current().settings().PriceSet);
    default:
        return {};
    }
}

bool CustomPriceModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != CusPrice || role != Qt::EditRole)
        return false;
    const QString text = value.toString().trimmed();
    // A cleared cell stores a default Decimal instead of being refused.
    const std::optional<Decimal> d =
        text.isEmpty() ? std::optional<Decimal>(Decimal()) : Decimal::parse(text);
    if (!d)
        return false; // not a number: the old price stays
    // With two price places, for example, "3.456" is kept rounded to two places and then shown in
    // the PriceSet format.
    m_rows[size_t(index.row())].cusPrice = d->rounded(Dm::current().settings().pricePlaces());
    emit dataChanged(index, index);
    return true;
}

QVariant CustomPriceModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return m_titles.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool CustomPriceModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                                     int role)
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return false;
    // Only horizontal display titles can change; the page uses this to put in custom field
    // captions.
    m_titles[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags CustomPriceModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Only the customer price is editable, which keeps the view's any-key editing out of the other
    // columns.
    if (index.column() == CusPrice)
        f |= Qt::ItemIsEditable;
    return f;
}

} // namespace hemu::ui
