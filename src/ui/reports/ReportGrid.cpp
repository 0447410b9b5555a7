/*
 * Connects report descriptions to the grid UI. gridColumns maps report columns to grid columns.
 * showReport attaches a paged cursor over the shown statement to the grid and loads the footer
 * sums from the base statement. viewBill opens a bill through a replaceable hook or through the
 * kind's own window. exportReportToFile writes the grid's visible columns for a statement to xlsx
 * or csv, with a cancellable progress dialog.
 */
#include "ui/reports/ReportGrid.h"

#include <memory>

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QProgressDialog>

#include "common/Messenger.h"
#include "core/framework/ExcelExport.h"
#include "core/reports/ReportExport.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "ui/bills/BillWindows.h"
#include "ui/bills/SxchBillForm.h"
#include "ui/bills/TradeBillForm.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/FileDialogs.h"
#include "ui/framework/RowsModel.h"

namespace hemu::ui {

namespace {

BillViewer& viewerSlot()
{
    // One process-wide hook; while it is empty, viewBill opens bill windows itself.
    static BillViewer viewer;
    return viewer;
}

GridColumn::Kind kindOf(reports::ColumnKind k)
{
    switch (k) {
    case reports::ColumnKind::Price:
        return GridColumn::Kind::Price;
    case reports::ColumnKind::Count:
        return GridColumn::Kind::Count;
    case reports::ColumnKind::Money:
        return GridColumn::Kind::Money;
    case reports::ColumnKind::Bool:
        return GridColumn::Kind::Bool;
    default:
        // Any kind not listed maps to Text.
        return GridColumn::Kind::Text;
    }
}

} // namespace

// One grid column per report column, in the same order, with the report kind mapped through
// kindOf.
std::vector<GridColumn> gridColumns(const std::vector<reports::ReportColumn>& columns)
{
    std::vector<GridColumn> out;
    for (const reports::ReportColumn& c : columns) {
        GridColumn g;
        g.field = c.field;
        g.title = c.title;
        g.kind = kindOf(c.kind);
        g.sum = c.sum;
        g.trueText = c.trueText;
        g.falseText = c.falseText;
        g.color = c.color;
        out.push_back(g);
    }
    return out;
}

void showReport(DataGrid* grid, const reports::ReportDescription& report,
                const reports::ReportStatement& shown, const reports::ReportStatement& base, int variant)
{
    fb::Connection& connection = Dm::current().connection();
    grid->model()->clear();
    // The shared pointer is captured by the fetch callback, so the cursor lives as long as the
    // model keeps that callback, beyond this function.
    auto cursor = std::make_shared<reports::ReportCursor>(connection, shown);
    grid->model()->load(
        [cursor](int first, int) {
            try {
                // Called with the first row index of each page of kReportPageSize rows as the user
                // scrolls.
                return cursor->fetch(first);
            } catch (const std::exception& e) {
                // Reading on as the user scrolls: a lost connection ends the list instead of
                // escaping from the view's event handler.
                ShowError(QStringLiteral("读取数据失败：") + QString::fromUtf8(e.what()));
                return fb::ResultSet{};
            }
        },
        kReportPageSize);
    // The sums are a separate query on the base statement and variant, not a total of the rows
    // fetched.
    grid->model()->setSums(reports::reportSums(connection, report, base, variant));
}

void setBillViewer(BillViewer viewer)
{
    // An empty viewer brings back the built-in bill windows.
    viewerSlot() = std::move(viewer);
}

void viewBill(bills::KindId kind, const QString& billCode, QWidget* parent)
{
    // A set hook takes over entirely.
    if (viewerSlot()) {
        viewerSlot()(kind, billCode, parent);
        return;
    }
    const bills::BillKind& k = bills::billKind(kind);
    try {
        // The kind's own bill window (the warehouse, order or return window …), in view mode.
        std::unique_ptr<TradeBillForm> form;
        // Sales deliveries use SxchBillForm; every other kind gets the window createBillWindow
        // builds for it.
        if (kind == bills::KindId::SalesDelivery)
            form = std::make_unique<SxchBillForm>(parent);
        else
            form.reset(createBillWindow(k, parent));
        form->viewRecord(billCode);
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("打开窗体失败。") + QString::fromUtf8(e.what()));
    }
}

