#pragma once

#include <functional>

#include "core/bills/BillKind.h"
#include "ui/bills/BaseDataManager.h"

namespace hemu::ui {

class TradeBillForm;

/// The list window of a trade bill kind (TfrmSXCH and its relatives): the kind's bills of the
/// period, their lines, and new/edit/view/delete/print/audit/un-audit through the bill engine.
class TradeBillList : public BaseDataManager
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TradeBillList)

public:
    explicit TradeBillList(const bills::BillKind& kind, QWidget* parent = nullptr);

    const bills::BillKind& kind() const { return m_kind; }

    void addRecord() override;
    void editRecord() override;
    void delRecord() override;
    void viewRecord() override;
    void printRecord() override;
    void confirRecord() override;
    void cancelRecord() override;
    void fillComboBoxField() override;
    void searchRecord(const bills::BillSearch& search) override;
    void loadDetail() override;

    /// The current bill's trimmed code, empty when there is no current row.
    QString currentCode() const;
    /// Reloads with the current search and puts the caret on the bill with this code.
    void reloadAt(const QString& billCode);

    /// Makes the kind's entry window; the list owns nothing after the call returns.
    virtual TradeBillForm* createBillForm();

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
