#pragma once

#include <vector>

#include <QAbstractTableModel>

#include "core/masterdata/CustomPriceService.h"

namespace hemu::ui {

/// The goods rows of the customer price window: the goods columns and both prices in the
/// PriceSet format; only the customer price (CusPrice) can be edited.
class CustomPriceModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CustomPriceModel)

public:
    enum Column
    {
        SpCode,
        SpName,
        SpKg,
        SpDW,
        SpPinPai,
        SpColor,
        SpOutPrice,
        CusPrice,
        ColumnCount
    };

    explicit CustomPriceModel(QObject* parent = nullptr);

    void setRows(std::vector<core::CustomPriceRow> rows);
    std::vector<core::CustomPriceRow>& rows() { return m_rows; }
    const std::vector<core::CustomPriceRow>& rows() const { return m_rows; }
    /// Tells the views that every price may have changed.
    void pricesChanged();
    /// The field name of a column (SpCode … CusPrice), for the captions.
    static QString fieldOf(int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::vector<core::CustomPriceRow> m_rows;
    QStringList m_titles;
};

} // namespace hemu::ui
