#pragma once

#include "ui/bills/BillLinesPicker.h"

class QDateEdit;

namespace hemu::ui {

/// The bill-line picker (TfrmSelectOtherBill, "单据选择"): bills of one source kind (XS, XT,
/// JH, TH, CK, RK, LR or SC) in a period, audited or not, and the lines of the current bill
/// ticked for use. The lines carry the Chinese column names of the picker (商品编码 …).
class SelectOtherBillDialog final : public BillLinesPicker
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SelectOtherBillDialog)

public:
    SelectOtherBillDialog(const QString& sourceKind, QWidget* parent = nullptr);

    bool isChosen() const { return chosen(); }
    /// The ticked lines in the order they were ticked.
    fb::ResultSet selectedLines() const;

    void loadBills();
    void loadLines() override;

    DataGrid* bills() const { return master(); }
    QDateEdit* beginDate() const { return m_dt1; }
    QDateEdit* endDate() const { return m_dt2; }

private:
    QString m_kind;
    QDateEdit* m_dt1 = nullptr;
    QDateEdit* m_dt2 = nullptr;
};

} // namespace hemu::ui
