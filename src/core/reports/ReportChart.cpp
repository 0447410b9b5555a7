/*
 * Builds a report's chart by wrapping the variant's statement as a subquery and letting the
 * database group and sum it by the label column. It returns nothing when the report has no chart,
 * the variant index is out of range, or the label or amount column is unset. Each result row
 * becomes one point.
 */
#include "core/reports/ReportChart.h"

#include "common/TextUtil.h"
#include "data/fb/Connection.h"

namespace hemu::reports {

std::vector<ChartPoint> chartPoints(fb::Connection& connection, const ReportDescription& report,
                                    const ReportStatement& statement, int variant)
{
    std::vector<ChartPoint> points;
    if (report.chart == ChartKind::None || variant < 0 || variant >= int(report.variants.size()))
        return points;
    const ReportVariant& v = report.variants[size_t(variant)];
    if (v.chartLabel.isEmpty() || v.chartAmount.isEmpty())
        return points;
    // Without a quantity column the third select item is the literal 0, so row[2] still exists.
    const QString qty =
        v.chartQty.isEmpty() ? QStringLiteral("0") : QStringLiteral("SUM(R.%1)").arg(v.chartQty);
    const bool top = report.chart == ChartKind::TopTen;
    // FIRST caps the rows: 10 sorted by the amount (column 2) descending for a top ten, otherwise
    // kMaxChartPoints sorted by the label (column 1). The statement's own parameters are bound as
    // they are.
    const QString sql =
        QStringLiteral("SELECT FIRST %1 R.%2, SUM(R.%3) AS AMOUNT, %4 FROM (%5) R GROUP BY R.%2 "
                       "ORDER BY %6")
            .arg(top ? 10 : kMaxChartPoints)
            .arg(v.chartLabel, v.chartAmount, qty, statement.sql,
                 top ? QStringLiteral("2 DESC") : QStringLiteral("1"));
    const fb::ResultSet rs = fb::select(connection, sql, statement.params);
    for (const auto& row : rs.rows) {
        ChartPoint p;
        // Date labels go through dateText, and every other type uses its string form.
        p.label = row[0].metaType().id() == QMetaType::QDate ? dateText(row[0].toDate()) : row[0].toString();
        p.amount = fb::toDecimal(row[1]);
        p.qty = fb::toDecimal(row[2]);
        points.push_back(std::move(p));
    }
    return points;
}

} // namespace hemu::reports
