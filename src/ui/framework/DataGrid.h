#pragma once

#include <vector>

#include <QTableView>
#include <QWidget>

#include "ui/framework/GridColumn.h"

class QSortFilterProxyModel;

namespace hemu::ui {

class RowsModel;
class GridFooter;

/// The table view of a data grid: paints the empty text over an empty grid.
class GridView final : public QTableView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GridView)

public:
    explicit GridView(QWidget* parent = nullptr);
    void setEmptyText(const QString& text) { m_emptyText = text; }
    QString emptyText() const { return m_emptyText; }
    /// Width the loaded rows of a column need.
    int contentWidth(int column) const { return sizeHintForColumn(column); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_emptyText = QStringLiteral("暂无数据显示");
};

/// A read-only data grid (the DBGrid of list, picker and report windows): whole-row
/// selection, sorting of the loaded rows by a click on a title, movable and resizable
/// columns, alternate row tint, a footer row with column sums, font size from FontSize,
/// and a column layout that is saved to and restored from GridDB/<name>.db.
class DataGrid final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DataGrid)

public:
    explicit DataGrid(QWidget* parent = nullptr);

    RowsModel* model() const { return m_model; }
    GridView* view() const { return m_view; }
    QSortFilterProxyModel* proxy() const { return m_proxy; }

    void setColumns(std::vector<GridColumn> columns);
    /// Source row of the current view row, -1 when none.
    int currentRow() const;
    /// Source row shown at a view row.
    int sourceRow(int viewRow) const;
    void setCurrentSourceRow(int row);
    /// Makes the first loaded row whose field holds value (trimmed) the current one; false when none.
    bool setCurrentRowWhere(const QString& field, const QString& value);
    /// Raw value of a field in the current row.
    QVariant currentValue(const QString& field) const;
    /// True when rows were loaded and the current row exists.
    bool hasCurrentRow() const { return currentRow() >= 0; }

    /// Shows the footer row with the sums of the columns flagged as summed.
    void setFooterVisible(bool on);
    bool footerVisible() const;
    /// Switches the footer sum on for the columns whose titles are in the comma list (DBGridEhSum).
    void sumColumnsByTitle(const QString& titles);

    /// Grid layout persistence (SaveDBGridCol / GetDBGridCol). Errors are ignored.
    void saveLayout(const QString& name) const;
    void restoreLayout(const QString& name);
    /// Every visible column 120 wide, then saved (恢复默认表格列宽度).
    void resetWidths(const QString& name);
    /// Applies the custom captions of SYSFIELDINFO for the table (and flag) (GetFieldInfo).
    void applyCaptions(const QString& table, const QString& flag = {});
    /// Widens the columns whose loaded rows would be cut (within bounds; never narrows one).
    void growColumnsToContent();
    /// Every column as wide as its widest content plus 20 pixels (FitGridColumns).
    void fitColumns();
    /// Sets the font size of the grid (FontSize).
    void setFontSize(int points);

    /// Logical column by field name, -1 when missing.
    int columnOf(const QString& field) const;
    QString titleOf(int column) const;

    /// Path of a layout file.
    static QString layoutPath(const QString& name);

signals:
    void rowActivated(int sourceRow);

private:
    RowsModel* m_model = nullptr;
    QSortFilterProxyModel* m_proxy = nullptr;
    GridView* m_view = nullptr;
    GridFooter* m_footer = nullptr;
    bool m_fitToContent = false; // no layout of the user's was found: reloads widen the columns
};

} // namespace hemu::ui
