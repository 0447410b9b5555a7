#pragma once

#include <QWidget>

class QPushButton;
class QTableView;

namespace hemu::ui {

class CustomPriceModel;
class DataGrid;

/// The customer price window (TfrmCustomPrice, "销售价格设置"), a tab page: customers on the
/// left, every goods on the right with its sales price and the price for the chosen customer,
/// which can be edited and saved for that customer in one go.
class CustomPricePage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CustomPricePage)

public:
    explicit CustomPricePage(QWidget* parent = nullptr);

    /// 刷新: reloads customers and goods (every goods at its sales price).
    void reload();
    /// Shows the prices of the current customer.
    void customerChanged();
    /// "保存价格设置".
    void savePrices();
    /// "删除当前客户价格设置".
    void deletePrices();

    DataGrid* customerGrid() const { return m_customers; }
    QTableView* goodsView() const { return m_goodsView; }
    CustomPriceModel* goodsModel() const { return m_goods; }
    /// Code and name of the current customer (empty when none).
    QString currentCode() const;
    QString currentName() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    DataGrid* m_customers = nullptr;
    QTableView* m_goodsView = nullptr;
    CustomPriceModel* m_goods = nullptr;
};

} // namespace hemu::ui
