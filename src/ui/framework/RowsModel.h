#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <QAbstractTableModel>
#include <QColor>

#include "common/Decimal.h"
#include "data/fb/ResultSet.h"
#include "ui/framework/GridColumn.h"

namespace hemu::ui {

/// Rows of one result shape for a data grid: values shown in the program's number formats,
/// the raw value under RawRole for sorting and sums, optional row check boxes, and rows
/// fetched a page at a time as the view scrolls.
class RowsModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RowsModel)

public:
    enum Role
    {
        RawRole = Qt::UserRole + 1
    };
    /// Reads `first` rows after skipping `skip`.
    using Fetcher = std::function<fb::ResultSet(int first, int skip)>;

    explicit RowsModel(QObject* parent = nullptr);

    void setColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn>& columns() const { return m_columns; }
    GridColumn& column(int i) { return m_columns[size_t(i)]; }
    int columnOfField(const QString& field) const;

    /// Replaces the rows by the first page of a new fetcher.
    void load(Fetcher fetcher, int pageSize);
    /// Replaces the rows by a complete result.
    void setRows(fb::ResultSet rows);
    void clear();
    /// Reads every remaining page (export, select all).
    void fetchAll();
    bool isLoaded() const { return m_loaded; }

    /// Raw value of a result column in a row, whether or not the grid shows it.
    QVariant value(int row, const QString& field) const;
    Decimal sum(int column) const;
    /// Footer sums computed elsewhere (by the database over the whole result, when only the
    /// first rows are loaded): field → sum. They stand until the next load or clear.
    void setSums(std::vector<std::pair<QString, Decimal>> sums);

    /// Draws some rows in another colour (disabled goods in grey).
    void setRowColor(std::function<QColor(const RowsModel&, int row)> color)
    {
        m_rowColor = std::move(color);
    }

    /// Row check boxes in the first column (batch mode, pickers).
    void setCheckable(bool on);
    bool isCheckable() const { return m_checkable; }
    void setChecked(int row, bool on);
    bool isChecked(int row) const;
    void setAllChecked(bool on);
    /// Checked rows in the order they were checked.
    std::vector<int> checkedRows() const { return m_checkOrder; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    /// Display text of a value of the given kind in the current number formats.
    static QString displayText(const GridColumn& column, const QVariant& raw);

signals:
    void rowsReloaded();

private:
    void mapColumns();
    void append(fb::ResultSet&& page);

    std::vector<GridColumn> m_columns;
    std::vector<int> m_sourceIndex; // grid column → result column, -1 when missing
    QStringList m_resultColumns;
    std::vector<std::vector<QVariant>> m_rows;
    Fetcher m_fetcher;
    int m_pageSize = 50;
    bool m_atEnd = true;
    bool m_loaded = false;
    bool m_checkable = false;
    std::vector<char> m_checked;
    std::vector<int> m_checkOrder;
    std::function<QColor(const RowsModel&, int)> m_rowColor;
    std::optional<std::vector<std::pair<QString, Decimal>>> m_sums;
};

} // namespace hemu::ui
