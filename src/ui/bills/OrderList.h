#pragma once

#include "ui/bills/TradeBillList.h"

namespace hemu::ui {

/// The order lists: 客户订货单管理 (TfrmSXCHD) and 采购订货单管理 (TfrmCKJHD). Each order shows
/// its delivery state (DHState: 未到货, 部份到货, 已完成); fully delivered orders are drawn
/// green, and the radio buttons 已完成订单 and 未完成订单 filter this month's orders by it.
class OrderList final : public TradeBillList
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderList)

public:
    /// `kind` is the customer order or the purchase order.
    explicit OrderList(const bills::BillKind& kind, QWidget* parent = nullptr);

    TradeBillForm* createBillForm() override;
    void searchRecord(const bills::BillSearch& search) override;

    /// 已完成订单 (true) or 未完成订单 (false): this month, all audit states.
    void completedChosen(bool completed);
};

} // namespace hemu::ui
