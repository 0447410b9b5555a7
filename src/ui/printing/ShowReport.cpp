/*
 * Builds a report request from a stored bill code, from a header and lines result-set pair, or
 * from one result set. The data is bound as MasterDs and DetailDs, and the request goes to run.
 * run fills the number formats, the standard variables and a depot-name lookup from the process
 * data module, then opens a BillReportWindow on it. Every overload returns what run returns: false
 * when the templates cannot load, otherwise whether pages were printed. The bill code placed in
 * the request decides which bill is marked printed.
 */
#include "ui/printing/ShowReport.h"

#include "common/AppPaths.h"
#include "common/Messenger.h"
#include "core/printing/BillPrintData.h"
#include "core/printing/ReportData.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "data/fb/ResultSet.h"
#include "ui/printing/BillReportWindow.h"

namespace hemu {

namespace {

using printing::ReportDataset;

// The request is taken by value and moved into the window; the depot-name lookup captures the data
// module by reference.
bool run(ui::ReportRequest request, const QDate& begin, const QDate& end, QWidget* parent)
{
    Dm& dm = Dm::current();
    request.data.formats = printing::NumberFormats::fromSettings(dm.settings());
    request.data.setStandardVariables(begin, end, dm.company());
    request.data.depotName = [&dm](int id) { return dm.getDepotName(id); };
    ui::ReportEnvironment env{&dm.connection(), &dm.settings(), AppPaths::sysSetIni()};
    ui::BillReportWindow window(env, std::move(request), parent);
    // A failed template load returns false without running the window.
    if (!window.loadTemplates())
        return false;
    window.run();
    return window.hasPrinted();
}

// Takes BILLCODE from the first row of the master dataset and gives an empty string when that
// column is absent.
QString billCodeOf(const ReportDataset& master)
{
    const int c = master.columnIndex(QStringLiteral("BILLCODE"));
    return c >= 0 ? master.value(0, c).toString() : QString();
}

} // namespace

bool ShowReport(TBillType billType, const QString& sBillCode, QWidget* parent)
{
    const printing::BillKindInfo kind = printing::billKindInfo(billType);
    // An empty header table marks a print kind that has no stored bill to read by code.
    if (kind.headerTable.isEmpty()) {
        // Report kinds have no bill to read; their windows hand over their dataset.
        ShowWarning(QStringLiteral("没有数据可打印。"));
        return false;
    }
    ui::ReportRequest request;
    request.type = billType;
    // Only the database read is guarded; a DbError is shown and the function returns false without
    // opening the window.
    try {
        const std::optional<printing::BillPrintRows> rows =
            printing::readBillForPrint(Dm::current().connection(), billType, sBillCode);
        if (!rows) {
            ShowError(QStringLiteral("单据不存在，原因：没保存或已被删除。"));
            return false;
        }
        request.data.master = ReportDataset::fromResultSet(QStringLiteral("MasterDs"), rows->header);
        // The kind's header table name is added as a second name of MasterDs.
        request.data.master.aliases << kind.headerTable;
        request.data.detail = ReportDataset::fromResultSet(QStringLiteral("DetailDs"), rows->lines);
        // When the header read is itself the detail, masterIsDetail is set and the line table
        // alias is left off.
        if (rows->headerIsDetail)
            request.data.masterIsDetail = true;
        else
            request.data.detail.aliases << kind.lineTable;
    } catch (const fb::DbError& e) {
        ShowError(QStringLiteral("打印出错，错误信息：") + e.message());
        return false;
    }
    request.billCode = sBillCode;
    return run(std::move(request), {}, {}, parent);
}

bool ShowReport(TBillType billType, const fb::ResultSet& fdMaster, const fb::ResultSet& fdDetail,
                QWidget* parent)
{
    const printing::BillKindInfo kind = printing::billKindInfo(billType);
    ui::ReportRequest request;
    request.type = billType;
    request.data.master = ReportDataset::fromResultSet(QStringLiteral("MasterDs"), fdMaster);
    request.data.detail = ReportDataset::fromResultSet(QStringLiteral("DetailDs"), fdDetail);
    // Aliases are added only for the tables the kind names, so report kinds bind under MasterDs
    // and DetailDs alone.
    if (!kind.headerTable.isEmpty())
        request.data.master.aliases << kind.headerTable;
    if (!kind.lineTable.isEmpty())
        request.data.detail.aliases << kind.lineTable;
    // The bill code comes from the data itself, since this overload has no code argument.
    request.billCode = billCodeOf(request.data.master);
    return run(std::move(request), {}, {}, parent);
}

bool ShowReport(TBillType billType, const fb::ResultSet& data, const QDate& beginDate, const QDate& endDate,
                QWidget* parent)
{
    ui::ReportRequest request;
    request.type = billType;
    request.data.master = ReportDataset::fromResultSet(QStringLiteral("MasterDs"), data);
    // The same result set is bound twice, once as master and once as detail, and masterIsDetail
    // marks that.
    request.data.detail = ReportDataset::fromResultSet(QStringLiteral("DetailDs"), data);
    request.data.masterIsDetail = true;
    // Receipts and payments printed from their list mark the bill of the current row.
    if (printing::marksBillPrinted(billType))
        request.billCode = billCodeOf(request.data.master);
    return run(std::move(request), beginDate, endDate, parent);
}

} // namespace hemu
