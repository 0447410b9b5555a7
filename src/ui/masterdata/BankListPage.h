#pragma once

#include "ui/masterdata/MasterPlainListPage.h"

namespace hemu::ui {

/// The settlement account list (TfrmZlBank, "结算帐户管理"): each account with its opening
/// balance and its balance (opening + audited movements), and "重算帐户余额" in the 更多 menu.
class BankListPage final : public MasterPlainListPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BankListPage)

public:
    explicit BankListPage(QWidget* parent = nullptr);

    void delRecord() override;
    /// "重算帐户余额".
    void recalculate();

    QString currentCode() const { return currentKey(); }

protected:
    fb::ResultSet listRows() const override;
    std::unique_ptr<BaseInputDialog> makeEditDialog() override;
};

} // namespace hemu::ui
