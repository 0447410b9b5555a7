#pragma once

#include "core/money/MoneyKind.h"
#include "core/money/MoneyService.h"
#include "ui/framework/BaseListPage.h"

class QRadioButton;

namespace hemu::ui {

class MoneyRecordDialog;

/// The list window of one money kind, one class for the five of them: TfrmInitGetMoney,
/// TfrmInitPayMoney (opening balances: locked once a receipt or payment settles them),
/// TfrmYsMoney, TfrmYfMoney (advances) and TfrmSZMoney (income and expense, with the radio
/// filter 全部/收入单据/支出单据); the last three add 审核 and 去审.
class MoneyListPage final : public BaseListPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MoneyListPage)

public:
    explicit MoneyListPage(core::MoneyKindId id, QWidget* parent = nullptr);

    const core::MoneyKind& kind() const { return m_kind; }

    void addRecord() override;
    void editRecord() override;
    void delRecord() override;
    void refreshRecord() override;
    /// "审核" and "去审" of the toolbar.
    void auditRecord();
    void unauditRecord();

    /// The income/expense filter of the radio buttons.
    void setFilter(core::SzFilter filter);
    QString currentCode() const;

    /// Makes the record dialog of the list (tests drive it without exec()).
    std::unique_ptr<MoneyRecordDialog> makeDialog();

private:
    /// False after the kind's warning when the list has no current row.
    bool checkCurrentRow() const;
    void flip(bool audit);

    const core::MoneyKind& m_kind;
    core::SzFilter m_filter = core::SzFilter::All;
};

} // namespace hemu::ui
