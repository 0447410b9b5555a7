#pragma once

#include <QDialog>
#include <QStringList>

#include "core/bills/Settlement.h"

class QDateEdit;
class QLabel;
class QTableWidget;

namespace hemu::ui {

/// The open-bill picker of receipts and payments (TfrmSelectBill, 单据选择（双击选择）): the
/// partner's audited unsettled bills and returns and its open opening balances within the date
/// range, with check boxes. 选择 or a double click closes it; without a ticked row the current
/// row is taken.
class SelectBillDialog : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SelectBillDialog)

public:
    SelectBillDialog(const bills::SettleSide& side, QString cusCode, QWidget* parent = nullptr);

    /// One chosen bill as the picker lists it.
    struct Picked
    {
        QString code;
        Decimal billMoney, yhMoney, ysMoney, getedMoney, noMoney;
    };

    /// Loads the rows for the range (查询).
    void load();
    /// Ticks or clears a row (tests and the check boxes).
    void setTicked(int row, bool ticked);
    QTableWidget* grid() const { return m_grid; }
    QDateEdit* fromEdit() const { return m_from; }
    QDateEdit* toEdit() const { return m_to; }
    /// "共 n 张单据，未收付款金额合计 x": what the partner still owes, returns counted against.
    QLabel* footer() const { return m_footer; }
    /// 选择: the ticked rows in the order they were ticked, else the current row.
    void choose();
    bool isSelect() const { return m_isSelect; } // FisSelect
    const std::vector<Picked>& picked() const { return m_picked; }

private:
    const bills::SettleSide& m_side;
    QString m_cusCode;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QTableWidget* m_grid = nullptr;
    QLabel* m_footer = nullptr;
    std::vector<Picked> m_rows;
    std::vector<int> m_tickOrder;
    std::vector<Picked> m_picked;
    bool m_isSelect = false;
};

} // namespace hemu::ui
