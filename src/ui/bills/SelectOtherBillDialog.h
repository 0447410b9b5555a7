#pragma once

#include <vector>

#include "core/bills/BillDocument.h"
#include "core/bills/BillKind.h"
#include "ui/bills/BillLinesPicker.h"

class QDateEdit;

namespace hemu::ui {

/// The bill-line picker (TfrmSelectOtherBill, "单据选择"): bills of one source kind in a
/// period, audited or not, and the lines of the current bill ticked for use.
class SelectOtherBillDialog final : public BillLinesPicker
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SelectOtherBillDialog)

public:
    SelectOtherBillDialog(const bills::BillKind& source, QWidget* parent = nullptr);

    bool isChosen() const { return chosen(); }
    /// The ticked lines in the order they were ticked.
    std::vector<bills::BillLine> selectedLines() const;

    void loadBills();
    void loadLines() override;

    DataGrid* bills() const { return master(); }
    QDateEdit* beginDate() const { return m_dt1; }
    QDateEdit* endDate() const { return m_dt2; }

private:
    const bills::BillKind& m_kind;
    QDateEdit* m_dt1 = nullptr;
    QDateEdit* m_dt2 = nullptr;
};

} // namespace hemu::ui
