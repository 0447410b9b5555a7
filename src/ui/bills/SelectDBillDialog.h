#pragma once

#include <QDialog>

#include "data/fb/ResultSet.h"

namespace hemu::ui {

class DataGrid;

/// The order picker (TfrmSelectDBill, "订单选择"): audited orders of one party that are not
/// completely delivered, and the lines of the current order still to deliver, ticked for use.
class SelectDBillDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SelectDBillDialog)

public:
    SelectDBillDialog(const QString& cusCode, QWidget* parent = nullptr);

    /// FIsSelect: an order and at least one of its lines were chosen.
    bool isSelect() const { return m_isSelect; }
    /// The chosen order's header row (one row).
    fb::ResultSet orderRow() const;
    /// The ticked lines, in the order they were ticked.
    fb::ResultSet selectedLines() const;

    void loadOrders();
    void loadLines();
    void selectAll(bool on);
    void choose();

    DataGrid* orders() const { return m_orders; }
    DataGrid* lines() const { return m_lines; }

protected:
    void done(int result) override;

private:
    QString m_cusCode;
    bool m_isSelect = false;
    DataGrid* m_orders = nullptr;
    DataGrid* m_lines = nullptr;
};

} // namespace hemu::ui
