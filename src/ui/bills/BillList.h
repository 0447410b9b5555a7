#pragma once

#include <functional>

#include "core/bills/BillKind.h"
#include "core/bills/BillListQuery.h"
#include "ui/framework/BaseDataManager.h"

namespace hemu::ui {

class TradeBillForm;

/// The list window of a bill kind (TfrmSXCH and its relatives): the kind's bills of the period,
/// their lines, and new/edit/view/delete/print/audit/un-audit through the bill engine. What
/// differs comes from the kind's row: the kinds whose list audit keeps the settled flag offer
/// 已结算单据 / 未结算单据; orders show their delivery state (DHSTATE), drawn green when
/// complete, and offer 已完成订单 / 未完成订单.
class BillList final : public BaseDataManager
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillList)

public:
    explicit BillList(const bills::BillKind& kind, QWidget* parent = nullptr);

    const bills::BillKind& kind() const { return m_kind; }

    void addRecord() override;
    void editRecord() override;
    void delRecord() override;
    void viewRecord() override;
    void printRecord() override;
    void auditRecord() override;
    void unauditRecord() override;
    void fillComboBoxField() override;
    void searchRecord(const bills::BillSearch& search) override;
    void loadDetail() override;

    /// The current bill's trimmed code, empty when there is no current row.
    QString currentCode() const;
    /// Reloads with the current search and puts the caret on the bill with this code.
    void reloadAt(const QString& billCode);

    /// Makes the kind's entry window; the list owns nothing after the call returns.
    TradeBillForm* createBillForm();

    /// 已结算单据 (true) or 未结算单据 (false): audited bills only, settled or not.
    void settledChosen(bool settled);
    /// 已完成订单 (true) or 未完成订单 (false): this month, all audit states.
    void completedChosen(bool completed);

protected:
    QString menuName() const override { return m_kind.menuName; }
    QString captionTable() const override { return m_kind.headerTable; }
    /// "当前没有销售送货单据。" and its relatives.
    QString noBillText() const;
    /// "请选择一张销售送货单后点查看。" and its relatives (查看 on a row without a code).
    QString noCodeToViewText() const;

private:
    /// Opens the kind's entry window for `run`; a window that fails to open is reported.
    void runBillForm(const std::function<void(TradeBillForm&)>& run);
    /// Whether the current bill may be put into the `audited` state; when there is no bill, or
    /// it is in that state already (`already` is said then), the caller stops.
    bool mayChangeAudit(bool audited, const QString& already) const;

    const bills::BillKind& m_kind;
};

} // namespace hemu::ui
