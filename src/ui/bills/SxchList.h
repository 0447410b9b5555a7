#pragma once

#include "ui/bills/TradeBillList.h"

namespace hemu::ui {

/// The sales delivery list (TfrmSXCH, 销售送货单管理) with the settled filters 已结算单据 and 未结算单据.
class SxchList final : public TradeBillList
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SxchList)

public:
    explicit SxchList(QWidget* parent = nullptr);

    TradeBillForm* createBillForm() override;
    /// 已结算单据 (true) or 未结算单据 (false): audited bills only, settled or not.
    void settledChosen(bool settled);
};

} // namespace hemu::ui
