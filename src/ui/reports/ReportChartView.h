#pragma once

#include <vector>

#include <QChartView>

#include "core/reports/ReportChart.h"
#include "core/reports/ReportDescription.h"

namespace hemu::ui {

/// The chart beside a report's grid: for the daily, monthly and yearly statistics the amounts
/// as bars and the quantity as a line over the periods; for the customer and handler totals
/// the ten largest amounts as bars.
class ReportChartView final : public QChartView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportChartView)

public:
    explicit ReportChartView(QWidget* parent = nullptr);

    void setPoints(const std::vector<reports::ChartPoint>& points, reports::ChartKind kind,
                   const QString& amountTitle, const QString& qtyTitle);
    const std::vector<reports::ChartPoint>& points() const { return m_points; }
    /// Writes the chart as a PNG picture; false when the file cannot be written.
    bool savePng(const QString& path);

private:
    std::vector<reports::ChartPoint> m_points;
};

} // namespace hemu::ui
