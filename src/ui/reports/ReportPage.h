#pragma once

#include <vector>

#include "core/reports/ReportQuery.h"
#include "ui/reports/BaseQueryManager.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QRadioButton;

namespace hemu::ui {

class PickEdit;
class ReportChartView;

/// A report window shown from its description: the left page's filters, quick ranges, status
/// choice and group modes, the grid and the chart. Every report of the statistics menus is
/// one of these with another description.
class ReportPage : public BaseQueryManager
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportPage)

public:
    explicit ReportPage(const reports::ReportDescription& report, QWidget* parent = nullptr);
    ~ReportPage() override;

    const reports::ReportDescription& report() const { return m_report; }

    void viewRecord() override;
    QString emptyViewText() const override;
    void refreshRecord() override;
    void printRecord() override;
    void exportRecord() override;

    /// The request the left page stands for now.
    reports::ReportRequest request() const;
    /// The statement of the last run (unordered).
    const reports::ReportStatement& statement() const { return m_base; }

    // The left page's controls, for the flows and their tests.
    QCheckBox* filterBox(const QString& key) const;
    /// Ticks a filter and puts a value in its field.
    void setFilter(const QString& key, const QString& value);
    QComboBox* quickRangeCombo() const { return m_quick; }
    QComboBox* groupCombo() const { return m_group; }
    QRadioButton* statusButton(reports::StatusChoice choice) const;
    ReportChartView* chartView() const { return m_chart; }
    /// Chooses an item of the quick range combo (sets the dates only).
    void chooseQuickRange(const QString& item);
    /// A click on a column title: orders the whole report by it (again: the other way).
    void sortByColumn(int column);
    /// Writes the chart as PNG to a file the user chooses.
    void exportChart();

private:
    /// 查看 on the account detail: the record behind the row, in view mode.
    void viewAccountRow();
    /// 查看 on a receivable/payable count: the partner's open bills in the bill picker's list.
    void viewPartnerBills();
    struct Field
    {
        const reports::ReportFilter* filter = nullptr;
        QCheckBox* box = nullptr;
        PickEdit* pick = nullptr;
        QComboBox* combo = nullptr;
        QString value() const;
    };

    void buildLeftPage();
    void addFilter(const reports::ReportFilter& filter, QGridLayout* grid, int row);
    void pick(Field& field);
    int variant() const;
    void applyVariantColumns();
    void runStatement();
    void updateChart();

    const reports::ReportDescription& m_report;
    std::vector<Field> m_fields;
    QComboBox* m_quick = nullptr;
    QComboBox* m_group = nullptr;
    std::vector<QRadioButton*> m_status;
    ReportChartView* m_chart = nullptr;
    reports::ReportStatement m_base;
    reports::ReportStatement m_shown;
    int m_shownVariant = -1;
    QString m_orderField;
    bool m_descending = false;
};

} // namespace hemu::ui
