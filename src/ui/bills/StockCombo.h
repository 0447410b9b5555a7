#pragma once

#include <QComboBox>

namespace hemu::ui {

/// The warehouse combo of the bill windows (FillCkInfo): typing is ignored; each drop-down
/// refills it with "==新增仓库==" followed by the warehouses in use.
class StockCombo final : public QComboBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StockCombo)

public:
    explicit StockCombo(QWidget* parent = nullptr);

    static QString newItemText() { return QStringLiteral("==新增仓库=="); }
    /// Refills the list and keeps the chosen warehouse.
    void fill();
    /// The chosen warehouse, empty when none (the 新增 item never counts).
    QString warehouse() const;
    void setWarehouse(const QString& name);

    void showPopup() override;
};

} // namespace hemu::ui
