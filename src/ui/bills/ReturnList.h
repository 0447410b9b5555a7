#pragma once

#include "ui/bills/TradeBillList.h"

namespace hemu::ui {

/// The return lists: 销售退货单管理 (TfrmSXTH) and 采购退货管理 (TfrmCKTH). Their audit and
/// un-audit leave the settled flag alone, so they have no settled filters.
class ReturnList final : public TradeBillList
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReturnList)

public:
    explicit ReturnList(const bills::BillKind& kind, QWidget* parent = nullptr);

    TradeBillForm* createBillForm() override;
};

} // namespace hemu::ui
