#pragma once

#include <vector>

#include "core/bills/BillDocument.h"
#include "ui/bills/BillLinesPicker.h"

namespace hemu::ui {

/// The order picker (TfrmSelectDBill, "订单选择"): audited orders of one party that are not
/// completely delivered, and the lines of the current order still to deliver, ticked for use.
class SelectDBillDialog final : public BillLinesPicker
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SelectDBillDialog)

public:
    SelectDBillDialog(const QString& cusCode, QWidget* parent = nullptr);

    /// FIsSelect: an order and at least one of its lines were chosen.
    bool isSelect() const { return chosen(); }
    /// The chosen order's header (code, party, warehouse, delivery and settlement, costs, note).
    bills::BillHeader orderHeader() const;
    /// The ticked lines, in the order they were ticked.
    std::vector<bills::BillLine> selectedLines() const;

    void loadOrders();
    void loadLines() override;

    DataGrid* orders() const { return master(); }

protected:
    void done(int result) override;

private:
    QString m_cusCode;
};

} // namespace hemu::ui
