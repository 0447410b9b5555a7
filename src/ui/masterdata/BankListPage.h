#pragma once

#include "ui/framework/BaseListPage.h"

namespace hemu::ui {

/// The settlement account list (TfrmZlBank, "结算帐户管理"): each account with its opening
/// balance and its balance (opening + audited movements), and "重算帐户余额" in the 更多 menu.
class BankListPage final : public BaseListPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BankListPage)

public:
    explicit BankListPage(QWidget* parent = nullptr);

    void addRecord() override;
    void editRecord() override;
    void delRecord() override;
    void viewRecord() override;
    void refreshRecord() override;
    /// "重算帐户余额".
    void recalculate();

    QString currentCode() const;
};

} // namespace hemu::ui
