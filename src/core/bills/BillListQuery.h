#pragma once

#include <vector>

#include <QDate>
#include <QString>

#include "core/framework/ListQuery.h"
#include "core/framework/ListSearch.h"
#include "data/fb/ResultSet.h"

namespace hemu::fb {
class Connection;
}

namespace hemu::bills {

struct BillKind;

// The bill lists search with the list framework's search state.
using BillState = core::AuditFilter;
using core::OrderFilter;
using core::SettledFilter;
using BillSearch = core::ListSearch;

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

/// Reads a kind's list; orders get a DHSTATE column (未到货, 部份到货, 已完成). Throws fb::DbError.
fb::ResultSet readBillList(fb::Connection& connection, const BillKind& kind, const BillSearch& search);
/// Reads one bill's lines for the detail grid. Throws fb::DbError.
fb::ResultSet readBillLines(fb::Connection& connection, const BillKind& kind, const QString& code);

} // namespace hemu::bills
