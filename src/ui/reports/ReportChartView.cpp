/*
 * Draws report points as a chart. Each call to setPoints builds a fresh QChart, replaces the
 * previous one and keeps a copy of the points. Amounts become one bar set over the category
 * labels. Timeline charts that have a quantity title also draw the quantities as a line on a
 * second axis on the right.
 */
#include "ui/reports/ReportChartView.h"

#include <algorithm>

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLineSeries>
#include <QPixmap>
#include <QValueAxis>

namespace hemu::ui {

ReportChartView::ReportChartView(QWidget* parent) : QChartView(parent)
{
    setObjectName(QStringLiteral("chartView"));
    setRenderHint(QPainter::Antialiasing);
    setMinimumWidth(320);
    chart()->legend()->setAlignment(Qt::AlignBottom);
}

void ReportChartView::setPoints(const std::vector<reports::ChartPoint>& points, reports::ChartKind kind,
                                const QString& amountTitle, const QString& qtyTitle)
{
    m_points = points;
    // A new chart is built on each call and swapped in at the end. The old chart is deleted only
    // after setChart, so the view never holds a freed chart.
    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignBottom);
    // With no points the chart shows only a no-data title.
    if (points.empty()) {
        chart->setTitle(QStringLiteral("暂无数据显示"));
        QChart* old = this->chart();
        setChart(chart);
        delete old;
        return;
    }
    QStringList labels;
    auto* amounts = new QBarSet(amountTitle);
    auto* line = new QLineSeries;
    line->setName(qtyTitle);
    // The extremes start at 0, so each value axis always includes zero.
    double maxAmount = 0;
    double minAmount = 0;
    double maxQty = 0;
    double minQty = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const reports::ChartPoint& p = points[i];
        labels << p.label;
        const double a = p.amount.toDouble();
        const double q = p.qty.toDouble();
        *amounts << a;
        // x is the point's index, which matches its bar category position.
        line->append(double(i), q);
        maxAmount = std::max(maxAmount, a);
        minAmount = std::min(minAmount, a);
        maxQty = std::max(maxQty, q);
        minQty = std::min(minQty, q);
    }
    auto* bars = new QBarSeries;
    bars->append(amounts);
    chart->addSeries(bars);
    auto* axisX = new QBarCategoryAxis;
    axisX->append(labels);
    // More than 12 category labels are turned vertical.
    if (labels.size() > 12)
        axisX->setLabelsAngle(-90);
    chart->addAxis(axisX, Qt::AlignBottom);
    bars->attachAxis(axisX);
    auto* axisAmount = new QValueAxis;
    // Example: amounts 100 and 250 give a range of 0 to 262.5; all zeros give 0 to 1; all
    // negative, say −50 and −20, give −50 to 0.
    axisAmount->setRange(minAmount, maxAmount > minAmount ? maxAmount * 1.05 : minAmount + 1);
    axisAmount->setTitleText(amountTitle);
    axisAmount->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(axisAmount, Qt::AlignLeft);
    bars->attachAxis(axisAmount);
    if (kind == reports::ChartKind::Timeline && !qtyTitle.isEmpty()) {
        chart->addSeries(line);
        line->attachAxis(axisX);
        auto* axisQty = new QValueAxis;
        axisQty->setRange(minQty, maxQty > minQty ? maxQty * 1.05 : minQty + 1);
        axisQty->setTitleText(qtyTitle);
        axisQty->setLabelFormat(QStringLiteral("%.0f"));
        chart->addAxis(axisQty, Qt::AlignRight);
        line->attachAxis(axisQty);
    } else {
        // The line was never added to a chart, so nothing owns it and it is deleted here.
        delete line;
    }
    if (kind == reports::ChartKind::TopTen)
        chart->setTitle(QStringLiteral("前十名"));
    QChart* old = this->chart();
    setChart(chart);
    delete old;
}

bool ReportChartView::savePng(const QString& path)
{
    // Saves a snapshot of the widget as it is drawn, at its current size.
    return grab().save(path, "PNG");
}

} // namespace hemu::ui
