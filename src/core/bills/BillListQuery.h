#pragma once

#include <vector>

#include <QDate>
#include <QString>

#include "core/framework/ListQuery.h"

namespace hemu::bills {

struct BillKind;

/// Audit filter of a bill list (TBillState).
enum class BillState
{
    Audited,   // bsComfir
    Unaudited, // bsCancel
    All        // bsAll
};

/// The settled filters of the lists whose audit keeps ISOVER (已结算单据 / 未结算单据).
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

/// The search state of a bill list (TSearchObj).
struct BillSearch
{
    QDate begin;
    QDate end;
    QString field; // a column of searchFields(); anything else is ignored
    QString value;
    bool like = true;
    BillState state = BillState::All;
    SettledFilter settled = SettledFilter::Any;
    OrderFilter delivered = OrderFilter::Any; // order lists only

    /// This month, all states: the state a list opens with and 刷新 returns to.
    static BillSearch thisMonth(const QDate& today = QDate::currentDate());
};

/// A searchable column of a bill list: the SQL column and its caption.
struct BillSearchField
{
    QString column;
    QString caption;
};

/// The columns a kind's list can search, in the order of the field combo.
std::vector<BillSearchField> searchFields(const BillKind& kind);

/// The master query of a kind's list: bills of the type in the period, the field search,
/// the audit and settled filters, ordered by code. Every value is a parameter; the field is
/// taken only when it is one of searchFields(). BUSBILL rows carry NOGET = YSMONEY − GETEDMONEY.
core::ListQuery billListQuery(const BillKind& kind, const BillSearch& search);

/// The lines of one bill for the detail grid: "SELECT * FROM <lines> WHERE billcode=:sCode".
QString billLinesSql(const BillKind& kind);

} // namespace hemu::bills
