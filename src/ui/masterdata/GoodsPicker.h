#pragma once

#include <QDialog>
#include <QStringList>

#include "core/masterdata/GoodsQueries.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace hemu::ui {

class ClassTreeView;
class DataGrid;

/// The goods picker of the bill windows (TfrmSelectSp, "商品选择"): goods in use only, class
/// tree, keyword search over the listed columns, row check boxes for several goods at once,
/// the price column of the bill type and the stock of the caller's warehouse.
class GoodsPicker final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GoodsPicker)

public:
    explicit GoodsPicker(QWidget* parent = nullptr);

    /// FCKName: the warehouse whose stock is shown (empty: none).
    void setWarehouse(const QString& ckName) { m_ckName = ckName; }
    /// bIsSnScan: the caller loaded the list already.
    void setSnScan(bool on) { m_snScan = on; }
    /// Prepares the picker for a bill type ("XS", "JH" …) and shows it modally (ShowSpInfo).
    int showSpInfo(const QString& billType);
    /// The same preparation without the modal run (tests, callers that show it themselves).
    void prepare(const QString& billType);

    /// FIsSelect: true when the user chose.
    bool isSelect() const { return m_isSelect; }
    /// Codes of the chosen goods in the order they were ticked.
    QStringList selectedCodes() const;
    /// The raw value of a column of a chosen goods (index into selectedCodes()).
    QVariant selectedValue(int index, const QString& field) const;

    DataGrid* grid() const { return m_grid; }
    QLineEdit* keyEdit() const { return m_edtSpKey; }
    QLabel* stockLabel() const { return m_lbQty; }
    QPushButton* addButton() const { return m_btnAdd; }
    ClassTreeView* classTree() const { return m_tree; }

    void search();
    void choose();
    void selectAll(bool on);
    void addGoods();
    void showStock();

    static QString hintText()
    {
        return QStringLiteral("输入编码、名称、规格、条码、拼音码等关键字按回车键搜索");
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void load(const core::GoodsFilter& filter);
    void classChanged();

    DataGrid* m_grid = nullptr;
    ClassTreeView* m_tree = nullptr;
    QLineEdit* m_edtSpKey = nullptr;
    QLabel* m_lbQtyCaption = nullptr;
    QLabel* m_lbQty = nullptr;
    QPushButton* m_btnAdd = nullptr;
    QString m_ckName;
    QString m_billType;
    bool m_snScan = false;
    bool m_isSelect = false;
};

} // namespace hemu::ui
