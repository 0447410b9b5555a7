#pragma once

#include "ui/bills/TradeBillForm.h"

namespace hemu::ui {

/// The return entry windows: sales return (TfrmSXTHBill, 销售退货单) and purchase return
/// (TfrmCKTHBill, 采购退货单). They are the trade bill window on the 12-column layout without
/// discount or reduction, whose 更多 menu pulls the lines of a sales delivery or a purchase
/// receipt (the goods going back) into an emptied grid.
class ReturnBillForm final : public TradeBillForm
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReturnBillForm)

public:
    /// `kind` is the sales return or the purchase return.
    explicit ReturnBillForm(const bills::BillKind& kind, QWidget* parent = nullptr);
};

} // namespace hemu::ui
