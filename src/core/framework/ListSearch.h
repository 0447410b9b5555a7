#pragma once

#include <QDate>
#include <QString>

namespace hemu::core {

/// Audit filter of a bill list (TBillState).
enum class AuditFilter
{
    Audited,   // bsComfir
    Unaudited, // bsCancel
    All        // bsAll
};

/// The settled filters of the lists whose bills are settled (已结算单据 / 未结算单据).
enum class SettledFilter
{
    Any,
    Settled,
    Unsettled
};

/// The delivery filters of the order lists (已完成订单 / 未完成订单).
enum class OrderFilter
{
    Any,
    Completed,
    Open
};

/// The search state of a list with the left filter page (TSearchObj): the period, one field
/// search, the audit filter and the option the list's 选项 group chose.
struct ListSearch
{
    QDate begin;
    QDate end;
    QString field; // a column the list offers; anything else is ignored
    QString value;
    bool like = true;
    AuditFilter state = AuditFilter::All;
    SettledFilter settled = SettledFilter::Any;
    OrderFilter delivered = OrderFilter::Any; // order lists only

    /// This month, all states: the state a list opens with and 刷新 returns to.
    static ListSearch thisMonth(const QDate& today = QDate::currentDate());
};

} // namespace hemu::core
