/*
 * Builds the partner list window on the shared tree-list page. A kind record gives the base page
 * the class table, query shape, columns, name field and messages. The page adds the partner edit
 * and import dialogs, writes quick-search codes through PartnerService, and deletes with an in-use
 * test both before and during the removal. The constructor calls startUp only after the object,
 * window, table and menu names are set.
 */
#include "ui/masterdata/PartnerListPage.h"

#include "common/Messenger.h"
#include "core/masterdata/PartnerQueries.h"
#include "core/masterdata/PartnerService.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "ui/framework/DataGrid.h"
#include "ui/masterdata/PartnerColumns.h"
#include "ui/masterdata/PartnerEditDialog.h"
#include "ui/masterdata/PartnerImportDialog.h"

namespace hemu::ui {
namespace {

// Everything the generic tree-list page needs about partners. It is built for each page and handed
// to the MasterTreeListPage constructor.
MasterTreeListKind partnerListKind()
{
    MasterTreeListKind k;
    k.classTable = QStringLiteral("ZlCustomClass");
    k.shape = &core::partnerListShape();
    k.columns = partnerColumns;
    k.nameField = QStringLiteral("CUSNAME");
    k.noRowToEdit = QStringLiteral("当前没有客户资料记录。");
    k.noRowToView = QStringLiteral("当前没有记录。");
    k.noRowsForCodes = QStringLiteral("当前没有往来单位记录。");
    k.codesGenerated = QStringLiteral("生成拼音简码成功。刷新后可看到效果");
    return k;
}

} // namespace

PartnerListPage::PartnerListPage(QWidget* parent) : MasterTreeListPage(partnerListKind(), parent)
{
    setObjectName(QStringLiteral("frmZlCustom"));
    setWindowTitle(QStringLiteral("客户供应商资料管理"));
    setTableName(QStringLiteral("ZLCUSTOM"));
    setMenuName(QStringLiteral("mmCustom"));
    startUp();
}

std::unique_ptr<BaseInputDialog> PartnerListPage::makeEditDialog()
{
    return std::make_unique<PartnerEditDialog>(this, grid());
}

std::unique_ptr<QDialog> PartnerListPage::makeImportDialog()
{
    return std::make_unique<PartnerImportDialog>(this);
}

void PartnerListPage::writeImCodes(const std::vector<std::pair<QString, QString>>& rows)
{
    core::PartnerService(Dm::current()).generateImCodes(rows);
}

void PartnerListPage::delRecord()
{
    // Without a current row there is no code to test, so the deletion stops with a warning.
    if (!grid()->hasCurrentRow()) {
        ShowWarning(QStringLiteral("当前没有记录。"));
        return;
    }
    const QString code = currentCode();
    core::PartnerService svc(Dm::current());
    try {
        // The first in-use test runs before the confirmation, so a partner already used on bills
        // is refused without asking.
        if (svc.isInUse(code)) {
            ShowWarning(core::PartnerService::inUseMessage());
            return;
        }
        if (!AskYesNo(QStringLiteral("是否真的要删除当前选中的信息。")))
            return;
        // The test runs again inside the deleting transaction, in case a bill came meanwhile.
        if (svc.remove(code) == core::PartnerService::DeleteResult::InUse) {
            ShowWarning(core::PartnerService::inUseMessage());
            return;
        }
    } catch (const fb::DbError& e) {
        ShowError(QStringLiteral("删除失败。错误信息：") + e.message());
        return;
    }
    refreshKeepingRow();
}

} // namespace hemu::ui
