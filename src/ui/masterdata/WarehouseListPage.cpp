/*
 * Shows every warehouse in a plain list page. The base page receives the state column, the name
 * column and the empty-list message. Rows come from WarehouseService::list, and editing opens
 * WarehouseEditDialog. Delete tests whether the warehouse is in use before asking, and again
 * through the result of remove.
 */
#include "ui/masterdata/WarehouseListPage.h"

#include "common/Messenger.h"
#include "core/masterdata/WarehouseService.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "ui/framework/DataGrid.h"
#include "ui/masterdata/PartnerColumns.h"
#include "ui/masterdata/WarehouseEditDialog.h"

namespace hemu::ui {

WarehouseListPage::WarehouseListPage(QWidget* parent)
    : MasterPlainListPage(QStringLiteral("CKSTATE"), QStringLiteral("CKNAME"),
                          QStringLiteral("当前没有仓库信息。"), parent)
{
    setObjectName(QStringLiteral("frmZlCkInfo"));
    setWindowTitle(QStringLiteral("仓库设置"));
    setTableName(QStringLiteral("ZLCKINFO"));
    setMenuName(QStringLiteral("mmCkInfo"));
    grid()->setColumns(warehouseColumns());
    startUp();
}

fb::ResultSet WarehouseListPage::listRows() const
{
    return core::WarehouseService(Dm::current()).list();
}

std::unique_ptr<BaseInputDialog> WarehouseListPage::makeEditDialog()
{
    return std::make_unique<WarehouseEditDialog>(this, grid());
}

void WarehouseListPage::delRecord()
{
    if (!checkCurrentRow())
        return;
    const QString name = currentName();
    core::WarehouseService svc(Dm::current());
    try {
        if (svc.isInUse(name)) {
            ShowWarning(core::WarehouseService::inUseMessage());
            return;
        }
        if (!AskYesNo(QStringLiteral("是否真的要删除该仓库资料。")))
            return;
        // remove can still answer InUse if the warehouse came into use after the first test. In
        // that case the warning is shown and the list is not refreshed.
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
