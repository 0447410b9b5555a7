/*
 * Registers the report windows by menu name: the stock view page, the stock-warning action, and
 * one ReportPage for each report description.
 */
#include "core/reports/ReportDescription.h"
#include "ui/main/WindowRegistry.h"
#include "ui/reports/ReportPage.h"
#include "ui/reports/ViewStockPage.h"

namespace hemu::ui {

void registerReportWindows()
{
    WindowRegistry::registerPage(QStringLiteral("mmViewStock"), [] { return new ViewStockPage; });
    WindowRegistry::registerAction(QStringLiteral("StockWarning"),
                                   [](QWidget* parent) { showStockWarningBook(parent); });
    for (const reports::ReportDescription& d : reports::reportDescriptions()) {
        // The stock view is registered above as ViewStockPage, so its description gets no
        // ReportPage.
        if (d.window == QLatin1String("TfrmViewStock"))
            continue;
        // The factory captures a pointer to the description, so each page opened later is built
        // from that entry.
        const reports::ReportDescription* report = &d;
        WindowRegistry::registerPage(d.menuName, [report] { return new ReportPage(*report); });
    }
}

} // namespace hemu::ui
