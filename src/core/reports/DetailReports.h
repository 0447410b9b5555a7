#pragma once

#include <vector>

#include "core/reports/ReportDescription.h"

namespace hemu::reports {

/// The filters of a kind's detail window in the order their conditions are added: the party
/// (customer, supplier, other party with its in/out type, or department and the person), the
/// handler, the goods fields, the goods class and the warehouse (both warehouses for transfers).
std::vector<ReportFilter> billDetailFilters(const bills::BillKind& kind);

/// The detail statement of a kind: every line with its header fields, the goods class and,
/// for the issue bills, the department name; ":dDate1"/":dDate2" and "{filters}" as usual.
/// With `sums`, the one row of the footer sums over the same lines.
QString billDetailSql(const bills::BillKind& kind, bool sums = false);

} // namespace hemu::reports
