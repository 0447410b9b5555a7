/*
 * Gathers every report description once, in a fixed order: the stock view, sales, balance, bill
 * detail, bill count, then in/out. The list is kept in a function-static vector that findReport
 * and reportWindowNames both read. Because that vector is never changed after it is built,
 * pointers returned by findReport stay valid.
 */
#include "core/reports/ReportDescription.h"
#include "core/reports/StockView.h"

namespace hemu::reports {

const std::vector<ReportDescription>& reportDescriptions()
{
    // The static local is initialised on the first call only; the lambda moves the descriptions
    // out of the temporary vectors that each maker returns.
    static const std::vector<ReportDescription> all = [] {
        std::vector<ReportDescription> v{stockViewReport()};
        for (ReportDescription& d : salesReports())
            v.push_back(std::move(d));
        for (ReportDescription& d : balanceReports())
            v.push_back(std::move(d));
        for (auto make : {billDetailReports, billCountReports})
            for (ReportDescription& d : make())
                v.push_back(std::move(d));
        for (ReportDescription& d : inOutReports())
            v.push_back(std::move(d));
        return v;
    }();
    return all;
}

const ReportDescription* findReport(const QString& window)
{
    // Only the argument is trimmed, and case is ignored; if two windows had the same name, the
    // first in menu order would win.
    for (const ReportDescription& d : reportDescriptions())
        if (d.window.compare(window.trimmed(), Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

QStringList reportWindowNames()
{
    QStringList names;
    for (const ReportDescription& d : reportDescriptions())
        names << d.window;
    return names;
}

} // namespace hemu::reports
