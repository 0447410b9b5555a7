/*
 * Turns a data grid into a SheetTable and writes it to an Excel file. gridToSheet first reads
 * every remaining page, then takes the visible columns in screen order and the rows in view order.
 * exportGridToExcel checks the list, asks for a file name and refuses an existing one, then writes
 * under a progress scope and the wait cursor, and finally offers to open the result.
 */
#include "ui/framework/GridExport.h"

#include <QApplication>
#include <QDate>
#include <QFileInfo>
#include <QHeaderView>
#include <QSortFilterProxyModel>

#include "common/AppPaths.h"
#include "common/Messenger.h"
#include "common/PinYinInitials.h"
#include "core/framework/ExcelExport.h"
#include "data/Dm.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/FileDialogs.h"
#include "ui/framework/RowsModel.h"

namespace hemu::ui {

core::SheetTable gridToSheet(DataGrid* grid)
{
    RowsModel* model = grid->model();
    // Without this, only the pages already scrolled into view would be exported.
    model->fetchAll();
    const QHeaderView* header = grid->view()->horizontalHeader();
    std::vector<int> columns;
    for (int v = 0; v < header->count(); ++v) {
        // v is the on-screen position and logicalIndex gives the model column, so a dragged column
        // order is kept. Example: with model column 2 dragged to the front, columns starts [2, 0,
        // 1].
        const int logical = header->logicalIndex(v);
        if (!header->isSectionHidden(logical))
            columns.push_back(logical);
    }
    const Settings& s = Dm::current().settings();
    core::SheetTable table;
    for (int c : columns) {
        const GridColumn& col = model->columns()[size_t(c)];
        table.headers << grid->titleOf(c);
        // Number kinds get their decimal places from the current settings; every other kind gets
        // -1.
        switch (col.kind) {
        case GridColumn::Kind::Price:
            table.places.push_back(s.pricePlaces());
            break;
        case GridColumn::Kind::Count:
            table.places.push_back(s.countPlaces());
            break;
        case GridColumn::Kind::Money:
            table.places.push_back(s.moneyPlaces());
            break;
        default:
            table.places.push_back(-1);
        }
    }
    // Rows in the order the grid shows them (a title click may have sorted them).
    const int rows = grid->proxy()->rowCount();
    table.rows.reserve(size_t(rows));
    for (int r = 0; r < rows; ++r) {
        // Maps the proxy's row to the model row, since sorting only reorders the proxy.
        const int src = grid->sourceRow(r);
        std::vector<QVariant> row;
        row.reserve(columns.size());
        for (int c : columns) {
            const GridColumn& col = model->columns()[size_t(c)];
            const QVariant raw = model->index(src, c).data(RowsModel::RawRole);
            // Number kinds are exported as Decimal from the raw value, so the sheet holds numbers
            // rather than formatted text; a missing value becomes an empty cell. Other kinds take
            // the grid's display text.
            if (col.kind == GridColumn::Kind::Price || col.kind == GridColumn::Kind::Count ||
                col.kind == GridColumn::Kind::Money)
                row.push_back(raw.isValid() ? QVariant::fromValue(fb::toDecimal(raw)) : QVariant());
            else
                row.push_back(model->index(src, c).data(Qt::DisplayRole));
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

bool exportGridToExcel(QWidget* parent, DataGrid* grid, const QString& sheetTitle)
{
    // A missing grid, an unloaded model or zero rows all get the same warning.
    if (!grid || !grid->model()->isLoaded() || grid->model()->rowCount() == 0) {
        ShowWarning(QStringLiteral("没有数据可导出。"));
        return false;
    }
    const QString chosen = FileDialogs::saveFileName(
        parent, QStringLiteral("导出EXCEL"),
        QStringLiteral("Excel文件类型 (*.xlsx);;Excel 97-2003文件类型 (*.xls)"),
        FileDialogs::proposal(AppPaths::excelDir(),
                              sheetTitle + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")),
                              QStringLiteral("xlsx")));
    // An empty or blank name means the dialog was cancelled, which ends the export without a
    // message.
    if (chosen.trimmed().isEmpty())
        return false;
    const QString path = core::excel::exportFileName(chosen.trimmed());
    // The typed name and the name actually written are both checked, so neither can be
    // overwritten.
    if (QFileInfo::exists(chosen) || QFileInfo::exists(path)) {
        ShowWarning(QStringLiteral("该文件名已经存在了，请输入其它的文件名。"));
        return false;
    }
    bool ok = false;
    QString error;
    {
        ProgressScope progress(QStringLiteral("正在导出数据，请稍等。请不要执行任何操作..."));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Exceptions are caught inside the scope, so the cursor is restored before any message box
        // appears.
        try {
            const core::SheetTable table = gridToSheet(grid);
            // The sheet name is built from the initials of the title, cut to 255 characters and
            // then passed through safeSheetName.
            ok = core::excel::write(path, core::excel::safeSheetName(PinYinInitials(sheetTitle).left(255)),
                                    table, &error);
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        QApplication::restoreOverrideCursor();
    }
    if (!ok) {
        ShowError(QStringLiteral("导出文件失败，请您重新试一下次。"));
        return false;
    }
    if (AskYesNo(QStringLiteral("文件已经成功导出，是否现在打开该文件？")))
        FileDialogs::openWithShell(path);
    // true is returned whether or not the user chose to open the file.
    return true;
}

} // namespace hemu::ui
