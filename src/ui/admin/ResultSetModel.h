#pragma once

#include <QAbstractTableModel>

#include "data/fb/ResultSet.h"

namespace hemu::ui {

/// A read-only table of rows read into memory, for the SQL tool's result grid.
class ResultSetModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ResultSetModel)

public:
    explicit ResultSetModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void setRows(fb::ResultSet rows);
    void clear() { setRows({}); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    /// The text a value is shown as.
    static QString displayText(const QVariant& value);

private:
    fb::ResultSet m_rows;
};

} // namespace hemu::ui
