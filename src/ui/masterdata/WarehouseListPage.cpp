#include "ui/masterdata/WarehouseListPage.h"

#include <algorithm>

#include "common/Messenger.h"
#include "core/masterdata/WarehouseService.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/RowsModel.h"
#include "ui/masterdata/PartnerColumns.h"
#include "ui/masterdata/WarehouseEditDialog.h"

namespace hemu::ui {

WarehouseListPage::WarehouseListPage(QWidget* parent) : BaseListPage(parent)
{
    setObjectName(QStringLiteral("frmZlCkInfo"));
    setWindowTitle(QStringLiteral("仓库设置"));
    setTableName(QStringLiteral("ZLCKINFO"));
    setMenuName(QStringLiteral("mmCkInfo"));
    grid()->setColumns(warehouseColumns());
    grid()->model()->setRowColor([](const RowsModel& m, int row) {
        const QVariant state = m.value(row, QStringLiteral("CKSTATE"));
        return state.isValid() && !state.toBool() ? QColor(128, 128, 128) : QColor(Qt::black);
    });
    refreshRecord();
    finishShow();
    fitColumnsWithoutLayout(grid(), objectName());
}

void WarehouseListPage::refreshRecord()
{
    const int keep = grid()->currentRow();
    try {
        grid()->model()->setRows(core::WarehouseService(Dm::current()).list());
    } catch (const fb::DbError& e) {
        grid()->model()->clear();
        ShowError(e.message());
        return;
    }
    if (keep >= 0 && grid()->model()->rowCount() > 0)
        grid()->setCurrentSourceRow(std::min(keep, grid()->model()->rowCount() - 1));
}

QString WarehouseListPage::currentName() const
{
    return grid()->hasCurrentRow() ? grid()->currentValue(QStringLiteral("CKNAME")).toString() : QString();
}

void WarehouseListPage::addRecord()
{
    try {
        WarehouseEditDialog dlg(this, grid());
        dlg.addRecord();
        dlg.exec();
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("打开窗体失败。") + QString::fromUtf8(e.what()));
    }
    refreshRecord();
}

void WarehouseListPage::editRecord()
{
    if (!grid()->hasCurrentRow()) {
        ShowWarning(QStringLiteral("当前没有仓库信息。"));
        return;
    }
    try {
        WarehouseEditDialog dlg(this, grid());
        dlg.editRecord(currentName());
        dlg.exec();
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("打开窗体失败。") + QString::fromUtf8(e.what()));
    }
    // A rename closes nothing but changes the key, so reload whatever the answer was.
    refreshRecord();
}

void WarehouseListPage::viewRecord()
{
    if (!grid()->hasCurrentRow()) {
        ShowWarning(QStringLiteral("当前没有仓库信息。"));
        return;
    }
    try {
        WarehouseEditDialog dlg(this, grid());
        dlg.viewRecord(currentName());
        dlg.exec();
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("打开窗体失败。") + QString::fromUtf8(e.what()));
    }
}

void WarehouseListPage::delRecord()
{
    if (!grid()->hasCurrentRow()) {
        ShowWarning(QStringLiteral("当前没有仓库信息。"));
        return;
    }
    const QString name = currentName();
    core::WarehouseService svc(Dm::current());
    try {
        if (svc.isInUse(name)) {
            ShowWarning(core::WarehouseService::inUseMessage());
            return;
        }
        if (!AskYesNo(QStringLiteral("是否真的要删除该仓库资料。")))
            return;
        if (svc.remove(name) == core::WarehouseService::DeleteResult::InUse) {
            ShowWarning(core::WarehouseService::inUseMessage());
            return;
        }
    } catch (const fb::DbError& e) {
        ShowError(QStringLiteral("删除失败。错误信息：") + e.message());
        return;
    }
    refreshRecord();
}

} // namespace hemu::ui