void exportReportToFile(QWidget* parent, DataGrid* grid, const reports::ReportDescription&,
                        const reports::ReportStatement& statement, const QString& sheetName)
{
    const QString chosen = FileDialogs::saveFileName(
        parent, QStringLiteral("导出EXCEL"), QStringLiteral("Excel文件类型 (*.xlsx);;CSV文本文件 (*.csv)"));
    // A cancelled or blank file name ends the export.
    if (chosen.trimmed().isEmpty())
        return;
    // The format follows the suffix: .csv writes CSV, and anything else writes xlsx, with the name
    // passed through exportFileName.
    const bool csv = QFileInfo(chosen).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0;
    const QString path = csv ? chosen.trimmed() : core::excel::exportFileName(chosen.trimmed());
    // An existing file is refused rather than overwritten.
    if (QFileInfo::exists(path)) {
        ShowWarning(QStringLiteral("该文件名已经存在了，请输入其它的文件名。"));
        return;
    }
    // The visible columns in screen order, with the titles the grid shows.
    std::vector<reports::ReportColumn> columns;
    const QHeaderView* header = grid->view()->horizontalHeader();
    // v walks the visual positions and logicalIndex maps each one to its model column, so moved
    // columns export in the order shown and hidden ones are skipped.
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        if (header->isSectionHidden(logical))
            continue;
        const GridColumn& g = grid->model()->columns()[size_t(logical)];
        reports::ReportColumn c;
        c.field = g.field;
        // titleOf gives the title the grid currently shows.
        c.title = grid->titleOf(logical);
        c.kind = g.kind == GridColumn::Kind::Price   ? reports::ColumnKind::Price
                 : g.kind == GridColumn::Kind::Count ? reports::ColumnKind::Count
                 : g.kind == GridColumn::Kind::Money ? reports::ColumnKind::Money
                 : g.kind == GridColumn::Kind::Bool  ? reports::ColumnKind::Bool
                                                     : reports::ColumnKind::Text;
        c.trueText = g.trueText;
        c.falseText = g.falseText;
        columns.push_back(c);
    }
    // A range of 0 to 0 gives a busy indicator, and the dialog appears only if the export runs
    // past 300 ms.
    QProgressDialog progress(QStringLiteral("正在导出数据，请稍等..."), QStringLiteral("取消"), 0, 0, parent);
    progress.setWindowTitle(QStringLiteral("导出EXCEL"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    reports::ExportOutcome outcome;
    try {
        outcome = reports::exportReport(
            Dm::current().connection(), statement, columns, Dm::current().settings(), path,
            csv ? reports::ExportFormat::Csv : reports::ExportFormat::Xlsx, sheetName,
            [&progress](qint64 rows) {
                progress.setLabelText(QStringLiteral("正在导出数据，已写入 %1 行...").arg(rows));
                QApplication::processEvents();
                return !progress.wasCanceled();
            });
    } catch (const fb::DbError& e) {
        ShowError(QStringLiteral("导出文件失败，请您重新试一下次。") + e.message());
        return;
    } catch (const reports::ReportError& e) {
        ShowError(QStringLiteral("导出文件失败，请您重新试一下次。") + e.message());
        return;
    }
    progress.close();
    // A cancelled export shows a tip and does not offer to open the file.
    if (outcome.cancelled) {
        ShowTip(QStringLiteral("导出已取消。"));
        return;
    }
    if (AskYesNo(QStringLiteral("文件已经成功导出，是否现在打开该文件？")))
        FileDialogs::openWithShell(path);
}

} // namespace hemu::ui
