#pragma once

#include "ui/bills/TradeBillList.h"

namespace hemu::ui {

/// The purchase receipt list (TfrmCKJH, 采购进货管理) with the settled filters 已结算单据 and
/// 未结算单据; its bills open in the trade bill window of the purchase receipt (TfrmCKJHBill).
class CkjhList final : public TradeBillList
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CkjhList)

public:
    explicit CkjhList(QWidget* parent = nullptr);

    /// 已结算单据 (true) or 未结算单据 (false): audited bills only, settled or not.
    void settledChosen(bool settled);
};

} // namespace hemu::ui
