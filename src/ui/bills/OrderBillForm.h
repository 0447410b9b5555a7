#pragma once

#include "ui/bills/TradeBillForm.h"

class QDateEdit;

namespace hemu::ui {

/// The order entry windows: customer order (TfrmSXCHDBill, 客户订货单) and purchase order
/// (TfrmCKJHDBill, 采购订货单). The trade bill window on the 16-column order layout, without
/// 订单号 and 发票号码, with the delivery date 交货日期 and the delivered quantity (read-only
/// column 13); auditing one changes nothing but its own flag.
class OrderBillForm final : public TradeBillForm
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderBillForm)

public:
    /// `kind` is the customer order or the purchase order.
    explicit OrderBillForm(const bills::BillKind& kind, QWidget* parent = nullptr);

    bool newBillCode() override;

    QDateEdit* deliveryDateEdit() const { return m_oDate; }

protected:
    QString captionFor(const QString& verb) const override;
    void headerShown(const bills::BillHeader& header) override;
    void completeDocument(bills::BillDocument& doc) const override;

private:
    QDateEdit* m_oDate = nullptr;
};

} // namespace hemu::ui
