#pragma once

#include <vector>

#include <QString>

#include "common/Decimal.h"
#include "core/reports/ReportQuery.h"

namespace hemu::fb {
class Connection;
}

namespace hemu::reports {

/// One point of a report's chart: its label (a day, month, year, customer or handler) and
/// the amount and quantity summed over every result row with that label.
struct ChartPoint
{
    QString label;
    Decimal amount;
    Decimal qty;
};

/// At most this many points are drawn (a year of days fits).
constexpr int kMaxChartPoints = 400;

/// The points of the variant's chart over the whole result (not only the rows shown), summed
/// by the database: in label order for a timeline, the ten largest amounts for a top ten.
/// Empty when the report has no chart.
std::vector<ChartPoint> chartPoints(fb::Connection& connection, const ReportDescription& report,
                                    const ReportStatement& statement, int variant);

} // namespace hemu::reports
