#pragma once

#include <QDialog>

#include <functional>
#include <vector>

#include "data/fb/ResultSet.h"
#include "ui/framework/GridColumn.h"

class QLayout;

namespace hemu::ui {

class DataGrid;

/// Common frame of the pickers that take lines over from an earlier bill: a grid of bills above
/// the lines of the current one with tick boxes, and 全选 / 全不选 / 确定 / 关闭 below. The
/// pickers differ only in their queries, columns and messages.
class BillLinesPicker : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillLinesPicker)

public:
    ~BillLinesPicker() override;

    /// Reloads the lines of the current bill.
    virtual void loadLines() = 0;
    /// Ticks or clears every line.
    void selectAll(bool on);
    /// Closes with the ticked lines; warns when there is no bill or no line ticked.
    void choose();

    DataGrid* lines() const { return m_lines; }

protected:
    using ColumnsOf = std::function<std::vector<GridColumn>(const QStringList& fields)>;

    BillLinesPicker(const QString& name, const QString& title, const QString& noBillText,
                    const QString& noLinesText, QWidget* parent);

    /// Builds the grids and the button bar under `top` (none when null). The subclass calls it
    /// once its own widgets exist, so the tab order follows the layout.
    void buildFrame(QLayout* top);

    DataGrid* master() const { return m_master; }
    bool chosen() const { return m_chosen; }

    /// Fills the bill grid from `sql`, makes the first bill current and loads its lines. The
    /// columns come from `columns` when given (for queries whose fields are the captions).
    /// Reads the bills with `fetch` (a core routine) and shows them.
    void reloadBills(const std::function<fb::ResultSet()>& fetch, const ColumnsOf& columns = {});
    /// Fills the line grid from `sql` for the current bill, whose code is in `codeField` and is
    /// bound as :sBillCode; cleared when there is no current bill.
    /// Reads the current bill's lines with `fetch` given the bill's code in `codeField`.
    void reloadLines(const QString& codeField, const std::function<fb::ResultSet(const QString& code)>& fetch,
                     const ColumnsOf& columns = {});
    /// The ticked lines with `fields`, in the order they were ticked.
    fb::ResultSet tickedLines(const QStringList& fields) const;

private:
    QString m_noBillText;
    QString m_noLinesText;
    bool m_chosen = false;
    DataGrid* m_master = nullptr;
    DataGrid* m_lines = nullptr;
};

} // namespace hemu::ui
