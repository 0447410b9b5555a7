#pragma once

#include <QDialog>

class QDateEdit;

namespace hemu::ui {

class DataGrid;

/// The recent-price window (TfrmQueryPrice, "近期价格比较"): the prices of one goods on the
/// bills of one kind with one party in a period (this month at first), drafts included.
class QueryPriceDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QueryPriceDialog)

public:
    /// Loads this month's prices; throws fb::DbError when the query fails.
    QueryPriceDialog(const QString& billType, const QString& spCode, const QString& cusCode,
                     QWidget* parent = nullptr);

    /// FstrPrice: the chosen price as text, empty when none.
    QString chosenPrice() const { return m_price; }

    void search();
    void choose();
    DataGrid* grid() const { return m_grid; }
    QDateEdit* beginDate() const { return m_dt1; }
    QDateEdit* endDate() const { return m_dt2; }

private:
    QString m_billType;
    QString m_spCode;
    QString m_cusCode;
    QString m_price;
    DataGrid* m_grid = nullptr;
    QDateEdit* m_dt1 = nullptr;
    QDateEdit* m_dt2 = nullptr;
};

} // namespace hemu::ui
