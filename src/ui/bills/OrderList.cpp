/*
 * Order list whose master grid gains a computed delivery-state column DHSTATE and row colouring
 * from the bill and delivered quantities. searchRecord runs the list query itself so it can append
 * each row's state before the rows reach the model. Two option buttons replace the search with
 * this month's completed or open orders. Bills open in an OrderBillForm of the list's own kind.
 */
#include "ui/bills/OrderList.h"

#include <QColor>
#include <QRadioButton>

#include "common/Messenger.h"
#include "core/bills/BillListQuery.h"
#include "core/bills/OrderState.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "data/fb/ResultSet.h"
#include "ui/bills/BillColumns.h"
#include "ui/bills/OrderBillForm.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/RowsModel.h"

namespace hemu::ui {

namespace {

std::optional<Decimal> decimalOrNothing(const QVariant& v)
{
    // Null or invalid values become "no value" rather than zero, which is what orderCompleted and
    // orderState receive for missing quantities.
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    return fb::toDecimal(v);
}

} // namespace

OrderList::OrderList(const bills::BillKind& kind, QWidget* parent) : TradeBillList(kind, parent)
{
    std::vector<GridColumn> columns = billHeaderColumns(kind);
    // DHSTATE goes in second place; it is not a query field but the value searchRecord appends to
    // each row.
    columns.insert(columns.begin() + 1, gridColumn(QStringLiteral("DHSTATE"), QStringLiteral("订单状态")));
    master()->setColumns(columns);
    // Unaudited rows are red; a fully delivered order is green even while a draft.
    master()->model()->setRowColor([](const RowsModel& m, int row) {
        if (bills::orderCompleted(decimalOrNothing(m.value(row, QStringLiteral("BILLQTY"))),
                                  decimalOrNothing(m.value(row, QStringLiteral("BILLDHQTY")))))
            return QColor(Qt::darkGreen);
        return m.value(row, QStringLiteral("ISSH")).toBool() ? QColor() : QColor(Qt::red);
    });
    QRadioButton* over = addOptionButton(QStringLiteral("btnOver"), QStringLiteral("已完成订单"));
    QRadioButton* noOver = addOptionButton(QStringLiteral("btnNoOver"), QStringLiteral("未完成订单"));
    connect(over, &QRadioButton::clicked, this, [this] { completedChosen(true); });
    connect(noOver, &QRadioButton::clicked, this, [this] { completedChosen(false); });
    runSearch(searchState());
}

TradeBillForm* OrderList::createBillForm()
{
    return new OrderBillForm(kind(), this);
}

void OrderList::completedChosen(bool completed)
{
    // Starts from this month's default search instead of the current state, so any other filter
    // the user had set is dropped.
    bills::BillSearch s = bills::BillSearch::thisMonth();
    s.delivered = completed ? bills::OrderFilter::Completed : bills::OrderFilter::Open;
    runSearch(s);
}

void OrderList::searchRecord(const bills::BillSearch& search)
{
    const core::ListQuery q = bills::billListQuery(kind(), search);
    try {
        fb::ResultSet rows = fb::select(Dm::current().connection(), q.sql(), q.params);
        // A negative index means the query has no such column, and the state is then worked out
        // from "no value".
        const int qty = rows.columnIndex(QStringLiteral("BILLQTY"));
        const int dh = rows.columnIndex(QStringLiteral("BILLDHQTY"));
        rows.columns << QStringLiteral("DHSTATE");
        // Each row gets its state appended in the same position as the new column name, keeping
        // values aligned with rows.columns.
        for (auto& row : rows.rows)
            row.push_back(bills::orderState(qty < 0 ? std::nullopt : decimalOrNothing(row[size_t(qty)]),
                                            dh < 0 ? std::nullopt : decimalOrNothing(row[size_t(dh)])));
        master()->model()->setRows(rows);
        // Selects the first order so the detail grid has a bill to show.
        if (master()->model()->rowCount() > 0)
            master()->setCurrentSourceRow(0);
    } catch (const fb::DbError& e) {
        // On a database error the master is emptied before the error is shown, so no earlier
        // results remain.
        master()->model()->clear();
        ShowError(e.message());
    }
    // Runs after both success and failure, so the detail follows whatever the master now holds.
    loadDetail();
}

} // namespace hemu::ui
