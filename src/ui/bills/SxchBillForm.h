#pragma once

#include "ui/bills/TradeBillForm.h"

namespace hemu::ui {

/// The sales delivery entry window (TfrmSXCHBill, 销售送货单).
class SxchBillForm final : public TradeBillForm
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SxchBillForm)

public:
    explicit SxchBillForm(QWidget* parent = nullptr);
};

} // namespace hemu::ui
