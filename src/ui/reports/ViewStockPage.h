#pragma once

#include "core/reports/StockView.h"
#include "ui/reports/BaseQueryManager.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QTreeWidgetItem;

namespace hemu::ui {

class ClassTreeView;

/// The stock view (TfrmViewStock "库存查看"): the goods class tree, the warehouse and field
/// search, 数量小于 colouring, the tip panel with the three counts, the warning book, the cost
/// corrections, the recount and the guarded deletion of a stock row.
class ViewStockPage final : public BaseQueryManager
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ViewStockPage)

public:
    explicit ViewStockPage(QWidget* parent = nullptr);
    ~ViewStockPage() override;

    void refreshRecord() override;
    void printRecord() override;
    void exportRecord() override;

    /// Loads the stock with the filter (the class node, warehouse and search of the window).
    void load(const reports::StockFilter& filter);
    /// 查询(&S).
    void search();
    /// A class node was selected.
    void classChosen(QTreeWidgetItem* item);
    /// A warehouse was chosen.
    void warehouseChosen();

    // The 库存提醒 and 更多 entries.
    void showStockTip();
    void showWarningBook();
    void setCustomCost();
    void setCostToPreset();
    void setCostToLastPurchase();
    void setCostsToPreset();
    void setCostsToLastPurchase();
    void recount();
    void deleteStockRow();

    ClassTreeView* classTree() const { return m_tree; }
    QComboBox* warehouseCombo() const { return m_cbbStock; }
    QComboBox* fieldCombo() const { return m_cbbField; }
    QLineEdit* keyEdit() const { return m_edtKey; }
    QCheckBox* exactBox() const { return m_cbxLike; }
    QLineEdit* qtyEdit() const { return m_edtQty; }
    QFrame* tipPanel() const { return m_pnlTip; }
    QLabel* tipCount(int line) const { return m_tipCounts[line]; }
    const reports::StockFilter& filter() const { return m_filter; }

private:
    bool currentRow(reports::StockRowKey* row, const QString& warning) const;
    QAction* moreAction(const QString& caption) const;

    const reports::ReportDescription m_report;
    ClassTreeView* m_tree = nullptr;
    QComboBox* m_cbbStock = nullptr;
    QComboBox* m_cbbField = nullptr;
    QLineEdit* m_edtKey = nullptr;
    QCheckBox* m_cbxLike = nullptr;
    QLineEdit* m_edtQty = nullptr;
    QFrame* m_pnlTip = nullptr;
    QLabel* m_tipCounts[3] = {};
    reports::StockFilter m_filter;
    reports::ReportStatement m_statement;
};

/// The stock warning book (TfrmShowStockWarning "库存警报簿"), modal, over the rows of the
/// data module's stock warning query.
void showStockWarningBook(QWidget* parent);

} // namespace hemu::ui
